// Large blocks: a container on them keeps its values as it grows past the size mapped on its own, blocks of
// that size start on a huge-page boundary, and small ones come from the heap.
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "platform/os/LargeBlocks.h"

TEST(LargeBlocks, GrowingVectorKeepsItsValuesAcrossMappedBlocks)
{
    std::vector<double, TLargeBlockAllocator<double>> values;
    for (int i = 0; i < 3'000'000; ++i)
        values.push_back(i * 0.5);
    for (int i = 0; i < 3'000'000; i += 9973)
        ASSERT_EQ(values[static_cast<size_t>(i)], i * 0.5) << i;
    values.erase(values.begin(), values.begin() + 1'000'000);
    values.shrink_to_fit();
    EXPECT_EQ(values.front(), 500'000);
    EXPECT_EQ(values.back(), 1'499'999.5);
}

TEST(LargeBlocks, SizesAroundTheHugePage)
{
    for (const std::size_t bytes : {std::size_t(1), std::size_t(4096), (std::size_t(2) << 20) - 1,
                                    std::size_t(2) << 20, (std::size_t(5) << 20) + 3}) {
        auto* block = static_cast<unsigned char*>(AllocateLargeBlock(bytes));
        ASSERT_NE(block, nullptr) << bytes;
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % 16, 0u) << bytes;
        if (bytes >= std::size_t(2) << 20) {
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % (std::size_t(2) << 20), 0u) << bytes;
        }
        block[0] = 1;
        block[bytes - 1] = 2;
        FreeLargeBlock(block, bytes);
    }
    EXPECT_THROW(TLargeBlockAllocator<double>().allocate(static_cast<std::size_t>(-1) / 4), std::bad_alloc);
}
