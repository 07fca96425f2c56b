#include "platform/vcl/Themes.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>

#include "platform/vcl/Dialogs.h"
#include "platform/vcl/GraphicsQt.h"
#include "platform/vcl/SysUtils.h"

namespace {

// The colours of a named style, 0x00BBGGRR.
struct StyleColors {
    const char* Name;
    TColor Window;     // forms and panels
    TColor Base;       // edits and lists
    TColor Text;
    TColor Button;
    TColor Highlight;
    TColor HighlightedText;
};

// "Windows" keeps the system palette; the others follow the class library's stock styles of that name.
constexpr StyleColors Styles[] = {
    {"Windows", clBtnFace, clWindow, clWindowText, clBtnFace, clHighlight, clHighlightText},
    {"Light", 0xF0F0F0, 0xFFFFFF, 0x000000, 0xE1E1E1, 0xD77800, 0xFFFFFF},
    {"Carbon", 0x323232, 0x262626, 0xE0E0E0, 0x404040, 0xA0701E, 0xFFFFFF},
    {"Aqua Light Slate", 0xD8D2CC, 0xF4F1EE, 0x202020, 0xCBC3BB, 0xB07A3C, 0xFFFFFF},
    {"Charcoal Dark Slate", 0x3A3632, 0x2B2825, 0xDCDCDC, 0x4A4541, 0x8F6B3A, 0xFFFFFF},
    {"Glossy", 0x3B3B3B, 0x2A2A2A, 0xF0F0F0, 0x505050, 0x2C8CF0, 0xFFFFFF},
    {"Iceberg Classico", 0xF2E8DC, 0xFFFFFF, 0x402A10, 0xE8D8C4, 0xC08040, 0xFFFFFF},
    {"Silver", 0xE6E3E1, 0xFFFFFF, 0x000000, 0xD6D2CF, 0xC09060, 0xFFFFFF},
    {"Tablet Dark", 0x2D2D2D, 0x1E1E1E, 0xFFFFFF, 0x3C3C3C, 0xCC7A00, 0xFFFFFF},
    {"Tablet Light", 0xFAFAFA, 0xFFFFFF, 0x000000, 0xEDEDED, 0xCC7A00, 0xFFFFFF},
    {"Windows10", 0xF0F0F0, 0xFFFFFF, 0x000000, 0xE1E1E1, 0xD77800, 0xFFFFFF},
    {"Windows10 Dark", 0x202020, 0x2B2B2B, 0xFFFFFF, 0x333333, 0xD77800, 0xFFFFFF},
};

const StyleColors* FindStyle(const String& name)
{
    for (const StyleColors& style : Styles) {
        if (SameText(name, style.Name))
            return &style;
    }
    return nullptr;
}

const StyleColors* ActiveColors = &Styles[0];

QPalette PaletteOf(const StyleColors& style)
{
    QPalette palette;
    const QColor window = ToQColor(style.Window);
    const QColor text = ToQColor(style.Text);
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, ToQColor(style.Base));
    palette.setColor(QPalette::AlternateBase, window);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, ToQColor(style.Button));
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::ToolTipBase, ToQColor(style.Base));
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::Highlight, ToQColor(style.Highlight));
    palette.setColor(QPalette::HighlightedText, ToQColor(style.HighlightedText));
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(128, 128, 128));
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(128, 128, 128));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(128, 128, 128));
    return palette;
}

TCustomStyleServices TheActiveStyle;

} // namespace

TCustomStyleServices* const TStyleManager::ActiveStyle = &TheActiveStyle;

TColor TCustomStyleServices::GetSystemColor(TColor color) const
{
    if (color >= 0 || ActiveColors == &Styles[0])
        return ColorToRGB(color);
    switch (color) {
    case clBtnFace:
    case clMenu:
    case clMenuBar:
        return ActiveColors->Window;
    case clWindow:
    case clInfoBk:
        return ActiveColors->Base;
    case clWindowText:
    case clBtnText:
    case clMenuText:
    case clCaptionText:
    case clInfoText:
        return ActiveColors->Text;
    case clHighlight:
        return ActiveColors->Highlight;
    case clHighlightText:
        return ActiveColors->HighlightedText;
    default:
        return ColorToRGB(color);
    }
}

bool TStyleManager::TrySetStyle(const String& name, bool showErrorDialog)
{
    const StyleColors* style = FindStyle(name);
    if (!style) {
        if (showErrorDialog)
            ShowMessageBox("Error", "Style '" + name + "' not found.", mtError, mbOK, mbOK);
        return false;
    }
    EnsureQtApplication();
    if (style == &Styles[0]) {
        QApplication::setPalette(QApplication::style()->standardPalette());
    } else {
        QApplication::setStyle(QStyleFactory::create("Fusion"));
        QApplication::setPalette(PaletteOf(*style));
    }
    ActiveColors = style;
    TheActiveStyle.Name = style->Name;
    return true;
}

std::vector<String> TStyleManager::StyleNames()
{
    std::vector<String> names;
    for (const StyleColors& style : Styles)
        names.push_back(style.Name);
    return names;
}
