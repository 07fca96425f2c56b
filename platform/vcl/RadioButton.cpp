#include <QRadioButton>

#include "platform/vcl/ControlsQt.h"
#include "platform/vcl/HandlerGuard.h"
#include "platform/vcl/TextQt.h"

TRadioButton::TRadioButton(TComponent* AOwner) : TWinControl(AOwner)
{
    Width = 113;
    Height = 17;
    ClickOnMouseUp = false;
}

void TRadioButton::CreateWidget()
{
    auto* button = new QRadioButton;
    // The facade keeps one button of a parent checked; Qt's own rule would refuse to uncheck from code.
    button->setAutoExclusive(false);
    SetWidget(this, button);
    QObject::connect(button, &QRadioButton::clicked, WidgetContext(this), [this, button](bool) {
        // A click on the checked button leaves it checked and raises nothing.
        button->setChecked(true);
        RunGuarded(this, [this] { Checked = true; });
    });
    Push();
}

void TRadioButton::Push()
{
    if (!WidgetCreated())
        return;
    auto* button = static_cast<QRadioButton*>(WidgetOf(this));
    button->setText(ToQString(Caption));
    button->setChecked(Checked);
}

void TRadioButton::CheckedChanged()
{
    Push();
    if (!Checked)
        return;
    if (TWinControl* parent = Parent) {
        for (int i = 0; i < parent->ControlCount(); ++i) {
            if (auto* sibling = dynamic_cast<TRadioButton*>(parent->Controls(i)); sibling && sibling != this)
                sibling->Checked = false;
        }
    }
    Click();
}
