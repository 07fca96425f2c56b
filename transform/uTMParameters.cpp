#include "transform/uTMParameters.h"

#include "platform/vcl/Keys.h"
#include "transform/FormLayout.h"

TfTMParameters* fTMParameters = nullptr;

TfTMParameters::TfTMParameters(TComponent* AOwner) : TForm(AOwner)
{
    Caption = "TM Parameters";
    // A tool window: until the user places it, it opens clear of the main window's bars.
    Position = poDefaultPosOnly;
    BorderIcons = TBorderIcons() << biSystemMenu;
    ClientWidth = 250;
    ClientHeight = 160;

    const auto row = [this](int index, const String& caption, const String& text, TLabel*& label) {
        const int top = 12 + index * 28;
        label = PlaceLabel(this, caption, 12, top + 3);
        return PlaceEdit(this, 124, top, 113, text);
    };
    CM = row(0, "Central Meridian:", "51", Label1);
    RL = row(1, "Reference Latitude:", "0", Label2);
    SF = row(2, "Scale Factor:", "1", Label3);
    FE = row(3, "False Easting:", "9500000", Label4);
    FN = row(4, "False Northing:", "0", Label5);
    // The edits start clear of the widest caption in the font shown and keep their right edge.
    const int editLeft = RightOfLabels({Label1, Label2, Label3, Label4, Label5}, CM->Left);
    for (TEdit* edit : {CM, RL, SF, FE, FN})
        edit->SetBounds(editLeft, edit->Top, CM->Left + CM->Width - editLeft, edit->Height);
    KeyPreview = true;
    OnKeyDown = [this](TObject*, WORD& key, TShiftState) {
        if (key == VK_ESCAPE) {
            key = 0;
            Close();
        }
    };
}

String TfTMParameters::ParameterCaption() const
{
    return "CM:" + CM->Text + " RL:" + RL->Text + " SF:" + SF->Text + " FE:" + FE->Text + " FN:" + FN->Text
           + " (Click to Edit)";
}
