#include "monitor/uAverage.h"

#include <algorithm>

#include "platform/vcl/ControlPlacement.h"

TfAverage* fAverage = nullptr;

namespace {

TLabeledEdit* PlaceLabeledEdit(TWinControl* parent, const String& caption, int top)
{
    auto* edit = Place<TLabeledEdit>(parent, 16, top, 114, 23);
    edit->EditLabel->Caption = caption;
    return edit;
}

} // namespace

TfAverage::TfAverage(TComponent* AOwner) : TForm(AOwner)
{
    Caption = "Average";
    BorderStyle = bsDialog;
    // Over the main window's middle, whole and on screen, not at the screen's corner over its menu.
    Position = poMainFormCenter;
    Font->Name = "Segoe UI";
    // Wide enough for the whole title beside the three buttons a window manager draws on a dialog too.
    ClientWidth = std::max(146, TitleBarWidth(Caption));
    ClientHeight = 112;
    eAvrage = PlaceLabeledEdit(this, "Average", 26);
    eSample = PlaceLabeledEdit(this, "Number of Sample", 74);
}
