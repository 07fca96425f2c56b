/*
 * Builds the settings dialog entirely in code. The constructor makes five tabs and fills them with
 * BuildPortTab (once for the GPS, once for the sounder), BuildParametersTab, BuildGlobalTab and
 * BuildMonitorTab. Each stores its controls in the form's fields and hooks their events. The port
 * rows come from the SelectorDesigns table, whose order the field lists in BuildPortTab follow.
 * The ellipsoid edits report through the global FGPSLinks and not through a member.
 */
#include "survey/UGPS.h"

#include <initializer_list>

#include "platform/vcl/ControlPlacement.h"
#include "surveycore/SounderMessageTypes.h"

TFGPS* FGPS = nullptr;
// Its OnEllipsoidExit is tested before each call, so while it is unset, leaving an ellipsoid edit
// does nothing.
TFGPSLinks FGPSLinks;
TDepthLabelSettings DepthLabelSettings;
TGridSettings GridSettings;

namespace {

// One port selector: its label, its items and the text it shows (which chooses the item of that text).
struct TSelectorDesign {
    const char* Label;
    // Empty only for the port row, which PlaceSelector fills with COM1 ... COM256.
    std::initializer_list<const char*> Items;
    const char* Shown;
};

const char* const TrueFalse[] = {"True", "False"};

// BuildPortTab uses entry i for selector i, and its field lists assume this order: Port, Baud
// Rate, Data Width, Stop Bits, Parity, then the optional rows.
const TSelectorDesign SelectorDesigns[] = {
    {"Port No: ", {}, "COM1"},  // items COM1 ... COM256, filled in below
    {"Baud Rate",
     {"110", "300", "600", "1200", "2400", "4800", "9600", "14400", "19200", "38400", "56000", "57600", "115200",
      "128000", "256000"},
     "9600"},
    {"Data Width", {"5", "6", "7", "8"}, "8"},
    {"Stop Bits", {"1", "1.5", "2"}, "1"},
    {"Parity", {"Even", "Mark", "None", "Odd", "Space"}, "None"},
    {"Priority", {"Higher", "Highest", "Idle", "Lower", "Lowest", "Normal", "TimeCritical"}, "Normal"},
    {"Delay",
     {"1", "5", "10", "100", "200", "300", "400", "500", "600", "700", "800", "900", "1000", "2000", "3000",
      "5000", "10000", "20000", "50000", "100000"},
     "5"},
    {"NMEA Log", {TrueFalse[0], TrueFalse[1]}, "False"},
    {"Log Time", {TrueFalse[0], TrueFalse[1]}, "False"},
    {"Enable DTR", {TrueFalse[0], TrueFalse[1]}, "True"},
    {"Enable RTS", {TrueFalse[0], TrueFalse[1]}, "True"},
};
// Index 6 (Delay) goes to row 6 - 5 = 1 of the optional group, top 20 + 30 = 50.
constexpr int PortGroupRows = 5;   // Port ... Parity in the port group, the rest in "Optional Settings"
constexpr int PortCount = 256;

// Pixels of the tab layouts.
constexpr int Margin = 8;
constexpr int RowHeight = 30;
constexpr int GroupTop = 20;       // first row below a group's caption
constexpr int EditRow = 42;        // a labelled edit with its label above
constexpr int GlobalColumnWidth = 228;  // the three columns of "Global Setting"

TComboBox* PlaceSelector(TWinControl* group, const TSelectorDesign& design, int row)
{
    // Row 2 gives a combo top of 80 and a label at 83, which lines the label text up with the
    // combo's text.
    const int top = GroupTop + row * RowHeight;
    PlaceLabel(group, design.Label, 12, top + 3);
    auto* combo = Place<TComboBox>(group, 100, top, 140, 23);
    // One refill of the list instead of one per item.
    combo->Items->BeginUpdate();
    if (design.Items.size() == 0) {
        for (int i = 1; i <= PortCount; ++i)
            combo->Items->Add("COM" + std::to_string(i));
    } else {
        for (const char* item : design.Items)
            combo->Items->Add(item);
    }
    combo->Items->EndUpdate();
    // Set after the items are added, so the text can choose its item.
    combo->Text = design.Shown;
    return combo;
}

// A labelled edit of a parameter column, its label above it, on row `row` of the group.
TLabeledEdit* PlaceEdit(TWinControl* group, const char* label, int row, int width)
{
    // The extra 14 px leaves room for the edit's own label above it. Row 0 sits at 34 and row 3 at
    // 160.
    auto* edit = Place<TLabeledEdit>(group, 10, GroupTop + 14 + row * EditRow, width, 23);
    edit->EditLabel->Caption = label;
    return edit;
}

TCheckBox* PlaceCheck(TWinControl* parent, const char* caption, int left, int top, int width, bool checked)
{
    auto* box = Place<TCheckBox>(parent, left, top, width, 19);
    box->Caption = caption;
    box->Checked = checked;
    return box;
}

TColorBox* PlaceColorBox(TWinControl* group, const char* label, int row, TColor colour)
{
    // Uses the same top as PlaceEdit for the same row, with the label 17 px higher, so a colour
    // box lines up with the labelled edits of its column. Its width of 208 is fixed to the Global
    // Setting columns.
    const int top = GroupTop + 14 + row * EditRow;
    PlaceLabel(group, label, 10, top - 17);
    auto* box = Place<TColorBox>(group, 10, top, GlobalColumnWidth - 20, 23);
    box->Selected = colour;
    return box;
}

TTabSheet* AddTab(TPageControl* pages, const char* caption)
{
    auto* tab = new TTabSheet(pages);
    // Setting PageControl is what puts the sheet into the control, so the order of the AddTab
    // calls is the order of the tabs.
    tab->PageControl = pages;
    tab->Caption = caption;
    return tab;
}

} // namespace

