#include "platform/vcl/LargeText.h"

#include <sys/mman.h>

#include <cstdint>

void ReserveLargeText(String& text, std::size_t bytes)
{
    text.reserve(bytes);
    constexpr std::uintptr_t HugePage = std::uintptr_t(2) << 20;
    if (text.capacity() < 2 * HugePage)
        return;
    // Only the whole huge pages inside the room, and only a wish: without them the text fills page by page.
    const auto start = reinterpret_cast<std::uintptr_t>(text.data());
    const std::uintptr_t first = (start + HugePage - 1) / HugePage * HugePage;
    const std::uintptr_t end = (start + text.capacity()) / HugePage * HugePage;
    if (end > first)
        madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
}
