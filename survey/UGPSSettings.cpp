// The settings file of the window, the save-and-lock box and the events-log note of a save.
#include <memory>

#include "canvas/QuarexCanvas.h"
#include "daylogs/EventLog.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/IniFiles.h"
#include "survey/UGPS.h"
#include "survey/VelmoraIni.h"

namespace {

const char* const GPSSection = "GPS1 COMUNICATION SETTINGS";
const char* const SensorSection = "SENSOR COMUNICATION SETTINGS";
const char* const GyroSection = "GYRO";
const char* const GeodeticSection = "GEODETIC_PARAMETERS";
const char* const LockSection = "LOCK SETTINGS";
const char* const GridSection = "GRID_SETTINGS";
const char* const DepthLabelSection = "DEPTH_LABEL_SETTINGS";
const char* const EventLabelSection = "EVENT_LABEL_SETTINGS";
const char* const ScreenshotSection = "SCREENSHOT";
const char* const LockKey = "Lock Settings";
const char* const LockedKey = "Settings Locked (true/false)";

// Keys of the port selectors, in selector order, as the settings file has always had them: padded with
// blanks (the file matches names without the blanks), the receiver's first six read by their bare names.
const char* const GPSWrittenKeys[] = {"Port No        ", "Baud Rate      ", "Data Width     ", "Stop Bits      ",
                                      "Parity         ", "Priority       ", "Delay          ", "NMEA LOG       ",
                                      "Log Time       ", "Enable DTR     ", "Enable RTS     "};
const char* const GPSReadKeys[] = {"Port No",         "Baud Rate",       "Data Width",      "Stop Bits",
                                   "Parity",          "Priority",        "Delay          ", "NMEA LOG       ",
                                   "Log Time       ", "Enable DTR     ", "Enable RTS     "};
const char* const SensorKeys[] = {"Port No         ", "Baud Rate      ", "Data Width     ", "Stop Bits      ",
                                  "Parity         ",  "Priority       ", "Delay          ", "NMEA LOG       ",
                                  "Log Time       ",  "Enable DTR     ", "Enable RTS     "};
const char* const SensorEnabledKey = "Sensor Enabled     ";
const char* const GyroEnabledKey = "Gyro Enabled     ";
const char* const DefaultMessageType = "Quarex SMT";
const char* const DefaultFormat = "%*8s,%lf";

const char* YesNo(bool value)
{
    return value ? "Yes" : "No";
}

// The geodetic keys in file order, each with its edit or its check box.
struct TGeodeticKey {
    const char* Key;
    TLabeledEdit* TFGPS::*Edit;
    TCheckBox* TFGPS::*Box;
};

const TGeodeticKey GeodeticKeys[] = {
    {"SemiMajorAxis", &TFGPS::edSMA, nullptr},
    {"InverseFlattening", &TFGPS::edIF, nullptr},
    {"X_Rotation", &TFGPS::edRX, nullptr},
    {"Y_Rotation", &TFGPS::edRY, nullptr},
    {"Z_Rotation", &TFGPS::edRZ, nullptr},
    {"X_Shift", &TFGPS::edSX, nullptr},
    {"Y_Shift", &TFGPS::edSY, nullptr},
    {"Z_Shift", &TFGPS::edSZ, nullptr},
    {"Scale_PPM", &TFGPS::edPPM, nullptr},
    {"Central_Meridian", &TFGPS::edCM, nullptr},
    {"Reference_Latitude", &TFGPS::edRL, nullptr},
    {"Scale_Factor", &TFGPS::edSF, nullptr},
    {"False_Easting", &TFGPS::edFE, nullptr},
    {"False_Northing", &TFGPS::edFN, nullptr},
    {"Use Projection", nullptr, &TFGPS::cbUseTMProjection},
    {"Use DTP", nullptr, &TFGPS::cbUseDTP},
    {"Name of Datum", &TFGPS::edNameOfDatum, nullptr},
    {"eLCCSP1", &TFGPS::eLCCSP1, nullptr},
    {"eLCCSP2", &TFGPS::eLCCSP2, nullptr},
    {"eLCCSF", &TFGPS::eLCCSF, nullptr},
    {"eLCCCP", &TFGPS::eLCCCP, nullptr},
    {"eLCCM", &TFGPS::eLCCM, nullptr},
    {"eLCCFE", &TFGPS::eLCCFE, nullptr},
    {"eLCCFN", &TFGPS::eLCCFN, nullptr},
    {"cbUseLCCProjection", nullptr, &TFGPS::cbUseLCCProjection},
    {"cLambert1", nullptr, &TFGPS::cLambert1},
};

} // namespace

