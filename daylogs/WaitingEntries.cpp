#include "daylogs/WaitingEntries.h"

#include <sys/statvfs.h>

#include <cerrno>

#include "platform/vcl/SysError.h"
#include "platform/vcl/SysUtils.h"

String AppendFailureReason(int error, const String& path, const char* fallback)
{
    struct statvfs space {};
    if (error == 0 && ::statvfs(ExtractFileDir(path).c_str(), &space) == 0 && space.f_bavail == 0)
        error = ENOSPC;
    return error != 0 ? SysErrorMessage(error) : String(fallback);
}
