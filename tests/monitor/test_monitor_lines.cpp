// Brisko at work on a pseudo-terminal: received lines in the terminal and the log, the search, value scan,
// scale and average, pause, broadcast, the connection the combos make, the terminal upkeep and the commands.
#include "gnss/PortSettings.h"
#include "tests/monitor/MonitorTesting.h"

namespace monitor_test {

namespace {

// The line settings the open port has now.
TSerialState PortState()
{
    TSerialState state;
    const auto port = SerialPortOf(fIOMonitor->zSerial->Handle);
    EXPECT_TRUE(port && port->GetCommState(state));
    return state;
}

TEST_F(MonitorTest, DeviceLineReachesTheTerminalAndTheLog)
{
    WriteIni("[TERMINAL]\r\nPort No        =COM3\r\nNMEA LOG       =True\r\nLog Time       =True\r\n");
    Start();
    Feed("$SDDPT,12.5,0.0\r\n");
    EXPECT_EQ(LastTerminalLine(), "2024-05-01 09:07:03.250 $SDDPT,12.5,0.0");

    const String log = LogFolderPath + "2024-05-01 090703 Terminal.log";
    EXPECT_EQ(log, TerminalLogPath);
    EXPECT_EQ(ReadBytes(log), "2024-05-01 090703250 $SDDPT,12.5,0.0\r\n");

    // "Toggle Date Time" changes the terminal only; "Log Time" False logs the bare line to the same file.
    fIOMonitor->DateTime1->Click();
    Choose(fIOMonitor->LogTime, "False");
    Feed("$SDDPT,3.0,0.0\r\n");
    EXPECT_EQ(LastTerminalLine(), "$SDDPT,3.0,0.0");
    EXPECT_EQ(ReadBytes(log), "2024-05-01 090703250 $SDDPT,12.5,0.0\r\n$SDDPT,3.0,0.0\r\n");
    EXPECT_TRUE(Messages().empty());
}

// With "NMEA LOG" False nothing is logged and no log file appears.
TEST_F(MonitorTest, NoLogWithoutNmeaLog)
{
    Start();
    Choose(fIOMonitor->Port, "COM3");
    Feed("$SDDPT,12.5,0.0\r\n");
    EXPECT_FALSE(FileExists(TerminalLogPath));
}

// A log that cannot be written is said in the terminal; the port still works.
TEST_F(MonitorTest, UnwritableLogIsReportedInTheTerminal)
{
    const std::string blocked = (Folder / "blocked").string();
    std::ofstream(blocked) << "a file where the data root should be";
    SetRoot(blocked);
    InitLogPaths();
    WriteIni("[TERMINAL]\r\nPort No        =COM3\r\nNMEA LOG       =True\r\n");
    Start();
    ASSERT_TRUE(fIOMonitor->zSerial->Active);
    EXPECT_EQ(LastTerminalLine(), "Error: Cannot write log file " + TerminalLogPath);
    Feed("$SDDPT,1.0,0.0\r\n");
    EXPECT_NE(LastTerminalLine().find("$SDDPT,1.0,0.0"), String::npos);
}

// A log that stops taking lines (disk full, medium removed) is said once per connection; the lines still
// reach the terminal.
TEST_F(MonitorTest, FailedLogWriteIsReportedInTheTerminal)
{
    TerminalLogPath = "/dev/full";
    WriteIni("[TERMINAL]\r\nPort No        =COM3\r\nNMEA LOG       =True\r\neSearcString=\r\nGV_SHOW_DATE_TIME=0\r\n");
    Start();
    ASSERT_TRUE(fIOMonitor->zSerial->LogFileOpen());
    Feed("$SDDPT,1.0,0.0\r\n$SDDPT,2.0,0.0\r\n");
    const auto errors = [] {
        const std::vector<String> lines = TerminalLines();
        return std::count(lines.begin(), lines.end(), "Error: Cannot write log file /dev/full");
    };
    EXPECT_EQ(errors(), 1);
    EXPECT_EQ(LastTerminalLine(), "$SDDPT,2.0,0.0");
    Choose(fIOMonitor->BaudRate, "9600");
    Feed("$SDDPT,3.0,0.0\r\n");
    EXPECT_EQ(errors(), 2) << "said again after a reconnect";
}

TEST_F(MonitorTest, SearchScanScaleAndAverage)
{
    WriteIni("[TERMINAL]\r\nPort No        =COM3\r\neSearcString=DPT\r\neFormatIdentifier=$SDDPT,%lf\r\n"
             "eAX=2\r\neB=1\r\nGV_SHOW_DATE_TIME=0\r\n");
    Start();
    TfIOMonitor* f = fIOMonitor;
    Feed("$SDDPT,12.5,0.0\r\n");
    EXPECT_EQ(f->eValue->Text, "26");
    EXPECT_EQ(LastTerminalLine(), "$SDDPT,12.5,0.0");

    // A line without the search text is neither shown nor scanned.
    Feed("$GPZDA,120000.00,01,05,2024\r\n");
    EXPECT_EQ(LastTerminalLine(), "$SDDPT,12.5,0.0");
    EXPECT_EQ(f->eValue->Text, "26");

    // The average runs while its window is visible; each showing starts a new one.
    f->PopupMenu11->Click();
    ASSERT_TRUE(fAverage->Visible);
    Feed("$SDDPT,1.0,0.0\r\n$SDDPT,2.0,0.0\r\n");
    EXPECT_EQ(f->eValue->Text, "5");
    EXPECT_EQ(fAverage->eAvrage->Text, "4");
    EXPECT_EQ(fAverage->eSample->Text, "2");
    fAverage->Hide();
    Feed("$SDDPT,100.0,0.0\r\n");
    fAverage->Show();
    Feed("$SDDPT,4.0,0.0\r\n");
    EXPECT_EQ(fAverage->eAvrage->Text, "9");
    EXPECT_EQ(fAverage->eSample->Text, "1");

    // A scan that assigns nothing shows b; a refused format scans nothing.
    Feed("$SDDPT,,0.0\r\n");
    EXPECT_EQ(f->eValue->Text, "1");
    f->eFormatIdentifier->Text = "$SDDPT,%lf%n";
    Feed("$SDDPT,7.0,0.0\r\n");
    EXPECT_EQ(f->eValue->Text, "1");
}

// Under a desktop with a decimal comma the user types "2,5" (or "2.5") and reads the value with a comma; the
// received lines, their scan and the INI texts keep the point.
TEST_F(MonitorTest, TypedNumbersUseTheDesktopDecimalSeparator)
{
    const char* saved = std::getenv("LC_ALL");
    const std::string previous = saved ? saved : "";
    ::setenv("LC_ALL", "de_DE.UTF-8", 1);
    if (DesktopFormatSettings().DecimalSeparator != ',') {
        saved ? ::setenv("LC_ALL", previous.c_str(), 1) : ::unsetenv("LC_ALL");
        GTEST_SKIP() << "locale de_DE.UTF-8 is not installed";
    }
    WriteIni("[TERMINAL]\r\nPort No        =COM3\r\neSearcString=DPT\r\neFormatIdentifier=$SDDPT,%lf\r\n"
             "eAX=2,5\r\neB=0,25\r\nGV_SHOW_DATE_TIME=0\r\n");
    Start();
    saved ? ::setenv("LC_ALL", previous.c_str(), 1) : ::unsetenv("LC_ALL");
    TfIOMonitor* f = fIOMonitor;
    Feed("$SDDPT,12.5,0.0\r\n");
    EXPECT_EQ(f->eValue->Text, "31,5");  // 12.5 * 2.5 + 0.25
    f->eAX->Text = "2.5";                // a point is read too
    f->eB->Text = "1";
    Feed("$SDDPT,1.0,0.0\r\n");
    EXPECT_EQ(f->eValue->Text, "3,5");
    f->PopupMenu11->Click();
    Feed("$SDDPT,0.1,0.0\r\n");
    EXPECT_EQ(fAverage->eAvrage->Text, "1,25");
    Close();
    EXPECT_NE(ReadBytes(MonitorIniFileName()).find("eAX=2.5\r\n"), std::string::npos) << "the INI keeps the text";
}

TEST_F(MonitorTest, EmptySearchShowsEveryLineAndScansNone)
{
    WriteIni("[TERMINAL]\r\nPort No        =COM3\r\neSearcString=\r\neFormatIdentifier=%lf\r\nGV_SHOW_DATE_TIME=0\r\n");
    Start();
    Feed("12.5\r\nabc\r\n");
    const auto lines = TerminalLines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(std::vector<String>(lines.end() - 2, lines.end()), (std::vector<String>{"12.5", "abc"}));
    EXPECT_EQ(fIOMonitor->eValue->Text, "0");
}

// With the first-start search text "0" only lines holding a '0' pass.
TEST_F(MonitorTest, DefaultSearchTextPassesLinesWithAZero)
{
    WriteIni("[TERMINAL]\r\nPort No        =COM3\r\nGV_SHOW_DATE_TIME=0\r\n");
    Start();
    Feed("A1\r\nB10\r\nC2\r\n");
    EXPECT_EQ(LastTerminalLine(), "B10");
    EXPECT_EQ(fIOMonitor->eValue->Text, "0");
}

TEST_F(MonitorTest, PauseHidesReceivedLinesOnly)
{
    WriteIni("[TERMINAL]\r\nPort No        =COM3\r\neSearcString=\r\nGV_SHOW_DATE_TIME=0\r\n");
    Start();
    TfIOMonitor* f = fIOMonitor;
    f->bPause->Click();
    Feed("hidden\r\n");
    f->Button1->Click();
    EXPECT_EQ(LastTerminalLine(), "TX: m");
    EXPECT_EQ(Pty.Receive(2), "m\r");

    f->mTerminalDblClick(f->mTerminal);
    Feed("shown\r\n");
    EXPECT_EQ(LastTerminalLine(), "shown");
    f->mTerminalDblClick(f->mTerminal);
    Feed("hidden again\r\n");
    EXPECT_EQ(LastTerminalLine(), "shown");

    // Every connect ends the pause.
    f->bConnect->Click();
    EXPECT_FALSE(Paused);
    Feed("after connect\r\n");
    EXPECT_EQ(LastTerminalLine(), "after connect");
    for (const String& line : TerminalLines())
        EXPECT_EQ(line.find("hidden"), String::npos);
}

TEST_F(MonitorTest, BroadcastSendsTheTextWithACarriageReturn)
{
    WriteIni("[TERMINAL]\r\nPort No        =COM3\r\neBroadcast=$PXQM,1\r\n");
    Start();
    fIOMonitor->Button1->Click();
    EXPECT_EQ(Pty.Receive(8), "$PXQM,1\r");
    EXPECT_EQ(LastTerminalLine(), "TX: $PXQM,1");

    fIOMonitor->zSerial->Close();
    fIOMonitor->Button1->Click();
    EXPECT_EQ(LastTerminalLine(), "Error: Not connected to COM port");
}

// A device that keeps the line settings it was given (a pseudo-terminal keeps only the speed) and whose
// writes fail when told to.
class FakePort : public ISerialPort {
public:
    struct TShared {
        TSerialState State;
        bool WritesFail = false;
    };
    explicit FakePort(std::shared_ptr<TShared> shared) : FShared(std::move(shared)) {}

