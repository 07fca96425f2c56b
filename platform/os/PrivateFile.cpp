#include "platform/os/PrivateFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

bool RestrictToOwner(const String& path)
{
    struct stat existing {};
    // A symbolic link is left alone: what it points at is not changed, nor made when missing; the replacement
    // that follows puts a private file in its place.
    const bool exists = ::lstat(path.c_str(), &existing) == 0;
    if (exists && S_ISLNK(existing.st_mode))
        return true;
    if (exists && S_ISREG(existing.st_mode) && !(existing.st_mode & S_IWUSR)) {
        errno = EACCES;
        return false;
    }
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, S_IRUSR | S_IWUSR);
    if (fd < 0)
        return errno != ELOOP && ::chmod(path.c_str(), S_IRUSR | S_IWUSR) == 0;
    const bool restricted = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0;
    return ::close(fd) == 0 && restricted;
}
