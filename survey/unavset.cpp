/*
 * Builds, in code, a stay-on-top settings window for the navigation display: vessel colour and
 * width, canvas background, trackline colours, width, spacing and draw style, a shallow-water
 * depth and the grid colour. The constructor places every control and attaches the handlers. Each
 * showing reloads the values from the NAVIGATION_SETTINGS section of the ini file, and a close
 * writes them back. Only the background colour reaches the map canvas at once. The numeric edits
 * refill themselves when cleared.
 */
#include "survey/unavset.h"

#include "canvas/QuarexCanvas.h"
#include "platform/vcl/ControlPlacement.h"
#include "platform/vcl/IniFiles.h"
#include "survey/FormPlacement.h"
#include "survey/NavigationHost.h"
#include "survey/VelmoraIni.h"

TNavset* Navset = nullptr;

namespace {

// FormShow and FormCloseQuery share this section, so a key renamed in one must be renamed in the
// other.
const char* const Section = "NAVIGATION_SETTINGS";

// The designed colours, also read for a missing key: a first start would otherwise draw a black vessel and
// black tracks on a black background.
constexpr TColor DesignedVessel = clNavy;
constexpr TColor DesignedBackground = clWhite;
constexpr TColor DesignedFixed = clGreen;
constexpr TColor DesignedFloat = clYellow;
constexpr TColor DesignedGrid = clSilver;

// The label sits 3 pixels lower than the box so its text lines up with the box's text, e.g. top 20
// puts the label at 23.
TColorBox* PlaceColor(TWinControl* parent, const String& label, int top, TColor selected)
{
    PlaceLabel(parent, label, 8, top + 3);
    auto* box = Place<TColorBox>(parent, 80, top, 96, 22);
    box->Selected = selected;
    return box;
}

// The edit is 40 wide at left+52, so the up-down at left+92 sits flush against its right edge.
// Associate makes the arrows step the edit's text within 0..max.
TEdit* PlaceNumber(TWinControl* parent, const String& label, int left, int top, const String& text, int maxLength,
                   TUpDown*& upDown, int max)
{
    PlaceLabel(parent, label, left, top + 3);
    auto* edit = Place<TEdit>(parent, left + 52, top, 40, 22);
    edit->Text = text;
    edit->MaxLength = maxLength;
    edit->NumbersOnly = true;
    upDown = Place<TUpDown>(parent, left + 92, top, 16, 22);
    upDown->Min = 0;
    upDown->Max = max;
    upDown->Associate = edit;
    return edit;
}

// An empty text becomes `replacement` at once.
void NotEmpty(TEdit* edit, const char* replacement)
{
    // This runs from OnChange, so backspacing a field empty refills it at once. The assignment
    // fires OnChange again, which stops because the text is no longer empty.
    if (String(edit->Text).empty())
        edit->Text = replacement;
}

} // namespace

// Each group box starts 4 pixels below the previous one, e.g. 86 + 50 + 4 = 140. ClientHeight 383
// leaves 5 pixels under the last box (298 + 80).
TNavset::TNavset(TComponent* AOwner) : TForm(AOwner)
{
    Name = "Navset";
    Caption = "Navigation Settings";
    // A tool window: until the user places it, it opens clear of the main window's bars.
    Position = poDefaultPosOnly;
    BorderStyle = bsSingle;
    // With only the system menu and a single border, the window has no minimise or maximise button
    // and cannot be resized.
    BorderIcons = TBorderIcons() << biSystemMenu;
    FormStyle = fsStayOnTop;
    Color = clWhite;
    // Wide enough for the title "Navigation Settings" beside the title bar's buttons.
    ClientWidth = 250;
    ClientHeight = 383;

    GroupBox1 = Place<TGroupBox>(this, 4, 4, 186, 78);
    GroupBox1->Caption = " Vessel ";
    VesselColor = PlaceColor(GroupBox1, "Color", 20, DesignedVessel);
    VesselWidth = PlaceNumber(GroupBox1, "Width", 8, 48, "2", 2, UpDown1, 15);

    GroupBox2 = Place<TGroupBox>(this, 4, 86, 186, 50);
    GroupBox2->Caption = " Canvas ";
    fcadColor = PlaceColor(GroupBox2, "Background", 20, DesignedBackground);

    GroupBox3 = Place<TGroupBox>(this, 4, 140, 186, 154);
    GroupBox3->Caption = " Tracklines ";
    ColorTracklines1 = PlaceColor(GroupBox3, "Fixed Color", 20, DesignedFixed);
    ColorTracklines0 = PlaceColor(GroupBox3, "Float Color", 48, DesignedFloat);
    cLineOrDot = Place<TCheckBox>(GroupBox3, 8, 76, 160, 20);
    cLineOrDot->Caption = "Draw as Line";
    TrackWidth = PlaceNumber(GroupBox3, "Wid.", 8, 100, "2", 2, UpDown2, 15);
    // Eight typed digits can exceed the up-down's maximum of 500, which bounds only the arrows.
    TrackDistance = PlaceNumber(GroupBox3, "Dist. (m)", 8, 126, "20", 8, UpDown3, 500);

    GroupBox4 = Place<TGroupBox>(this, 4, 298, 186, 80);
    // A doubled ampersand shows one literal "&" instead of marking an accelerator key.
    GroupBox4->Caption = " Alerts && Grid ";
    PlaceLabel(GroupBox4, "Shallow Water", 8, 23);
    // This edit is not NumbersOnly, so a decimal depth such as 0.5 can be typed.
    edDepthAlert1 = Place<TEdit>(GroupBox4, 100, 20, 56, 22);
    edDepthAlert1->Text = "0.5";
    PlaceLabel(GroupBox4, "m", 162, 23);
    GridColor = PlaceColor(GroupBox4, "Grid Color", 48, DesignedGrid);

    // Handlers are attached only after the initial texts and colours are set, so building the form
    // runs no NotEmpty or SetBackColor.
    fcadColor->OnChange = [this](TObject* Sender) { fcadColorChange(Sender); };
    VesselWidth->OnChange = [this](TObject* Sender) { VesselWidthChange(Sender); };
    TrackWidth->OnChange = [this](TObject* Sender) { TrackWidthChange(Sender); };
    TrackDistance->OnChange = [this](TObject* Sender) { TrackDistanceChange(Sender); };
    edDepthAlert1->OnChange = [this](TObject* Sender) { edDepthAlert1Change(Sender); };
    OnShow = [this](TObject* Sender) { FormShow(Sender); };
    OnHide = [this](TObject* Sender) { FormHide(Sender); };
    OnCloseQuery = [this](TObject* Sender, bool& CanClose) { FormCloseQuery(Sender, CanClose); };
}