TFGPS::TFGPS(TComponent* Owner) : TForm(Owner)
{
    Name = "FGPS";
    Caption = "Settings";
    BorderStyle = bsDialog;
    // With no border icons the dialog has no close box, only the Close button.
    BorderIcons = TBorderIcons();
    FormStyle = fsStayOnTop;
    Position = poScreenCenter;
    ClientWidth = 754;
    ClientHeight = 458;

    // The page control is 418 px of the 458 px client height, leaving the bottom strip for the
    // lock check and Close button (426 to 451).
    SettingTabs = Place<TPageControl>(this, 0, 0, 754, 418);
    GPSTabSheet = AddTab(SettingTabs, "GPS Settings");
    SensorTabSheet = AddTab(SettingTabs, "Sensor (SBES) Settings");
    ParametersTabSheet = AddTab(SettingTabs, "Godetic Parameters");
    tGlobalSetting = AddTab(SettingTabs, "Global Setting");
    TabSheet1 = AddTab(SettingTabs, "I/O Port Monitor");

    BuildPortTab(GPSTabSheet, false);
    BuildPortTab(SensorTabSheet, true);
    BuildParametersTab();
    BuildGlobalTab();
    BuildMonitorTab();
    SettingTabs->ActivePage = tGlobalSetting;

    LockStateCheck1 = PlaceCheck(this, "SAVE && LOCK SETTINGS", Margin, 430, 220, false);
    // Right-aligned: 754 - 8 - 90 = 656.
    BitBtn2 = Place<TBitBtn>(this, 754 - Margin - 90, 426, 90, 25);
    BitBtn2->Caption = "Close";

    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnShow = [this](TObject* s) { FormShow(s); };
    OnCloseQuery = [this](TObject* s, bool& canClose) { FormCloseQuery(s, canClose); };
    BitBtn2->OnClick = [this](TObject* s) { BitBtn2Click(s); };
    LockStateCheck1->OnClick = [this](TObject* s) { LockStateCheck1Click(s); };
}

