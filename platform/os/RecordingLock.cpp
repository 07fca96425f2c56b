#include "platform/os/RecordingLock.h"

#include <cerrno>
#include <charconv>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "platform/vcl/SysError.h"

namespace {

// The process id the lock file holds; 0 when it holds none.
pid_t PidIn(int fd)
{
    char text[32] = {};
    const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
    if (n <= 0)
        return 0;
    pid_t pid = 0;
    const auto [end, error] = std::from_chars(text, text + n, pid);
    return error == std::errc() && pid > 0 && (end == text + n || *end == '\n') ? pid : 0;
}

} // namespace

bool TRecordingLock::Claim(const String& root)
{
    if (Held())
        return true;
    FHolder = 0;
    FTakenOver = 0;
    FError.clear();
    const String path = root + RecordingLockName;
    // No link is followed: the claim is a file of the root itself.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        FError = SysErrorMessage(errno);
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        if (error == EWOULDBLOCK)
            FHolder = PidIn(fd);
        else
            FError = SysErrorMessage(error);
        ::close(fd);
        return false;
    }
    // A file that names a process though no one held its lock was left by a program that ended while it
    // recorded.
    const pid_t earlier = PidIn(fd);
    FTakenOver = earlier != ::getpid() ? earlier : 0;
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, pid.data(), pid.size(), 0) != static_cast<ssize_t>(pid.size())) {
        FError = SysErrorMessage(errno);
        ::close(fd);
        return false;
    }
    FHandle = fd;
    return true;
}

void TRecordingLock::Release()
{
    if (!Held())
        return;
    // An empty file is no one's claim. When it cannot be emptied the lock goes with the handle all the same,
    // and the next holder finds the process id it names ended or its own.
    [[maybe_unused]] const int emptied = ::ftruncate(FHandle, 0);
    ::close(FHandle);
    FHandle = -1;
}
