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

    SoftName = PlaceLabel(this, "Velmora", 24, 24);
    SoftName->Font->Name = "Arial";
    SoftName->Font->SetHeight(-19);
    SoftName->Font->Style = TFontStyles() << fsBold;
    Version = PlaceLabel(this, "Version 6.6.13", 24, 60);
    Version->Font->Style = TFontStyles() << fsBold;

    BitBtn2 = Place<TBitBtn>(this, 200, 108, 80, 28);
    BitBtn2->Kind = bkOK;
}

void TformAbout::BitBtn1Click(TObject*)
{
    Close();
}