void TFGPS::BuildPortTab(TTabSheet* tab, bool sounder)
{
    // References to the member pointers, so assigning them fills either the sounder's fields or
    // the GPS's fields.
    TGroupBox*& portGroup = sounder ? gSensorPortSettings : gGPSPortSettings;
    TGroupBox*& optionalGroup = sounder ? gSensorOptionalSettings : gGPSOptionalSettings;
    // Five rows give 20 + 5 * 30 + 6 = 176 px. The optional group beside it, at 8 + 264 = 272, is
    // sized for the remaining selectors.
    portGroup = Place<TGroupBox>(tab, Margin, Margin, 256, GroupTop + PortGroupRows * RowHeight + 6);
    portGroup->Caption = sounder ? "NMEA Sensor Port Settings" : "GPS Port Settings";
    optionalGroup = Place<TGroupBox>(tab, Margin + 264, Margin, 256,
                                     GroupTop + (PortSelectorCount - PortGroupRows) * RowHeight + 6);
    optionalGroup->Caption = "Optional Settings";

    TPortSelectors& selectors = Selectors(sounder);
    for (int i = 0; i < PortSelectorCount; ++i) {
        TGroupBox* group = i < PortGroupRows ? portGroup : optionalGroup;
        selectors[i] = PlaceSelector(group, SelectorDesigns[i], i < PortGroupRows ? i : i - PortGroupRows);
    }

    // Maps each selector index to its named field. If this order differs from SelectorDesigns, a
    // field such as BaudRate would point at another row's combo.
    TComboBox** names[PortSelectorCount] = {&Port,     &BaudRate, &DataWidth, &StopBits, &Parity,   &Priority,
                                            &Delay,    &NMEALog,  &LogTime,   &EnableDTR, &EnableRTS};
    TComboBox** sounderNames[PortSelectorCount] = {&SPort,     &SBaudRate, &SDataWidth, &SStopBits,
                                                   &SParity,   &SPriority, &SDelay,     &SNMEALog,
                                                   &SLogTime,  &SEnableDTR, &SEnableRTS};
    for (int i = 0; i < PortSelectorCount; ++i)
        *(sounder ? sounderNames : names)[i] = selectors[i];

    // The third column starts at 8 + 528 = 536.
    const int side = Margin + 2 * 264;
    if (sounder) {
        SensorEnabled = PlaceCheck(tab, "Sensor Enabled", side, Margin + 8, 200, false);
        SensorSet = PlaceButton(tab, "SBES Set", side, Margin + 36, 100);
        SensorSet->OnClick = [this](TObject* s) { SensorSetClick(s); };

        gSBESMessage = Place<TGroupBox>(tab, side, Margin + 76, 200, 116);
        gSBESMessage->Caption = "SBESMessage";
        cSBESMessage = Place<TComboBox>(gSBESMessage, 10, GroupTop + 4, 180, 23);
        // The list follows the order of SounderMessageTypes. The shown text picks the item of the
        // same name when the list has it.
        for (const TSounderMessageType& type : SounderMessageTypes)
            cSBESMessage->Items->Add(type.Name);
        cSBESMessage->Text = "Quarex SMT";
        PlaceLabel(gSBESMessage, "Format", 10, GroupTop + 38);
        eSBESFormat = Place<TEdit>(gSBESMessage, 10, GroupTop + 56, 180, 23);
        cSBESMessage->OnChange = [this](TObject* s) { cSBESMessageChange(s); };
        eSBESFormat->OnExit = [this](TObject* s) { eSBESFormatExit(s); };
    } else {
        GyroEnabled = PlaceCheck(tab, "Enable Gyro", side, Margin + 8, 200, false);
        GPSSet = PlaceButton(tab, "GPS Set", side, Margin + 36, 100);
        GPSSet->OnClick = [this](TObject* s) { GPSSetClick(s); };
    }
}

