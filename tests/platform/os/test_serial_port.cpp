// Serial ports over pseudo-terminals: open, exclusivity, line settings in termios, raw bytes, purge,
// concurrent writers, handles after close, and the replaceable device layer.
#include <sys/ioctl.h>

#include <gtest/gtest.h>

#include <thread>

#include "platform/os/SerialPort.h"
#include "platform/os/TermiosLineSettings.h"
#include "tests/support/PtyPair.h"
#include "tests/support/SilentSerialPort.h"

namespace {

termios2 DeviceTermios(const TPtyPair& pty)
{
    termios2 t{};
    // On Linux the master reports the slave's settings.
    EXPECT_EQ(::ioctl(pty.Master(), TCGETS2, &t), 0);
    return t;
}

int Queued(ISerialPort& port)
{
    unsigned errors = 0;
    TSerialStatus status;
    return port.ClearCommError(errors, status) ? status.InQueue : -1;
}

class SerialPortTest : public testing::Test {
protected:
    void SetUp() override
    {
        Pty.MapPort(7);
        Handle = SerialOpen("COM7");
        ASSERT_NE(Handle, INVALID_HANDLE_VALUE);
        Port = SerialPortOf(Handle);
        ASSERT_TRUE(Port);
    }
    void TearDown() override
    {
        Port.reset();
        SerialClose(Handle);
    }

