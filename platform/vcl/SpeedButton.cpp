#include <QToolButton>

#include "platform/vcl/ControlsQt.h"
#include "platform/vcl/GlyphQt.h"
#include "platform/vcl/GraphicsQt.h"
#include "platform/vcl/HandlerGuard.h"
#include "platform/vcl/TextQt.h"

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
    auto* button = new QToolButton;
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

void TSpeedButton::ColorChanged()
{
    TControl::ColorChanged();
    if (!WidgetCreated() || Color < 0 || Color == clDefault || Color == clNone)
        return;
    QWidget* button = WidgetOf(this);
    QPalette palette = button->palette();
    palette.setColor(QPalette::Button, ToQColor(Color));
    button->setPalette(palette);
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