void TFGPS::BuildParametersTab()
{
    TTabSheet* tab = ParametersTabSheet;
    // The transformation column is the widest: its caption is the longest.
    const int datumWidth = 166, transformationWidth = 236, projectionWidth = 160;
    const int groupHeight = 370;
    int left = Margin;

    gDatum = Place<TGroupBox>(tab, left, Margin, datumWidth, 190);
    gDatum->Caption = "Datum";
    edNameOfDatum = PlaceEdit(gDatum, "Name of Datum", 0, datumWidth - 20);
    // The ellipsoid group sits inside the datum group at top 70 and is 116 px high, so it ends at
    // 186, inside the datum group's 190.
    gEllipsoid = Place<TGroupBox>(gDatum, 6, GroupTop + EditRow + 8, datumWidth - 12, 2 * EditRow + GroupTop + 12);
    gEllipsoid->Caption = "Ellipsoid";
    edSMA = PlaceEdit(gEllipsoid, "Semi Major Axis", 0, datumWidth - 32);
    edIF = PlaceEdit(gEllipsoid, "Flattening", 1, datumWidth - 32);
    for (TLabeledEdit* edit : {edSMA, edIF})
        edit->OnExit = [](TObject* s) {
            if (FGPSLinks.OnEllipsoidExit)
                FGPSLinks.OnEllipsoidExit(s);
        };

    // The columns sit 6 px apart at x 8, 180, 422 and 588, and the last ends at 748, inside the
    // 754 px tab.
    left += datumWidth + 6;
    gTransformation = Place<TGroupBox>(tab, left, Margin, transformationWidth, groupHeight);
    gTransformation->Caption = "Transformation Parameters from WGS-84";
    TLabeledEdit** transformation[] = {&edRX, &edRY, &edRZ, &edPPM, &edSX, &edSY, &edSZ};
    const char* transformationLabels[] = {"X Rotation", "Y Rotation", "Z Rotation", "Scale Factor",
                                          "X Shift",    "Y Shift",    "Z Shift"};
    for (int i = 0; i < 7; ++i)
        *transformation[i] = PlaceEdit(gTransformation, transformationLabels[i], i, transformationWidth - 20);
    // Placed below the seventh edit (row 6, top 286), at 20 + 7 * 42 + 6 = 320.
    cbUseDTP = PlaceCheck(gTransformation, "Use DTP", 10, GroupTop + 7 * EditRow + 6, 150, true);
    // The box shows checked but cannot be changed.
    cbUseDTP->Enabled = false;

    left += transformationWidth + 6;
    gTMParameters = Place<TGroupBox>(tab, left, Margin, projectionWidth, groupHeight);
    gTMParameters->Caption = "TM Parameters";
    TLabeledEdit** tm[] = {&edCM, &edRL, &edSF, &edFE, &edFN};
    const char* tmLabels[] = {"Central Meridian", "Reference Latitude", "Scale Factor", "False Easting",
                              "False Northing"};
    for (int i = 0; i < 5; ++i)
        *tm[i] = PlaceEdit(gTMParameters, tmLabels[i], i, projectionWidth - 20);
    cbUseTMProjection = PlaceCheck(gTMParameters, "Use Projection", 10, GroupTop + 5 * EditRow + 6, 140, true);

    left += projectionWidth + 6;
    gLCCParameters = Place<TGroupBox>(tab, left, Margin, projectionWidth, groupHeight);
    gLCCParameters->Caption = "LCC Parameters";
    TLabeledEdit** lcc[] = {&eLCCSP1, &eLCCSP2, &eLCCCP, &eLCCM, &eLCCSF, &eLCCFE, &eLCCFN};
    const char* lccLabels[] = {"Standard Parallel 1", "Standard Parallel 2", "Central Parallel", "Central Meridian",
                               "Scale Factor",        "False Easting",       "False Norhing"};
    for (int i = 0; i < 7; ++i)
        *lcc[i] = PlaceEdit(gLCCParameters, lccLabels[i], i, projectionWidth - 20);
    cbUseLCCProjection = PlaceCheck(gLCCParameters, "Use Projection", 10, GroupTop + 7 * EditRow + 6, 140, false);
    // Placed 22 px below the LCC projection check.
    cLambert1 = PlaceCheck(gLCCParameters, "Use Lambert 1", 10, GroupTop + 7 * EditRow + 28, 140, false);

    cLambert1->OnClick = [this](TObject* s) { cLambert1Click(s); };
    cbUseLCCProjection->OnClick = [this](TObject* s) { cbUseLCCProjectionClick(s); };
    cbUseTMProjection->OnClick = [this](TObject* s) { cbUseTMProjectionClick(s); };
}

