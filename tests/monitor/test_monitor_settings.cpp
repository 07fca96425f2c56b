// Brisko's start-up and settings: the first-start defaults, the 24 keys of section "TERMINAL" written on close
// and restored at the next start, the port list, the log paths and the theme of section "APPLICATION".
#include "gnss/PortSettings.h"
#include "platform/vcl/Themes.h"
#include "tests/monitor/MonitorTesting.h"

namespace monitor_test {

namespace {

// A line "key=value" of the INI text, split.
std::vector<std::pair<String, String>> SectionEntries(const std::string& text, const std::string& section)
{
    std::vector<std::pair<String, String>> entries;
    std::istringstream in(text);
    std::string line;
    bool inside = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty() && line.front() == '[') {
            inside = line == "[" + section + "]";
            continue;
        }
        if (const size_t eq = line.find('='); inside && eq != std::string::npos)
            entries.emplace_back(line.substr(0, eq), line.substr(eq + 1));
    }
    return entries;
}

TEST_F(MonitorTest, FirstStartWithoutIniGivesTheDefaultsAndConnects)
{
    Start();
    TfIOMonitor* f = fIOMonitor;
    EXPECT_EQ(f->Caption, "Brisko");
    EXPECT_EQ(f->eSearcString->Text, "0");
    EXPECT_EQ(f->eFormatIdentifier->Text, "0");
    EXPECT_EQ(f->eAX->Text, "0");
    EXPECT_EQ(f->eB->Text, "0");
    EXPECT_EQ(f->eValue->Text, "0");
    EXPECT_EQ(f->eBroadcast->Text, "m");
    EXPECT_TRUE(GV_SHOW_DATE_TIME);
    EXPECT_EQ(f->pSettings->Width, 148);
    // The settings panel holds the value search, the port settings and the transmit box, top to bottom.
    EXPECT_EQ(f->GroupBox1->Caption, "Quick Value Search");
    EXPECT_EQ(f->GroupBox2->Caption, "COM Port Settings");
    EXPECT_EQ(f->GroupBox3->Caption, "Transmit");
    EXPECT_EQ(f->GroupBox2->Top, f->GroupBox1->Top + f->GroupBox1->Height);
    EXPECT_EQ(f->GroupBox3->Top, f->GroupBox2->Top + f->GroupBox2->Height);
    EXPECT_EQ(f->GroupBox1->Height, 185);
    EXPECT_EQ(f->GroupBox2->Height, 370);

    ASSERT_GT(f->Port->Items->Count(), 0);
    EXPECT_GE(f->Port->Items->IndexOf("COM3"), 0);
    EXPECT_EQ(f->Port->ItemIndex, 0);
    const std::vector<std::pair<TComboBox*, const char*>> combos{
        {f->BaudRate, "19200"}, {f->DataWidth, "8"},   {f->StopBits, "1"},   {f->Parity, "None"},
        {f->Priority, "Normal"}, {f->Delay, "5"},      {f->NMEALog, "False"}, {f->LogTime, "False"},
        {f->EnableDTR, "True"}, {f->EnableRTS, "True"}};
    for (const auto& [combo, text] : combos)
        EXPECT_EQ(combo->Text, text);

    EXPECT_EQ(f->mTerminal->Font->Color, clBlack);
    EXPECT_EQ(f->mTerminal->Color, clWhite);

    // The show ends with a connect at the restored settings (COM3 is first unless the machine has ports
    // of its own).
    const TQuarexSerialGPS& gps = *f->zSerial;
    if (f->Port->Text == "COM3") {
        EXPECT_TRUE(gps.Active);
    }
    {
        EXPECT_EQ(gps.Port, ListedPortNumber(f->Port->Text));
        EXPECT_EQ(gps.BaudRate, 19200);
        EXPECT_EQ(gps.DataWidth, 4);
        EXPECT_EQ(gps.StopBits, 1);
        EXPECT_EQ(gps.Parity, 0);
        EXPECT_EQ(gps.Priority, 6);
        EXPECT_EQ(gps.Delay, 5);
        EXPECT_FALSE(gps.NMEALog);
        EXPECT_TRUE(gps.EnableDTR);
        EXPECT_TRUE(gps.EnableRTS);
    }
    // The log folder of the run exists.
    EXPECT_TRUE(DirectoryExists(LogFolderPath));
}

