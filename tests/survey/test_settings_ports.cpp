// The port tabs of the settings window: what each selector gives the serial component, where a wrong text
// stops the apply, the raw log name, a port above COM20, and the monitor memos.
#include <functional>

#include "tests/support/PtyPair.h"
#include "tests/survey/SettingsWindowTesting.h"
#include "tests/survey/WindowShot.h"

namespace {

using survey_test::SettingsWindowTest;

// Helpers for the port tests: a window built from a full stored file, the selector of either tab
// found through the receiver-tab member pointer, and each tab's own apply button and serial
// component.
class SettingsPorts : public SettingsWindowTest {
protected:
    // A working set-up on both tabs, as a stored settings file gives it.
    TFGPS& CreateConfigured()
    {
        // Both sections give the baseline that AWrongTextStopsTheApplyAtItsField expects to see
        // kept: 4800 baud, Delay 100, Log Time False and DTR True, on COM3 for the receiver and
        // COM4 for the sounder.
        WriteIni("[GPS1 COMUNICATION SETTINGS]\r\nPort No        =COM3\r\nBaud Rate      =4800\r\n"
                 "Data Width     =8\r\nStop Bits      =1\r\nParity         =None\r\nPriority       =Normal\r\n"
                 "Delay          =100\r\nNMEA LOG       =False\r\nLog Time       =False\r\n"
                 "Enable DTR     =True\r\nEnable RTS     =True\r\n"
                 "[SENSOR COMUNICATION SETTINGS]\r\nPort No         =COM4\r\nBaud Rate      =4800\r\n"
                 "Data Width     =8\r\nStop Bits      =1\r\nParity         =None\r\nPriority       =Normal\r\n"
                 "Delay          =100\r\nNMEA LOG       =False\r\nLog Time       =False\r\n"
                 "Enable DTR     =True\r\nEnable RTS     =True\r\n");
        // The file is written before Create, so the window created here starts from it.
        return Create();
    }

    // The selector of the receiver's tab or its namesake (leading S) on the sounder's tab.
    static TComboBox* Selector(TFGPS& w, TComboBox* TFGPS::*gnss, bool sounder)
    {
        // On the receiver's tab the member pointer already names the selector.
        if (!sounder)
            return w.*gnss;
        // Each row pairs a receiver-tab selector with its sounder-tab counterpart. All eleven
        // selectors the tests in this file pass are listed.
        TComboBox* TFGPS::* const pairs[][2] = {
            {&TFGPS::Port, &TFGPS::SPort},           {&TFGPS::BaudRate, &TFGPS::SBaudRate},
            {&TFGPS::DataWidth, &TFGPS::SDataWidth}, {&TFGPS::StopBits, &TFGPS::SStopBits},
            {&TFGPS::Parity, &TFGPS::SParity},       {&TFGPS::Priority, &TFGPS::SPriority},
            {&TFGPS::Delay, &TFGPS::SDelay},         {&TFGPS::NMEALog, &TFGPS::SNMEALog},
            {&TFGPS::LogTime, &TFGPS::SLogTime},     {&TFGPS::EnableDTR, &TFGPS::SEnableDTR},
            {&TFGPS::EnableRTS, &TFGPS::SEnableRTS}};
        // This is a linear search on the first column. For example, &TFGPS::Delay finds the row
        // {Delay, SDelay} and returns w.SDelay.
        for (const auto& pair : pairs)
            if (pair[0] == gnss)
                return w.*pair[1];
        // A selector missing from the table gives nullptr.
        return nullptr;
    }