void TFGPS::BuildGlobalTab()
{
    TTabSheet* tab = tGlobalSetting;
    const int width = GlobalColumnWidth;
    int left = Margin;

    // The two checks share the top line, so the spacing edits start at row 1 and the colour box is
    // on row 3.
    gGridSettings = Place<TGroupBox>(tab, left, Margin, width, 196);
    gGridSettings->Caption = "Grid Settings";
    cbGridVisible = PlaceCheck(gGridSettings, "Show Grid", 10, GroupTop + 2, 100, true);
    cbAutoGrid = PlaceCheck(gGridSettings, "Auto Scale", 120, GroupTop + 2, 100, false);
    edGridSpacingX = PlaceEdit(gGridSettings, "Grid Spacing X", 1, width - 20);
    edGridSpacingX->Text = "100";
    edGridSpacingY = PlaceEdit(gGridSettings, "Grid Spacing Y", 2, width - 20);
    edGridSpacingY->Text = "100";
    cbGridColor = PlaceColorBox(gGridSettings, "Grid Color", 3, clSilver);

    left += width + 8;
    gDepthLabels = Place<TGroupBox>(tab, left, Margin, width, 264);
    gDepthLabels->Caption = "Depth Labels";
    cbShowDepthLabels = PlaceCheck(gDepthLabels, "Show Depth Labels", 10, GroupTop + 2, 180, true);
    edDepthLabelSpacing = PlaceEdit(gDepthLabels, "Label Spacing (m)", 1, width - 20);
    edDepthLabelSpacing->Text = "10";
    // Each edit's default text starts as its accepted text. AcceptSpacing receives the edit that
    // lost focus.
    for (TLabeledEdit* edit : {edGridSpacingX, edGridSpacingY, edDepthLabelSpacing}) {
        FAcceptedSpacings[edit] = edit->Text;
        edit->OnExit = [this, edit](TObject*) { AcceptSpacing(edit); };
    }
    edDepthLabelFontName = PlaceEdit(gDepthLabels, "Font Name", 2, width - 20);
    edDepthLabelFontName->Text = "Arial";
    edDepthLabelFontSize = PlaceEdit(gDepthLabels, "Font Size", 3, width - 20);
    edDepthLabelFontSize->Text = "12";
    cbTextColor = PlaceColorBox(gDepthLabels, "Text Color", 4, clBlack);

    left += width + 8;
    gEventLabels = Place<TGroupBox>(tab, left, Margin, width, 148);
    gEventLabels->Caption = "Event Labels";
    edEventLabelFontSize = PlaceEdit(gEventLabels, "Font Size", 0, width - 20);
    edEventLabelFontSize->Text = "24";
    cbEventLabelColor = PlaceColorBox(gEventLabels, "Text Color", 1, clRed);

    // Sits below the event labels group (8 + 148 = 156), 8 px lower at 164.
    gScreenshot = Place<TGroupBox>(tab, left, Margin + 156, width, 80);
    gScreenshot->Caption = "Screenshot";
    eScreenshotInterval = PlaceEdit(gScreenshot, "Inteval (second)", 0, width - 20);
    eScreenshotInterval->Text = "60";

    cbGridVisible->OnClick = [this](TObject* s) { cbGridVisibleClick(s); };
    cbAutoGrid->OnClick = [this](TObject* s) { cbAutoGridClick(s); };
    cbShowDepthLabels->OnClick = [this](TObject* s) { cbShowDepthLabelsClick(s); };
    cbGridColor->OnChange = [this](TObject* s) { cbGridColorChange(s); };
    cbEventLabelColor->OnChange = [this](TObject* s) { cbEventLabelColorChange(s); };
    edEventLabelFontSize->OnChange = [this](TObject* s) { edEventLabelFontSizeChange(s); };
    eScreenshotInterval->OnChange = [this](TObject* s) { edEventLabelFontSizeChange(s); };
}

void TFGPS::BuildMonitorTab()
{
    // The two memos are each (754 - 24) / 2 = 365 px wide, at x 8 and 381. Their height is 418 -
    // 30 - 16 = 372 px.
    const int width = (754 - 3 * Margin) / 2;
    const int height = 418 - 30 - 2 * Margin;
    MemoGPS = Place<TMemo>(TabSheet1, Margin, Margin, width, height);
    MemoSensor = Place<TMemo>(TabSheet1, 2 * Margin + width, Margin, width, height);
    for (TMemo* memo : {MemoGPS, MemoSensor}) {
        memo->Color = clBlack;
        memo->Font->Name = "Arial Narrow";
        memo->Font->Size = 16;  // 21 pixels at 96 dpi
        memo->Font->Color = clLime;
        memo->Font->Style = TFontStyles() << fsBold;
        memo->ScrollBars = ssVertical;
        // Both memos send their mouse events to the MemoGPS handlers, which get the memo as the
        // sender.
        memo->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
            MemoGPSMouseDown(s, b, sh, x, y);
        };
        memo->OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
            MemoGPSMouseUp(s, b, sh, x, y);
        };
    }
    MemoGPS->Lines->Add("NMEA POSITION DATA");
    MemoGPS->WordWrap = true;
    MemoSensor->Lines->Add("NMEA SENSOR DATA");
    MemoSensor->WordWrap = false;
    // The sensor memo does not wrap, so long sounder lines scroll sideways. The GPS memo wraps.
    MemoSensor->ScrollBars = ssBoth;
    MemoGPS->OnChange = [this](TObject* s) { MemoGPSChange(s); };
    MemoSensor->OnChange = [this](TObject* s) { MemoSensorChange(s); };
    // Each time the monitor tab is shown, ShowNewestMonitorLines runs.
    TabSheet1->OnShow = [this](TObject*) { ShowNewestMonitorLines(); };
}
