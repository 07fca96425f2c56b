#include "transform/uAbout.h"

#include "platform/os/Shell.h"
#include "platform/vcl/ControlPlacement.h"
#include "transform/uGeoForm.h"

TformAbout* formAbout = nullptr;

const char* const ZentovaWebAddress = "https://www.quarex.example/zentova/";

String VersionText()
{
    return "Version " + IntToStr(3) + "." + IntToStr(0) + "." + IntToStr(3);
}

TformAbout::TformAbout(TComponent* AOwner) : TForm(AOwner)
{
    Caption = "About Zentova";
    BorderStyle = bsDialog;
    Position = poMainFormCenter;
    Color = clWhite;
    ClientWidth = 380;
    ClientHeight = 200;

    SoftName = PlaceLabel(this, "Zentova", 24, 20);
    SoftName->Font->SetHeight(-24);
    SoftName->Font->Style = TFontStyles() << fsBold;
    SoftName->Cursor = crHandPoint;
    Version = PlaceLabel(this, "Version 3.0.3", 24, 64);
    Version->Font->Color = clGray;
    Label4 = PlaceLabel(this, ZentovaWebAddress, 24, 110);
    Label4->Font->Color = clBlue;
    Label4->Font->Style = TFontStyles() << fsUnderline;
    Label4->Cursor = crHandPoint;

    BitBtn1 = Place<TBitBtn>(this, 290, 160, 75, 25);
    BitBtn1->Caption = "Close";
    BitBtn1->ModalResult = mrOk;
    // The window's one button: Enter and Escape both close it.
    BitBtn1->Default = true;
    BitBtn1->Cancel = true;

    SoftName->OnClick = [this](TObject* Sender) { urlZentovaClick(Sender); };
    Label4->OnClick = [this](TObject* Sender) { urlZentovaClick(Sender); };
    OnCreate = [this](TObject* Sender) { FormCreate(Sender); };
}

void TformAbout::FormCreate(TObject*)
{
    Version->Caption = VersionText();
    GeoForm->Caption = "Quarex " + SoftName->Caption + " " + Version->Caption;
}

void TformAbout::urlZentovaClick(TObject*)
{
    ShellOpen(ZentovaWebAddress);
}
