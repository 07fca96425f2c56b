#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/HandlerGuard.h"

TPaintBox::TPaintBox(TComponent* AOwner) : TCustomControl(AOwner)
{
    Width = 105;
    Height = 105;
}

void TPaintBox::Paint()
{
    RaiseEvent(OnPaint, this);
}
