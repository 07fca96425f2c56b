#include "platform/vcl/Themes.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>

#include "platform/vcl/ControlsQt.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/EdgeStyle.h"
#include "platform/vcl/Forms.h"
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
    {"Amakrits", 0x303030, 0x202020, 0xE6E6E6, 0x404040, 0xB46400, 0xFFFFFF},
    {"Amethyst Kamri", 0xF0E0E6, 0xFFF8FA, 0x3C1428, 0xE6CDD7, 0xA03C6E, 0xFFFFFF},
    {"Aqua Graphite", 0x423F3C, 0x32302D, 0xF0EBE1, 0x54504B, 0x826E00, 0xFFFFFF},
    {"Aqua Light Slate", 0xD8D2CC, 0xF4F1EE, 0x202020, 0xCBC3BB, 0xB07A3C, 0xFFFFFF},
    {"Auric", 0x222628, 0x181B1C, 0xA0DCF0, 0x2E363A, 0x0F5F82, 0xFFFFFF},
    {"Carbon", 0x323232, 0x262626, 0xE0E0E0, 0x404040, 0xA0701E, 0xFFFFFF},
    {"Charcoal Dark Slate", 0x3A3632, 0x2B2825, 0xDCDCDC, 0x4A4541, 0x8F6B3A, 0xFFFFFF},
    {"Cobalt XEMedia", 0x462818, 0x321C10, 0xF5ECE6, 0x5C3622, 0xAA5A28, 0xFFFFFF},
    {"Cyan Dusk", 0x403828, 0x2E281C, 0xF5F0DC, 0x524834, 0x7D6900, 0xFFFFFF},
    {"Cyan Night", 0x2A2216, 0x1C160E, 0xF5EBC8, 0x3A3020, 0x786400, 0xFFFFFF},
    {"Emerald Light Slate", 0xD6DED2, 0xF4F8F2, 0x1C2814, 0xC8D2C3, 0x416E1E, 0xFFFFFF},
    {"Glossy", 0x3B3B3B, 0x2A2A2A, 0xF0F0F0, 0x505050, 0x145AAA, 0xFFFFFF},
    {"Glow", 0x282222, 0x1C1818, 0xF5EBEB, 0x383030, 0x0046AA, 0xFFFFFF},
    {"Golden Graphite", 0x2E3234, 0x212426, 0xAAE1F5, 0x3A3F42, 0x0F5C82, 0xFFFFFF},
    {"Iceberg Classico", 0xF2E8DC, 0xFFFFFF, 0x402A10, 0xE8D8C4, 0xC08040, 0xFFFFFF},
    {"Lavender Classico", 0xECDEE2, 0xFFFFFF, 0x32141E, 0xE2CCD2, 0x964664, 0xFFFFFF},
    {"Light", 0xF0F0F0, 0xFFFFFF, 0x000000, 0xE1E1E1, 0xD77800, 0xFFFFFF},
    {"Luna", 0xD8E9EC, 0xFFFFFF, 0x000000, 0xCDDEE1, 0xB96031, 0xFFFFFF},
    {"Metropolis UI Black", 0x141414, 0x000000, 0xFFFFFF, 0x282828, 0xB46400, 0xFFFFFF},
    {"Metropolis UI Blue", 0x6E3C12, 0x50280A, 0xFFFFFF, 0x8C501E, 0x3C1E00, 0xFFFFFF},
    {"Metropolis UI Dark", 0x262626, 0x1C1C1C, 0xF0F0F0, 0x383838, 0xB46400, 0xFFFFFF},
    {"Metropolis UI Green", 0x285014, 0x1C380C, 0xFFFFFF, 0x34641E, 0x14280A, 0xFFFFFF},
    {"Obsidian", 0x24201E, 0x191614, 0xE6E0DC, 0x342F2C, 0x825A46, 0xFFFFFF},
    {"Onyx Blue", 0x30241C, 0x201812, 0xF0E1D7, 0x443428, 0xAA5A1E, 0xFFFFFF},
    {"Ruby Graphite", 0x2E2E32, 0x212124, 0xE1E1F0, 0x3C3C42, 0x281EA0, 0xFFFFFF},
    {"Sapphire Kamri", 0xF2E4DC, 0xFFFAF8, 0x3C190A, 0xECD8CC, 0x96461E, 0xFFFFFF},
    {"Silver", 0xE6E3E1, 0xFFFFFF, 0x000000, 0xD6D2CF, 0xC09060, 0xFFFFFF},
    {"Sky", 0xFAECDE, 0xFFFFFF, 0x3C1E00, 0xF5E1CD, 0xAA5A00, 0xFFFFFF},
    {"Slate Classico", 0xD2CDC8, 0xF8F6F5, 0x1C1814, 0xC4BEB9, 0x6E503C, 0xFFFFFF},
    {"Smokey Quartz Kamri", 0x3E4046, 0x2E3034, 0xE4E8F0, 0x4E5058, 0x505A78, 0xFFFFFF},
    {"Tablet Dark", 0x2D2D2D, 0x1E1E1E, 0xFFFFFF, 0x3C3C3C, 0xCC7A00, 0xFFFFFF},
    {"Tablet Light", 0xFAFAFA, 0xFFFFFF, 0x000000, 0xEDEDED, 0xCC7A00, 0xFFFFFF},
    {"Turquoise Gray", 0x4A4840, 0x383630, 0xF5F5E6, 0x5C5A50, 0x696900, 0xFFFFFF},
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
        if (!QApplication::style()->inherits("QProxyStyle"))
            QApplication::setStyle(WithVisibleEdges(QStyleFactory::create(QApplication::style()->name())));
        QApplication::setPalette(QApplication::style()->standardPalette());
    } else {
        QApplication::setStyle(WithVisibleEdges(QStyleFactory::create("Fusion")));
        QApplication::setPalette(PaletteOf(*style));
    }
    ActiveColors = style;
    TheActiveStyle.Name = style->Name;
    // Texts in colours of their own are chosen against what is behind them, which the style has changed once
    // the widgets have taken the new palette.
    QCoreApplication::sendPostedEvents();
    for (int i = 0; i < Screen->FormCount(); ++i)
        RefreshTextColors(Screen->Forms(i));
    return true;
}

std::vector<String> TStyleManager::StyleNames()
{
    std::vector<String> names;
    for (const StyleColors& style : Styles)
        names.push_back(style.Name);
    return names;
}

String ApplyStoredStyle(const String& name)
{
    if (!TStyleManager::TrySetStyle(name)) {
        TStyleManager::TrySetStyle(Styles[0].Name);
        ShowMessageBox("Theme", "The stored theme '" + name + "' is not known; the system theme \"" +
                           Styles[0].Name + "\" is used.", mtInformation, mbOK, mbOK);
    }
    return TStyleManager::ActiveStyle->Name;
}
