#include <QCheckBox>

#include "platform/vcl/ControlsQt.h"
#include "platform/vcl/HandlerGuard.h"
#include "platform/vcl/TextQt.h"

TCheckBox::TCheckBox(TComponent* AOwner) : TWinControl(AOwner)
{
    Width = 97;
    Height = 17;
    ClickOnMouseUp = false;
}

void TCheckBox::CreateWidget()
{
    auto* box = new QCheckBox;
    SetWidget(this, box);
    // The user's click goes the way of a change from code, which raises OnClick.
    QObject::connect(box, &QCheckBox::clicked, WidgetContext(this),
                     [this](bool checked) { RunGuarded(this, [this, checked] { Checked = checked; }); });
    Push();
}

void TCheckBox::Push()
{
    if (!WidgetCreated())
        return;
    auto* box = static_cast<QCheckBox*>(WidgetOf(this));
    box->setText(ToQString(Caption));
    box->setChecked(Checked);
}

void TCheckBox::CheckedChanged()
{
    Push();
    Click();
}
