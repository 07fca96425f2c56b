#include "canvas/ShapeMemory.h"

#include <array>
#include <mutex>
#include <new>

#include "platform/os/LargeBlocks.h"

namespace {

// Slot sizes run in steps of 8 bytes (the alignment of a shape's doubles) up to the largest shape; larger
// requests go to the heap.
constexpr std::size_t SlotStep = 8;
constexpr std::size_t LargestSlot = 512;
constexpr std::size_t BlockBytes = std::size_t(2) << 20;

struct TFreeSlot {
    TFreeSlot* Next;
};

struct TShapeSlots {
    std::mutex Lock;
    std::array<TFreeSlot*, LargestSlot / SlotStep + 1> Free{};
    // The unused end of the newest block.
    char* Rest = nullptr;
    std::size_t RestBytes = 0;
};

TShapeSlots& Slots()
{
    // Made on first use and never destroyed: shapes may be freed by destructors that run at exit.
    static auto* slots = new TShapeSlots;
    return *slots;
}

std::size_t SizeClass(std::size_t bytes)
{
    return (bytes + SlotStep - 1) / SlotStep;
}

} // namespace

void* AllocateShapeSlot(std::size_t bytes)
{
    if (bytes > LargestSlot)
        return AllocateLargeBlock(bytes); // a long vertex list fills a huge page at a time
    const std::size_t sizeClass = SizeClass(bytes);
    TShapeSlots& slots = Slots();
    const std::lock_guard guard(slots.Lock);
    if (TFreeSlot* slot = slots.Free[sizeClass]) {
        slots.Free[sizeClass] = slot->Next;
        return slot;
    }
    const std::size_t slotBytes = sizeClass * SlotStep;
    if (slots.RestBytes < slotBytes) {
        // The few bytes left at the end of the old block are not used.
        slots.Rest = static_cast<char*>(AllocateLargeBlock(BlockBytes));
        slots.RestBytes = BlockBytes;
    }
    void* slot = slots.Rest;
    slots.Rest += slotBytes;
    slots.RestBytes -= slotBytes;
    return slot;
}

void FreeShapeSlot(void* slot, std::size_t bytes) noexcept
{
    if (!slot)
        return;
    if (bytes > LargestSlot) {
        FreeLargeBlock(slot, bytes);
        return;
    }
    const std::size_t sizeClass = SizeClass(bytes);
    TShapeSlots& slots = Slots();
    const std::lock_guard guard(slots.Lock);
    slots.Free[sizeClass] = new (slot) TFreeSlot{slots.Free[sizeClass]};
}
