#include "survey/uJoystick.h"

#include "platform/vcl/ControlPlacement.h"

TfJoystick* fJoystick = nullptr;

TfJoystick::TfJoystick(TComponent* AOwner) : TForm(AOwner)
{
    Name = "fJoystick";
    Caption = "Battery";
    BorderStyle = bsSingle;
    BorderIcons = TBorderIcons();
    FormStyle = fsStayOnTop;
    ClientWidth = 131;
    ClientHeight = 42;

    pBattery = new TPanel(this);
    pBattery->Parent = this;
    pBattery->Align = alTop;
    pBattery->Height = 41;
    pBattery->Font->Style = TFontStyles() << fsBold;
    Panel1 = new TPanel(this);
    Panel1->Parent = this;
    Panel1->Align = alClient;
    Panel1->Height = 1;
    Panel1->Visible = false;
    bUp = Place<TBitBtn>(Panel1, 45, 0, 40, 40);
    bLeft = Place<TBitBtn>(Panel1, 0, 45, 40, 40);
    BitBtn5 = Place<TBitBtn>(Panel1, 45, 45, 40, 40);
    bRight = Place<TBitBtn>(Panel1, 90, 45, 40, 40);
    BitBtn1 = Place<TBitBtn>(Panel1, 0, 90, 40, 40);
    bBottom = Place<TBitBtn>(Panel1, 45, 90, 40, 40);
    BitBtn2 = Place<TBitBtn>(Panel1, 90, 90, 40, 40);
    Timer1 = new TTimer(this);
}
