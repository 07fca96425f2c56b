// The main window's commands that show other windows, follow the vessel, exit, and host the on-screen
// keyboards of the other windows.
#include <algorithm>

#include "survey/Latency.h"
#include "survey/QuarexKeyboard.h"
#include "survey/RealtimeData.h"
#include "survey/UGPS.h"
#include "survey/UShape.h"
#include "survey/URunlines.h"
#include "survey/USoundVelocity.h"
#include "survey/Bathymetry.h"
#include "survey/uAbout.h"
#include "survey/uTheme.h"
#include "survey/unavigation.h"
#include "survey/unavset.h"

namespace {

void ShowForm(TCustomForm* form)
{
    if (form)
        form->Show();
}

} // namespace

void TFNav::Exit1Click(TObject* Sender)
{
    Save1Click(Sender);
    Close();
}

void TFNav::About1Click(TObject*)
{
    if (formAbout)
        formAbout->ShowModal();
}

void TFNav::ConnectIconClick(TObject*)
{
    ShowForm(FGPS);
}

void TFNav::Parameters1Click(TObject*)
{
    if (FGPS)
        FGPS->Visible = true;
}

void TFNav::tbRunlineClick(TObject*)
{
    ShowForm(fRunline1);
}

void TFNav::VesselShape1Click(TObject*)
{
    ShowForm(FShape);
}

void TFNav::LatencyWatchSet1Click(TObject*)
{
    ShowForm(fLatency);
}

void TFNav::NavigationSettings1Click(TObject*)
{
    ShowForm(Navset);
}

void TFNav::mRealtimeWindow1Click(TObject*)
{
    ShowForm(fRealtime);
}

void TFNav::OffsetsandValues1Click(TObject*)
{
    ShowForm(Offsets);
}

void TFNav::themeSelection1Click(TObject*)
{
    ShowForm(fTheme);
}

void TFNav::SoundVelocityProfile1Click(TObject*)
{
    ShowForm(fSVP);
}

void TFNav::ToolButton5Click(TObject*)
{
    FollowingVessel = true;
}

void TFNav::ToolButton13Click(TObject*)
{
    FollowingVessel = false;
}

void TFNav::ShowNumericKeypad(TWinControl* target)
{
    if (!NumericKeypad) {
        NumericKeypad = new TQuarexNumericKeypad(this);
        NumericKeypad->Parent = this;
    }
    NumericKeypad->Target = target;
    // Never past the client area's top-left corner, so a narrow window shows the whole keypad it can.
    NumericKeypad->Left = std::max(0, ClientWidth - NumericKeypad->Width - 10);
    NumericKeypad->Top = std::max(0, ClientHeight - NumericKeypad->Height - 10);
    NumericKeypad->Visible = true;
    NumericKeypad->BringToFront();
}

void TFNav::ShowSimpleKeyboard(TWinControl* target)
{
    if (!SimpleKeyboard) {
        SimpleKeyboard = new TQuarexSimpleKeyboard(this);
        SimpleKeyboard->Parent = this;
    }
    SimpleKeyboard->Target = target;
    SimpleKeyboard->Left = std::max(0, (ClientWidth - SimpleKeyboard->Width) / 2);
    SimpleKeyboard->Top = std::max(0, ClientHeight - SimpleKeyboard->Height - 10);
    SimpleKeyboard->Visible = true;
    SimpleKeyboard->BringToFront();
}

void TFNav::HideKeyboards()
{
    if (NumericKeypad)
        NumericKeypad->Visible = false;
    if (SimpleKeyboard)
        SimpleKeyboard->Visible = false;
}

void TFNav::FreeNumericKeypad()
{
    delete NumericKeypad;
    NumericKeypad = nullptr;
}

void TFNav::FreeSimpleKeyboard()
{
    delete SimpleKeyboard;
    SimpleKeyboard = nullptr;
}
