#include "survey/URunlines.h"

#include "platform/vcl/ControlPlacement.h"

TfRunline1* fRunline1 = nullptr;

namespace {

TLabeledEdit* PlaceStepEdit(TWinControl* parent, const String& label, int top, const String& text)
{
    auto* edit = Place<TLabeledEdit>(parent, 80, top, 100, 23);
    edit->EditLabel->Caption = label;
    edit->LabelPosition = lpLeft;
    edit->Text = text;
    return edit;
}

} // namespace

TfRunline1::TfRunline1(TComponent* AOwner) : TForm(AOwner)
{
    Name = "fRunline1";
    Caption = "Runline Generator";
    BorderStyle = bsToolWindow;
    FormStyle = fsStayOnTop;
    Font->Name = "Segoe UI";
    Font->Size = 9;
    ClientWidth = 320;
    ClientHeight = 280;

    gStep1 = Place<TGroupBox>(this, 8, 8, 304, 56);
    gStep1->Caption = "Step 1: Draw Route";
    lRouteStatus = PlaceLabel(gStep1, "No route drawn", 10, 26);
    lRouteStatus->Font->Color = clGray;
    bDrawRoute = PlaceButton(gStep1, "Draw Route", 200, 20, 94);

    gStep2 = Place<TGroupBox>(this, 8, 70, 304, 80);
    gStep2->Caption = "Step 2: Spacing (meters)";
    eSpacing = PlaceStepEdit(gStep2, "Spacing", 20, "10");
    eLength = PlaceStepEdit(gStep2, "Length", 48, "100");

    gStep3 = Place<TGroupBox>(this, 8, 156, 304, 52);
    gStep3->Caption = "Step 3: Line Type";
    rbPerpendicular = Place<TRadioButton>(gStep3, 10, 22, 120, 20);
    rbPerpendicular->Caption = "Perpendicular";
    rbPerpendicular->Checked = true;
    rbParallel = Place<TRadioButton>(gStep3, 150, 22, 120, 20);
    rbParallel->Caption = "Parallel";

    gActions = Place<TGroupBox>(this, 8, 214, 304, 58);
    gActions->Caption = "Actions";
    bGenerate = PlaceButton(gActions, "Generate", 10, 22, 90);
    bGenerate->Font->Style = TFontStyles() << fsBold;
    bGenerate->Font->Color = clGreen;
    bClear = PlaceButton(gActions, "Clear", 106, 22, 90);
    bClose = Place<TBitBtn>(gActions, 202, 22, 90, 25);
    bClose->Kind = bkClose;
}