void TFGPS::SetSettingsTabsEnabled(bool enabled)
{
    for (TTabSheet* tab : {GPSTabSheet, SensorTabSheet, ParametersTabSheet, tGlobalSetting})
        tab->Enabled = enabled;
}

void TFGPS::ReadPortSection(const TIniFile& ini, bool sounder)
{
    const char* section = sounder ? SensorSection : GPSSection;
    const char* const* keys = sounder ? SensorKeys : GPSReadKeys;
    TPortSelectors& selectors = Selectors(sounder);
    // A restored text chooses the item of the same text, or none. A missing key (a first start) leaves the text
    // shown at design: emptied, the line settings would refuse to open the port.
    for (int i = 0; i < PortSelectorCount; ++i)
        selectors[i]->Text = ini.ReadString(section, keys[i], selectors[i]->Text);
}

void TFGPS::WritePortSection(TIniFile& ini, bool sounder)
{
    const char* section = sounder ? SensorSection : GPSSection;
    const char* const* keys = sounder ? SensorKeys : GPSWrittenKeys;
    TPortSelectors& selectors = Selectors(sounder);
    for (int i = 0; i < PortSelectorCount; ++i)
        ini.WriteString(section, keys[i], selectors[i]->Text);
}

// A missing key leaves its control as it is; a restored box runs its click, so the projection boxes settle
// on exactly one choice and "Use Lambert 1" sets the standard-parallel edits.
void TFGPS::ReadGeodeticSection(const TIniFile& ini)
{
    for (const TGeodeticKey& key : GeodeticKeys) {
        if (key.Edit == &TFGPS::edNameOfDatum)
            edNameOfDatum->Text = ini.ReadString(GeodeticSection, key.Key, "");
        else if (key.Edit)
            (this->*key.Edit)->Text = ini.ReadString(GeodeticSection, key.Key, (this->*key.Edit)->Text);
        else
            (this->*key.Box)->Checked = ini.ReadBool(GeodeticSection, key.Key, (this->*key.Box)->Checked);
    }
}

void TFGPS::WriteGeodeticSection(TIniFile& ini)
{
    for (const TGeodeticKey& key : GeodeticKeys) {
        if (key.Edit)
            ini.WriteString(GeodeticSection, key.Key, (this->*key.Edit)->Text);
        else
            ini.WriteBool(GeodeticSection, key.Key, (this->*key.Box)->Checked);
    }
}

void TFGPS::ReadDisplaySections(const TIniFile& ini)
{
    cbGridVisible->Checked = ini.ReadBool(GridSection, "GridVisible", true);
    cbAutoGrid->Checked = ini.ReadBool(GridSection, "AutoGrid", false);
    edGridSpacingX->Text = ini.ReadString(GridSection, "GridSpacingX", "100");
    edGridSpacingY->Text = ini.ReadString(GridSection, "GridSpacingY", "100");
    cbGridColor->Selected = ini.ReadInteger(GridSection, "GridColor", clSilver);

    cbShowDepthLabels->Checked = ini.ReadBool(DepthLabelSection, "ShowDepthLabels", true);
    edDepthLabelSpacing->Text = ini.ReadString(DepthLabelSection, "LabelSpacing", "10");
    // A stored spacing that is no number leaves the number shown before, and says so.
    for (TLabeledEdit* edit : {edGridSpacingX, edGridSpacingY, edDepthLabelSpacing}) {
        double value = 0;
        if (TryStrToFloat(edit->Text, value)) {
            FAcceptedSpacings.at(edit) = edit->Text;
            continue;
        }
        SaySettingsFailure(edit->EditLabel->Caption + " '" + edit->Text + "' in the settings file " +
                           ini.FileName() + " is not a number; " + FAcceptedSpacings.at(edit) + " is used.");
        edit->Text = FAcceptedSpacings.at(edit);
    }
    edDepthLabelFontName->Text = ini.ReadString(DepthLabelSection, "FontName", "Arial");
    edDepthLabelFontSize->Text = ini.ReadString(DepthLabelSection, "FontSize", "12");
    cbTextColor->Selected = ini.ReadInteger(DepthLabelSection, "TextColor", clBlack);

    edEventLabelFontSize->Text = ini.ReadString(EventLabelSection, "FontSize", "24");
    cbEventLabelColor->Selected = ini.ReadInteger(EventLabelSection, "TextColor", clRed);
}

