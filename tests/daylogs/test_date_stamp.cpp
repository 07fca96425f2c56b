// The date text of day folders and log names.
#include <gtest/gtest.h>

#include "daylogs/DateStamp.h"
#include "platform/vcl/SysUtils.h"

namespace {

TEST(DateStamp, YearMonthDayWithLeadingZeros)
{
    const struct {
        TDateTime When;
        const char* Expected;
    } cases[] = {
        {EncodeDate(2025, 3, 7) + EncodeTime(14, 23, 5, 123), "2025-03-07"},
        {EncodeDate(2024, 12, 31) + EncodeTime(23, 59, 59, 999), "2024-12-31"},
        {EncodeDate(2024, 5, 1), "2024-05-01"},
        {EncodeDate(2024, 2, 29) + EncodeTime(0, 0, 0, 1), "2024-02-29"},
    };
    for (const auto& c : cases) {
        SetNowClock([&] { return c.When; });
        EXPECT_EQ(DateStamp(), c.Expected);
    }
    SetNowClock(nullptr);
}

}  // namespace
