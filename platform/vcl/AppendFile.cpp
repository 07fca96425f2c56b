#include "platform/vcl/AppendFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/vcl/FileWrite.h"
#include "platform/vcl/LinkFreeRoot.h"
#include "platform/vcl/SysError.h"

TAppendFile::TAppendFile(const String& path)
{
    if (PathHasLinkBelowRoot(path))
        errno = LinkInPathError;
    else if (!path.empty())
        FHandle = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
    // A file its owner made read-only stays as it is, also for a process the permissions do not stop.
    struct stat status {};
    if (FHandle >= 0 && ::fstat(FHandle, &status) == 0 && S_ISREG(status.st_mode) && !(status.st_mode & S_IWUSR)) {
        ::close(FHandle);
        FHandle = -1;
        errno = EACCES;
    }
}

TAppendFile::~TAppendFile()
{
    if (FHandle >= 0)
        ::close(FHandle);
}

long long TAppendFile::Size() const
{
    struct stat status {};
    if (FHandle < 0 || ::fstat(FHandle, &status) != 0)
        return -1;
    return static_cast<long long>(status.st_size);
}

bool TAppendFile::Append(const String& text)
{
    if (FHandle < 0)
        return false;
    if (text.empty())
        return true;
    struct stat before {};
    if (::fstat(FHandle, &before) != 0)
        return false;
    ssize_t written = -1;
    do
        written = WriteToFile(FHandle, text.data(), text.size());
    while (written < 0 && errno == EINTR);
    if (written == static_cast<ssize_t>(text.size()))
        return true;
    // Cutting back needs no free space.
    while (::ftruncate(FHandle, before.st_size) != 0 && errno == EINTR) {
    }
    return false;
}