    TPtyPair Pty;
    THandle Handle = INVALID_HANDLE_VALUE;
    std::shared_ptr<ISerialPort> Port;
};

TEST_F(SerialPortTest, OpensExclusivelyAndReopensAfterClose)
{
    EXPECT_EQ(SerialOpen("COM7"), INVALID_HANDLE_VALUE);
    EXPECT_EQ(SerialOpen("com7"), INVALID_HANDLE_VALUE);
    Port.reset();
    ASSERT_TRUE(SerialClose(Handle));
    EXPECT_FALSE(SerialClose(Handle));
    const THandle again = SerialOpen("COM7");
    ASSERT_NE(again, INVALID_HANDLE_VALUE);
    EXPECT_NE(again, Handle) << "handles are never reused";
    Handle = again;
}

TEST_F(SerialPortTest, ClosedHandleReachesNothing)
{
    Port.reset();
    ASSERT_TRUE(SerialClose(Handle));
    EXPECT_FALSE(SerialPortOf(Handle));
    EXPECT_FALSE(SerialWrite(Handle, "x", 1));
}

TEST(SerialPortOpen, MissingOrUnusableDeviceFailsCleanly)
{
    ::setenv("XQM_COM8", "/dev/no-such-serial-device", 1);
    EXPECT_EQ(SerialOpen("COM8"), INVALID_HANDLE_VALUE);
    ::setenv("XQM_COM8", "/dev/null", 1);  // exists but is no terminal
    EXPECT_EQ(SerialOpen("COM8"), INVALID_HANDLE_VALUE);
    ::unsetenv("XQM_COM8");
    EXPECT_EQ(SerialOpen("COM9999"), INVALID_HANDLE_VALUE);
    EXPECT_EQ(SerialOpen("LPT1"), INVALID_HANDLE_VALUE);
}

TEST_F(SerialPortTest, OpensRawWithoutControllingTerminal)
{
    const termios2 t = DeviceTermios(Pty);
    EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
    EXPECT_EQ(t.c_iflag & (ICRNL | INLCR | IGNCR | IXON | IXOFF | ISTRIP), 0u);
    // A break must not arrive as a NUL (which would cut the read it falls into); Windows ignores it too.
    EXPECT_NE(t.c_iflag & IGNBRK, 0u);
    EXPECT_EQ(t.c_iflag & (BRKINT | PARMRK), 0u);
    EXPECT_EQ(t.c_oflag & OPOST, 0u);
    EXPECT_NE(t.c_cflag & CREAD, 0u);

    // Bytes pass unchanged both ways: no CR/LF translation, no echo, control characters kept.
    const std::string in("A\r\nB\x03\x13\x11\n", 8);
    Pty.Send(in);
    ASSERT_TRUE(WaitUntil([&] { return Queued(*Port) == static_cast<int>(in.size()); }));
    char buffer[64];
    size_t read = 0;
    ASSERT_TRUE(Port->ReadFile(buffer, sizeof buffer, read));
    EXPECT_EQ(std::string(buffer, read), in);
    size_t written = 0;
    ASSERT_TRUE(Port->WriteFile("C\n", 2, written));
    EXPECT_EQ(written, 2u);
    EXPECT_EQ(Pty.Receive(2), "C\n");
}

TEST_F(SerialPortTest, ReadReturnsAtOnceWhenNothingIsQueued)
{
    TSerialTimeouts timeouts;
    timeouts.ReadIntervalTimeout = MAXDWORD;
    timeouts.WriteTotalTimeoutConstant = 1000;
    ASSERT_TRUE(Port->SetCommTimeouts(timeouts));
    char buffer[16];
    size_t read = 99;
    EXPECT_TRUE(Port->ReadFile(buffer, sizeof buffer, read));
    EXPECT_EQ(read, 0u);
    EXPECT_EQ(Queued(*Port), 0);
}

struct TLineCase {
    int BaudRate;
    int ByteSize;
    int Parity;
    int StopBits;
    tcflag_t Size;
    tcflag_t ParityBits;
    bool TwoStopBits;
};

// Every offered rate, 14400 included, and every byte size, parity and stop-bit code.
const TLineCase LineCases[] = {
    {110, 8, NOPARITY, ONESTOPBIT, CS8, 0, false},
    {300, 7, EVENPARITY, ONESTOPBIT, CS7, PARENB, false},
    {600, 7, ODDPARITY, TWOSTOPBITS, CS7, PARENB | PARODD, true},
    {1200, 8, MARKPARITY, ONESTOPBIT, CS8, PARENB | PARODD | CMSPAR, false},
    {2400, 8, SPACEPARITY, ONESTOPBIT, CS8, PARENB | CMSPAR, false},
    {4800, 6, NOPARITY, ONE5STOPBITS, CS6, 0, true},
    {9600, 5, NOPARITY, ONE5STOPBITS, CS5, 0, true},
    {14400, 8, NOPARITY, ONESTOPBIT, CS8, 0, false},
    {19200, 8, NOPARITY, ONESTOPBIT, CS8, 0, false},
    {38400, 8, EVENPARITY, TWOSTOPBITS, CS8, PARENB, true},
    {57600, 8, NOPARITY, ONESTOPBIT, CS8, 0, false},
    {115200, 8, NOPARITY, ONESTOPBIT, CS8, 0, false},
    {230400, 8, ODDPARITY, ONESTOPBIT, CS8, PARENB | PARODD, false},
};

TSerialState StateOf(const TLineCase& c)
{
    TSerialState state;
    state.BaudRate = c.BaudRate;
    state.ByteSize = c.ByteSize;
    state.Parity = c.Parity;
    state.StopBits = c.StopBits;
    state.ParityCheck = c.Parity != NOPARITY;
    return state;
}

TEST(TermiosLineSettings, TranslateEveryOfferedSetting)
{
    for (const TLineCase& c : LineCases) {
        SCOPED_TRACE(c.BaudRate);
        termios2 t{};
        t.c_cflag = B9600 | CS8 | CREAD | CLOCAL | CRTSCTS;
        ApplyLineSettings(StateOf(c), t);
        EXPECT_EQ(t.c_cflag & CBAUD, static_cast<tcflag_t>(BOTHER));
        EXPECT_EQ(t.c_ospeed, static_cast<speed_t>(c.BaudRate));
        EXPECT_EQ(t.c_ispeed, static_cast<speed_t>(c.BaudRate));
        EXPECT_EQ(t.c_cflag & CSIZE, c.Size);
        EXPECT_EQ(t.c_cflag & (PARENB | PARODD | CMSPAR), c.ParityBits);
        EXPECT_EQ((t.c_cflag & CSTOPB) != 0, c.TwoStopBits);
        EXPECT_EQ((t.c_iflag & INPCK) != 0, c.Parity != NOPARITY);
        // A byte failing the check is dropped, not handed on as a NUL.
        EXPECT_EQ((t.c_iflag & IGNPAR) != 0, c.Parity != NOPARITY);
        EXPECT_EQ(t.c_cflag & (CREAD | CLOCAL | CRTSCTS), CREAD | CLOCAL | CRTSCTS) << "flow control kept";

        TSerialState back;
        ReadLineSettings(t, back);
        EXPECT_EQ(back.BaudRate, c.BaudRate);
        EXPECT_EQ(back.ByteSize, c.ByteSize);
        EXPECT_EQ(back.Parity, c.Parity);
        EXPECT_EQ(back.StopBits, c.TwoStopBits ? TWOSTOPBITS : ONESTOPBIT);
    }
}

// A pseudo-terminal keeps rate, stop bits and parity checking (it forces 8 bits without parity).
TEST_F(SerialPortTest, LineSettingsReachTheDevice)
{
    for (const TLineCase& c : LineCases) {
        SCOPED_TRACE(c.BaudRate);
        ASSERT_TRUE(Port->SetCommState(StateOf(c)));
        const termios2 t = DeviceTermios(Pty);
        EXPECT_EQ(t.c_ospeed, static_cast<speed_t>(c.BaudRate));
        EXPECT_EQ(t.c_ispeed, static_cast<speed_t>(c.BaudRate));
        EXPECT_EQ((t.c_cflag & CSTOPB) != 0, c.TwoStopBits);
        EXPECT_EQ((t.c_iflag & INPCK) != 0, c.Parity != NOPARITY);

        TSerialState back;
        ASSERT_TRUE(Port->GetCommState(back));
        EXPECT_EQ(back.BaudRate, c.BaudRate);
        EXPECT_EQ(back.StopBits, c.StopBits) << "one and a half reads back as it was set";
    }
}

TEST_F(SerialPortTest, RefusesSettingsTheLineCannotTake)
{
    TSerialState good;
    ASSERT_TRUE(Port->GetCommState(good));
    const auto refused = [&](auto change) {
        TSerialState state = good;
        change(state);
        return !Port->SetCommState(state);
    };
    EXPECT_TRUE(refused([](TSerialState& s) { s.ByteSize = 9; }));
    EXPECT_TRUE(refused([](TSerialState& s) { s.ByteSize = 4; }));
    EXPECT_TRUE(refused([](TSerialState& s) { s.Parity = 5; }));
    EXPECT_TRUE(refused([](TSerialState& s) { s.StopBits = 3; }));
    EXPECT_TRUE(refused([](TSerialState& s) { s.BaudRate = 0; }));
}

TEST_F(SerialPortTest, ModemLinesRefusedByAPseudoTerminalDoNotFail)
{
    TSerialState state;
    ASSERT_TRUE(Port->GetCommState(state));
    state.DtrEnabled = true;
    state.RtsEnabled = true;
    EXPECT_TRUE(Port->SetCommState(state));
    TSerialState back;
    ASSERT_TRUE(Port->GetCommState(back));
    EXPECT_TRUE(back.DtrEnabled);
    EXPECT_TRUE(back.RtsEnabled);
}

TEST_F(SerialPortTest, PurgeDiscardsReceivedBytes)
{
    Pty.Send("$GPGGA,stale\r\n");
    ASSERT_TRUE(WaitUntil([&] { return Queued(*Port) == 14; }));
    ASSERT_TRUE(Port->PurgeComm(true, true));
    EXPECT_EQ(Queued(*Port), 0);
}

// The NTRIP worker writes corrections through the handle while the main thread reads the receiver and
// writes its own commands: every byte arrives, and two writes never interleave.
TEST_F(SerialPortTest, SecondThreadWritesWhileMainThreadReads)
{
    constexpr int Frames = 400;
    constexpr size_t FrameSize = 120;
    const auto frame = [](char fill) { return std::string(FrameSize - 1, fill) + '\n'; };

    std::string fromDevice;
    std::thread device([&] { fromDevice = Pty.Receive(2 * Frames * FrameSize, 10000); });
    std::thread worker([&] {
        for (int i = 0; i < Frames; ++i) {
            const std::string f = frame('a' + i % 26);
            EXPECT_TRUE(SerialWrite(Handle, f.data(), f.size()));
        }
    });
    std::string toDevice;
    for (int i = 0; i < 2000; ++i)
        toDevice += "$GPGGA," + std::to_string(i) + "\r\n";
    std::thread sender([&] { Pty.Send(toDevice); });

    std::string received;
    int commands = 0;
    char buffer[1024];
    ASSERT_TRUE(WaitUntil([&] {
        if (commands < Frames) {
            const std::string f = frame('0' + commands % 10);
            size_t written = 0;
            EXPECT_TRUE(Port->WriteFile(f.data(), f.size(), written));
            ++commands;
        }
        size_t read = 0;
        EXPECT_TRUE(Port->ReadFile(buffer, sizeof buffer, read));
        received.append(buffer, read);
        return received.size() >= toDevice.size() && commands == Frames;
    }, 20000));
    worker.join();
    sender.join();
    device.join();

    EXPECT_EQ(received, toDevice);
    ASSERT_EQ(fromDevice.size(), 2 * Frames * FrameSize);
    for (size_t at = 0; at < fromDevice.size(); at += FrameSize) {
        const std::string f = fromDevice.substr(at, FrameSize);
        ASSERT_EQ(f, frame(f[0])) << "frame at " << at << " was split by another write";
    }
}

class TFakePort : public TSilentSerialPort {
public:
    bool WriteFile(const void* buffer, size_t count, size_t& written) override
    {
        Written.append(static_cast<const char*>(buffer), count);
        written = count;
        return true;
    }
    std::string Written;
};

TEST(SerialPortFactory, TestsCanReplaceTheDeviceLayer)
{
    std::vector<String> opened;
    TFakePort* fake = nullptr;
    SetSerialPortFactory([&](const String& name) -> std::unique_ptr<ISerialPort> {
        opened.push_back(name);
        auto port = std::make_unique<TFakePort>();
        fake = port.get();
        return port;
    });
    const THandle handle = SerialOpen("COM3");
    ASSERT_NE(handle, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(SerialWrite(handle, "RTCM", 4));
    ASSERT_NE(fake, nullptr);
    EXPECT_EQ(fake->Written, "RTCM");
    EXPECT_EQ(opened, std::vector<String>{"COM3"});
    SerialClose(handle);

    SetSerialPortFactory(nullptr);
    ::unsetenv("XQM_COM3");
    ::setenv("XQM_COM3", "/dev/no-such-serial-device", 1);
    EXPECT_EQ(SerialOpen("COM3"), INVALID_HANDLE_VALUE) << "the real devices are back";
    ::unsetenv("XQM_COM3");
}

}  // namespace
