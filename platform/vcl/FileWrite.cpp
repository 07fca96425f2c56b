/*
 * Passes writes to write(2), but while a shared byte budget is set, each write takes its share of
 * it atomically and fails with ENOSPC once nothing is left.
 */
#include "platform/vcl/FileWrite.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>

namespace {

// -1 means no limit.
std::atomic<long long> SpaceLeft{-1};

}  // namespace

ssize_t WriteToFile(int fd, const void* data, size_t size)
{
    long long left = SpaceLeft.load();
    size_t allowed = size;
    while (left >= 0) {
        allowed = static_cast<size_t>(std::min<long long>(left, static_cast<long long>(size)));
        // A failed exchange reloads `left`, so the share is worked out again. Example: with 3 left
        // and size 4, 3 bytes are allowed and 0 remain.
        if (SpaceLeft.compare_exchange_weak(left, left - static_cast<long long>(allowed)))
            break;
    }
    // A zero-byte request passes through even when the budget is spent.
    if (left >= 0 && allowed == 0 && size > 0) {
        errno = ENOSPC;
        return -1;
    }
    return ::write(fd, data, allowed);
}

void SimulateDiskFull(long long bytes)
{
    SpaceLeft.store(bytes < 0 ? -1 : bytes);
}