void TFGPS::WriteDisplaySections(TIniFile& ini)
{
    ini.WriteBool(GridSection, "GridVisible", cbGridVisible->Checked);
    ini.WriteBool(GridSection, "AutoGrid", cbAutoGrid->Checked);
    ini.WriteString(GridSection, "GridSpacingX", edGridSpacingX->Text);
    ini.WriteString(GridSection, "GridSpacingY", edGridSpacingY->Text);
    ini.WriteInteger(GridSection, "GridColor", cbGridColor->Selected);

    ini.WriteBool(DepthLabelSection, "ShowDepthLabels", cbShowDepthLabels->Checked);
    ini.WriteString(DepthLabelSection, "LabelSpacing", edDepthLabelSpacing->Text);
    ini.WriteString(DepthLabelSection, "FontName", edDepthLabelFontName->Text);
    ini.WriteString(DepthLabelSection, "FontSize", edDepthLabelFontSize->Text);
    ini.WriteInteger(DepthLabelSection, "TextColor", cbTextColor->Selected);

    ini.WriteString(EventLabelSection, "FontSize", edEventLabelFontSize->Text);
    ini.WriteInteger(EventLabelSection, "TextColor", cbEventLabelColor->Selected);

    ini.WriteInteger(ScreenshotSection, "Interval", StrToIntDef(eScreenshotInterval->Text, 60));
}

// The block a save leaves in the day's events log: the values as the controls show them.
void TFGPS::NoteSettingsSaved()
{
    const String log = EventsLogFileName();
    const String entries[] = {
        "=== SETTINGS SAVED ===",
        "GPS: Port=" + Port->Text + ", Baud=" + BaudRate->Text,
        "Sensor: Port=" + SPort->Text + ", Baud=" + SBaudRate->Text + ", Enabled=" + YesNo(SensorEnabled->Checked),
        "Datum: " + edNameOfDatum->Text + ", DTP=" + YesNo(cbUseDTP->Checked),
        "TM: CM=" + edCM->Text + ", RefLat=" + edRL->Text + ", SF=" + edSF->Text + ", FE=" + edFE->Text +
            ", FN=" + edFN->Text,
        String("LCC: ") + (cbUseLCCProjection->Checked ? "Enabled" : "Disabled") + ", SP1=" + eLCCSP1->Text +
            ", SP2=" + eLCCSP2->Text,
        "======================",
    };
    for (const String& entry : entries)
        AppendEventLog(entry, log);
}