    bool GetCommState(TSerialState& state) override
    {
        state = FShared->State;
        return true;
    }
    bool SetCommState(const TSerialState& state) override
    {
        FShared->State = state;
        return true;
    }
    bool SetCommTimeouts(const TSerialTimeouts&) override { return true; }
    bool PurgeComm(bool, bool) override { return true; }
    bool ClearCommError(unsigned& errors, TSerialStatus& status) override
    {
        errors = 0;
        status = {};
        return true;
    }
    bool ReadFile(void*, size_t, size_t& read) override
    {
        read = 0;
        return true;
    }
    bool WriteFile(const void*, size_t count, size_t& written) override
    {
        written = FShared->WritesFail ? 0 : count;
        return !FShared->WritesFail;
    }

private:
    std::shared_ptr<TShared> FShared;
};

// Brisko's ports open on a FakePort while it lives.
class FakePorts {
public:
    FakePorts()
    {
        SetSerialPortFactory([shared = Shared](const String&) { return std::make_unique<FakePort>(shared); });
    }
    ~FakePorts() { SetSerialPortFactory({}); }
    const std::shared_ptr<FakePort::TShared> Shared = std::make_shared<FakePort::TShared>();
};

TEST_F(MonitorTest, FailedBroadcastWriteIsReported)
{
    FakePorts ports;
    ports.Shared->WritesFail = true;
    WriteIni("[TERMINAL]\r\nPort No        =COM3\r\n");
    Start();
    ASSERT_TRUE(fIOMonitor->zSerial->Active);
    fIOMonitor->Button1->Click();
    EXPECT_EQ(LastTerminalLine(), "Error: Not sent to COM port: m");
    delete fIOMonitor;
    fIOMonitor = nullptr;
}

// Every combo change reconnects at once with the new settings.
TEST_F(MonitorTest, CombosReachThePort)
{
    WriteIni("[TERMINAL]\r\nPort No        =COM3\r\n");
    Start();
    TfIOMonitor* f = fIOMonitor;
    ASSERT_TRUE(f->zSerial->Active);
    EXPECT_EQ(PortState().BaudRate, 19200);

    Choose(f->BaudRate, "4800");
    EXPECT_TRUE(f->zSerial->Active);
    EXPECT_EQ(PortState().BaudRate, 4800);
    Choose(f->Priority, "Lowest");
    EXPECT_EQ(f->zSerial->Priority, 5);
    Choose(f->Delay, "100");
    EXPECT_EQ(f->zSerial->Delay, 100);
    EXPECT_EQ(f->zSerial->PollTimer->Interval, 100);
    Choose(f->EnableDTR, "False");
    EXPECT_FALSE(f->zSerial->EnableDTR);
    EXPECT_TRUE(f->zSerial->Active);
}

// Byte size, stop bits and parity, on a device that keeps them.
TEST_F(MonitorTest, LineSettingsReachTheDevice)
{
    FakePorts ports;
    WriteIni("[TERMINAL]\r\nPort No        =COM3\r\n");
    Start();
    TfIOMonitor* f = fIOMonitor;
    ASSERT_TRUE(f->zSerial->Active);
    const TSerialState& state = ports.Shared->State;
    EXPECT_EQ(state.ByteSize, 8);
    Choose(f->DataWidth, "7");
    EXPECT_EQ(state.ByteSize, 7);
    Choose(f->StopBits, "2");
    EXPECT_EQ(state.StopBits, TWOSTOPBITS);

    const struct {
        const char* Text;
        int Code;
    } parities[] = {{"Odd", ODDPARITY}, {"Even", EVENPARITY}, {"Mark", MARKPARITY}, {"Space", SPACEPARITY},
                    {"None", NOPARITY}};
    for (const auto& p : parities) {
        SCOPED_TRACE(p.Text);
        Choose(f->Parity, p.Text);
        EXPECT_EQ(state.Parity, p.Code);
        EXPECT_EQ(state.ParityCheck, p.Code != NOPARITY);
    }
    delete fIOMonitor;
    fIOMonitor = nullptr;
}

TEST_F(MonitorTest, ListedPortAboveCom20OpensThatPort)
{
    TPtyPair com21;
    com21.MapPort(21);
    WriteIni("[TERMINAL]\r\nPort No        =COM21\r\neSearcString=\r\nGV_SHOW_DATE_TIME=0\r\n");
    Start();
    ASSERT_EQ(fIOMonitor->Port->Text, "COM21");
    EXPECT_EQ(fIOMonitor->zSerial->Port, 21);
    Feed(com21, "from COM21\r\n");
    EXPECT_EQ(LastTerminalLine(), "from COM21");
    EXPECT_EQ(ListedPortNumber("com5"), 5);
    EXPECT_EQ(ListedPortNumber("COMX"), 1);
}

// Without a chosen port "Connect" only ends the pause; an open port stays open.
TEST_F(MonitorTest, ConnectWithoutAPortDoesNothing)
{
    WriteIni("[TERMINAL]\r\nPort No        =COM3\r\n");
    Start();
    ASSERT_TRUE(fIOMonitor->zSerial->Active);
    fIOMonitor->Port->ItemIndex = -1;
    Choose(fIOMonitor->BaudRate, "9600");
    EXPECT_TRUE(fIOMonitor->zSerial->Active);
    EXPECT_EQ(fIOMonitor->zSerial->BaudRate, 19200);
}

TEST_F(MonitorTest, TerminalIsEmptiedOnlyAbove1000Lines)
{
    Start();
    TfIOMonitor* f = fIOMonitor;
    for (const int count : {1000, 1001}) {
        SCOPED_TRACE(count);
        f->mTerminal->Clear();
        for (int i = 0; i < count; ++i)
            f->mTerminal->Lines->Add("line");
        f->Timer1->OnTimer(f->Timer1);
        EXPECT_EQ(f->mTerminal->Lines->Count(), count > 1000 ? 0 : count);
    }
    EXPECT_EQ(f->Timer1->Interval, 60000);
    EXPECT_TRUE(f->Timer1->Enabled);
}

TEST_F(MonitorTest, MenuCommands)
{
    Start();
    TfIOMonitor* f = fIOMonitor;
    f->Clear1->Click();
    EXPECT_EQ(f->mTerminal->Lines->Count(), 0);

    f->ShowControls1->Click();
    EXPECT_FALSE(f->pSettings->Visible);
    f->ShowControls1->Click();
    EXPECT_TRUE(f->pSettings->Visible);

    // A dialog that is cancelled changes nothing.
    f->BackColor1->Click();
    EXPECT_EQ(f->mTerminal->Color, clWhite);

    f->OpenLogFolder1->Click();
    f->New1->Click();
    fIOMonitor->About2->Click();
    EXPECT_TRUE(fAbout->Visible);
    EXPECT_EQ(fAbout->Caption, "About Brisko");
    fAbout->Label5->OnClick(fAbout->Label5);
    fAbout->BitBtn2->Click();
    EXPECT_FALSE(fAbout->Visible);
    EXPECT_EQ(Launched, (std::vector<std::vector<String>>{{"xdg-open", LogFolderPath},
                                                          {Application->ExeName},
                                                          {"xdg-open", MakerWebAddress}}));
}

} // namespace

} // namespace monitor_test
