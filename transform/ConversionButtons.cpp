// The buttons around the point panels and grids of the four conversion tabs, and the binding of the datum
// selectors. The conversion buttons sit on the inner edge of each panel, pointing into the other panel: the
// upper one beside the point, the lower one beside the grid's strip of buttons.
#include "transform/ButtonGlyphs.h"
#include "transform/uGeoForm.h"

namespace {

constexpr int ConversionButtonWidth = 30;
constexpr int ToolLeft = 362; // the angle toggle, copy and paste buttons, right of the point's unit labels
constexpr int ToolSize = 26;
constexpr int HeightRowTop = 72; // the third row of a point box
// A light face of their own for the buttons with dark pictures: on the face of a dark style they would vanish.
constexpr TColor LightFace = 0x00F0F0F0;

TSpeedButton* PlaceConversionButton(TWinControl* parent, TAlign align, GlyphArrow direction, bool grid)
{
    auto* button = new TSpeedButton(parent);
    button->Parent = parent;
    button->Width = ConversionButtonWidth;
    button->Align = align;
    button->Color = LightFace;
    button->Hint = grid ? "Convert all points of the grid" : "Convert the point";
    button->ShowHint = true;
    DrawConversionGlyph(button->Glyph, direction, grid);
    return button;
}

// Moves every control of the parent that is not aligned to the right, to make room for a button on its left.
void MakeRoomOnTheLeft(TWinControl* parent)
{
    const int room = ConversionButtonWidth + 4;
    for (int i = 0; i < parent->ControlCount(); ++i) {
        TControl* control = parent->Controls(i);
        if (control->Align == alNone)
            control->Left = control->Left + room;
    }
}

TSpeedButton* PlaceToolButton(TWinControl* box, int left, const String& hint, void (*draw)(TBitmap*))
{
    auto* button = new TSpeedButton(box);
    button->Parent = box;
    button->SetBounds(left, HeightRowTop - 1, ToolSize, 23);
    button->Flat = true;
    button->Hint = hint;
    button->ShowHint = !hint.empty();
    draw(button->Glyph);
    return button;
}

TBitBtn* PlaceAngleToggle(TWinControl* box)
{
    auto* button = new TBitBtn(box);
    button->Parent = box;
    button->SetBounds(ToolLeft, 19, ToolSize, 49);
    button->Hint = "Toggle between DMS DM D";
    button->ShowHint = true;
    button->Color = LightFace;
    DrawAngleToggleGlyph(button->Glyph);
    return button;
}

} // namespace

