// The component's port: open and close with their events, settings reaching the device, writes, the raw
// log and its stamps, the no-data watchdog of both builds, and destruction.
#include <asm/termbits.h>
#include <fcntl.h>
#include <sys/ioctl.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/vcl/Answerer.h"
#include "platform/vcl/HandlerGuard.h"
#include "platform/vcl/SysError.h"
#include "platform/vcl/SysUtils.h"
#include "tests/gnss/SerialGPSFixture.h"
#include "tests/support/RefusingSerialPort.h"

namespace {

namespace fs = std::filesystem;

const std::string ExampleGGA = "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47";

TEST_F(SerialGPSTest, OpenAndCloseRaiseTheirEventsOnce)
{
    auto gps = MakeGps();
    EXPECT_EQ(gps->Handle, INVALID_HANDLE_VALUE);
    gps->Close();
    EXPECT_TRUE(Events.empty()) << "closing a closed component raises nothing";

    gps->Open();
    ASSERT_TRUE(gps->Active);
    const THandle handle = gps->Handle;
    EXPECT_NE(handle, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(gps->PollTimer->Enabled);
    EXPECT_TRUE(gps->NoDataTimer->Enabled);
    EXPECT_EQ(gps->PollTimer->Interval, 50);
    EXPECT_EQ(gps->NoDataTimer->Interval, 10000);
    gps->Open();
    EXPECT_EQ(gps->Handle, handle) << "opening an open component changes nothing";

    Feed(*gps, ExampleGGA + "\r\n$GPRMC,1,A,,,,,10.0,84.4,,,\r\n");
    gps->Close();
    EXPECT_FALSE(gps->Active);
    EXPECT_EQ(gps->Handle, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(gps->PollTimer->Enabled);
    EXPECT_FALSE(gps->NoDataTimer->Enabled);
    EXPECT_EQ(gps->Latitude(), 0);
    EXPECT_EQ(gps->Longitude(), 0);
    EXPECT_EQ(gps->Altitude(), 0);
    EXPECT_EQ(gps->Course(), 0);
    EXPECT_EQ(gps->FixQuality(), 0);
    EXPECT_EQ(gps->Satellites(), 0);
    gps->Close();
    EXPECT_EQ(Events.front(), "connect 7");
    EXPECT_EQ(Events.back(), "disconnect 7");
    EXPECT_EQ(std::count(Events.begin(), Events.end(), "disconnect 7"), 1);

    Events.clear();
    gps->Open();
    Feed(*gps, "$GPRMC,1,A,,,,,10.0,84.4,,,\r\n");
    EXPECT_EQ(Events.back(), SpeedText(18.52)) << "the speed was cleared by Close";
}

// A failed open raises no event, says why with the setting refused and its value, and leaves the port free
// for the next try.
TEST_F(SerialGPSTest, FailedOpenStaysClosedWithoutEventsAndSaysWhy)
{
    const struct {
        const char* What;
        int Port;
        int DataWidth;
        int BaudRate;
        const char* Why;
    } cases[] = {
        {"no device behind the name", 19, 4, 9600, "no such device"},
        {"a byte size no line has", PortNumber, 5, 9600, "line settings refused: 9 data bits (a line has 5 to 8)"},
        {"no byte size chosen", PortNumber, 0, 9600, "line settings refused: 4 data bits (a line has 5 to 8)"},
        {"a rate of 0", PortNumber, 4, 0, "line settings refused: 0 baud (a line needs a rate above 0)"},
        {"both", PortNumber, -1, -9600,
         "line settings refused: -9600 baud (a line needs a rate above 0); 3 data bits (a line has 5 to 8)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        Events.clear();
        auto gps = MakeGps();
        gps->Port = c.Port;
        gps->DataWidth = c.DataWidth;
        gps->BaudRate = c.BaudRate;
        gps->Open();
        EXPECT_FALSE(gps->Active);
        EXPECT_EQ(gps->Handle, INVALID_HANDLE_VALUE);
        EXPECT_FALSE(gps->PollTimer->Enabled);
        EXPECT_TRUE(Events.empty());
        EXPECT_EQ(gps->OpenError, c.Why);
        auto next = MakeGps();
        next->Open();
        EXPECT_TRUE(next->Active) << "the failed open let the port go";
        EXPECT_EQ(next->OpenError, "");
    }
}

// A device that does not take settings a line can have (an adapter without the rate) is named with all of them
// and the system's reason.
TEST_F(SerialGPSTest, SettingsTheDeviceRefusesAreNamedWithTheSystemsReason)
{
    for (const int getError : {0, ENOTTY}) {
        SetSerialPortFactory([getError](const String&) {
            auto port = std::make_unique<TRefusingPort>();
            port->GetError = getError;
            return port;
        });
        auto gps = MakeGps();
        gps->BaudRate = 230400;
        gps->Parity = 2;
        gps->StopBits = 3;
        gps->Open();
        SetSerialPortFactory({});
        EXPECT_FALSE(gps->Active);
        EXPECT_EQ(gps->OpenError,
                  getError == 0 ? "line settings refused: 230400 baud, 8 data bits, even parity, 2 stop bits (" +
                                      SysErrorMessage(EINVAL) + ")"
                                : "the line settings cannot be read (" + SysErrorMessage(ENOTTY) + ")");
    }
}

TEST_F(SerialGPSTest, PortIsExclusive)
{
    auto first = MakeGps();
    auto second = MakeGps();
    first->Open();
    second->Open();
    EXPECT_TRUE(first->Active);
    EXPECT_FALSE(second->Active);
}

TEST_F(SerialGPSTest, SettingsReachTheDevice)
{
    auto gps = MakeGps();
    gps->BaudRate = 14400;
    gps->StopBits = 3;
    gps->Parity = 2;
    gps->EnableDTR = true;   // refused by a pseudo-terminal, which must not fail the open
    gps->EnableRTS = true;
    gps->Open();
    ASSERT_TRUE(gps->Active);
    termios2 t{};
    ASSERT_EQ(::ioctl(Pty.Master(), TCGETS2, &t), 0);
    EXPECT_EQ(t.c_ospeed, 14400u);
    EXPECT_NE(t.c_cflag & CSTOPB, 0u);
    EXPECT_NE(t.c_iflag & INPCK, 0u) << "parity checking on with a parity";
    EXPECT_EQ(t.c_lflag & (ICANON | ECHO), 0u);
}

TEST_F(SerialGPSTest, BytesQueuedBeforeOpenAreDiscarded)
{
    auto gps = MakeGps();
    gps->Open();
    gps->Close();
    Pty.Send("$GPZDA,stale\r\n");
    ASSERT_TRUE(WaitUntil([&] {
        gps->Open();
        const bool queued = Queued(*gps) > 0;
        gps->Close();
        return !queued;
    }));
    Events.clear();
    gps->Open();
    Feed(*gps, "$GPZDA,fresh\r\n");
    EXPECT_EQ(Lines(), std::vector<std::string>{"$GPZDA,fresh"});
}

TEST_F(SerialGPSTest, WriteStringSendsTheBytesUnchanged)
{
    auto gps = MakeGps();
    gps->WriteString("$PMTK,closed\r\n");
    EXPECT_TRUE(Events.empty()) << "nothing is sent or reported while closed";
    gps->Open();
    gps->WriteString("$PMTK,220,100*2F\r\n");
    gps->WriteString("M");
    EXPECT_EQ(Pty.Receive(19), "$PMTK,220,100*2F\r\nM");
    EXPECT_EQ(Events, (std::vector<std::string>{"connect 7", "send $PMTK,220,100*2F\r\n", "send M"}));
}

// The NTRIP worker writes corrections through Handle while the main thread polls the same port.
TEST_F(SerialGPSTest, CorrectionsWrittenThroughTheHandleWhilePolling)
{
    auto gps = MakeGps();
    gps->Open();
    const std::string rtcm(30000, '\xD3');
    std::thread worker([&] {
        for (size_t at = 0; at < rtcm.size(); at += 1000)
            SerialWrite(gps->Handle, rtcm.data() + at, 1000);
    });
    std::string toDevice;
    std::thread device([&] { toDevice = Pty.Receive(rtcm.size(), 10000); });
    for (int i = 0; i < 50; ++i)
        Feed(*gps, "$GPZDA," + std::to_string(i) + "\r\n");
    worker.join();
    device.join();
    EXPECT_EQ(Lines().size(), 50u);
    EXPECT_EQ(toDevice, rtcm);
}

// Raw logs, with the stamps of both builds, taken from the class library's clock.
class SerialGPSLogTest : public SerialGPSTest {
protected:
    void SetUp() override
    {
        SerialGPSTest::SetUp();
        Folder = fs::temp_directory_path() / ("xqm-gps-log-" + std::to_string(::getpid()));
        fs::remove_all(Folder);
        fs::create_directories(Folder);
        SetNowClock([] { return EncodeDate(2024, 5, 17) + EncodeTime(14, 3, 9, 250); });
    }
    void TearDown() override
    {
        SetNowClock(nullptr);
        fs::remove_all(Folder);
    }
    static std::string Contents(const fs::path& path)
    {
        std::ifstream file(path, std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }
    fs::path Folder;
};

TEST_F(SerialGPSLogTest, EveryLineIsLoggedAndFlushedAtOnce)
{
    const struct {
        TSerialGPSBuild Build;
        bool LogTime;
        const char* Stamp;
    } cases[] = {
        {TSerialGPSBuild::Navigation, false, ""},
        {TSerialGPSBuild::Navigation, true, "2024-05-17 14:03:09.250 "},
        {TSerialGPSBuild::Monitor, false, ""},
        {TSerialGPSBuild::Monitor, true, "2024-05-17 140309250 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Stamp);
        const fs::path log = Folder / "2024-05-17 140309 Terminal.log";
        std::ofstream(log, std::ios::binary) << "earlier run\r\n";
        auto gps = MakeGps(c.Build);
        gps->NMEALog = true;
        gps->LogTime = c.LogTime;
        gps->LogFileName = log.string();
        gps->Open();
        Feed(*gps, ExampleGGA + "\r\n  \r\n$SDDBT,7.7,f,2.3,M,1.3,F*05\n");
        const std::string stamp = c.Stamp;
        EXPECT_EQ(Contents(log), "earlier run\r\n" + stamp + ExampleGGA + "\r\n" + stamp + "$SDDBT,7.7,f,2.3,M,1.3,F*05\r\n")
            << "written before Close";
        gps->Close();
    }
}

// A line carries the time it was read from the port, not the time the main thread hands it on: the port is read
// on a thread of its own. The handlers and the raw log see that time.
TEST_F(SerialGPSLogTest, LinesCarryTheTimeTheyWereReadWhateverHoldsTheMainThread)
{
    const TDateTime start = EncodeDate(2024, 5, 17) + EncodeTime(14, 3, 9, 250);
    std::atomic<double> clock{start};
    SetNowClock([&clock] { return clock.load(); });
    const fs::path log = Folder / "stamps.log";
    auto gps = MakeGps();
    gps->NMEALog = true;
    gps->LogTime = true;
    gps->LogFileName = log.string();
    std::vector<TDateTime> stamps;
    gps->OnNewCommand = [&](TObject*, const AnsiString&) { stamps.push_back(gps->LineStamp()); };
    gps->Open();
    const auto readByThePort = [&](size_t bytes) {
        const auto port = SerialPortOf(gps->Handle);
        unsigned errors = 0;
        TSerialStatus status;
        return WaitUntil([&] {
            return port->ClearCommError(errors, status) && status.InQueue == 0 && gps->Waiting() >= bytes;
        });
    };
    Pty.Send("$GPZDA,1\r\n$GPZDA,2\r\n$GPZDA,3");
    ASSERT_TRUE(readByThePort(28));
    // The main thread is held 5 s; the end of the third line comes meanwhile.
    clock = start + 5.0 / 86400;
    Pty.Send("\r\n");
    ASSERT_TRUE(readByThePort(30));
    clock = start + 7.0 / 86400;
    Poll(*gps);
    ASSERT_EQ(stamps.size(), 3u);
    EXPECT_EQ(stamps[0], start);
    EXPECT_EQ(stamps[1], start);
    EXPECT_EQ(stamps[2], start + 5.0 / 86400) << "a line is read when its end is";
    EXPECT_EQ(gps->LineStamp(), clock.load()) << "outside a line: now";
    EXPECT_EQ(Contents(log), "2024-05-17 14:03:09.250 $GPZDA,1\r\n2024-05-17 14:03:09.250 $GPZDA,2\r\n"
                             "2024-05-17 14:03:14.250 $GPZDA,3\r\n");
    gps->Close();
}

// A fault while a line is handled, thrown by the handler or caught by a guard inside it, goes to OnLineFault
// with the line and its message, and the next line is handled: no message box holds the port.
TEST_F(SerialGPSTest, AFaultWhileALineIsHandledGoesToTheHostAndTheNextLineGoesOn)
{
    Answerer::UseScript();
    auto gps = MakeGps();
    std::vector<std::string> faults;
    gps->OnLineFault = [&](TObject* sender, const AnsiString& line, const String& message) {
        EXPECT_EQ(sender, gps.get());
        faults.push_back(line + ": " + message);
    };
    const TNotifyEvent broken = [](TObject*) { throw Exception("inner fault"); };
    gps->OnNewCommand = [&](TObject*, const AnsiString& line) {
        Events.push_back("line " + line);
        if (line == "$GPZDA,2")
            throw Exception("outer fault");
        if (line == "$GPZDA,3")
            RaiseEvent(broken, nullptr);
    };
    gps->Open();
    Feed(*gps, "$GPZDA,1\r\n$GPZDA,2\r\n$GPZDA,3\r\n" + ExampleGGA + "\r\n");
    EXPECT_EQ(Lines(), (std::vector<std::string>{"$GPZDA,1", "$GPZDA,2", "$GPZDA,3", ExampleGGA}));
    EXPECT_EQ(faults, (std::vector<std::string>{"$GPZDA,2: outer fault", "$GPZDA,3: inner fault"}));
    EXPECT_EQ(gps->FixQuality(), 1) << "the sentence after the faults is read";
    EXPECT_TRUE(Answerer::Requests().empty()) << Answerer::Requests().front().Text;

    // Outside the handling of a line a guard shows its fault as always.
    RaiseEvent(broken, nullptr);
    EXPECT_EQ(Answerer::Requests().size(), 1u);
    gps->Close();
}

// A program started while the port and the log are open (the monitor's File > New) inherits neither: the
// descriptors close on exec. Lines ended by CR alone are logged one by one.
TEST_F(SerialGPSLogTest, PortAndLogAreClosedOnExecAndCrEndsALoggedLine)
{
    const fs::path log = Folder / "cr.log";
    auto gps = MakeGps(TSerialGPSBuild::Monitor);
    gps->NMEALog = true;
    gps->LogFileName = log.string();
    gps->Open();
    ASSERT_TRUE(gps->LogFileOpen());
    int checked = 0;
    for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        const fs::path target = fs::read_symlink(entry.path(), error);
        if (target != log && target != Pty.SlavePath())
            continue;
        const int fd = std::stoi(entry.path().filename().string());
        EXPECT_TRUE(::fcntl(fd, F_GETFD) & FD_CLOEXEC) << target;
        ++checked;
    }
    EXPECT_EQ(checked, 2);
    Feed(*gps, "$SDDPT,1.2\r$SDDPT,1.3\r");
    EXPECT_EQ(Contents(log), "$SDDPT,1.2\r\n$SDDPT,1.3\r\n");
}

TEST_F(SerialGPSLogTest, NoLogWithoutAFileOrTheSwitch)
{
    auto gps = MakeGps();
    gps->NMEALog = false;
    gps->LogFileName = (Folder / "off.log").string();
    gps->Open();
    Feed(*gps, ExampleGGA + "\r\n");
    gps->Close();
    EXPECT_FALSE(fs::exists(Folder / "off.log"));

    gps->NMEALog = true;
    gps->LogFileName = (Folder / "missing folder" / "x.log").string();
    gps->Open();
    EXPECT_TRUE(gps->Active) << "a log that cannot be opened does not stop the port";
    Feed(*gps, ExampleGGA + "\r\n");
    EXPECT_EQ(Lines().size(), 2u);
    gps->Close();
}

// A log that opens but whose lines do not reach the disk (full, or the medium removed) says so; the lines
// still reach the host, and the next Open starts afresh.
TEST_F(SerialGPSLogTest, FailedLogWriteIsVisible)
{
    auto gps = MakeGps();
    gps->NMEALog = true;
    gps->LogFileName = "/dev/full";
    gps->Open();
    ASSERT_TRUE(gps->LogFileOpen());
    EXPECT_FALSE(gps->LogWriteFailed());
    Feed(*gps, ExampleGGA + "\r\n");
    EXPECT_TRUE(gps->LogWriteFailed());
    EXPECT_EQ(Lines().size(), 1u);
    gps->Close();
    gps->LogFileName = (Folder / "fine.log").string();
    gps->Open();
    Feed(*gps, ExampleGGA + "\r\n");
    EXPECT_FALSE(gps->LogWriteFailed());
}

// Watchdog steps: 'd' data arrives and is polled, 't' a no-data tick. Events are the idle and timeout events.
struct TWatchdogCase {
    const char* Steps;
    std::vector<std::string> Events;
};

TEST_F(SerialGPSTest, NavigationWatchdogRaisesIdleOncePerSilence)
{
    const TWatchdogCase cases[] = {
        {"t", {"idle"}},
        {"ttt", {"idle"}},
        {"dt", {}},
        {"dtt", {"idle"}},
        {"ttdtt", {"idle", "idle"}},
        {"tdddtdtt", {"idle", "idle"}},
    };
    for (const TWatchdogCase& c : cases) {
        SCOPED_TRACE(c.Steps);
        auto gps = MakeGps();
        gps->Open();
        Events.clear();
        for (const char* step = c.Steps; *step; ++step)
            *step == 'd' ? Feed(*gps, "$GPZDA,1\r\n") : NoDataTick(*gps);
        std::vector<std::string> watchdog;
        for (const std::string& e : Events)
            if (e == "idle" || e == "timeout")
                watchdog.push_back(e);
        EXPECT_EQ(watchdog, c.Events);
    }
}

// Monitor build: OnIdle then OnTimeout, latched by one flag that every monitor-build instance shares.
TEST_F(SerialGPSTest, MonitorWatchdogSharesOneLatch)
{
    TPtyPair second;
    second.MapPort(PortNumber + 1);
    auto a = MakeGps(TSerialGPSBuild::Monitor);
    auto b = std::make_unique<TQuarexSerialGPS>(nullptr, TSerialGPSBuild::Monitor);
    b->Port = PortNumber + 1;
    Record(*a, "a ");
    Record(*b, "b ");
    a->Open();
    b->Open();
    EXPECT_EQ(a->NoDataTimer->Interval, 5000);
    const auto feedB = [&](const std::string& bytes) {
        second.Send(bytes);
        ASSERT_TRUE(WaitUntil([&] { return Queued(*b) >= static_cast<int>(bytes.size()); }));
        Poll(*b);
    };
    // Clear the latch whatever an earlier test left in it.
    Feed(*a, "$GPZDA,0\r\n");
    NoDataTick(*a);
    Events.clear();

    NoDataTick(*a);   // silence on a: both events
    NoDataTick(*b);   // silence on b: the shared latch is set, nothing
    NoDataTick(*a);   // still silent: nothing
    feedB("$GPZDA,1\r\n");
    NoDataTick(*b);   // b saw data: clears the shared latch
    NoDataTick(*a);   // a is silent: both events again
    NoDataTick(*b);   // b is silent now, but the latch is set again
    std::vector<std::string> watchdog;
    for (const std::string& e : Events)
        if (e.find("idle") != std::string::npos || e.find("timeout") != std::string::npos)
            watchdog.push_back(e);
    EXPECT_EQ(watchdog, (std::vector<std::string>{"a idle", "a timeout", "a idle", "a timeout"}));
}

// Only the monitor build restarts the no-data count at every read.
TEST_F(SerialGPSTest, MonitorReadsRestartTheNoDataTimer)
{
    for (TSerialGPSBuild build : {TSerialGPSBuild::Navigation, TSerialGPSBuild::Monitor}) {
        const bool monitor = build == TSerialGPSBuild::Monitor;
        SCOPED_TRACE(monitor ? "monitor" : "navigation");
        auto gps = MakeGps(build);
        gps->Open();
        ::usleep(100000);
        const int before = gps->NoDataTimer->RemainingTime();
        Feed(*gps, "$GPZDA,1\r\n");
        const int after = gps->NoDataTimer->RemainingTime();
        ASSERT_GT(before, 0);
        if (monitor)
            EXPECT_GT(after, before);
        else
            EXPECT_LE(after, before);
    }
}

TEST_F(SerialGPSTest, DestructionClosesThePort)
{
    for (TSerialGPSBuild build : {TSerialGPSBuild::Navigation, TSerialGPSBuild::Monitor}) {
        const bool monitor = build == TSerialGPSBuild::Monitor;
        SCOPED_TRACE(monitor ? "monitor" : "navigation");
        Events.clear();
        auto gps = MakeGps(build);
        gps->Open();
        ASSERT_TRUE(gps->Active);
        const THandle handle = gps->Handle;
        gps.reset();
        EXPECT_FALSE(SerialPortOf(handle)) << "the port is closed";
        EXPECT_EQ(Events.back(), monitor ? "disconnect 7" : "connect 7")
            << "only the monitor build tells its host";
        auto next = MakeGps(build);
        next->Open();
        EXPECT_TRUE(next->Active);
    }
}

TEST_F(SerialGPSTest, OwnerFreesTheComponentAndItsTimers)
{
    TComponent owner(nullptr);
    auto* gps = new TQuarexSerialGPS(&owner);
    gps->Port = PortNumber;
    gps->Open();
    EXPECT_EQ(gps->ComponentCount(), 2) << "the two timers";
    EXPECT_EQ(owner.ComponentCount(), 1);
}

}  // namespace
