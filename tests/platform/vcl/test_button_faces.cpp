// Button faces and their captions: a face of the button's own colour, and the face a flat tool button shows
// under the mouse on a coloured bar, drawn by each style.
#include <QToolButton>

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

} // namespace
