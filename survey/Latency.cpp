#include "survey/Latency.h"

#include "platform/vcl/ControlPlacement.h"
#include "platform/vcl/IniFiles.h"
#include "platform/vcl/SysUtils.h"
#include "survey/VelmoraIni.h"

TfLatency* fLatency = nullptr;

namespace {

TLabeledEdit* PlaceLatencyEdit(TWinControl* parent, const String& label, int top)
{
    auto* edit = Place<TLabeledEdit>(parent, 80, top, 80, 23);
    edit->EditLabel->Caption = label;
    edit->LabelPosition = lpLeft;
    return edit;
}

} // namespace

TfLatency::TfLatency(TComponent* AOwner) : TForm(AOwner)
{
    Name = "fLatency";
    Caption = "Latency";
    // A tool window: until the user places it, it opens clear of the main window's bars.
    Position = poDefaultPosOnly;
    BorderStyle = bsSizeToolWin;
    BorderIcons = TBorderIcons() << biSystemMenu;
    FormStyle = fsStayOnTop;
    Font->Name = "Tahoma";
    ClientWidth = 188;
    ClientHeight = 120;

    gLatency = Place<TGroupBox>(this, 8, 8, 172, 104);
    gLatency->Caption = "Latency (milisecond)";
    eCurrentLatency = PlaceLatencyEdit(gLatency, "Current", 20);
    eCurrentLatency->Enabled = false;
    eLatencyAveraged = PlaceLatencyEdit(gLatency, "Averaged", 48);
    eLatencyAveraged->Enabled = false;
    eLatencyTol = PlaceLatencyEdit(gLatency, "Tolerence", 76);
    eLatencyTol->Text = "500";
    eLatencyTol->OnChange = [this](TObject* Sender) { eLatencyTolChange(Sender); };
    eCurrentLatency->OnChange = [this](TObject* Sender) { eCurrentLatencyChange(Sender); };
    OnCreate = [this](TObject* Sender) { FormCreate(Sender); };
}

void TfLatency::FormCreate(TObject*)
{
    eLatencyTol->Text = IntToStr(TIniFile(VelmoraIniFileName()).ReadInteger("LATENCY", "eLatencyTol", 500));
}

void TfLatency::eLatencyTolChange(TObject*)
{
    TIniFile(VelmoraIniFileName()).WriteString("LATENCY", "eLatencyTol", eLatencyTol->Text);
}

void TfLatency::eCurrentLatencyChange(TObject*)
{
    int current = 0;
    int tolerance = 0;
    if (!TryStrToInt(eCurrentLatency->Text, current) || !TryStrToInt(eLatencyTol->Text, tolerance))
        return;
    gLatency->Color = current < tolerance ? TColor(0x00FF00) : clRed;
}
