// The sounder's message type and scan format.
#include "platform/vcl/Dialogs.h"
#include "sounding/ScanFormat.h"
#include "survey/RealtimeData.h"
#include "surveycore/SounderMessageTypes.h"
#include "survey/UGPS.h"

// A type text that names no type (other letter case included) changes nothing.
void TFGPS::cSBESMessageChange(TObject*)
{
    const TSounderMessageType* type = FindSounderMessageType(cSBESMessage->Text);
    if (!type)
        return;
    FAcceptedFormat = type->DefaultFormat;
    eSBESFormat->Text = FAcceptedFormat;
    ShowLowFrequencyFrame(*type);
}

void TFGPS::ApplyStoredMessageType()
{
    const TSounderMessageType* type = FindSounderMessageType(cSBESMessage->Text);
    if (!type)
        return;
    if (!ValidScanFormat(eSBESFormat->Text, type->ValueCount)) {
        FAcceptedFormat = type->DefaultFormat;
        eSBESFormat->Text = FAcceptedFormat;
    }
    ShowLowFrequencyFrame(*type);
}

void TFGPS::ShowTypeFrame()
{
    if (const TSounderMessageType* type = FindSounderMessageType(cSBESMessage->Text))
        ShowLowFrequencyFrame(*type);
}

void TFGPS::ShowLowFrequencyFrame(const TSounderMessageType& type)
{
    if (type.Frame == TLowFrequencyFrame::Keep || !FGPSLinks.Realtime)
        return;
    if (type.Frame == TLowFrequencyFrame::Show)
        FGPSLinks.Realtime->ShowLowFrequencyDepth();
    else
        FGPSLinks.Realtime->HideLowFrequencyDepth();
}

// The format goes to the C library's scanf with every sounder line, so a typed one must convert exactly the
// type's values into doubles; one that does not is refused and the last accepted format comes back. Under a
// type text that names no type the main window reads no line, and the format is kept as typed.
void TFGPS::eSBESFormatExit(TObject*)
{
    const String typed = eSBESFormat->Text;
    if (typed == FAcceptedFormat)
        return;
    const TSounderMessageType* type = FindSounderMessageType(cSBESMessage->Text);
    if (!type || ValidScanFormat(typed, type->ValueCount)) {
        FAcceptedFormat = typed;
        return;
    }
    eSBESFormat->Text = FAcceptedFormat;
    ShowMessage("The format \"" + typed + "\" cannot read the " + std::to_string(type->ValueCount) +
                " number(s) of \"" + type->Name + "\": each must be read with %lf and every other field skipped "
                "with %*. The previous format stays.");
}
