#pragma once
// A pseudo-terminal pair standing in for a serial device: the program opens the slave through "COMn"
// (XQM_COMn points at it), the test plays the device on the master. Header-only so that benchmark
// programs can use it too.
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <string>

class TPtyPair {
public:
    TPtyPair()
    {
        FMaster = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (FMaster < 0 || ::grantpt(FMaster) != 0 || ::unlockpt(FMaster) != 0)
            throw std::runtime_error("no pseudo-terminal");
        char name[128];
        if (::ptsname_r(FMaster, name, sizeof name) != 0)
            throw std::runtime_error("no pseudo-terminal name");
        FSlavePath = name;
    }
    ~TPtyPair()
    {
        if (!FVariable.empty())
            ::unsetenv(FVariable.c_str());
        ::close(FMaster);
    }
    TPtyPair(const TPtyPair&) = delete;
    TPtyPair& operator=(const TPtyPair&) = delete;

    int Master() const { return FMaster; }
    const std::string& SlavePath() const { return FSlavePath; }

    // Points "COM<number>" at the slave while the pair lives.
    void MapPort(int number)
    {
        FVariable = "XQM_COM" + std::to_string(number);
        ::setenv(FVariable.c_str(), FSlavePath.c_str(), 1);
    }

    // Writes all bytes as the device (blocks while the slave's buffers are full).
    void Send(const std::string& bytes) const
    {
        size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(FMaster, bytes.data() + done, bytes.size() - done);
            if (n > 0)
                done += static_cast<size_t>(n);
            else if (n < 0 && errno != EINTR && errno != EAGAIN)
                throw std::runtime_error("pseudo-terminal write failed");
        }
    }

    // What the program wrote to the device: reads until count bytes arrived or timeoutMs passed without any.
    std::string Receive(size_t count, int timeoutMs = 5000) const
    {
        std::string bytes;
        char buffer[4096];
        while (bytes.size() < count) {
            pollfd p{FMaster, POLLIN, 0};
            if (::poll(&p, 1, timeoutMs) <= 0)
                break;
            const ssize_t n = ::read(FMaster, buffer, std::min(sizeof buffer, count - bytes.size()));
            if (n <= 0)
                break;
            bytes.append(buffer, static_cast<size_t>(n));
        }
        return bytes;
    }

private:
    int FMaster = -1;
    std::string FSlavePath;
    std::string FVariable;
};

// Waits, at most timeoutMs, until condition() holds; true when it does. For bytes travelling through the
// kernel, which hands them on asynchronously.
template <class TCondition>
bool WaitUntil(TCondition condition, int timeoutMs = 5000)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        ::usleep(200);
    }
    return true;
}
