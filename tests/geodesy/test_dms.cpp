// Degree-minute-second texts.
#include <cmath>

#include <gtest/gtest.h>

#include "geodesy/AngleReading.h"
#include "geodesy/Dms.h"
#include "tests/geodesy/GeodesyTestSupport.h"

namespace geodesy_test {

namespace {

TEST(FormatDms, WritesDmsAndDmWithThePrecisionDecimals)
{
    struct Case {
        long double degrees;
        const char* selector;
        const char* text;
    };
    for (const Case c : {Case{-30.7486L, "DMS", "-30  44  54.9600"}, Case{30.5L, "DM", "30  30.000000"},
                         Case{30.5L, "dm", "30  30.000000"}, Case{30.5L, "dms", "30  30  0.0000"},
                         Case{10.9999999999L, "DMS", "11  0  0.0000"}, Case{-0.5L, "DM", "-0  30.000000"},
                         Case{-0.51L, "DMS", "-0  30  36.0000"}, Case{0.25L, "DMS", "0  15  0.0000"},
                         Case{30.5L, "D", ""}, Case{30.5L, "Dms", ""}, Case{30.5L, "", ""}}) {
        EXPECT_EQ(FormatDms(c.degrees, c.selector), c.text) << (double)c.degrees << ' ' << c.selector;
    }
    ScopedEngineSettings two(Precision(3, 8, 2, 1));
    EXPECT_EQ(FormatDms(-30.7486L, "DMS"), "-30  44  55.0");
    EXPECT_EQ(FormatDms(-30.7486L, "DM"), "-30  44.92");
}

// Angles between −1° and 0° keep their sign through the texts.
TEST(FormatDms, RoundTripsThroughTheAngleReader)
{
    ScopedEngineSettings fine(Precision(3, 8, 10, 8));
    for (const long double degrees : {-0.5L, -0.0001L, -0.999L, 0.75L, -179.123456L, 45.000001L}) {
        EXPECT_NEAR(ReadAngleText(FormatDms(degrees, "DMS"), AngleAxis::Either).Degrees, degrees, 1e-11L)
            << (double)degrees;
        EXPECT_NEAR(ReadAngleText(FormatDms(degrees, "DM"), AngleAxis::Either).Degrees, degrees, 1e-11L)
            << (double)degrees;
    }
}

// A field that rounds to 60 carries into the unit before it, also across the degree, so the text reads back.
TEST(FormatDms, RoundingCarriesIntoTheNextUnit)
{
    ScopedEngineSettings settings(Precision(3, 8, 6, 4));
    struct Case {
        long double degrees;
        const char* selector;
        const char* text;
    };
    for (const Case c : {Case{40 + 59 / 60.0L + 59.99999L / 3600, "DMS", "41  0  0.0000"},
                         Case{40 + 59.99999999L / 60, "DM", "41  0.000000"},
                         Case{-(40 + 59 / 60.0L + 59.99999L / 3600), "DMS", "-41  0  0.0000"},
                         Case{40 + 58 / 60.0L + 59.99999L / 3600, "DMS", "40  59  0.0000"},
                         Case{-(59 / 60.0L + 59.99999L / 3600), "DMS", "-1  0  0.0000"},
                         Case{40 + 59 / 60.0L + 59.99994L / 3600, "DMS", "40  59  59.9999"}}) {
        const String text = FormatDms(c.degrees, c.selector);
        EXPECT_EQ(text, c.text) << c.selector;
        EXPECT_TRUE(ReadAngleText(text, AngleAxis::Either).Read()) << text;
    }
}

} // namespace

} // namespace geodesy_test
