// The three sound velocity steps: raw lines to samples, samples to 1 m bins, bins to the cumulative-mean
// column, and the shared check of the user's scan format.
#include <clocale>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "sounding/ScanFormat.h"
#include "surveycore/SoundVelocityProfile.h"
#include "tests/surveycore/StringLists.h"

namespace {

using survey_test::StringListOf;

// Copies a list into a vector so EXPECT_EQ compares and prints whole lists.
std::vector<String> Vector(const TStrings& list)
{
    std::vector<String> lines;
    for (int i = 0; i < list.Count(); ++i)
        lines.push_back(list[i]);
    return lines;
}

// Fails the test if ExtractSamples asks about an out-of-range velocity; returning true would skip
// that line and continue, as RangeWarningSkipsOrStops shows.
const TOutOfRangeQuery NeverAsked = [](double, int) {
    ADD_FAILURE() << "range warning not expected";
    return true;
};

TEST(SoundVelocityScanFormat, TwoTargets)
{
    // Valid formats have exactly the requested number of %lf targets, and other fields are only
    // skipped through suppressed conversions. %d, %n and a wrong target count are refused, and so
    // are counts of 0 or 5, even where the count matches.
    EXPECT_TRUE(ValidScanFormat("%*23s %lf,%lf", 2));
    EXPECT_TRUE(ValidScanFormat("%*[^,],%lf,%*[^,],%lf", 2));
    EXPECT_FALSE(ValidScanFormat("%*23s %lf,%lf", 1));
    EXPECT_FALSE(ValidScanFormat("%lf,%lf,%lf", 2));
    EXPECT_FALSE(ValidScanFormat("%lf,%d", 2));
    EXPECT_FALSE(ValidScanFormat("%lf,%lf%n", 2));
    EXPECT_FALSE(ValidScanFormat("%lf", 0));
    EXPECT_FALSE(ValidScanFormat("%lf,%lf,%lf,%lf,%lf", 5));

    // Preset to -1 so that any value the scan did not write would show.
    double v[2] = {-1, -1};
    EXPECT_EQ(ScanDoubles("2025-03-07T14:23:05.123 1500.5,12.25", "%*23s %lf,%lf", v, 2), 2);
    EXPECT_DOUBLE_EQ(v[0], 1500.5);
    EXPECT_DOUBLE_EQ(v[1], 12.25);
    EXPECT_EQ(ScanDoubles("1,2", "%s,%lf", v, 2), 0); // an unsafe format scans nothing
    // v[0] still holds 1500.5 from the scan above, so the refused format wrote nothing.
    EXPECT_DOUBLE_EQ(v[0], 1500.5);
}

TEST(SoundVelocitySteps, SmallRawFileThroughAllThreeSteps)
{
    const TStringList raw = StringListOf({
        "Profiler X  serial 12",                    // header: no numbers
        "2025-03-07T10:00:00.000 1500.000,0.2",
        "2025-03-07T10:00:01.000 1510.0004,0.9",
        "2025-03-07T10:00:02.000 1520.000,1.4",
        "2025-03-07T10:00:03.000 1512.5,3.5",     // 3.5 m rounds to bin 4
        "2025-03-07T10:00:04.000 1499.99",        // one number only: skipped silently
    });
    TStringList samples;
    // SvFirst true makes the first double the velocity and the second the depth. Depths round to
    // whole metres, so 0.9 and 1.4 both go to 1, and velocities print with three decimals, so
    // 1510.0004 becomes 1510.000.
    ASSERT_TRUE(ExtractSamples(raw, samples, "%*23s %lf,%lf", true, NeverAsked));
    EXPECT_EQ(Vector(samples),
              (std::vector<String>{"0,1500.000", "1,1510.000", "1,1520.000", "4,1512.500"}));

    TStringList bins;
    // Line i is "depth,mean,count" for metre i. A single sample keeps its three decimals, a mean
    // of two prints two decimals, and metres 2 and 3 with no sample are empty lines. Metres below
    // the deepest sample, down to max depth 6, repeat its mean with count 0, giving seven lines.
    AverageIntoBins(samples, bins, 6);
    EXPECT_EQ(Vector(bins), (std::vector<String>{"0,1500.000,1", "1,1515.00,2", "", "", "4,1512.500,1",
                                                 "5,1512.50,0", "6,1512.50,0"}));

    TStringList column;
    int bad = -1;
    // The column has one two-decimal line per metre, so 1513.125 shows as 1513.13, and bad stays
    // -1 on Done.
    ASSERT_EQ(BuildColumn(bins, column, 6, bad), TColumnResult::Done);
    // M0 = 1500; M1 = (1*1500 + 1515)/2 = 1507.5; bins 2, 3 repeat d = 1, v = 1515: 1511.25, 1513.125;
    // M4 = (4*1513.125 + 1512.5)/5 = 1513.0; M5 = (5*1513 + 1512.5)/6 = 1512.9167; M6 = (6*M5 + 1512.5)/7.
    EXPECT_EQ(Vector(column), (std::vector<String>{"1500.00", "1507.50", "1511.25", "1513.13", "1513.00",
                                                   "1512.92", "1512.86"}));
}

// A desktop or a library that sets LC_NUMERIC to a decimal comma changes no number of the steps: the sample
// and bin lines are read back with '.' as they were written.
TEST(SoundVelocitySteps, DecimalCommaLocaleChangesNothing)
{
    // The string setlocale returns may be overwritten by the next call, so the name is copied
    // before switching.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
        GTEST_SKIP() << "locale de_DE.UTF-8 is not installed";
    TStringList samples;
    ASSERT_TRUE(ExtractSamples(StringListOf({"t 1500.25,0.2", "t 1510.75,1.4"}), samples, "%*s %lf,%lf", true, NeverAsked));
    TStringList bins;
    AverageIntoBins(samples, bins, 2);
    TStringList column;
    int bad = -1;
    const TColumnResult result = BuildColumn(bins, column, 2, bad);
    // The previous locale is restored before the expectations run, so later tests see the old
    // numeric format.
    std::setlocale(LC_NUMERIC, previous.c_str());
    EXPECT_EQ(Vector(samples), (std::vector<String>{"0,1500.250", "1,1510.750"}));
    EXPECT_EQ(Vector(bins), (std::vector<String>{"0,1500.250,1", "1,1510.750,1", "2,1510.75,0"}));
    ASSERT_EQ(result, TColumnResult::Done);
    // (1*1500.25 + 1510.75)/2 = 1505.5 and (2*1505.5 + 1510.75)/3 = 1507.25; a decimal comma would
    // have misread the stored '.' values.
    EXPECT_EQ(Vector(column), (std::vector<String>{"1500.25", "1505.50", "1507.25"}));
}

TEST(SoundVelocitySteps, DepthFirstAndRounding)
{
    const TStringList raw = StringListOf({"12.5,1500", "12.49,1501", "-0.4,1502", "x,1503"});
    TStringList samples;
    // Depth comes first here: 12.5 rounds up to 13, 12.49 down to 12 and -0.4 to 0, while "x,1503"
    // fails the scan and is dropped.
    ASSERT_TRUE(ExtractSamples(raw, samples, "%lf,%lf", false, NeverAsked));
    EXPECT_EQ(Vector(samples), (std::vector<String>{"13,1500.000", "12,1501.000", "0,1502.000"}));
}

TEST(SoundVelocitySteps, RangeWarningSkipsOrStops)
{
    const TStringList raw = StringListOf({"1350,1", "1600,2", "1349.99,3", "1600.01,4", "1500,5"});
    std::vector<std::pair<double, int>> asked;
    TStringList samples;
    // 1350 and 1600 are accepted without a query, while 1349.99 and 1600.01 are asked about with
    // the velocity and the 1-based line number. Returning true skips that line, and reading goes
    // on to 1500.
    EXPECT_TRUE(ExtractSamples(raw, samples, "%lf,%lf", true, [&](double sv, int line) {
        asked.emplace_back(sv, line);
        return true;
    }));
    EXPECT_EQ(Vector(samples), (std::vector<String>{"1,1350.000", "2,1600.000", "5,1500.000"}));
    EXPECT_EQ(asked, (std::vector<std::pair<double, int>>{{1349.99, 3}, {1600.01, 4}}));

    samples.Clear();
    EXPECT_FALSE(ExtractSamples(raw, samples, "%lf,%lf", true, [](double, int) { return false; }));
    EXPECT_EQ(Vector(samples), (std::vector<String>{"1,1350.000", "2,1600.000"}));
}

TEST(SoundVelocitySteps, InvalidFormatReadsNothing)
{
    const TStringList raw = StringListOf({"1500,1,2", "1500,1"});
    TStringList samples;
    // Formats that ValidScanFormat refuses read no line, yet the call still returns true.
    EXPECT_TRUE(ExtractSamples(raw, samples, "%lf,%lf,%lf", true, NeverAsked));
    EXPECT_TRUE(ExtractSamples(raw, samples, "%s%lf", true, NeverAsked));
    EXPECT_EQ(samples.Count(), 0);
}

TEST(SoundVelocitySteps, BinsTable)
{
    const struct {
        const char* Name;
        std::vector<String> Samples;
        // Deepest metre binned; every expected list has MaxDepth + 1 lines, for metres 0 through
        // MaxDepth.
        int MaxDepth;
        std::vector<String> Bins;
    } cases[] = {
        // The running mean is recomputed from the stored text: 1500.0025 is stored as 1500.00.
        {"stored mean", {"3,1500.005", "3,1500.000", "3,1500.009"}, 3, {"", "", "", "3,1500.00,3"}},
        {"max depth kept, deeper dropped", {"0,1500.000", "2,1510.000", "3,1520.000"}, 2,
         {"0,1500.000,1", "", "2,1510.000,1"}},
        {"fill below the deepest bin", {"0,1500.000", "1,1502.000", "1,1503.000"}, 3,
         {"0,1500.000,1", "1,1502.50,2", "2,1502.50,0", "3,1502.50,0"}},
        {"no fill when a sample lies deeper than max depth", {"0,1500.000", "5,1510.000"}, 2,
         {"0,1500.000,1", "", ""}},
        {"unreadable and negative samples", {"abc", "-1,1500.000", "1,1501.000"}, 2, {"", "1,1501.000,1", "2,1501.00,0"}},
        {"only samples above the surface", {"-2,1500.000"}, 1, {"", ""}},
        // Depths beyond the int range stay out of every bin and count as deeper than max depth.
        {"depth of 2^32 + 5 m", {"0,1500.000", "4294967301,1510.000"}, 10,
         {"0,1500.000,1", "", "", "", "", "", "", "", "", "", ""}},
        {"depth of -2^32 + 1 m", {"-4294967295,1510.000", "0,1500.000"}, 2, {"0,1500.000,1", "1,1500.00,0", "2,1500.00,0"}},
        {"depth beyond every integer", {"0,1500.000", "99999999999999999999999,1510.000"}, 2,
         {"0,1500.000,1", "", ""}},
    };
    for (const auto& c : cases) {
        TStringList bins;
        // The stale line is gone from every expectation, so AverageIntoBins replaces the list
        // rather than appending to it.
        bins.Add("stale");
        AverageIntoBins(StringListOf(c.Samples), bins, c.MaxDepth);
        EXPECT_EQ(Vector(bins), c.Bins) << c.Name;
    }
}

// BuildColumn reports one of three results. Done means the column was built. BlankSurface means
// metre 0 has no bin, and the column is filled with MaxDepth + 1 empty lines. OutOfRange is for a
// line whose depth does not match its position or whose velocity is 1300 or 1700, and it leaves
// the column empty. When bin lines run out before max depth, the last value is repeated.
TEST(SoundVelocitySteps, ColumnTable)
{
    const struct {
        const char* Name;
        std::vector<String> Bins;
        int MaxDepth;
        TColumnResult Result;
        // 0-based index of the bin line that stopped the column, or -1 when none did.
        int BadLine;
        std::vector<String> Column;
    } cases[] = {
        {"mean of single bins", {"0,1500,1", "1,1510,1", "2,1520,1"}, 2, TColumnResult::Done, -1,
         {"1500.00", "1505.00", "1510.00"}},
        // M2 = (2 * 1500 + 1520) / 3
        {"empty bin repeats the bin above", {"0,1500.00,3", "", "2,1520.00,2"}, 2, TColumnResult::Done, -1,
         {"1500.00", "1500.00", "1506.67"}},
        {"blank surface", {"", "1,1500,1"}, 1, TColumnResult::BlankSurface, -1, {"", ""}},
        {"surface line of another depth", {"5,1500,1"}, 0, TColumnResult::OutOfRange, 0, {}},
        {"bin at the lower limit", {"0,1500,1", "1,1300,1"}, 1, TColumnResult::OutOfRange, 1, {}},
        {"bin at the upper limit", {"0,1700,1"}, 0, TColumnResult::OutOfRange, 0, {}},
        {"surface line at -1 m", {"-1,1500"}, 0, TColumnResult::OutOfRange, 0, {}},
        {"depth beyond any int sum", {"2147483647,1500"}, 0, TColumnResult::OutOfRange, 0, {}},
        {"fewer bin lines than max depth", {"0,1500"}, 2, TColumnResult::Done, -1,
         {"1500.00", "1500.00", "1500.00"}},
    };
    for (const auto& c : cases) {
        TStringList column;
        // Preset to -1 so the table also checks that BuildColumn leaves it unchanged unless a line
        // is out of range.
        int bad = -1;
        EXPECT_EQ(BuildColumn(StringListOf(c.Bins), column, c.MaxDepth, bad), c.Result) << c.Name;
        EXPECT_EQ(bad, c.BadLine) << c.Name;
        EXPECT_EQ(Vector(column), c.Column) << c.Name;
    }
}

} // namespace
