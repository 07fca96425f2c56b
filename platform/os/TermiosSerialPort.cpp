#include "platform/os/TermiosSerialPort.h"

// termios2 instead of <termios.h> (see TermiosLineSettings.h): this file speaks to the terminal through
// ioctl alone.
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <mutex>

#include "platform/os/TermiosLineSettings.h"

namespace {

using TClock = std::chrono::steady_clock;

// Milliseconds left until deadline for poll(); 0 when it has passed.
int MillisecondsLeft(TClock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - TClock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// Waits until the descriptor is ready for events or the time-out (ms; -1 waits without limit) has passed.
bool WaitReady(int fd, short events, int timeoutMs)
{
    pollfd p{fd, events, 0};
    for (;;) {
        const int n = ::poll(&p, 1, timeoutMs);
        if (n >= 0)
            return n > 0;
        if (errno != EINTR)
            return false;
    }
}

class TTermiosSerialPort final : public ISerialPort {
public:
    explicit TTermiosSerialPort(int fd) : FFd(fd) {}
    ~TTermiosSerialPort() override
    {
        ::ioctl(FFd, TIOCNXCL);
        ::close(FFd);
    }

    bool GetCommState(TSerialState& state) override
    {
        termios2 t{};
        if (::ioctl(FFd, TCGETS2, &t) != 0)
            return false;
        std::lock_guard<std::mutex> lock(FStateLock);
        ReadLineSettings(t, state);
        if (state.StopBits == TWOSTOPBITS && FOneAndAHalfStopBits)
            state.StopBits = ONE5STOPBITS;
        state.Binary = true;
        // Pseudo-terminals have no modem lines: report what was asked for.
        int lines = 0;
        if (::ioctl(FFd, TIOCMGET, &lines) == 0) {
            state.DtrEnabled = (lines & TIOCM_DTR) != 0;
            state.RtsEnabled = (lines & TIOCM_RTS) != 0;
        } else {
            state.DtrEnabled = FDtr;
            state.RtsEnabled = FRts;
        }
        return true;
    }

    // A device may keep settings it cannot do (a pseudo-terminal stays 8 bits without parity); that is not
    // an error, and GetCommState then reports what the device kept.
    bool SetCommState(const TSerialState& state) override
    {
        termios2 t{};
        if (!ValidLineSettings(state) || ::ioctl(FFd, TCGETS2, &t) != 0)
            return false;
        ApplyLineSettings(state, t);
        if (::ioctl(FFd, TCSETS2, &t) != 0)
            return false;
        std::lock_guard<std::mutex> lock(FStateLock);
        FOneAndAHalfStopBits = state.StopBits == ONE5STOPBITS;
        FDtr = state.DtrEnabled;
        FRts = state.RtsEnabled;
        // Best effort: pseudo-terminals and some adapters refuse the modem lines.
        SetModemLine(TIOCM_DTR, state.DtrEnabled);
        SetModemLine(TIOCM_RTS, state.RtsEnabled);
        return true;
    }

    bool SetCommTimeouts(const TSerialTimeouts& timeouts) override
    {
        std::lock_guard<std::mutex> lock(FStateLock);
        FTimeouts = timeouts;
        return true;
    }

    bool PurgeComm(bool transmit, bool receive) override
    {
        if (!transmit && !receive)
            return true;
        const int queue = transmit && receive ? TCIOFLUSH : (transmit ? TCOFLUSH : TCIFLUSH);
        return ::ioctl(FFd, TCFLSH, queue) == 0;
    }

    bool ClearCommError(unsigned& errors, TSerialStatus& status) override
    {
        // Raw termios drops bytes with line errors instead of reporting them, so there are none to clear.
        errors = 0;
        // A device that is gone (adapter unplugged, far end of a pseudo-terminal closed) hangs up.
        pollfd p{FFd, POLLIN, 0};
        if (::poll(&p, 1, 0) < 0 || (p.revents & (POLLHUP | POLLERR | POLLNVAL)))
            return false;
        int waiting = 0;
        if (::ioctl(FFd, FIONREAD, &waiting) != 0)
            return false;
        status.InQueue = waiting;
        int unsent = 0;
        status.OutQueue = ::ioctl(FFd, TIOCOUTQ, &unsent) == 0 ? unsent : 0;
        return true;
    }

    bool ReadFile(void* buffer, size_t count, size_t& read) override
    {
        read = 0;
        if (count == 0)
            return true;
        const long long timeout = TotalTimeout(count, true);
        for (bool waited = false;;) {
            const ssize_t n = ::read(FFd, buffer, count);
            if (n >= 0) {
                read = static_cast<size_t>(n);
                return true;
            }
            if (errno == EINTR)
                continue;
            if (errno != EAGAIN || waited || timeout == 0)
                return errno == EAGAIN;
            waited = true;
            if (!WaitReady(FFd, POLLIN, static_cast<int>(timeout)))
                return true;
        }
    }

    bool WriteFile(const void* buffer, size_t count, size_t& written) override
    {
        std::lock_guard<std::mutex> lock(FWriteLock);
        written = 0;
        const long long timeout = TotalTimeout(count, false);
        const TClock::time_point deadline = TClock::now() + std::chrono::milliseconds(timeout);
        const char* bytes = static_cast<const char*>(buffer);
        while (written < count) {
            const ssize_t n = ::write(FFd, bytes + written, count - written);
            if (n > 0) {
                written += static_cast<size_t>(n);
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && errno != EAGAIN)
                return false;
            const int wait = timeout == 0 ? -1 : MillisecondsLeft(deadline);
            if (wait == 0 || !WaitReady(FFd, POLLOUT, wait))
                return true;  // timed out: like WriteFile, success with fewer bytes written
        }
        return true;
    }

    int WaitDescriptor() const override { return FFd; }

private:
    // Total time-out of a read or write of count bytes in ms; 0 means "none" (reads return at once,
    // writes wait until done).
    long long TotalTimeout(size_t count, bool reading)
    {
        std::lock_guard<std::mutex> lock(FStateLock);
        const unsigned multiplier =
            reading ? FTimeouts.ReadTotalTimeoutMultiplier : FTimeouts.WriteTotalTimeoutMultiplier;
        const unsigned constant = reading ? FTimeouts.ReadTotalTimeoutConstant : FTimeouts.WriteTotalTimeoutConstant;
        const long long total = static_cast<long long>(multiplier) * static_cast<long long>(count) + constant;
        return total > 0x7FFFFFFF ? 0x7FFFFFFF : total;
    }

    void SetModemLine(int line, bool raised)
    {
        ::ioctl(FFd, raised ? TIOCMBIS : TIOCMBIC, &line);
    }

    const int FFd;
    std::mutex FWriteLock;
    std::mutex FStateLock;
    TSerialTimeouts FTimeouts;
    bool FOneAndAHalfStopBits = false;
    bool FDtr = false;
    bool FRts = false;
};

// Raw mode: no line editing, echo, signals, CR/LF translation, output processing or XON/XOFF; the receiver
// is on and the modem status lines do not gate reading (as a Windows COM port behaves). A break on the line
// is ignored, as Windows does, instead of arriving as a NUL byte that would cut the read it falls into.
void MakeRaw(termios2& t)
{
    t.c_iflag &= ~(BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF | IXANY | IUCLC);
    t.c_iflag |= IGNBRK;
    t.c_oflag &= ~OPOST;
    t.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    t.c_cflag |= CREAD | CLOCAL;
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
}

}  // namespace

std::unique_ptr<ISerialPort> OpenTermiosSerialPort(const String& devicePath)
{
    const int fd = ::open(devicePath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    // errno tells the caller why (ENOTTY: not a terminal, EWOULDBLOCK: held by someone else).
    const auto fail = [fd] {
        const int error = errno;
        ::close(fd);
        errno = error;
        return nullptr;
    };
    termios2 t{};
    // The lock also covers root, whom TIOCEXCL lets through.
    if (::ioctl(fd, TCGETS2, &t) != 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0)
        return fail();
    ::ioctl(fd, TIOCEXCL);
    MakeRaw(t);
    if (::ioctl(fd, TCSETS2, &t) != 0)
        return fail();
    return std::make_unique<TTermiosSerialPort>(fd);
}
