#include "transform/uProgressBar.h"

TfProgressBar* fProgressBar = nullptr;

TfProgressBar::TfProgressBar(TComponent* AOwner) : TForm(AOwner)
{
    BorderStyle = bsSingle;
    FormStyle = fsStayOnTop;
    progbar = new TProgressBar(this);
    progbar->Parent = this;
    progbar->SetBounds(0, 0, 406, 24);
    // The window fits its one bar.
    ClientWidth = progbar->Width;
    ClientHeight = progbar->Height;
}
