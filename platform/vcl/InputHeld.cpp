#include "platform/vcl/InputHeld.h"

#include <QPointer>
#include <QWidget>

#include "platform/vcl/ControlsQt.h"

struct TInputHeld::TFocus {
    QPointer<QWidget> Widget;
};

TInputHeld::TInputHeld(TCustomForm* form) : FForm(form), FFocus(std::make_unique<TFocus>())
{
    if (!FForm)
        return;
    FWasEnabled = FForm->Enabled;
    FFocus->Widget = WidgetOf(FForm)->focusWidget();
    FForm->Enabled = false;
}

TInputHeld::~TInputHeld()
{
    if (!FForm)
        return;
    FForm->Enabled = FWasEnabled;
    // A disabled window gives its focus away; the user goes on where the job began.
    if (QWidget* focus = FFocus->Widget; focus && focus->isEnabled() && focus->isVisible())
        focus->setFocus();
}
