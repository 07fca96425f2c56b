#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QToolButton>

#include "platform/vcl/ControlsQt.h"
#include "platform/vcl/GlyphQt.h"
#include "platform/vcl/GraphicsQt.h"
#include "platform/vcl/HandlerGuard.h"
#include "platform/vcl/TextContrast.h"
#include "platform/vcl/TextQt.h"

namespace {

// A flat button shows a face only under the mouse or when down: the style's face may be the colour of the
// caption set for the bar behind it (white on a green bar), so the face is a shade of that bar.
class TToolButtonWidget : public QToolButton {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter painter(this);
        QStyleOptionToolButton option;
        initStyleOption(&option);
        if (autoRaise()) {
            const TColor caption = FromQRgb(option.palette.color(QPalette::ButtonText).rgb());
            const TColor behind = FromQRgb(TextBackgroundOf(this).rgb());
            option.palette.setColor(QPalette::Button, ToQColor(HoverFaceColor(caption, behind)));
        }
        painter.drawComplexControl(QStyle::CC_ToolButton, option);
    }
};

} // namespace

TSpeedButton::TSpeedButton(TComponent* AOwner) : TControl(AOwner), Glyph(new TBitmap)
{
    Width = 23;
    Height = 22;
    ClickOnMouseUp = false;
    Glyph->OnChange = [this](TObject*) { Push(); };
}

TSpeedButton::~TSpeedButton()
{
    delete Glyph;
}

void TSpeedButton::CreateWidget()
{
    auto* button = new TToolButtonWidget;
    button->setCheckable(true);
    SetWidget(this, button);
    QObject::connect(button, &QToolButton::clicked, WidgetContext(this), [this, button] {
        // The facade decides whether the button stays down.
        button->setChecked(Down);
        RunGuarded(this, [this] {
            if (GroupIndex != 0)
                Down = !Down;
            Click();
        });
    });
    Push();
}

void TSpeedButton::Push()
{
    if (!WidgetCreated())
        return;
    auto* button = static_cast<QToolButton*>(WidgetOf(this));
    button->setText(ToQString(Caption));
    button->setChecked(Down);
    button->setAutoRaise(Flat);
    ShowGlyph(button, *Glyph, NumGlyphs, Layout);
}

void TSpeedButton::DownChanged()
{
    if ((Down && GroupIndex == 0) || (!Down && !AllowAllUp)) {
        Down.Store(FWasDown);
        return;
    }
    FWasDown = Down;
    if (Down) {
        if (TWinControl* parent = Parent) {
            for (int i = 0; i < parent->ControlCount(); ++i) {
                auto* other = dynamic_cast<TSpeedButton*>(parent->Controls(i));
                if (other && other != this && other->GroupIndex == GroupIndex && other->Down) {
                    other->Down.Store(false);
                    other->FWasDown = false;
                    other->Push();
                }
            }
        }
    }
    Push();
}
