#include "platform/os/PrivateFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool RestrictToOwner(const String& path)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0)
        return ::chmod(path.c_str(), S_IRUSR | S_IWUSR) == 0;
    const bool restricted = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0;
    return ::close(fd) == 0 && restricted;
}
