/*
 * A stay-on-top window whose memo fills it; showing it starts a 4000 ms timer whose first tick
 * hides it, and a click in the memo hides it at once and empties it.
 */
#include "survey/UMsg.h"

TFMsg* FMsg = nullptr;

TFMsg::TFMsg(TComponent* AOwner) : TForm(AOwner)
{
    Name = "FMsg";
    Caption = "Message Window";
    FormStyle = fsStayOnTop;
    // Opens clear of the main window's bars and the windows already shown, on any screen size.
    Position = poDefaultPosOnly;
    SetBounds(1017, 148, 413, 192);
    ClientWidth = 413;
    ClientHeight = 192;
    Msg = new TMemo(this);
    Msg->Parent = this;
    Msg->Align = alClient;
    Msg->OnClick = [this](TObject* Sender) { MsgClick(Sender); };
    Timer1 = new TTimer(this);
    Timer1->Enabled = false;
    Timer1->Interval = 4000;
    Timer1->OnTimer = [this](TObject* Sender) { Timer1Timer(Sender); };
    OnShow = [this](TObject* Sender) { FormShow(Sender); };
    OnHide = [this](TObject* Sender) { FormHide(Sender); };
}

void TFMsg::FormShow(TObject*)
{
    // Hiding disables the timer, so enabling it here restarts the count and each show stays up the
    // full 4 seconds.
    Timer1->Enabled = true;
}

void TFMsg::FormHide(TObject*)
{
    Timer1->Enabled = false;
}

void TFMsg::Timer1Timer(TObject*)
{
    Hide();
}

void TFMsg::MsgClick(TObject*)
{
    Hide();
    Msg->Lines->Clear();
}
