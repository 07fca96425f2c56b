/*
 * Blocks below HugePage come from operator new. Larger ones are rounded up to whole huge pages,
 * mapped anonymously with one spare huge page, trimmed to start on a huge-page boundary, and
 * passed to AskHugePages. FreeLargeBlock needs the caller's original byte count: it rounds it
 * again to find the mapped length.
 */
#include "platform/os/LargeBlocks.h"

#include <malloc.h>
#include <sys/mman.h>

#include <cstdint>

#include "platform/vcl/LargeText.h"

namespace {

// The least block mapped on its own.
constexpr std::size_t HugePage = HugePageBytes;

std::size_t MappedBytes(std::size_t bytes)
{
    // With 2 MiB pages, 5 MiB rounds to (5 + 2 − 1) / 2 × 2 = 6 MiB.
    return (bytes + HugePage - 1) / HugePage * HugePage;
}

} // namespace

void* AllocateLargeBlock(std::size_t bytes)
{
    if (bytes < HugePage)
        return ::operator new(bytes);
    const std::size_t size = MappedBytes(bytes);
    // Rounding that wraps past the largest size_t would give a size below the request or a mapping
    // too short.
    if (size < bytes || size + HugePage < size)
        throw std::bad_alloc();
    // One huge page more than needed, so that the block can start on a huge-page boundary; the rest goes back.
    void* mapped = mmap(nullptr, size + HugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = (start + HugePage - 1) / HugePage * HugePage;
    if (aligned > start)
        munmap(mapped, aligned - start);
    // Whatever lies past the aligned block is unmapped; when the mapping already started aligned,
    // that is the whole spare page.
    if (const std::size_t tail = start + size + HugePage - (aligned + size); tail > 0)
        munmap(reinterpret_cast<void*>(aligned + size), tail);
    auto* block = reinterpret_cast<void*>(aligned);
    AskHugePages(block, size);
    return block;
}

void FreeLargeBlock(void* block, std::size_t bytes) noexcept
{
    if (!block)
        return;
    if (bytes < HugePage)
        ::operator delete(block);
    else
        munmap(block, MappedBytes(bytes));
}

void ReturnFreeHeap() noexcept
{
    malloc_trim(0);
}
