#include "transform/uClipboard.h"

#include "transform/FormLayout.h"

Tfc* fc = nullptr;

Tfc::Tfc(TComponent* AOwner) : TForm(AOwner)
{
    Caption = "Zentova Clipboard";
    BorderStyle = bsSingle;
    BorderIcons = TBorderIcons();
    FormStyle = fsStayOnTop;
    Position = poMainFormCenter;
    ClientWidth = 370;
    ClientHeight = 72;

    Edit1 = PlaceEdit(this, 8, 8, 113);
    Edit2 = PlaceEdit(this, 128, 8, 113);
    Edit3 = PlaceEdit(this, 248, 8, 113);
    BitBtn1 = new TBitBtn(this);
    BitBtn1->Parent = this;
    BitBtn1->SetBounds(286, 40, 75, 25);
    BitBtn1->Caption = "Dismiss";
    BitBtn1->Cancel = true;
    BitBtn1->OnClick = [this](TObject* Sender) { BitBtn1Click(Sender); };
}

void Tfc::BitBtn1Click(TObject*)
{
    Close();
}
