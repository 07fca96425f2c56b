// The run's fixes by the time their sentences were read: which fix was current when a sounder line was read.
#include <gtest/gtest.h>

#include "surveycore/FixHistory.h"

namespace {

constexpr double Second = 1.0 / 86400;
constexpr TDateTime T0 = 45000.5;

TEST(FixHistory, TheFixCurrentAtALinesTimeIsTheNewestReadByThen)
{
    TFixHistory fixes;
    TStampedFix fix;
    EXPECT_FALSE(fixes.At(T0, fix));
    fixes.Renew(T0, 4);
    EXPECT_TRUE(fixes.Empty()) << "nothing to renew before the first fix";

    fixes.Add({41.0, 29.0, 10, 4, T0});
    fixes.Add({41.1, 29.1, 11, 4, T0 + 1 * Second});
    // A sentence repeating the position, at float now.
    fixes.Renew(T0 + 2 * Second, 5);
    // The position event of a sentence after its line event: the last word on it stands.
    fixes.Add({41.2, 29.2, 12, 4, T0 + 3 * Second});
    fixes.Add({41.3, 29.3, 13, 2, T0 + 3 * Second});

    const struct {
        double At;  // seconds after T0
        bool Known;
        double Latitude;
        int Quality;
        double Time;
    } cases[] = {
        {-0.5, false, 0, 0, 0},  // before the first fix
        {0, true, 41.0, 4, 0},
        {0.9, true, 41.0, 4, 0},
        {1, true, 41.1, 4, 1},
        {2.5, true, 41.1, 5, 2},
        {3, true, 41.3, 2, 3},
        {60, true, 41.3, 2, 3},  // old by then: the row says so by its age
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.At);
        TStampedFix found;
        ASSERT_EQ(fixes.At(T0 + c.At * Second, found), c.Known);
        if (!c.Known)
            continue;
        EXPECT_EQ(found.Latitude, c.Latitude);
        EXPECT_EQ(found.Quality, c.Quality);
        EXPECT_NEAR((found.Time - T0) / Second, c.Time, 1e-6);
    }
}

// A sentence without a fix ends the fix from its time: lines read meanwhile have none, even where the
// receiver repeats its old position, until the next fix.
TEST(FixHistory, ALostFixLeavesNoneUntilTheNext)
{
    TFixHistory fixes;
    fixes.Lose(T0);
    EXPECT_TRUE(fixes.Empty()) << "nothing to lose before the first fix";
    fixes.Add({41.0, 29.0, 10, 4, T0});
    fixes.Lose(T0 + 1 * Second);
    EXPECT_FALSE(fixes.Renew(T0 + 2 * Second, 4)) << "no fix to renew after one lost";
    fixes.Add({41.5, 29.5, 10, 1, T0 + 3 * Second});

    const struct {
        double At;
        bool Known;
        double Latitude;
    } cases[] = {{0.5, true, 41.0}, {1, false, 0}, {2.5, false, 0}, {3, true, 41.5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.At);
        TStampedFix found;
        ASSERT_EQ(fixes.At(T0 + c.At * Second, found), c.Known);
        if (c.Known) {
            EXPECT_EQ(found.Latitude, c.Latitude);
        }
    }
}

// Ten minutes of fixes are kept; the newest always.
TEST(FixHistory, KeepsTenMinutesOfFixes)
{
    TFixHistory fixes;
    for (int i = 0; i <= 700; ++i)
        fixes.Add({41.0 + i * 1e-5, 29.0, 0, 1, T0 + i * Second});
    TStampedFix fix;
    EXPECT_TRUE(fixes.At(T0 + 100.5 * Second, fix));
    EXPECT_NEAR(fix.Latitude, 41.0 + 100 * 1e-5, 1e-12);
    EXPECT_FALSE(fixes.At(T0 + 99.5 * Second, fix));
    fixes.Clear();
    EXPECT_FALSE(fixes.At(T0 + 700 * Second, fix));
}

}  // namespace
