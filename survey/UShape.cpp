/*
 * Edits the vessel symbol's ring and arrow sizes. FormCreate fills the five edits from section
 * "VESSEL_SHAPE", Default refills them without storing anything, and Save && Hide writes the texts
 * back as typed and hides the window. Nothing checks a value on saving; one that does not convert
 * is replaced by its default on the next read.
 */
#include "survey/UShape.h"

#include "platform/vcl/ControlPlacement.h"
#include "platform/vcl/IniFiles.h"
#include "platform/vcl/SysUtils.h"
#include "survey/VelmoraIni.h"

TFShape* FShape = nullptr;

namespace {

const char* const Section = "VESSEL_SHAPE";

TLabeledEdit* PlaceShapeEdit(TWinControl* parent, const String& label, int top, const String& text)
{
    auto* edit = Place<TLabeledEdit>(parent, 10, top, 144, 23);
    edit->EditLabel->Caption = label;
    edit->Text = text;
    return edit;
}

// A stored real in its shortest decimal text; the default when the stored text is not a number.
String RealText(const TIniFile& ini, const char* key, double defaultValue)
{
    double value = 0;
    // A missing key reads as "", which fails to convert and gives the default; a stored "12.50"
    // comes back as "12.5".
    if (!TryStrToFloat(ini.ReadString(Section, key, ""), value))
        value = defaultValue;
    return FloatToStr(value);
}

} // namespace

TFShape::TFShape(TComponent* AOwner) : TForm(AOwner)
{
    Name = "FShape";
    Caption = "Vessel Geometry";
    // A tool window: until the user places it, it opens clear of the main window's bars.
    Position = poDefaultPosOnly;
    // With no border icons the title bar has no close button, so Save && Hide is the way out.
    BorderIcons = TBorderIcons();
    FormStyle = fsStayOnTop;
    // Wide enough for the title beside the title bar's buttons.
    ClientWidth = 230;
    ClientHeight = 354;

    GroupBox1 = Place<TGroupBox>(this, 6, 4, 164, 250);
    GroupBox1->Caption = "All in one pole";
    edRadious = PlaceShapeEdit(GroupBox1, "Radious of first circle", 36, "10");
    edInterval = PlaceShapeEdit(GroupBox1, "Offset to next circle", 80, "10");
    edAmount = PlaceShapeEdit(GroupBox1, "Total number of circles", 124, "2");
    edLArrow = PlaceShapeEdit(GroupBox1, "Arrow's sideward length", 168, "10");
    edBArrow = PlaceShapeEdit(GroupBox1, "Arrow's longitudal length", 212, "100");

    bDefault = PlaceButton(this, "Default", 6, 260, 164);
    Label1 = Place<TLabel>(this, 6, 288, 164, 30);
    Label1->AutoSize = false;
    Label1->WordWrap = true;
    Label1->Caption = "Changes requires restart of program.";
    BitBtn1 = Place<TBitBtn>(this, 6, 320, 164, 28);
    BitBtn1->Caption = "Save && Hide";

    bDefault->OnClick = [this](TObject* Sender) { bDefaultClick(Sender); };
    BitBtn1->OnClick = [this](TObject* Sender) { BitBtn1Click(Sender); };
    OnCreate = [this](TObject* Sender) { FormCreate(Sender); };
}

void TFShape::FormCreate(TObject*)
{
    const TIniFile ini(VelmoraIniFileName());
    int amount = 0;
    // Read as an integer: "2.5" or "" gives 2 rings.
    if (!TryStrToInt(ini.ReadString(Section, "Number of circles", ""), amount))
        amount = 2;
    edAmount->Text = IntToStr(amount);
    // The key names are matched letter for letter by BitBtn1Click; a change to one must be made in
    // both.
    edInterval->Text = RealText(ini, "Cirecle offset interval", 10);
    edRadious->Text = RealText(ini, "Radious of first circle", 10);
    edBArrow->Text = RealText(ini, "Arrow length to bow", 100);
    edLArrow->Text = RealText(ini, "Left right offset of arrow", 0);
}

void TFShape::BitBtn1Click(TObject*)
{
    TMemIniFile ini(VelmoraIniFileName());
    // Each text is stored exactly as typed; TMemIniFile gathers the writes and UpdateFile puts
    // them on disk in one go.
    ini.WriteString(Section, "Number of circles", edAmount->Text);
    ini.WriteString(Section, "Cirecle offset interval", edInterval->Text);
    ini.WriteString(Section, "Radious of first circle", edRadious->Text);
    ini.WriteString(Section, "Arrow length to bow", edBArrow->Text);
    ini.WriteString(Section, "Left right offset of arrow", edLArrow->Text);
    ini.UpdateFile();
    Hide();
}

void TFShape::bDefaultClick(TObject*)
{
    // Only the edits change; the stored values stay until Save && Hide.
    edRadious->Text = "10";
    edInterval->Text = "10";
    edBArrow->Text = "100";
    edAmount->Text = "2";
    edLArrow->Text = "10";
}
