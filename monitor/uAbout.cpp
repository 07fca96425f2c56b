#include "monitor/uAbout.h"

#include "platform/os/Shell.h"

TfAbout* fAbout = nullptr;

const char* const MakerWebAddress = "https://www.quarex.example/";

namespace {

constexpr TColor LightGrey = 0xF0F0F0;

TPanel* PlacePanel(TWinControl* parent, int top, int height)
{
    auto* panel = new TPanel(parent);
    panel->Parent = parent;
    panel->SetBounds(16, top, 368, height);
    panel->BevelOuter = bvNone;
    panel->Color = LightGrey;
    return panel;
}

// A one-line label as high as its font needs: sized here, not by the caption, so that a font or style set
// after the caption cannot leave it cut.
TLabel* PlaceLabel(TWinControl* parent, const String& caption, int top, int fontHeight, TColor color)
{
    auto* label = new TLabel(parent);
    label->Parent = parent;
    label->AutoSize = false;
    label->Caption = caption;
    label->Font->SetHeight(fontHeight);
    label->Font->Color = color;
    label->SetBounds(16, top, 336, -fontHeight * 3 / 2);
    return label;
}

} // namespace

TfAbout::TfAbout(TComponent* AOwner) : TForm(AOwner)
{
    Caption = "About Brisko";
    BorderStyle = bsDialog;
    Position = poScreenCenter;
    Color = clWhite;
    Font->Name = "Segoe UI";
    ClientWidth = 400;
    ClientHeight = 280;

    Panel1 = PlacePanel(this, 16, 112);
    SoftName = PlaceLabel(Panel1, "Brisko", 16, -24, clBlack);
    SoftName->Font->Style = TFontStyles() << fsBold;
    SoftName->Cursor = crHandPoint;
    Version = PlaceLabel(Panel1, "Version 2.1.7", 64, -16, clGray);

    Panel2 = PlacePanel(this, 144, 64);
    Label5 = PlaceLabel(Panel2, MakerWebAddress, 22, -14, clBlue);
    Label5->Font->Style = TFontStyles() << fsUnderline;
    Label5->Cursor = crHandPoint;
    Label5->OnClick = [this](TObject* Sender) { Label5Click(Sender); };

    BitBtn2 = new TBitBtn(this);
    BitBtn2->Parent = this;
    BitBtn2->Kind = bkOK;
    BitBtn2->SetBounds(309, 236, 75, 28);
    BitBtn2->OnClick = [this](TObject* Sender) { BitBtn2Click(Sender); };
}

void TfAbout::BitBtn2Click(TObject*)
{
    Close();
}

void TfAbout::Label5Click(TObject*)
{
    ShellOpen(MakerWebAddress);
}
