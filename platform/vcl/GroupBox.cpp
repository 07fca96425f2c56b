#include <QGroupBox>

#include "platform/vcl/ControlsQt.h"
#include "platform/vcl/ShortCuts.h"
#include "platform/vcl/TextQt.h"

TGroupBox::TGroupBox(TComponent* AOwner) : TWinControl(AOwner)
{
    Width = 185;
    Height = 105;
}

void TGroupBox::CreateWidget()
{
    SetWidget(this, new QGroupBox);
    Push();
}

void TGroupBox::Push()
{
    // The title shows the caption without access key; an '&' left in it ("&&" in the caption) is shown as
    // such, which Qt wants doubled.
    if (WidgetCreated())
        static_cast<QGroupBox*>(WidgetOf(this))->setTitle(ToQString(StripHotkey(Caption)).replace('&', "&&"));
}
