#include "transform/SVP.h"

#include <cstdio>

#include "platform/vcl/CLocaleScope.h"
#include "platform/vcl/ControlPlacement.h"
#include "sounding/SoundVelocityFile.h"
#include "transformcore/LogLines.h"

TfSV* fSV = nullptr;

namespace {

constexpr float LowestVelocity = 1300;
constexpr float HighestVelocity = 1600;

} // namespace

TfSV::TfSV(TComponent* AOwner) : TForm(AOwner)
{
    Caption = "Sound Velocity Profile";
    // A tool window: until the user places it, it opens clear of the main window's bars.
    Position = poDefaultPosOnly;
    BorderStyle = bsToolWindow;
    Font->Name = "Tahoma";
    ClientWidth = 279;
    ClientHeight = 538;

    SpeedButton55 = Place<TSpeedButton>(this, 8, 8, 100, 25);
    SpeedButton55->Caption = "Load D,SV";
    mSVP = Place<TMemo>(this, 8, 40, 263, 246);
    mSVP->ScrollBars = ssBoth;
    mSVP->WordWrap = false;
    // The help text, readable and wrapped inside the window (it can be selected and copied, not changed).
    Memo1 = Place<TMemo>(this, 8, 294, 263, 202);
    Memo1->ReadOnly = true;
    Memo1->WordWrap = true;
    Memo1->Color = clBtnFace;
    for (const char* line : {"0\t1485.84", "1\t1485.68", "2\t1485.53", "3\t1485.37", "...", "n\t1430.55", "",
                             "Note: Above format is the SV format shall be placed ",
                             "above. The SV values are averaged SV from 0 to ",
                             "given depth. Consider using a single value for whole."})
        Memo1->Lines->Add(line);
    Button1 = PlaceButton(this, "Check Data", 8, 504, 100);
    Close = PlaceButton(this, "Close", 196, 504, 75);

    dlg1 = new TOpenDialog(this);
    dlg1->Title = "GPS LOG FILE";
    dlg1->DefaultExt = ".log";
    dlg1->Filter = GpsLogFilter;

    SpeedButton55->OnClick = [this](TObject* Sender) { SpeedButton55Click(Sender); };
    Button1->OnClick = [this](TObject* Sender) { Button1Click(Sender); };
    Close->OnClick = [this](TObject* Sender) { CloseClick(Sender); };
}

void TfSV::SpeedButton55Click(TObject*)
{
    if (dlg1->Execute())
        LoadLinesWithin(*mSVP->Lines, dlg1->FileName, SoundVelocityFileBounds);
}

void TfSV::Button1Click(TObject*)
{
    int i = 0;
    while (i < mSVP->Lines->Count()) {
        int depth = 0;
        float velocity = 0;
        int scanned = 0;
        {
            // A profile is read with '.' as the decimal point whatever the desktop's locale.
            const TCLocaleScope cLocale;
            scanned = std::sscanf(mSVP->Lines->Strings(i).c_str(), "%d %f", &depth, &velocity);
        }
        if (scanned < 2) {
            // A line that is not a depth and a velocity (a header, a blank line) is dropped.
            mSVP->Lines->Delete(i);
            continue;
        }
        if (depth != i) {
            ShowMessage("Depth " + IntToStr(i) + "m missing");
            return;
        }
        if (velocity < LowestVelocity || velocity > HighestVelocity) {
            ShowMessage("Check sound velocity at depth " + IntToStr(i) + "m.");
            return;
        }
        ++i;
    }
    ShowMessage("All looking good.");
}

void TfSV::CloseClick(TObject*)
{
    Hide();
}
