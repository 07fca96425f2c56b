#pragma once
// Memory for large arrays filled once and read often (the rows of a drawing, the shapes of a map): a block of
// 2 MiB or more is mapped on its own with transparent huge pages asked for, so that filling it takes one page
// fault per 2 MiB instead of one per 4 KiB, which on a virtual machine is most of the cost of filling it.
// Smaller blocks come from the ordinary heap.
#include <cstddef>
#include <new>

// A block of at least `bytes` bytes, aligned for any type; throws std::bad_alloc.
void* AllocateLargeBlock(std::size_t bytes);
// Frees a block of AllocateLargeBlock, given the same size.
void FreeLargeBlock(void* block, std::size_t bytes) noexcept;

// The allocator of standard containers that takes its memory from AllocateLargeBlock.
template <class T>
struct TLargeBlockAllocator {
    using value_type = T;
    TLargeBlockAllocator() = default;
    template <class U>
    TLargeBlockAllocator(const TLargeBlockAllocator<U>&) noexcept
    {
    }
    T* allocate(std::size_t n)
    {
        if (n > static_cast<std::size_t>(-1) / sizeof(T))
            throw std::bad_alloc();
        return static_cast<T*>(AllocateLargeBlock(n * sizeof(T)));
    }
    void deallocate(T* block, std::size_t n) noexcept { FreeLargeBlock(block, n * sizeof(T)); }
    template <class U>
    bool operator==(const TLargeBlockAllocator<U>&) const noexcept
    {
        return true;
    }
};

// Gives the free pages of the heap back to the system: after a long job that made and dropped many arrays
// (an import of millions of points), the freed ones would otherwise stay resident.
void ReturnFreeHeap() noexcept;