TEST_F(MonitorTest, LogPathsComeFromTheStartTime)
{
    const String root = (Folder / "root").string() + "/";
    EXPECT_EQ(LogFolderPath, root + "2024-05-01/VZQ/");
    EXPECT_EQ(TerminalLogPath, root + "2024-05-01/VZQ/2024-05-01 090703 Terminal.log");
    EXPECT_EQ(HourMinuteSecondStamp(), "090703");

    // Started in the last millisecond of a day, on a clock that moves on between readings: folder, date and
    // time of the name still belong to one moment.
    TDateTime clock = EncodeDate(2024, 5, 1) + EncodeTime(23, 59, 59, 999);
    SetNowClock([&clock] {
        const TDateTime now = clock;
        clock += EncodeTime(0, 0, 0, 1);
        return now;
    });
    InitLogPaths();
    EXPECT_EQ(TerminalLogPath, root + "2024-05-01/VZQ/2024-05-01 235959 Terminal.log");
}

// Closing writes every key, also when nothing changed, with the port keys padded to 15 characters.
TEST_F(MonitorTest, ClosingWritesAll24KeysInOrder)
{
    Start();
    const String port = fIOMonitor->Port->Text;
    Close();
    const std::vector<std::pair<String, String>> expected{
        {"Port No        ", port},        {"Baud Rate      ", "19200"}, {"Data Width     ", "8"},
        {"Stop Bits      ", "1"},         {"Parity         ", "None"},  {"Priority       ", "Normal"},
        {"Delay          ", "5"},         {"NMEA LOG       ", "False"}, {"Log Time       ", "False"},
        {"Enable DTR     ", "True"},      {"Enable RTS     ", "True"},  {"eSearcString", "0"},
        {"eFormatIdentifier", "0"},       {"eAX", "0"},                 {"eB", "0"},
        {"eValue", "0"},                  {"GV_SHOW_DATE_TIME", "1"},   {"eBroadcast", "m"},
        {"pSettingsWidth", "148"},        {"FontName", "Terminal"},     {"FontSize", "14"},
        {"FontColor", "0"},               {"FontStyle", "0"},           {"BackColor", "16777215"}};
    EXPECT_EQ(SectionEntries(ReadBytes(MonitorIniFileName()), "TERMINAL"), expected);
}

TEST_F(MonitorTest, SecondStartRestoresEverySetting)
{
    Start();
    TfIOMonitor* f = fIOMonitor;
    const std::vector<std::pair<TComboBox*, const char*>> combos{
        {f->BaudRate, "4800"}, {f->DataWidth, "7"},    {f->StopBits, "2"},   {f->Parity, "Even"},
        {f->Priority, "Idle"}, {f->Delay, "100"},      {f->NMEALog, "True"}, {f->LogTime, "True"},
        {f->EnableDTR, "False"}, {f->EnableRTS, "False"}};
    for (const auto& [combo, text] : combos)
        combo->ItemIndex = combo->Items->IndexOf(text);
    f->eSearcString->Text = "DPT";
    f->eFormatIdentifier->Text = "$SDDPT,%lf";
    f->eAX->Text = "2";
    f->eB->Text = "-1.5";
    f->eValue->Text = "26";
    f->DateTime1->Click();
    f->eBroadcast->Text = "PING";
    f->pSettings->Width = 230;
    TDialogAnswer font{mrOk};
    font.FontName = "Liberation Mono";
    font.FontSize = 12;
    Answerer::QueueAnswer(font);
    f->Font1->Click();
    f->mTerminal->Font->Style = TFontStyles() << fsItalic << fsStrikeOut;
    f->mTerminal->Font->Color = clNavy;
    TDialogAnswer colour{mrOk};
    colour.Color = clYellow;
    Answerer::QueueAnswer(colour);
    f->BackColor1->Click();
    ASSERT_EQ(f->mTerminal->Color, clYellow);

    Restart();
    f = fIOMonitor;
    const std::vector<std::pair<TComboBox*, const char*>> restored{
        {f->BaudRate, "4800"}, {f->DataWidth, "7"},    {f->StopBits, "2"},   {f->Parity, "Even"},
        {f->Priority, "Idle"}, {f->Delay, "100"},      {f->NMEALog, "True"}, {f->LogTime, "True"},
        {f->EnableDTR, "False"}, {f->EnableRTS, "False"}};
    for (const auto& [combo, text] : restored)
        EXPECT_EQ(combo->Text, text);
    EXPECT_EQ(f->eSearcString->Text, "DPT");
    EXPECT_EQ(f->eFormatIdentifier->Text, "$SDDPT,%lf");
    EXPECT_EQ(f->eAX->Text, "2");
    EXPECT_EQ(f->eB->Text, "-1.5");
    EXPECT_EQ(f->eValue->Text, "26");
    EXPECT_FALSE(GV_SHOW_DATE_TIME);
    EXPECT_EQ(f->eBroadcast->Text, "PING");
    EXPECT_EQ(f->pSettings->Width, 230);
    EXPECT_EQ(f->mTerminal->Font->Name, "Liberation Mono");
    EXPECT_EQ(f->mTerminal->Font->Size, 12);
    EXPECT_EQ(f->mTerminal->Font->Color, clNavy);
    EXPECT_EQ(f->mTerminal->Font->Style, TFontStyles() << fsItalic << fsStrikeOut);
    EXPECT_EQ(f->mTerminal->Color, clYellow);
    // The restored settings reach the port at the connect of the show.
    EXPECT_EQ(f->zSerial->BaudRate, 4800);
    EXPECT_EQ(f->zSerial->Parity, 2);
    EXPECT_TRUE(f->zSerial->NMEALog);
}