    // Each tab has its own apply button, and a click applies that tab to its own component only.
    void Apply(TFGPS& w, bool sounder) { (sounder ? w.SensorSet : w.GPSSet)->Click(); }
    // The sounder's tab drives Sensor and the receiver's tab drives Gps.
    TQuarexSerialGPS& Component(bool sounder) { return sounder ? *Sensor : *Gps; }
};

TEST_F(SettingsPorts, EachSelectorReachesItsComponentField)
{
    using Field = std::function<long long(const TQuarexSerialGPS&)>;
    // Each reader widens its field to long long, so enum, Boolean and numeric fields all compare
    // against the plain numbers in Expected.
    const Field port = [](const TQuarexSerialGPS& g) { return g.Port; };
    const Field baud = [](const TQuarexSerialGPS& g) { return g.BaudRate; };
    const Field width = [](const TQuarexSerialGPS& g) { return g.DataWidth; };
    const Field stop = [](const TQuarexSerialGPS& g) { return g.StopBits; };
    const Field parity = [](const TQuarexSerialGPS& g) { return g.Parity; };
    const Field priority = [](const TQuarexSerialGPS& g) { return g.Priority; };
    const Field delay = [](const TQuarexSerialGPS& g) { return g.Delay; };
    const Field log = [](const TQuarexSerialGPS& g) { return g.NMEALog; };
    const Field stamp = [](const TQuarexSerialGPS& g) { return g.LogTime; };
    const Field dtr = [](const TQuarexSerialGPS& g) { return g.EnableDTR; };
    const Field rts = [](const TQuarexSerialGPS& g) { return g.EnableRTS; };
    // Expected is the value the component holds after the apply. "COM25" gives 25 and "serial"
    // gives 1. The baud texts 56000 and 256000 give 9600. Stop bits 1, 1.5 and 2 give 1, 2 and 3.
    // Parity None to Space gives 0 to 4. "True", "true" and "1" give 1, while "yes" gives 0.
    const struct {
        TComboBox* TFGPS::*Selector;
        const char* Text;
        Field Read;
        long long Expected;
    } cases[] = {
        {&TFGPS::Port, "COM3", port, 3},          {&TFGPS::Port, "COM25", port, 25},
        {&TFGPS::Port, "COM256", port, 256},      {&TFGPS::Port, "serial", port, 1},
        {&TFGPS::BaudRate, "57600", baud, 57600}, {&TFGPS::BaudRate, "56000", baud, 9600},
        {&TFGPS::BaudRate, "14400", baud, 14400}, {&TFGPS::BaudRate, "256000", baud, 9600},
        {&TFGPS::DataWidth, "5", width, 1},       {&TFGPS::DataWidth, "7", width, 3},
        {&TFGPS::DataWidth, "9", width, 0},       // typed, no item: the component's 4 data bits
        {&TFGPS::StopBits, "1", stop, 1},         {&TFGPS::StopBits, "1.5", stop, 2},
        {&TFGPS::StopBits, "2", stop, 3},         {&TFGPS::Parity, "None", parity, 0},
        {&TFGPS::Parity, "Odd", parity, 1},       {&TFGPS::Parity, "Even", parity, 2},
        {&TFGPS::Parity, "Mark", parity, 3},      {&TFGPS::Parity, "Space", parity, 4},
        {&TFGPS::Priority, "Higher", priority, 1}, {&TFGPS::Priority, "TimeCritical", priority, 7},
        {&TFGPS::Delay, "1000", delay, 1000},     {&TFGPS::NMEALog, "True", log, 1},
        {&TFGPS::NMEALog, "true", log, 1},        {&TFGPS::LogTime, "1", stamp, 1},
        {&TFGPS::EnableDTR, "False", dtr, 0},     {&TFGPS::EnableDTR, "True", dtr, 1},
        {&TFGPS::EnableDTR, "yes", dtr, 0},       {&TFGPS::EnableRTS, "False", rts, 0},
    };
    // The same table is run on both tabs, through the S-prefixed selectors on the sounder's tab.
    for (const bool sounder : {false, true}) {
        for (const auto& c : cases) {
            // A fresh window for each case means each text is applied over the stored file, not
            // over the previous case's apply.
            TFGPS& w = CreateConfigured();
            // The text is set directly, as if typed, so a value with no list item, such as data
            // width "9", still reaches the apply.
            Selector(w, c.Selector, sounder)->Text = c.Text;
            Apply(w, sounder);
            EXPECT_EQ(c.Read(Component(sounder)), c.Expected) << c.Text << (sounder ? " (sounder)" : "");
        }
    }
}

// A whole-number or Boolean text that is none stops the apply there: what came before it is set, what
// comes after it (the log name too) stays as the previous apply left it.
TEST_F(SettingsPorts, AWrongTextStopsTheApplyAtItsField)
{
    // The expected values show where the apply stops. A bad baud keeps baud and delay. A bad delay
    // sets baud but keeps delay. A bad NMEA Log sets delay but keeps Log Time. An empty Log Time
    // keeps Log Time. So the apply runs port, baud, delay, NMEA Log, Log Time, and later DTR and
    // the log name.
    const struct {
        TComboBox* TFGPS::*Selector;
        const char* Text;
        int BaudRate;   // 4800 kept, 19200 new
        int Delay;      // 100 kept, 250 new
        bool LogTime;   // false kept, true new
    } cases[] = {
        {&TFGPS::BaudRate, "fast", 4800, 100, false},
        {&TFGPS::Delay, "soon", 19200, 100, false},
        {&TFGPS::NMEALog, "maybe", 19200, 250, false},
        {&TFGPS::LogTime, "", 19200, 250, false},
    };
    for (const bool sounder : {false, true}) {
        for (const auto& c : cases) {
            TFGPS& w = CreateConfigured();
            // The first apply uses only the stored values and records the log name that a stopped
            // apply must leave alone.
            Apply(w, sounder);
            const String firstLog = Component(sounder).LogFileName;
            // The clock moves to another day, so a completed apply would give a new log name and
            // the check of the name can tell the difference.
            SetClock(2025, 3, 8, 9, 0, 0, 0);
            // Every field after the port gets a new value, so any field the apply reaches shows a
            // change.
            Selector(w, &TFGPS::Port, sounder)->Text = "COM9";
            Selector(w, &TFGPS::BaudRate, sounder)->Text = "19200";
            Selector(w, &TFGPS::Delay, sounder)->Text = "250";
            Selector(w, &TFGPS::LogTime, sounder)->Text = "True";
            Selector(w, &TFGPS::EnableDTR, sounder)->Text = "False";
            // The wrong text then replaces one of those new values.
            Selector(w, c.Selector, sounder)->Text = c.Text;
            Apply(w, sounder);
            const TQuarexSerialGPS& g = Component(sounder);
            // The port comes before every field in the table, so it is set in each case.
            EXPECT_EQ(g.Port, 9) << c.Text;
            EXPECT_EQ(g.BaudRate, c.BaudRate) << c.Text;
            EXPECT_EQ(g.Delay, c.Delay) << c.Text;
            EXPECT_EQ(g.LogTime, c.LogTime) << c.Text;
            // DTR comes after all four wrong fields, so it keeps the stored True.
            EXPECT_TRUE(g.EnableDTR) << c.Text;
            EXPECT_EQ(g.LogFileName, firstLog) << c.Text;
            // The clock returns to the time used for every first apply, so each case's firstLog is
            // taken at the same time.
            SetClock(2025, 3, 7, 14, 23, 5, 123);
        }
    }
}

// The log name follows the date of the apply inside the start-up day's LOG folder, whatever NMEA Log says;
// only NMEA Log "True" makes the component write it. The port opened is the one the list names, above COM20 too.
TEST_F(SettingsPorts, LogNamesAndAPortAboveCOM20)
{
    // Port 25 is mapped to one end of the pair, so opening COM25 reaches the device, which reads
    // what the component writes.
    TPtyPair device;
    device.MapPort(25);
    TFGPS& w = CreateConfigured();
    // Only the receiver's port changes. The sounder keeps COM4.
    w.Port->Text = "COM25";
    SetClock(2025, 3, 9, 0, 0, 1, 0);
    // The handlers are called directly, each with its own button as the sender.
    w.GPSSetClick(w.GPSSet);
    w.SensorSetClick(w.SensorSet);
    // Each name is the apply's day plus a fixed suffix for its component. The folder keeps the
    // start-up day, which the check below shows.
    const String logFolder = DataPaths.LogFolder;
    EXPECT_EQ(Gps->LogFileName, logFolder + "2025-03-09 JXQ_GNSS_V3.log");
    EXPECT_EQ(Sensor->LogFileName, logFolder + "2025-03-09 JXQ_SBES_V3.log");
    EXPECT_NE(logFolder.find("2025-03-07"), String::npos);

    // NMEA Log is False in the stored file, so opening the port opens no log file and leaves none
    // behind.
    Gps->Open();
    ASSERT_TRUE(Gps->Active);
    EXPECT_FALSE(Gps->LogFileOpen());
    Gps->WriteString("$PQ\r\n");
    // 5 is the length of "$PQ\r\n".
    EXPECT_EQ(device.Receive(5), "$PQ\r\n");
    Gps->Close();
    EXPECT_FALSE(std::filesystem::exists(std::string(Gps->LogFileName)));

    // The log file appears only after "True" is applied.
    w.NMEALog->Text = "True";
    w.GPSSetClick(w.GPSSet);
    Gps->Open();
    EXPECT_TRUE(Gps->LogFileOpen());
    Gps->Close();
    EXPECT_TRUE(std::filesystem::exists(std::string(Gps->LogFileName)));
}

TEST_F(SettingsPorts, MonitorMemosKeepAHundredLinesAndHoldTheEchoWhileAButtonIsDown)
{
    TFGPS& w = Create();
    for (TMemo* memo : {w.MemoGPS, w.MemoSensor}) {
        // The first 100 adds all keep their lines.
        while (memo->Lines->Count() < 100)
            memo->Lines->Add("$GPGGA");
        EXPECT_EQ(memo->Lines->Count(), 100);
        // The 101st add still returns index 100, yet the memo is then empty. The limit is kept by
        // clearing the memo, not by dropping old lines.
        EXPECT_EQ(memo->Lines->Add("$GPGGA"), 100);
        EXPECT_EQ(memo->Lines->Count(), 0);
    }
    // Answerer records every dialog request, so an empty list means no message box was shown.
    EXPECT_TRUE(Answerer::Requests().empty()) << "the line that fills a memo raises no error box";

    // Pressing a mouse button on a memo turns EchoEnabled off and releasing it turns it back on.
    // Either memo and either button works.
    w.MemoSensor->OnMouseDown(w.MemoSensor, mbLeft, TShiftState(), 4, 4);
    EXPECT_EQ(EchoEnabled, 0);
    w.MemoSensor->OnMouseUp(w.MemoSensor, mbLeft, TShiftState(), 4, 4);
    EXPECT_EQ(EchoEnabled, 1);
    w.MemoGPS->OnMouseDown(w.MemoGPS, mbRight, TShiftState(), 4, 4);
    EXPECT_EQ(EchoEnabled, 0);

    w.MemoGPS->Lines->Add("$GPRMC");
    w.MemoSensor->Lines->Add("$SDDPT");
    // canClose starts false, so a true result shows the handler set it.
    bool canClose = false;
    w.FormCloseQuery(&w, canClose);
    EXPECT_TRUE(canClose);
    EXPECT_EQ(w.MemoGPS->Lines->Count(), 0);
    EXPECT_EQ(w.MemoSensor->Lines->Count(), 0);
}

// Lines echoed while another tab is open: the I/O Port Monitor tab opens on each memo's newest line.
TEST_F(SettingsPorts, MonitorTabOpensOnTheNewestLines)
{
    TFGPS& w = Create();
    // The window is shown so that switching tabs acts on a visible page. It is hidden again at the
    // end.
    w.Show();
    w.SettingTabs->ActivePage = w.tGlobalSetting;
    for (TMemo* memo : {w.MemoGPS, w.MemoSensor})
        for (int i = 0; i < 60; ++i)
            memo->Lines->Add("$GPGGA," + std::to_string(i));
    // The lines were added while the global settings page was active, so the caret moves only when
    // the monitor page opens.
    w.SettingTabs->ActivePage = w.TabSheet1;
    for (TMemo* memo : {w.MemoGPS, w.MemoSensor})
        EXPECT_EQ(memo->SelStart, static_cast<int>(memo->Text.Get().size()) - 2) << "the caret on the last line";
    survey_test::SaveWindowShot(&w, "monitor-tab-newest-lines");
    w.Hide();
}

}  // namespace