// If the window was hidden without a close, unwritten edits are replaced here by the stored
// values. A missing colour key falls back to the designed colour.
void TNavset::FormShow(TObject*)
{
    LoadFormPlacement(this, false);
    const TIniFile ini(VelmoraIniFileName());
    VesselWidth->Text = ini.ReadString(Section, "VesselWidth", "3");
    TrackWidth->Text = ini.ReadString(Section, "TrackWidth", "3");
    TrackDistance->Text = ini.ReadString(Section, "TrackDistance", "20");
    VesselColor->Selected = ini.ReadInteger(Section, "VesselColor", DesignedVessel);
    ColorTracklines1->Selected = ini.ReadInteger(Section, "ColorTracklines1", DesignedFixed);
    ColorTracklines0->Selected = ini.ReadInteger(Section, "ColorTracklines0", DesignedFloat);
    GridColor->Selected = ini.ReadInteger(Section, "GridColor", DesignedGrid);
    fcadColor->Selected = ini.ReadInteger(Section, "BackgroundColor", DesignedBackground);
    cLineOrDot->Checked = ini.ReadBool(Section, "cLineOrDot", true);
    edDepthAlert1->Text = ini.ReadString(Section, "edDepthAlert", "1");
}

// TMemIniFile keeps the writes in memory until UpdateFile. The close is never refused.
void TNavset::FormCloseQuery(TObject*, bool& CanClose)
{
    TMemIniFile ini(VelmoraIniFileName());
    ini.WriteString(Section, "VesselWidth", VesselWidth->Text);
    ini.WriteString(Section, "TrackWidth", TrackWidth->Text);
    ini.WriteString(Section, "TrackDistance", TrackDistance->Text);
    ini.WriteInteger(Section, "VesselColor", VesselColor->Selected);
    ini.WriteInteger(Section, "ColorTracklines1", ColorTracklines1->Selected);
    ini.WriteInteger(Section, "ColorTracklines0", ColorTracklines0->Selected);
    ini.WriteInteger(Section, "GridColor", GridColor->Selected);
    ini.WriteInteger(Section, "BackgroundColor", fcadColor->Selected);
    ini.WriteBool(Section, "cLineOrDot", cLineOrDot->Checked);
    ini.WriteString(Section, "edDepthAlert", edDepthAlert1->Text);
    ini.UpdateFile();
    SaveFormPlacement(this);
    CanClose = true;
}

// Hiding saves only the window's placement, not the settings.
void TNavset::FormHide(TObject*)
{
    SaveFormPlacement(this);
}

// Without a host or a map canvas nothing is drawn. The colour is still stored at close.
void TNavset::fcadColorChange(TObject*)
{
    const TNavigationHost* host = NavigationHost();
    if (TQuarexCanvas* canvas = host ? host->MapCanvas() : nullptr)
        canvas->SetBackColor(fcadColor->Selected);
}

void TNavset::VesselWidthChange(TObject*)
{
    NotEmpty(VesselWidth, "2");
}

void TNavset::TrackWidthChange(TObject*)
{
    NotEmpty(TrackWidth, "2");
}

void TNavset::TrackDistanceChange(TObject*)
{
    NotEmpty(TrackDistance, "1");
}

void TNavset::edDepthAlert1Change(TObject*)
{
    NotEmpty(edDepthAlert1, "0");
}
