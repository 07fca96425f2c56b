#include "platform/vcl/LargeText.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

void AskHugePages(void* start, std::size_t bytes)
{
    const auto from = reinterpret_cast<std::uintptr_t>(start);
    const std::uintptr_t first = (from + HugePageBytes - 1) / HugePageBytes * HugePageBytes;
    const std::uintptr_t end = (from + bytes) / HugePageBytes * HugePageBytes;
    if (end > first)
        madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
}

void ReserveLargeText(String& text, std::size_t bytes)
{
    text.reserve(bytes);
    if (text.capacity() >= 2 * HugePageBytes)
        AskHugePages(text.data(), text.capacity());
}

void GiveBackPages(const char* start, std::size_t bytes)
{
    static const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto from = reinterpret_cast<std::uintptr_t>(start);
    const std::uintptr_t first = (from + page - 1) / page * page;
    const std::uintptr_t end = (from + bytes) / page * page;
    if (end > first)
        madvise(reinterpret_cast<void*>(first), end - first, MADV_DONTNEED);
}
