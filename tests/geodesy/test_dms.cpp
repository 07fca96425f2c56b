// Degree-minute-second texts.
#include <cmath>

#include <gtest/gtest.h>

#include "geodesy/Dms.h"
#include "tests/geodesy/GeodesyTestSupport.h"

using namespace geodesy_test;

namespace {

TEST(ParseDms, ReadsDDmAndDmsTexts)
{
    struct Case {
        const char* text;
        long double degrees;
    };
    for (const Case c : {Case{"-30  44  55.876", -30 - 44 / 60.0L - 55.876L / 3600}, Case{"30 30", 30.5L},
                         Case{"30  44  55.876", 30 + 44 / 60.0L + 55.876L / 3600}, Case{"-12.25", -12.25L},
                         Case{"0 30 0", 0.5L}, Case{"46 75", 47.25L}, Case{"", 0}, Case{"north", 0},
                         Case{"-0  30.000000", -0.5L}, Case{"-0  30  36.0000", -0.51L}}) {
        EXPECT_NEAR(ParseDms(c.text), c.degrees, 1e-15L) << '"' << c.text << '"';
    }
}

TEST(FormatDms, WritesDmsAndDmWithThePrecisionDecimals)
{
    struct Case {
        long double degrees;
        const char* selector;
        const char* text;
    };
    for (const Case c : {Case{-30.7486L, "DMS", "-30  44  54.9600"}, Case{30.5L, "DM", "30  30.000000"},
                         Case{30.5L, "dm", "30  30.000000"}, Case{30.5L, "dms", "30  30  0.0000"},
                         Case{10.9999999999L, "DMS", "10  59  60.0000"}, Case{-0.5L, "DM", "-0  30.000000"},
                         Case{-0.51L, "DMS", "-0  30  36.0000"}, Case{0.25L, "DMS", "0  15  0.0000"},
                         Case{30.5L, "D", ""}, Case{30.5L, "Dms", ""}, Case{30.5L, "", ""}}) {
        EXPECT_EQ(FormatDms(c.degrees, c.selector), c.text) << (double)c.degrees << ' ' << c.selector;
    }
    ScopedEngineSettings two(Precision("3", "8", "2", "1"));
    EXPECT_EQ(FormatDms(-30.7486L, "DMS"), "-30  44  55.0");
    EXPECT_EQ(FormatDms(-30.7486L, "DM"), "-30  44.92");
}

// Angles between −1° and 0° keep their sign through the texts.
TEST(FormatDms, RoundTripsThroughParseDms)
{
    ScopedEngineSettings fine(Precision("3", "8", "10", "8"));
    for (const long double degrees : {-0.5L, -0.0001L, -0.999L, 0.75L, -179.123456L, 45.000001L}) {
        EXPECT_NEAR(ParseDms(FormatDms(degrees, "DMS")), degrees, 1e-11L) << (double)degrees;
        EXPECT_NEAR(ParseDms(FormatDms(degrees, "DM")), degrees, 1e-11L) << (double)degrees;
    }
}

} // namespace