TEST_F(MonitorTest, PanelWidthIsRestoredOnlyFrom100To400)
{
    const struct {
        int Saved;
        int Width;
    } cases[] = {{99, 148}, {100, 100}, {400, 400}, {401, 148}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Saved);
        WriteIni("[TERMINAL]\r\npSettingsWidth=" + std::to_string(c.Saved) + "\r\n");
        Start();
        EXPECT_EQ(fIOMonitor->pSettings->Width, c.Width);
        delete fIOMonitor;
        fIOMonitor = nullptr;
    }
}

// A saved text that is no item leaves its combo without a selection, and the connect then takes the fallback.
// (A saved port that is gone: test_monitor_port.cpp.)
TEST_F(MonitorTest, SavedTextsThatAreNotListed)
{
    WriteIni("[TERMINAL]\r\nPort No        =COM3\r\nBaud Rate      =12345\r\nData Width=9\r\n");
    Start();
    EXPECT_EQ(fIOMonitor->Port->Text, "COM3");
    EXPECT_EQ(fIOMonitor->BaudRate->ItemIndex, -1);
    EXPECT_EQ(fIOMonitor->DataWidth->ItemIndex, -1);
    EXPECT_EQ(fIOMonitor->zSerial->BaudRate, 9600);
    EXPECT_EQ(fIOMonitor->zSerial->DataWidth, 4);
}

TEST_F(MonitorTest, PortListIsAscendingByNumber)
{
    TPtyPair com10, com2, com1;
    com10.MapPort(10);
    com2.MapPort(2);
    com1.MapPort(1);
    Start();
    std::vector<String> ours;
    for (int i = 0; i < fIOMonitor->Port->Items->Count(); ++i) {
        const String name = fIOMonitor->Port->Items->Strings(i);
        if (name == "COM1" || name == "COM2" || name == "COM3" || name == "COM10")
            ours.push_back(name);
    }
    EXPECT_EQ(ours, (std::vector<String>{"COM1", "COM2", "COM3", "COM10"}));
}

TEST_F(MonitorTest, FontKeysCountOnlyWithAFontName)
{
    WriteIni("[TERMINAL]\r\nFontSize=20\r\nFontColor=255\r\nBackColor=0\r\n");
    Start();
    EXPECT_EQ(fIOMonitor->mTerminal->Font->Color, clBlack);
    EXPECT_EQ(fIOMonitor->mTerminal->Color, clWhite);
    EXPECT_NE(fIOMonitor->mTerminal->Font->Size, 20);
}

// Settings that cannot be written are reported, and the window closes all the same.
TEST_F(MonitorTest, UnwritableIniIsReportedAndTheWindowCloses)
{
    std::filesystem::create_directories(MonitorIniFileName());
    Start();
    Close();
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_NE(Messages()[0].find("Unable to write"), String::npos) << Messages()[0];
}

TEST_F(MonitorTest, ThemeStyleOfTheApplicationSection)
{
    ApplyThemeStyle();
    EXPECT_EQ(TStyleManager::ActiveStyle->Name, "Windows");
    EXPECT_TRUE(Messages().empty());

    WriteIni("[APPLICATION]\r\nThemeStyle=Carbon\r\n");
    ApplyThemeStyle();
    EXPECT_EQ(TStyleManager::ActiveStyle->Name, "Carbon");

    // A name that is no style gives the system style, said once.
    WriteIni("[APPLICATION]\r\nThemeStyle=Retired Style\r\n");
    ApplyThemeStyle();
    ApplyThemeStyle();
    EXPECT_EQ(TStyleManager::ActiveStyle->Name, "Windows");
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_NE(Messages()[0].find("Retired Style"), String::npos);

    WriteIni("[APPLICATION]\r\nThemeStyle=Windows\r\n");
    ApplyThemeStyle();
    EXPECT_EQ(TStyleManager::ActiveStyle->Name, "Windows");
}

} // namespace

} // namespace monitor_test