void TFGPS::FormCreate(TObject*)
{
    if (DepthLabelSettings.FontName.empty())
        DepthLabelSettings.FontName = "Arial";
    const auto ini = std::make_unique<TIniFile>(VelmoraIniFileName());

    ReadPortSection(*ini, false);
    ReadPortSection(*ini, true);
    SensorEnabled->Checked = ini->ReadBool(SensorSection, SensorEnabledKey, true);
    // The type is restored without its change action: the stored format stays until the type is chosen.
    cSBESMessage->Text = ini->ReadString(SensorSection, "cSBESMessage", DefaultMessageType);
    FAcceptedFormat = ini->ReadString(SensorSection, "eSBESFormat", DefaultFormat);
    eSBESFormat->Text = FAcceptedFormat;
    GyroEnabled->Checked = ini->ReadBool(GyroSection, GyroEnabledKey, false);

    ReadGeodeticSection(*ini);

    FRestoringLock = true;
    LockStateCheck1->Checked = ini->ReadBool(LockSection, LockKey, false);
    FRestoringLock = false;
    if (LockStateCheck1->Checked)
        SetSettingsTabsEnabled(false);
    LockStateCheck1->Caption = "SAVE && LOCK SETTINGS";
    const String locked = ini->ReadString(LockSection, LockedKey, "");
    if (locked == "true")
        SetSettingsTabsEnabled(false);
    else if (locked == "false")
        SetSettingsTabsEnabled(true);

    ReadDisplaySections(*ini);
    DeriveGlobals();
    edGridSpacingX->Enabled = !GridSettings.AutoScale;
    edGridSpacingY->Enabled = !GridSettings.AutoScale;
    ApplyGridSettings();
}

void TFGPS::FormShow(TObject*)
{
    bool locked = LockStateCheck1->Checked;
    {
        const auto ini = std::make_unique<TIniFile>(VelmoraIniFileName());
        locked = ini->ReadBool(LockSection, LockedKey, locked);
    }
    LockStateCheck1->Checked = locked;
    tGlobalSetting->Enabled = !locked;
    ApplyGridSettings();
}

// Setting the box stores every setting, notes them in the events log, puts the grid on the map and locks
// the four settings tabs; clearing it stores the lock state alone and unlocks them. The settings go into the
// file in one replacement, so that a kill or a full disk half-way leaves the old ones or the new ones; a file
// that cannot be written (read-only, a full disk) stops the save with its message, the settings typed are
// used for the run all the same, and the tabs keep their state.
void TFGPS::LockStateCheck1Click(TObject*)
{
    if (FRestoringLock)
        return;
    try {
        TMemIniFile ini(VelmoraIniFileName());
        ini.WriteBool(LockSection, LockKey, LockStateCheck1->Checked);
        if (!LockStateCheck1->Checked) {
            ini.UpdateFile();
            SetSettingsTabsEnabled(true);
            return;
        }
        // A spacing typed and saved without leaving its edit is refused here; the number before is saved.
        for (TLabeledEdit* edit : {edGridSpacingX, edGridSpacingY, edDepthLabelSpacing})
            AcceptSpacing(edit);
        WritePortSection(ini, false);
        WritePortSection(ini, true);
        ini.WriteBool(SensorSection, SensorEnabledKey, SensorEnabled->Checked);
        ini.WriteString(SensorSection, "cSBESMessage", cSBESMessage->Text);
        ini.WriteString(SensorSection, "eSBESFormat", eSBESFormat->Text);
        ini.WriteBool(GyroSection, GyroEnabledKey, GyroEnabled->Checked);
        WriteGeodeticSection(ini);
        WriteDisplaySections(ini);
        String failure;
        try {
            ini.UpdateFile();
            // Kept for the run only: said once by the program, not noted as saved.
            if (!IniKeptForRun(ini.FileName()))
                NoteSettingsSaved();
        } catch (const EIniFileException& e) {
            failure = e.what();
        }
        // The settings as typed serve the run whether or not the file took them.
        DeriveGlobals();
        ApplyGridSettings();
        if (FGPSLinks.fcad)
            FGPSLinks.fcad->Repaint();
        if (!failure.empty()) {
            ShowMessage(failure + ". The settings are used for this run; they are not saved.");
            return;
        }
        SetSettingsTabsEnabled(false);
    } catch (const std::exception& e) {
        ShowMessage(e.what());
    }
}

void TFGPS::FormCloseQuery(TObject*, bool& CanClose)
{
    MemoGPS->Clear();
    MemoSensor->Clear();
    CanClose = true;
}

void TFGPS::BitBtn2Click(TObject*)
{
    Close();
}
