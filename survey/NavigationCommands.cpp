// The main window's commands that show other windows, follow the vessel, exit, and host the on-screen
// keyboards of the other windows.
#include <algorithm>

#include "platform/vcl/ClearPlacement.h"
#include "platform/vcl/Forms.h"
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

// A keyboard in a window of its own, borderless and above the others: a board inside the main window would lie
// under the stay-on-top window it types into. It never takes the focus from the edit it types into.
template <class Board>
Board* NewBoardWindow(TComponent* owner)
{
    auto* window = new TForm(owner);
    window->BorderStyle = bsNone;
    window->FormStyle = fsStayOnTop;
    window->TakesFocus = false;
    auto* board = new Board(window);
    board->Parent = window;
    board->Left = 0;
    board->Top = 0;
    window->ClientWidth = board->Width;
    window->ClientHeight = board->Height;
    return board;
}

// Shows the board's window beside the window of the control it types into, whole on the screen.
void ShowBoardBeside(TPanel* board, TWinControl* target)
{
    auto* window = static_cast<TCustomForm*>(board->Parent.Get());
    const TCustomForm* typedInto = GetParentForm(target);
    const TPoint frame = window->FrameExtent();
    const TRect placed = PlaceBeside(window->Width + frame.X, window->Height + frame.Y,
                                     typedInto ? typedInto->FrameRect() : window->FrameRect(),
                                     Screen->WorkAreaRect());
    window->SetBounds(placed.Left, placed.Top, window->Width, window->Height);
    board->Visible = true;
    window->Show();
}

// Frees a board with its window, which owns it.
void FreeBoard(TPanel* board)
{
    if (board)
        delete board->Owner();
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
    // One board at a time: one left up would type into the edit it came for, not the one the user is in.
    if (SimpleKeyboard)
        HideBoard(SimpleKeyboard);
    if (!NumericKeypad)
        NumericKeypad = NewBoardWindow<TQuarexNumericKeypad>(this);
    NumericKeypad->Target = target;
    ShowBoardBeside(NumericKeypad, target);
}

void TFNav::ShowSimpleKeyboard(TWinControl* target)
{
    if (NumericKeypad)
        HideBoard(NumericKeypad);
    if (!SimpleKeyboard)
        SimpleKeyboard = NewBoardWindow<TQuarexSimpleKeyboard>(this);
    SimpleKeyboard->Target = target;
    ShowBoardBeside(SimpleKeyboard, target);
}

void TFNav::HideKeyboards()
{
    for (TPanel* board : std::initializer_list<TPanel*>{NumericKeypad, SimpleKeyboard})
        if (board)
            HideBoard(board);
}

void TFNav::FreeNumericKeypad()
{
    FreeBoard(NumericKeypad);
    NumericKeypad = nullptr;
}

void TFNav::FreeSimpleKeyboard()
{
    FreeBoard(SimpleKeyboard);
    SimpleKeyboard = nullptr;
}