void TGeoForm::BuildConversionButtons()
{
    // Copy and paste in every point box, the angle toggle in the geographic ones.
    const auto tools = [](TEdit* firstEdit, TSpeedButton*& copy, TSpeedButton*& paste, const String& copyHint,
                          const String& pasteHint) {
        TWinControl* box = firstEdit->Parent;
        copy = PlaceToolButton(box, ToolLeft, copyHint, DrawCopyGlyph);
        paste = PlaceToolButton(box, ToolLeft + ToolSize + 2, pasteHint, DrawPasteGlyph);
    };
    tools(North, SpeedButton38, SpeedButton37, "Copy", "Paste");
    tools(ECEFX, SpeedButton40, SpeedButton39, "", "");
    tools(North1, SpeedButton42, SpeedButton41, "Copy", "Paste");
    tools(North2, SpeedButton44, SpeedButton43, "Copy", "Paste");
    tools(North3, SpeedButton24, SpeedButton25, "Copy", "Paste");
    tools(Easting, SpeedButton36, SpeedButton35, "Copy", "Paste");
    tools(ecefx2, SpeedButton46, SpeedButton45, "Copy", "Paste");
    tools(ecefx3, SpeedButton48, SpeedButton47, "Copy", "Paste");
    BitBtn1 = PlaceAngleToggle(North->Parent);
    BitBtn5 = PlaceAngleToggle(North1->Parent);
    BitBtn8 = PlaceAngleToggle(North2->Parent);
    BitBtn9 = PlaceAngleToggle(North3->Parent);

    // The conversion buttons: on the right edge of the left panels, on the left edge of the right ones.
    struct Side {
        TEdit* pointEdit;      // an edit of the panel's point box
        TSpeedButton* saveButton; // a button of the grid's strip
        TSpeedButton*& point;
        TSpeedButton*& grid;
    };
    const auto leftSide = [](const Side& side) {
        side.point = PlaceConversionButton(side.pointEdit->Parent, alRight, GlyphArrow::Right, false);
        side.grid = PlaceConversionButton(side.saveButton->Parent, alRight, GlyphArrow::Right, true);
    };
    const auto rightSide = [](const Side& side) {
        MakeRoomOnTheLeft(side.pointEdit->Parent);
        MakeRoomOnTheLeft(side.saveButton->Parent);
        side.point = PlaceConversionButton(side.pointEdit->Parent, alLeft, GlyphArrow::Left, false);
        side.grid = PlaceConversionButton(side.saveButton->Parent, alLeft, GlyphArrow::Left, true);
    };
    leftSide({North, Save1, SpeedButton1, SpeedButton3});
    rightSide({ECEFX, Save2, SpeedButton2, SpeedButton4});
    leftSide({North1, Save3, SpeedButton5, SpeedButton7});
    rightSide({North2, Save4, SpeedButton6, SpeedButton8});
    leftSide({North3, Save5, SpeedButton9, SpeedButton11});
    rightSide({Easting, Save6, SpeedButton10, SpeedButton12});
    leftSide({ecefx2, Save7, SpeedButton13, SpeedButton15});
    rightSide({ecefx3, Save8, SpeedButton14, SpeedButton16});

    struct Binding {
        TControl* control;
        THandler handler;
    };
    const Binding bindings[] = {
        {SpeedButton1, &TGeoForm::SpeedButton1Click}, {SpeedButton2, &TGeoForm::SpeedButton2Click},
        {SpeedButton3, &TGeoForm::SpeedButton3Click}, {SpeedButton4, &TGeoForm::SpeedButton4Click},
        {SpeedButton5, &TGeoForm::SpeedButton5Click}, {SpeedButton6, &TGeoForm::SpeedButton6Click},
        {SpeedButton7, &TGeoForm::SpeedButton7Click}, {SpeedButton8, &TGeoForm::SpeedButton8Click},
        {SpeedButton9, &TGeoForm::SpeedButton9Click}, {SpeedButton10, &TGeoForm::SpeedButton10Click},
        {SpeedButton11, &TGeoForm::SpeedButton11Click}, {SpeedButton12, &TGeoForm::SpeedButton12Click},
        {SpeedButton13, &TGeoForm::SpeedButton13Click}, {SpeedButton14, &TGeoForm::SpeedButton14Click},
        {SpeedButton15, &TGeoForm::SpeedButton15Click}, {SpeedButton16, &TGeoForm::SpeedButton16Click},
        {Datum1, &TGeoForm::Datum1Click}, {Datum2, &TGeoForm::Datum2Click},
        {Datum3, &TGeoForm::Datum3Click}, {Datum4, &TGeoForm::Datum4Click},
        {Datum5, &TGeoForm::Datum5Click}, {Datum6, &TGeoForm::Datum6Click},
        {Datum7, &TGeoForm::Datum7Click}, {Datum8, &TGeoForm::Datum8Click},
        {BitBtn1, &TGeoForm::BitBtn1Click}, {BitBtn5, &TGeoForm::BitBtn5Click},
        {BitBtn8, &TGeoForm::BitBtn8Click}, {BitBtn9, &TGeoForm::BitBtn9Click},
        {SpeedButton38, &TGeoForm::SpeedButton38Click}, {SpeedButton37, &TGeoForm::SpeedButton37Click},
        {SpeedButton40, &TGeoForm::SpeedButton40Click}, {SpeedButton39, &TGeoForm::SpeedButton39Click},
        {SpeedButton42, &TGeoForm::SpeedButton42Click}, {SpeedButton41, &TGeoForm::SpeedButton41Click},
        {SpeedButton44, &TGeoForm::SpeedButton44Click}, {SpeedButton43, &TGeoForm::SpeedButton43Click},
        {SpeedButton24, &TGeoForm::SpeedButton24Click}, {SpeedButton25, &TGeoForm::SpeedButton25Click},
        {SpeedButton36, &TGeoForm::SpeedButton36Click}, {SpeedButton35, &TGeoForm::SpeedButton35Click},
        {SpeedButton46, &TGeoForm::SpeedButton46Click}, {SpeedButton45, &TGeoForm::SpeedButton45Click},
        {SpeedButton48, &TGeoForm::SpeedButton48Click}, {SpeedButton47, &TGeoForm::SpeedButton47Click},
    };
    for (const Binding& b : bindings)
        b.control->OnClick = Bind(b.handler);
}
