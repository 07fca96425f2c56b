#include "transform/uDatumDef.h"

#include "transform/FormLayout.h"
#include "transform/ParameterBuilders.h"
#include "transform/UpperCaseEdit.h"

Tfd* fd = nullptr;

namespace {

const String DatumFilter = "ZVJ Datum [*.datum]|*.datum";
const String DatumFolder = "./Datum";

constexpr int PanelWidth = 330;
constexpr int EditLeft = 130;
constexpr int EditWidth = 150; // a rotation of 15 digits with its sign, whole

// The edits and buttons of one datum's panel, in the window's order.
struct DatumPanelControls {
    TEdit* Name;
    TEdit *a, *f_1, *m, *rx, *ry, *rz, *dx, *dy, *dz;
    TSpeedButton* Open;
    TSpeedButton* Save;
};

TSpeedButton* PlaceSpeedButton(TWinControl* parent, const String& caption, const String& hint, int left, int top)
{
    TSpeedButton* button = new TSpeedButton(parent);
    button->Parent = parent;
    button->SetBounds(left, top, 40, 23);
    button->Caption = caption;
    button->Hint = hint;
    button->ShowHint = true;
    return button;
}

// An edit of a datum in a group box: its caption on the left, its unit (if any) on the right.
TEdit* PlaceDatumEdit(TGroupBox* group, int row, const String& caption, const String& unit, TColor color)
{
    const int top = 20 + row * 26;
    PlaceLabel(group, caption, 10, top + 3);
    TEdit* edit = PlaceEdit(group, EditLeft, top, EditWidth);
    edit->Color = color;
    if (!unit.empty())
        PlaceLabel(group, unit, EditLeft + EditWidth + 6, top + 3);
    return edit;
}

// Fills one datum panel: name group with the open and save buttons, ellipsoid group, parameter group.
DatumPanelControls BuildDatumPanel(TPanel* panel, const String& nameCaption, const String& ellipsoidCaption,
                                   TColor color)
{
    DatumPanelControls c{};
    TGroupBox* names = PlaceGroupBox(panel, nameCaption, 6, 6, PanelWidth - 12, 56);
    c.Name = new TUpperCaseEdit(names);
    c.Name->Parent = names;
    c.Name->SetBounds(10, 22, 170, 21);
    c.Name->Color = color;
    c.Name->Hint = "Description of datum";
    c.Name->ShowHint = true;
    c.Open = PlaceSpeedButton(names, "Open", "Open datum file", 190, 21);
    c.Save = PlaceSpeedButton(names, "Save", "Save datum file", 234, 21);

    TGroupBox* ellipsoid = PlaceGroupBox(panel, ellipsoidCaption, 6, 68, PanelWidth - 12, 76);
    c.a = PlaceDatumEdit(ellipsoid, 0, "Semi major axis", "m", color);
    c.f_1 = PlaceDatumEdit(ellipsoid, 1, "Inverse flattening", "", color);

    TGroupBox* parameters = PlaceGroupBox(panel, "Transformation Parameters to WGS-84", 6, 150, PanelWidth - 12, 208);
    c.m = PlaceDatumEdit(parameters, 0, "Scale Difference:", "ppm", color);
    c.rx = PlaceDatumEdit(parameters, 1, "X Rotation:", "sec", color);
    c.ry = PlaceDatumEdit(parameters, 2, "Y Rotation:", "sec", color);
    c.rz = PlaceDatumEdit(parameters, 3, "Z Rotation:", "sec", color);
    c.dx = PlaceDatumEdit(parameters, 4, "X Shift:", "m", color);
    c.dy = PlaceDatumEdit(parameters, 5, "Y Shift:", "m", color);
    c.dz = PlaceDatumEdit(parameters, 6, "Z Shift:", "m", color);
    return c;
}

TPanel* PlacePanel(TWinControl* parent, int left)
{
    TPanel* panel = new TPanel(parent);
    panel->Parent = parent;
    panel->SetBounds(left, 0, PanelWidth, 364);
    return panel;
}

template <class Dialog>
Dialog* CreateDatumDialog(TComponent* owner, const String& title)
{
    Dialog* dialog = new Dialog(owner);
    dialog->Title = title;
    dialog->Filter = DatumFilter;
    dialog->DefaultExt = "datum";
    dialog->InitialDir = DatumFolder;
    return dialog;
}

} // namespace

void ResetDatumEdit(TEdit* edit)
{
    edit->Text = DatumSelectorPlaceholder;
    edit->Color = clRed;
}

