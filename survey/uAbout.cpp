/*
 * Builds the fixed about window in code: two bold labels for the name and version, and an OK
 * button whose kind ends a modal showing.
 */
#include "survey/uAbout.h"

#include "platform/vcl/ControlPlacement.h"

TformAbout* formAbout = nullptr;

TformAbout::TformAbout(TComponent* AOwner) : TForm(AOwner)
{
    Name = "formAbout";
    Caption = "About Velmora";
    BorderStyle = bsDialog;
    Position = poMainFormCenter;
    Color = clWhite;
    ClientWidth = 300;
    ClientHeight = 150;

    SoftName = Place<TLabel>(this, 24, 24, 252, 28);
    SoftName->AutoSize = false;
    SoftName->Font->Name = "Arial";
    SoftName->Font->SetHeight(-19);
    SoftName->Font->Style = TFontStyles() << fsBold;
    SoftName->Caption = "Velmora";
    Version = Place<TLabel>(this, 24, 60, 252, 20);
    Version->AutoSize = false;
    Version->Font->Style = TFontStyles() << fsBold;
    Version->Caption = "Version 6.6.13";

    BitBtn2 = Place<TBitBtn>(this, 200, 108, 80, 28);
    BitBtn2->Kind = bkOK;
}

void TformAbout::BitBtn1Click(TObject*)
{
    // The OK button closes the window through its kind, not through this handler.
    Close();
}
