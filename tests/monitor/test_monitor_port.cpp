// Brisko at the port in the field: a device that goes away and comes back, ports that cannot be opened and
// why, and a saved port that is gone. Devices are pseudo-terminals; unplugging closes their far end.
#include <sys/stat.h>

#include <cstdio>

#include "tests/monitor/MonitorTesting.h"
#include "tests/support/Unprivileged.h"

namespace monitor_test {

namespace {

class MonitorPortTest : public MonitorTest {
protected:
    static long CountOf(const String& line)
    {
        const std::vector<String> lines = TerminalLines();
        return std::count(lines.begin(), lines.end(), line);
    }
    // A tick of the 0.5 s reconnect timer.
    static void Reconnect() { fIOMonitor->Reconnect->ReopenTimer->OnTimer(fIOMonitor->Reconnect->ReopenTimer); }
};

TEST_F(MonitorPortTest, LostDeviceIsSaidOnceAndComesBackByItself)
{
    auto device = std::make_unique<TPtyPair>();
    device->MapPort(PortNumber);
    WriteIni("[TERMINAL]\r\nPort No        =COM3\r\nNMEA LOG       =True\r\neSearcString=\r\nGV_SHOW_DATE_TIME=0\r\n");
    Start();
    TQuarexSerialGPS& gps = *fIOMonitor->zSerial;
    ASSERT_TRUE(gps.Active);
    Feed(*device, "$SDDPT,1.0,0.0\r\n");
    fIOMonitor->eBroadcast->Text = "typed before";

    device.reset();  // unplugged
    ::setenv("XQM_COM3", "/dev/xqm-unplugged", 1);
    for (int i = 0; i < 5 && gps.PollTimer->Enabled; ++i)
        gps.PollTimer->OnTimer(gps.PollTimer);
    EXPECT_FALSE(gps.Active);
    EXPECT_FALSE(gps.PollTimer->Enabled) << "the dead handle is polled no more";
    EXPECT_EQ(CountOf("Error: COM3 lost"), 1);
    ASSERT_TRUE(fIOMonitor->Reconnect->Lost());
    EXPECT_EQ(fIOMonitor->Reconnect->ReopenTimer->Interval, 500);
    Reconnect();  // still away: nothing more is said
    EXPECT_FALSE(gps.Active);
    EXPECT_EQ(LastTerminalLine(), "Error: COM3 lost");

    device = std::make_unique<TPtyPair>();  // plugged in again
    device->MapPort(PortNumber);
    Reconnect();
    ASSERT_TRUE(gps.Active);
    EXPECT_FALSE(fIOMonitor->Reconnect->Lost());
    EXPECT_EQ(CountOf("COM3 connected again"), 1);
    Feed(*device, "$SDDPT,2.0,0.0\r\n");
    EXPECT_EQ(LastTerminalLine(), "$SDDPT,2.0,0.0");
    EXPECT_EQ(ReadBytes(TerminalLogPath), "$SDDPT,1.0,0.0\r\n$SDDPT,2.0,0.0\r\n");
    EXPECT_EQ(fIOMonitor->eBroadcast->Text, "typed before");
}

// A port that does not open says why in one line at connect.
TEST_F(MonitorPortTest, PortThatCannotBeOpenedSaysWhy)
{
    WriteIni("[TERMINAL]\r\nPort No        =COM3\r\nGV_SHOW_DATE_TIME=0\r\n");
    {
        const THandle other = SerialOpen("COM3");  // another program has it
        ASSERT_NE(other, INVALID_HANDLE_VALUE);
        Start();
        SerialClose(other);
    }
    EXPECT_FALSE(fIOMonitor->zSerial->Active);
    EXPECT_EQ(CountOf("Error: Cannot open COM3: in use by another program"), 1);

    const std::string file = (Folder / "not-a-tty").string();
    std::ofstream(file) << "x";
    const struct {
        std::string Device;
        const char* Line;
    } cases[] = {
        {"/dev/xqm-missing", "Error: Cannot open COM3: no such device"},
        {file, "Error: Cannot open COM3: not a serial port"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Line);
        ::setenv("XQM_COM3", c.Device.c_str(), 1);
        fIOMonitor->bConnect->Click();
        EXPECT_FALSE(fIOMonitor->zSerial->Active);
        EXPECT_EQ(LastTerminalLine(), c.Line);
    }
    // What every user outside the device's group meets; the superuser opens any device, so the click is
    // made by an unprivileged user.
    ::setenv("XQM_COM3", Pty.SlavePath().c_str(), 1);
    ::chmod(Pty.SlavePath().c_str(), 0);
    EXPECT_TRUE(CheckedWithoutPrivileges([] {
        fIOMonitor->bConnect->Click();
        const String line = LastTerminalLine();
        const bool said = !fIOMonitor->zSerial->Active && line == "Error: Cannot open COM3: permission denied";
        if (!said)
            std::fprintf(stderr, "the unprivileged user's terminal says: %s\n", line.c_str());
        return said;
    }));
    ::chmod(Pty.SlavePath().c_str(), 0620);
}

// A saved port that is gone is not replaced by the first listed one: nothing opens, the terminal says so, and
// the saved name stays in the settings until the user picks a port.
TEST_F(MonitorPortTest, SavedPortThatVanishedOpensNothing)
{
    WriteIni("[TERMINAL]\r\nPort No        =COM19\r\n");
    Start();
    EXPECT_EQ(fIOMonitor->Port->ItemIndex, -1);
    EXPECT_FALSE(fIOMonitor->zSerial->Active);
    EXPECT_EQ(CountOf("Error: COM19 is missing; choose a port"), 1);
    Restart();
    EXPECT_EQ(fIOMonitor->Port->ItemIndex, -1) << "the saved name was kept";
    EXPECT_FALSE(fIOMonitor->zSerial->Active);
    Choose(fIOMonitor->Port, "COM3");
    EXPECT_TRUE(fIOMonitor->zSerial->Active);
    Restart();
    EXPECT_EQ(fIOMonitor->Port->Text, "COM3");
}

} // namespace

} // namespace monitor_test
