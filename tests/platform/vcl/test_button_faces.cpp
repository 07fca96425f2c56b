// Button faces and their captions: a face of the button's own colour, the face a flat tool button shows
// under the mouse on a coloured bar, and the edges of check boxes and radio buttons, drawn by each style.
#include <QStyleOptionButton>
#include <QToolButton>
#include <cstdio>

#include "platform/vcl/Buttons.h"
#include "platform/vcl/ControlsQt.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/GraphicsQt.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TextContrast.h"
#include "platform/vcl/Themes.h"
#include "tests/platform/vcl/VclTesting.h"

namespace {

class ButtonFaces : public FormTest {};

// The face under the mouse as the button paints it, taken above its caption.
TColor HoverFace(QToolButton* button)
{
    button->setAttribute(Qt::WA_UnderMouse, true);
    const QImage image = button->grab().toImage();
    button->setAttribute(Qt::WA_UnderMouse, false);
    return FromQRgb(image.pixel(image.width() / 2, 4));
}

TEST_F(ButtonFaces, FlatToolButtonCaptionReadsUnderTheMouseOnAColouredBar)
{
    auto* bar = Make<TPanel>();
    bar->SetBounds(0, 0, 200, 30);
    auto* button = new TSpeedButton(Form);
    button->Parent = bar;
    button->SetBounds(2, 2, 60, 26);
    button->Flat = true;
    button->Caption = "Settings";
    for (const String& style : TStyleManager::StyleNames()) {
        ASSERT_TRUE(TStyleManager::TrySetStyle(style));
        for (const auto& [fill, text] : {std::pair{clGreen, clWhite}, std::pair{clYellow, clBlack},
                                         std::pair{clNavy, clWhite}}) {
            SCOPED_TRACE(style + " fill " + std::to_string(fill));
            bar->Color = fill;
            bar->Font->Color = text;
            auto* widget = static_cast<QToolButton*>(WidgetOf(button));
            const TColor caption = FromQRgb(widget->palette().color(QPalette::ButtonText).rgb());
            const TColor face = HoverFace(widget);
            EXPECT_NE(face, fill) << "the style draws a face";
            EXPECT_GE(ContrastRatio(caption, face), ReadableContrast) << std::hex << caption << " on " << face;
        }
    }
}

TEST_F(ButtonFaces, ColourOfTheButtonsOwnIsItsFace)
{
    auto* push = Make<TButton>();
    auto* tool = Make<TSpeedButton>();
    for (TControl* button : std::initializer_list<TControl*>{push, tool}) {
        button->Color = 0x005A00;
        EXPECT_EQ(FromQRgb(WidgetOf(button)->palette().color(QPalette::Button).rgb()), TColor(0x005A00));
    }
}

// An unchecked check box's square and a radio button's ring stand out from what lies around them (WCAG's 3:1
// for a control's edge) in every style, on the form, a coloured panel and a group box: on a dark style the edge
// the style draws itself is a shade of the panel. Measured on the form's image, as the user sees it.
TEST_F(ButtonFaces, CheckBoxAndRadioButtonEdgesStandOutInEveryStyle)
{
    auto* panel = Make<TPanel>();
    panel->SetBounds(0, 60, 400, 70);
    panel->Color = clTeal;
    auto* group = Make<TGroupBox>();
    group->SetBounds(0, 140, 400, 90);
    group->Caption = "Profile";
    struct Shown {
        const char* Name;
        TControl* Control;
        bool Box;
    };
    std::vector<Shown> controls;
    for (TWinControl* parent : std::initializer_list<TWinControl*>{Form, panel, group}) {
        const char* where = parent == Form ? "form" : parent == panel ? "teal panel" : "group box";
        auto* box = Make<TCheckBox>(parent);
        box->SetBounds(10, 24, 180, 20);
        box->Caption = "Save with spacing";
        auto* radio = Make<TRadioButton>(parent);
        radio->SetBounds(200, 24, 180, 20);
        radio->Caption = "Parallel";
        controls.push_back({where, box, true});
        controls.push_back({where, radio, false});
    }
    const std::vector<String> styles = TStyleManager::StyleNames();
    ASSERT_EQ(styles.size(), 36u);
    std::string faint;
    for (const String& style : styles) {
        ASSERT_TRUE(TStyleManager::TrySetStyle(style));
        PumpPending();
        QWidget* window = WidgetOf(Form);
        const QImage image = window->grab().toImage();
        for (const Shown& shown : controls) {
            auto* widget = static_cast<QAbstractButton*>(WidgetOf(shown.Control));
            QStyleOptionButton option;
            option.initFrom(widget);
            const QRect indicator = widget->style()->subElementRect(
                shown.Box ? QStyle::SE_CheckBoxIndicator : QStyle::SE_RadioButtonIndicator, &option, widget);
            const QPoint at = widget->mapTo(window, indicator.topLeft());
            // Around the control: its right end, past the caption.
            const QPoint beside = widget->mapTo(window, QPoint(widget->width() - 2, widget->height() / 2));
            const TColor behind = FromQRgb(image.pixel(beside));
            TColor edge = behind;
            for (int y = 0; y < indicator.height(); ++y)
                for (int x = 0; x < indicator.width(); ++x)
                    if (const TColor c = FromQRgb(image.pixel(at.x() + x, at.y() + y));
                        ContrastRatio(c, behind) > ContrastRatio(edge, behind))
                        edge = c;
            const double ratio = ContrastRatio(edge, behind);
            if (ratio >= EdgeContrast)
                continue;
            char line[200];
            std::snprintf(line, sizeof line, "%s, %s on the %s: %06X on %06X, %.2f:1; ", style.c_str(),
                          shown.Box ? "check box" : "radio button", shown.Name, unsigned(edge), unsigned(behind),
                          ratio);
            faint += line;
        }
    }
    TStyleManager::TrySetStyle(styles.front());
    EXPECT_EQ(faint, "");
}

} // namespace
