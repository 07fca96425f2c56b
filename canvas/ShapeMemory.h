#pragma once
// The memory of the shapes: slots of a few sizes cut from 2 MiB blocks that ask for huge pages. A drawing of
// millions of shapes then costs no heap header per shape and one page fault per block instead of one per
// 4 KiB. Freed slots are kept for the next shapes of their size; the blocks stay with the program. Arrays
// larger than a slot are large blocks of their own.
#include <cstddef>
#include <new>

// A slot of at least `bytes` bytes, aligned for any shape; throws std::bad_alloc.
void* AllocateShapeSlot(std::size_t bytes);
// Gives back a slot of AllocateShapeSlot with the same size.
void FreeShapeSlot(void* slot, std::size_t bytes) noexcept;

// The allocator of standard containers that a shape owns (the vertices of a polyline): small arrays take slots
// like the shapes themselves, so that a drawing of many short polylines costs no heap header and no page fault
// per vertex list.
template <class T>
struct TShapeSlotAllocator {
    using value_type = T;
    TShapeSlotAllocator() = default;
    template <class U>
    TShapeSlotAllocator(const TShapeSlotAllocator<U>&) noexcept
    {
    }
    T* allocate(std::size_t n)
    {
        if (n > static_cast<std::size_t>(-1) / sizeof(T))
            throw std::bad_alloc();
        return static_cast<T*>(AllocateShapeSlot(n * sizeof(T)));
    }
    void deallocate(T* slot, std::size_t n) noexcept { FreeShapeSlot(slot, n * sizeof(T)); }
    template <class U>
    bool operator==(const TShapeSlotAllocator<U>&) const noexcept
    {
        return true;
    }
};
