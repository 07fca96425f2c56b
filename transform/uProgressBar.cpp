/*
 * Builds the progress window in code; Cancel and the close box only set StopAsked for the running
 * job to poll, and AllowStop clears it and refits the window.
 */
#include "transform/uProgressBar.h"

TfProgressBar* fProgressBar = nullptr;

TfProgressBar::TfProgressBar(TComponent* AOwner) : TForm(AOwner)
{
    Name = "fProgressBar";
    // Over the main window whose work it follows.
    Position = poMainFormCenter;
    BorderStyle = bsSingle;
    FormStyle = fsStayOnTop;
    progbar = new TProgressBar(this);
    progbar->Parent = this;
    progbar->SetBounds(0, 0, 406, 24);
    bCancel = new TButton(this);
    bCancel->Parent = this;
    bCancel->Caption = "Cancel";
    // Right edge 406-83+75=398, 8 inside the bar's; top 24+8=32.
    bCancel->SetBounds(progbar->Width - 83, progbar->Height + 8, 75, 25);
    bCancel->OnClick = [this](TObject*) { StopAsked = true; };
    OnClose = [this](TObject*, TCloseAction&) {
        if (bCancel->Visible)
            StopAsked = true;
    };
    AllowStop(false);
}

void TfProgressBar::AllowStop(bool allowed)
{
    StopAsked = false;
    bCancel->Visible = allowed;
    // The window fits its bar, and the button when it shows.
    ClientWidth = progbar->Width;
    // With Cancel the height is 32+25+8=65; without it, just the bar's 24.
    ClientHeight = allowed ? bCancel->Top + bCancel->Height + 8 : static_cast<int>(progbar->Height);
}
