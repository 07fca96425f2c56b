// The settings file of the settings window: padded keys, what a start restores, the save-and-lock box with
// its events-log block, and the lock state a start finds.
#include "tests/survey/SettingsWindowTesting.h"

#include "platform/vcl/IniFiles.h"
#include "tests/support/FileReplacements.h"
#include "tests/support/FileSizeLimit.h"

namespace {

using survey_test::ReadBytes;
using survey_test::SettingsWindowTest;

class SettingsPersistence : public SettingsWindowTest {};

TEST_F(SettingsPersistence, FreshStartShowsTheDefaults)
{
    TFGPS& w = Create();
    // The port selectors keep the texts they show at design, so a first start opens a port with 8N1.
    const std::pair<TComboBox*, const char*> shown[] = {
        {w.Port, "COM1"},          {w.BaudRate, "9600"},      {w.DataWidth, "8"},  {w.StopBits, "1"},
        {w.Parity, "None"},        {w.SBaudRate, "9600"},     {w.SDataWidth, "8"}, {w.SStopBits, "1"},
        {w.SParity, "None"},       {w.SEnableDTR, "True"},
    };
    for (const auto& [selector, text] : shown)
        EXPECT_EQ(String(selector->Text), text) << selector->Name;
    EXPECT_EQ(w.DataWidth->ItemIndex, 3);
    EXPECT_TRUE(w.SensorEnabled->Checked);
    EXPECT_FALSE(w.GyroEnabled->Checked) << "no gyro until one is fitted: its heading would be 0 on every mark";
    EXPECT_TRUE(w.cbUseTMProjection->Checked);
    EXPECT_TRUE(w.cbUseDTP->Checked);
    EXPECT_FALSE(w.cbUseDTP->Enabled);
    EXPECT_FALSE(w.LockStateCheck1->Checked);
    EXPECT_TRUE(SettingsTabsEnabled(true));
    EXPECT_EQ(w.SettingTabs->ActivePage, w.tGlobalSetting);
    EXPECT_EQ(String(w.LockStateCheck1->Caption), "SAVE && LOCK SETTINGS");
    EXPECT_EQ(String(w.MemoGPS->Lines->Strings(0)), "NMEA POSITION DATA");
    EXPECT_EQ(String(w.MemoSensor->Lines->Strings(0)), "NMEA SENSOR DATA");
    EXPECT_TRUE(Map->GridVisible);
    EXPECT_EQ(Map->GridSpacingX, 100);
    EXPECT_EQ(Map->GridColor, clSilver);
    EXPECT_EQ(DepthLabelSettings.FontName, "Arial");
    EXPECT_EQ(EventLabelColor, clRed);
    EXPECT_FALSE(std::filesystem::exists(IniFile()));
}

// Keys written padded with blanks are found by their trimmed names at the next start, and a save writes
// them padded again, in place, with no second entry.
TEST_F(SettingsPersistence, PaddedKeysAreFoundByTheirTrimmedNames)
{
    WriteIni("[GPS1 COMUNICATION SETTINGS]\r\nPort No        =COM7\r\nParity         =Odd\r\nDelay          =200\r\n"
             "[SENSOR COMUNICATION SETTINGS]\r\nPort No         =COM8\r\nSensor Enabled     =0\r\n"
             "cSBESMessage=NMEA DBT\r\neSBESFormat=%*6s,%lf\r\n"
             "[GYRO]\r\nGyro Enabled     =0\r\n");
    TFGPS& w = Create();
    EXPECT_EQ(String(w.Port->Text), "COM7");
    EXPECT_EQ(String(w.Parity->Text), "Odd");
    EXPECT_EQ(w.Parity->ItemIndex, 3);
    EXPECT_EQ(String(w.Delay->Text), "200");
    EXPECT_EQ(String(w.SPort->Text), "COM8");
    EXPECT_FALSE(w.SensorEnabled->Checked);
    EXPECT_FALSE(w.GyroEnabled->Checked);
    // The type comes back without its change action: the stored format stays.
    EXPECT_EQ(String(w.cSBESMessage->Text), "NMEA DBT");
    EXPECT_EQ(String(w.eSBESFormat->Text), "%*6s,%lf");

    w.Port->Text = "COM12";
    w.LockStateCheck1->Checked = true;
    const std::string ini = IniText();
    EXPECT_NE(ini.find("\r\nPort No        =COM12\r\n"), std::string::npos);
    EXPECT_NE(ini.find("\r\nPort No         =COM8\r\n"), std::string::npos);
    EXPECT_NE(ini.find("\r\nSensor Enabled     =0\r\n"), std::string::npos);
    EXPECT_NE(ini.find("\r\nGyro Enabled     =0\r\n"), std::string::npos);
    EXPECT_NE(ini.find("\r\nEnable RTS     =True\r\n"), std::string::npos);  // missing: as shown at design
    EXPECT_EQ(ini.find("COM7"), std::string::npos);
    TIniFile file(IniFile().string());
    TStringList keys;
    file.ReadSection("GPS1 COMUNICATION SETTINGS", &keys);
    EXPECT_EQ(keys.Count(), 11);
}

TEST_F(SettingsPersistence, SavedSettingsComeBackAtTheNextStart)
{
    TFGPS& w = Create();
    w.Port->Text = "COM2";
    w.BaudRate->Text = "115200";
    w.SStopBits->Text = "1.5";
    w.SEnableDTR->Text = "False";
    w.SensorEnabled->Checked = false;
    w.cSBESMessage->Text = "Quarex XDR H/L";
    w.eSBESFormat->Text = "%*8s,%lf,%*8s,%lf";
    w.edSMA->Text = "6378137";
    w.edIF->Text = "0.00335281066474748";
    w.edNameOfDatum->Text = "ED50";
    w.edCM->Text = "33";
    w.eLCCSP1->Text = "36.5";
    w.cLambert1->Checked = true;
    w.edGridSpacingX->Text = "250";
    ChooseColor(w.cbTextColor, clBlue);
    w.edEventLabelFontSize->Text = "30";
    w.eScreenshotInterval->Text = "15";
    w.LockStateCheck1->Checked = true;

    TFGPS& again = Create();
    EXPECT_EQ(String(again.Port->Text), "COM2");
    EXPECT_EQ(String(again.BaudRate->Text), "115200");
    EXPECT_EQ(again.SStopBits->ItemIndex, 1);
    EXPECT_EQ(again.SEnableDTR->ItemIndex, 1);
    EXPECT_FALSE(again.SensorEnabled->Checked);
    EXPECT_EQ(String(again.cSBESMessage->Text), "Quarex XDR H/L");
    EXPECT_EQ(String(again.eSBESFormat->Text), "%*8s,%lf,%*8s,%lf");
    EXPECT_EQ(String(again.edSMA->Text), "6378137");
    EXPECT_EQ(String(again.edIF->Text), "0.00335281066474748");
    EXPECT_EQ(String(again.edNameOfDatum->Text), "ED50");
    EXPECT_EQ(String(again.edCM->Text), "33");
    EXPECT_EQ(String(again.eLCCSP1->Text), "36.5");
    EXPECT_TRUE(again.cLambert1->Checked);
    EXPECT_FALSE(again.eLCCSP1->Enabled);
    EXPECT_EQ(String(again.edGridSpacingX->Text), "250");
    EXPECT_EQ(again.cbTextColor->Selected, clBlue);
    EXPECT_EQ(DepthLabelSettings.TextColor, clBlue);
    EXPECT_EQ(EventLabelFontSize, 30);
    EXPECT_EQ(Map->GridSpacingX, 250);
    EXPECT_TRUE(again.LockStateCheck1->Checked);
    EXPECT_TRUE(SettingsTabsEnabled(false));
    EXPECT_NE(IniText().find("[SCREENSHOT]\r\nInterval=15\r\n"), std::string::npos);
}

TEST_F(SettingsPersistence, ProjectionBoxesRestoreToExactlyOneChoice)
{
    const struct {
        const char* Keys;
        bool TM;
        bool LCC;
    } cases[] = {
        {"", true, false},
        {"Use Projection=0\r\ncbUseLCCProjection=0\r\n", true, false},
        {"Use Projection=1\r\ncbUseLCCProjection=1\r\n", false, true},
        {"Use Projection=0\r\n", false, true},
        {"Use Projection=1\r\ncbUseLCCProjection=0\r\n", true, false},
        {"cbUseLCCProjection=1\r\n", false, true},
    };
    for (const auto& c : cases) {
        WriteIni(std::string("[GEODETIC_PARAMETERS]\r\n") + c.Keys);
        TFGPS& w = Create();
        EXPECT_EQ(w.cbUseTMProjection->Checked, c.TM) << c.Keys;
        EXPECT_EQ(w.cbUseLCCProjection->Checked, c.LCC) << c.Keys;
    }
}

TEST_F(SettingsPersistence, LockSavesNotesAndLocksAndUnlockWritesOnlyItsState)
{
    TFGPS& w = Create();
    w.Port->Text = "COM3";
    w.BaudRate->Text = "4800";
    w.SPort->Text = "COM4";
    w.SBaudRate->Text = "9600";
    w.edNameOfDatum->Text = "ITRF96";
    w.edCM->Text = "33";
    w.edRL->Text = "0";
    w.edSF->Text = "1";
    w.edFE->Text = "500000";
    w.edFN->Text = "0";
    w.eLCCSP1->Text = "36";
    w.eLCCSP2->Text = "42";
    w.eScreenshotInterval->Text = "often";
    w.cbAutoGrid->Checked = true;
    w.edGridSpacingX->Text = "250";
    FGPSLinks.fcad = nullptr;           // the colour reaches the map only through the save
    ChooseColor(w.cbGridColor, clRed);
    FGPSLinks.fcad = Map.get();
    EXPECT_EQ(Map->GridColor, clSilver);

    w.LockStateCheck1->Checked = true;
    const std::string saved = IniText();
    EXPECT_NE(saved.find("[LOCK SETTINGS]\r\nLock Settings=1\r\n"), std::string::npos);
    EXPECT_NE(saved.find("GridColor=255\r\n"), std::string::npos);
    EXPECT_NE(saved.find("AutoGrid=1\r\nGridSpacingX=250\r\nGridSpacingY=100\r\n"), std::string::npos);
    EXPECT_NE(saved.find("[SCREENSHOT]\r\nInterval=60\r\n"), std::string::npos);
    EXPECT_EQ(Map->GridColor, clRed);
    EXPECT_EQ(Map->GridSpacingX, 0);
    EXPECT_EQ(Map->GridSpacingY, 0);
    EXPECT_TRUE(SettingsTabsEnabled(false));
    EXPECT_TRUE(w.TabSheet1->Enabled);
    EXPECT_EQ(ReadBytes(EventsLog()),
              "\r\nAuto Event:\t2025-03-07 142305123\t=== SETTINGS SAVED ==="
              "\r\nAuto Event:\t2025-03-07 142305123\tGPS: Port=COM3, Baud=4800"
              "\r\nAuto Event:\t2025-03-07 142305123\tSensor: Port=COM4, Baud=9600, Enabled=Yes"
              "\r\nAuto Event:\t2025-03-07 142305123\tDatum: ITRF96, DTP=Yes"
              "\r\nAuto Event:\t2025-03-07 142305123\tTM: CM=33, RefLat=0, SF=1, FE=500000, FN=0"
              "\r\nAuto Event:\t2025-03-07 142305123\tLCC: Disabled, SP1=36, SP2=42"
              "\r\nAuto Event:\t2025-03-07 142305123\t======================");

    w.edCM->Text = "27";  // not stored by an unlock
    w.LockStateCheck1->Checked = false;
    std::string expected = saved;
    expected.replace(expected.find("Lock Settings=1"), 15, "Lock Settings=0");
    EXPECT_EQ(IniText(), expected);
    EXPECT_TRUE(SettingsTabsEnabled(true));
}

// The save puts the file in place once, whole: a kill or a full disk half-way leaves the settings before the
// save, never the new port beside the old datum.
TEST_F(SettingsPersistence, SaveIsOneReplacementAndAFullDiskLeavesTheOldSettingsWhole)
{
    TFGPS& w = Create();
    w.Port->Text = "COM3";
    w.edSMA->Text = "6378388";
    w.edIF->Text = "0.00336700336700337";
    EXPECT_EQ(CountReplacements(IniFile(), [&] { w.LockStateCheck1->Checked = true; }), 1);
    EXPECT_EQ(CountReplacements(IniFile(), [&] { w.LockStateCheck1->Checked = false; }), 1);
    const std::string before = IniText();

    w.Port->Text = "COM5";  // written first
    w.edNameOfDatum->Text = std::string(400, 'D');  // grows the file past the room left
    WithFileSizeLimit(before.size() + 64, [&] { w.LockStateCheck1->Checked = true; });
    EXPECT_EQ(IniText(), before);
    ASSERT_FALSE(Answerer::Requests().empty());
    EXPECT_NE(Answerer::Requests().back().Text.find("Unable to write"), String::npos);
    EXPECT_TRUE(SettingsTabsEnabled(true));

    w.LockStateCheck1->Checked = false;
    w.LockStateCheck1->Checked = true;  // room again: the same save goes through whole
    TFGPS& again = Create();
    EXPECT_EQ(String(again.Port->Text), "COM5");
    EXPECT_EQ(String(again.edNameOfDatum->Text), std::string(400, 'D'));
}

// A settings file the user made read-only is not replaced by the save, which says so with the file's name;
// the settings typed are used for the run.
TEST_F(SettingsPersistence, ReadOnlySettingsFileIsNotReplaced)
{
    TFGPS& w = Create();
    w.LockStateCheck1->Checked = true;
    w.LockStateCheck1->Checked = false;
    const std::string before = IniText();
    ASSERT_EQ(::chmod(std::string(IniFile()).c_str(), 0444), 0);
    w.Port->Text = "COM5";
    w.cbAutoGrid->Checked = false;
    w.edGridSpacingX->Text = "250";
    w.LockStateCheck1->Checked = true;
    EXPECT_EQ(IniText(), before);
    ASSERT_EQ(Answerer::Requests().size(), 1u) << Answerer::Requests().back().Text;
    EXPECT_EQ(Answerer::Requests().back().Text, "Unable to write to " + std::string(IniFile()) +
                                                    ": the file is read-only. The settings are used for this run; "
                                                    "they are not saved.");
    EXPECT_EQ(GridSettings.SpacingX, 250) << "in use for the run";
    EXPECT_EQ(Map->GridSpacingX, 250);
    EXPECT_TRUE(SettingsTabsEnabled(true));
    ::chmod(std::string(IniFile()).c_str(), 0644);
}

TEST_F(SettingsPersistence, StoredLockStartsLockedWithoutWriting)
{
    const std::string stored = "[LOCK SETTINGS]\r\nLock Settings=1\r\n[GPS1 COMUNICATION SETTINGS]\r\n"
                               "Port No        =COM5\r\nBaud Rate      =38400\r\n";
    WriteIni(stored);
    TFGPS& w = Create();
    EXPECT_TRUE(w.LockStateCheck1->Checked);
    EXPECT_TRUE(SettingsTabsEnabled(false));
    EXPECT_EQ(IniText(), stored);
    EXPECT_FALSE(std::filesystem::exists(EventsLog()));
    w.FormShow(&w);
    EXPECT_TRUE(w.LockStateCheck1->Checked);
    EXPECT_EQ(IniText(), stored);
    // Realtime still applies the locked settings: the main window clicks the button of a disabled tab.
    w.GPSSet->Click();
    EXPECT_EQ(Gps->Port, 5);
    EXPECT_EQ(Gps->BaudRate, 38400);
}

// "Settings Locked (true/false)" is read as a text at creation and as a Boolean at each show.
TEST_F(SettingsPersistence, SettingsLockedKeyAtCreationAndShow)
{
    WriteIni("[LOCK SETTINGS]\r\nLock Settings=0\r\nSettings Locked (true/false)=true\r\n");
    TFGPS& w = Create();
    EXPECT_FALSE(w.LockStateCheck1->Checked);
    EXPECT_TRUE(SettingsTabsEnabled(false));
    w.FormShow(&w);  // "true" is no Boolean of the file: the box's state stands
    EXPECT_FALSE(w.LockStateCheck1->Checked);
    EXPECT_TRUE(w.tGlobalSetting->Enabled);
    EXPECT_FALSE(w.GPSTabSheet->Enabled);

    // A number there sets the box at show, which saves as a click would.
    WriteIni("[LOCK SETTINGS]\r\nLock Settings=0\r\nSettings Locked (true/false)=1\r\n");
    TFGPS& again = Create();
    EXPECT_TRUE(SettingsTabsEnabled(true));
    again.FormShow(&again);
    EXPECT_TRUE(again.LockStateCheck1->Checked);
    EXPECT_TRUE(SettingsTabsEnabled(false));
    EXPECT_TRUE(std::filesystem::exists(EventsLog()));
}

TEST_F(SettingsPersistence, ShowPutsTheGridSettingsOnTheMap)
{
    WriteIni("[GRID_SETTINGS]\r\nGridVisible=0\r\nAutoGrid=1\r\nGridColor=0x0000FF\r\n");
    TFGPS& w = Create();
    EXPECT_FALSE(w.edGridSpacingX->Enabled);
    Map->GridVisible = true;
    Map->GridSpacingX = 5;
    Map->GridColor = clBlack;
    w.FormShow(&w);
    EXPECT_FALSE(Map->GridVisible);
    EXPECT_EQ(Map->GridSpacingX, 0);
    EXPECT_EQ(Map->GridColor, clRed);
}

// A settings file that cannot be written stops the save at its first write with the file's message; the
// handler itself never throws and the tabs stay as they were.
TEST_F(SettingsPersistence, UnwritableSettingsFileStopsTheSaveWithItsMessage)
{
    TFGPS& w = Create();
    std::filesystem::create_directories(IniFile());  // a folder where the file should be
    EXPECT_NO_THROW(w.LockStateCheck1->Checked = true);
    ASSERT_EQ(Answerer::Requests().size(), 1u);
    EXPECT_NE(Answerer::Requests().back().Text.find("Unable to write"), String::npos);
    EXPECT_TRUE(SettingsTabsEnabled(true));
    EXPECT_FALSE(std::filesystem::exists(EventsLog()));
}

}  // namespace