Tfd::Tfd(TComponent* AOwner) : TForm(AOwner)
{
    Caption = "Datum Definition";
    BorderStyle = bsSizeToolWin;
    Position = poMainFormCenter;
    ClientWidth = 2 * PanelWidth;
    ClientHeight = 404;

    TargetPanel = PlacePanel(this, 0);
    const DatumPanelControls a =
        BuildDatumPanel(TargetPanel, "Datum A [Blue]; Name && Description", "Ellipsoid Definition", clAqua);
    TargetDatumName = a.Name;
    WGSa = a.a;
    WGSf_1 = a.f_1;
    WGSm = a.m;
    WGSrx = a.rx;
    WGSry = a.ry;
    WGSrz = a.rz;
    WGSdx = a.dx;
    WGSdy = a.dy;
    WGSdz = a.dz;
    Datum1Open = a.Open;
    Datum1Save = a.Save;

    SourcePanel = PlacePanel(this, PanelWidth);
    const DatumPanelControls b = BuildDatumPanel(SourcePanel, "Datum B [Green]; Name && Description",
                                                 "Source Ellipsoid Definition", clLime);
    SourceDatumName = b.Name;
    LOCa = b.a;
    LOCf_1 = b.f_1;
    LOCm = b.m;
    LOCrx = b.rx;
    LOCry = b.ry;
    LOCrz = b.rz;
    LOCdx = b.dx;
    LOCdy = b.dy;
    LOCdz = b.dz;
    Datum2Open = b.Open;
    Datum2Save = b.Save;

    BitBtn1 = new TBitBtn(this);
    BitBtn1->Parent = this;
    BitBtn1->SetBounds(2 * PanelWidth - 87, 372, 75, 25);
    BitBtn1->Caption = "&Close";
    BitBtn1->Cancel = true;

    OpenDatum = CreateDatumDialog<TOpenDialog>(this, "Open Datum");
    SaveDatum = CreateDatumDialog<TSaveDialog>(this, "Save Datum As");
    SaveDatum->Options = SaveDatum->Options.Get() << ofOverwritePrompt;

    for (const DatumChoice datum : {DatumChoice::A, DatumChoice::B})
        for (TEdit* edit : DatumFileEdits(datum))
            edit->OnChange = [this](TObject* Sender) { TargetDatumNameChange(Sender); };
    Datum1Open->OnClick = [this](TObject* Sender) { Datum1OpenClick(Sender); };
    Datum2Open->OnClick = [this](TObject* Sender) { Datum2OpenClick(Sender); };
    Datum1Save->OnClick = [this](TObject* Sender) { Datum1SaveClick(Sender); };
    Datum2Save->OnClick = [this](TObject* Sender) { Datum2SaveClick(Sender); };
    BitBtn1->OnClick = [this](TObject* Sender) { BitBtn1Click(Sender); };
}

void Tfd::AttachTabSelectors(std::vector<TEdit*> selectors)
{
    FTabSelectors = std::move(selectors);
    for (TEdit* selector : FTabSelectors)
        ToggleDatumName(selector, TargetDatumName, SourceDatumName);
}

std::array<TEdit*, DatumFileLineCount> Tfd::DatumFileEdits(DatumChoice datum) const
{
    if (datum == DatumChoice::A)
        return {TargetDatumName, WGSm, WGSrx, WGSry, WGSrz, WGSdx, WGSdy, WGSdz, WGSa, WGSf_1};
    return {SourceDatumName, LOCm, LOCrx, LOCry, LOCrz, LOCdx, LOCdy, LOCdz, LOCa, LOCf_1};
}

void Tfd::TargetDatumNameChange(TObject*)
{
    for (TEdit* selector : FTabSelectors)
        ResetDatumEdit(selector);
}

void Tfd::Datum1OpenClick(TObject*)
{
    LoadDatum(DatumChoice::A);
}

void Tfd::Datum2OpenClick(TObject*)
{
    LoadDatum(DatumChoice::B);
}

void Tfd::Datum1SaveClick(TObject*)
{
    SaveDatumAs(DatumChoice::A);
}

void Tfd::Datum2SaveClick(TObject*)
{
    SaveDatumAs(DatumChoice::B);
}

void Tfd::BitBtn1Click(TObject*)
{
    if (SourceDatumName->Text == TargetDatumName->Text)
        ShowMessage("Boom! Names are the same. Too difficult to work with.");
    Close();
}

void Tfd::LoadDatum(DatumChoice datum)
{
    if (!OpenDatum->Execute())
        return;
    // The whole file is read and checked before any edit changes, so a file that cannot be read or holds no whole
    // datum leaves the datum as it was.
    const DatumFileTexts texts = ReadDatumFile(OpenDatum->FileName);
    const auto edits = DatumFileEdits(datum);
    for (size_t i = 0; i < edits.size(); ++i)
        edits[i]->Text = texts[i];
}

void Tfd::SaveDatumAs(DatumChoice datum)
{
    const auto edits = DatumFileEdits(datum);
    SaveDatum->FileName = edits[0]->Text.Get();
    if (!SaveDatum->Execute())
        return;
    DatumFileTexts texts;
    for (size_t i = 0; i < edits.size(); ++i)
        texts[i] = edits[i]->Text;
    WriteDatumFile(SaveDatum->FileName, texts);
}
