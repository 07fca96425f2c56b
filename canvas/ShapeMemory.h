#pragma once
// The memory of the shapes: slots of a few sizes cut from 2 MiB blocks that ask for huge pages. A drawing of
// millions of shapes then costs no heap header per shape and one page fault per block instead of one per
// 4 KiB. Freed slots are kept for the next shapes of their size; the blocks stay with the program.
#include <cstddef>

// A slot of at least `bytes` bytes, aligned for any shape; throws std::bad_alloc.
void* AllocateShapeSlot(std::size_t bytes);
// Gives back a slot of AllocateShapeSlot with the same size.
void FreeShapeSlot(void* slot, std::size_t bytes) noexcept;
