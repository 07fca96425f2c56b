// The one reader of angle texts.
#include <gtest/gtest.h>

#include "geodesy/AngleReading.h"

namespace {

TEST(ReadAngleText, ReadsDegreesMinutesSecondsAndHemispheres)
{
    struct Case {
        const char* text;
        AngleAxis axis;
        long double degrees;
        int fields;
    };
    const AngleAxis lat = AngleAxis::Latitude;
    const AngleAxis lon = AngleAxis::Longitude;
    const Case cases[] = {
        {"41 30 15.5", lat, 41 + 30 / 60.0L + 15.5L / 3600, 3},
        {"-30  44  55.876", lat, -(30 + 44 / 60.0L + 55.876L / 3600), 3},
        {"30 30", lat, 30.5L, 2},
        {"-12.25", lon, -12.25L, 1},
        {"-0 30 0", lat, -0.5L, 3},
        {"0 30", lat, 0.5L, 2},
        {"41\xC2\xB0" "30'15.5\"N", lat, 41 + 30 / 60.0L + 15.5L / 3600, 3},
        {"41 30 00 S", lat, -41.5L, 3},
        {"29 15 30 W", lon, -(29 + 15 / 60.0L + 30 / 3600.0L), 3},
        {"29 15 30w", lon, -(29 + 15 / 60.0L + 30 / 3600.0L), 3},
        {"41,5", lat, 41 + 5 / 60.0L, 2},
        {"41:30;0", lat, 41.5L, 3},
        {"  12.25\t", lon, 12.25L, 1},
        // A hemisphere letter glued to a number ends it: "36E" is no exponent.
        {"29 0 36E", lon, 29.01L, 3},
        {"29 0 36e", lon, 29.01L, 3},
        {"29.5E", lon, 29.5L, 1},
        {"41S", lat, -41, 1},
        {"1.5e1", lon, 15, 1},
        {"29 59.5", lon, 29 + 59.5L / 60, 2},
        {"41 0 36N", AngleAxis::Either, 41.01L, 3},
        {"29 0 36 W", AngleAxis::Either, -29.01L, 3},
        // The poles and the 180th meridian are positions.
        {"90", lat, 90, 1},
        {"-90", lat, -90, 1},
        {"90 0 0 S", lat, -90, 3},
        {"89 59 59.9999N", lat, 90 - 0.0001L / 3600, 3},
        {"180", lon, 180, 1},
        {"-180", lon, -180, 1},
        {"180 0 0 W", lon, -180, 3},
        {"180 0E", lon, 180, 2},
    };
    for (const Case& c : cases) {
        const AngleReading angle = ReadAngleText(c.text, c.axis);
        EXPECT_TRUE(angle.Read()) << c.text << ": " << angle.Fault;
        EXPECT_NEAR(angle.Degrees, c.degrees, 1e-15L) << c.text;
        EXPECT_EQ(angle.Fields, c.fields) << c.text;
    }
}

// What is no angle is refused with its reason, never read as some other angle (46 75 is not 47.25, 41 60 0 not
// 42, 1e999 not a huge latitude).
TEST(ReadAngleText, RefusesWhatIsNoAngleWithItsReason)
{
    struct Case {
        const char* text;
        AngleAxis axis;
        const char* fault;
        bool notNumber;
    };
    const AngleAxis lat = AngleAxis::Latitude;
    const AngleAxis lon = AngleAxis::Longitude;
    const Case cases[] = {
        {"", lat, "holds no number", true},
        {"   ", lat, "holds no number", true},
        {"\xC2\xB0", lat, "holds no number", true},
        {"N 41 30", lat, "\"N\" is not a number", true},
        {"abc", lat, "\"abc\" is not a number", true},
        {"1e999", lat, "\"1e999\" is not a number", true},
        {"-1e400", lon, "\"-1e400\" is not a number", true},
        {"1e3080", lon, "\"1e3080\" is not a number", true},
        {"nan", lat, "\"nan\" is not a number", true},
        {"inf", lat, "\"inf\" is not a number", true},
        {"41 30 12m", lat, "\"12m\" is not a number", true},
        {"41 30 0 5", lat, "holds more than degrees, minutes and seconds", true},
        {"41 30 N 5", lat, "has text after its hemisphere letter", true},
        {"46 75", lat, "minutes 75 are not below 60", false},
        {"28,75", lat, "minutes 75 are not below 60", false},
        {"41 60 0", lat, "minutes 60 are not below 60", false},
        {"41 0 60", lat, "seconds 60 are not below 60", false},
        {"41 -5 0", lat, "minutes -5 are negative", false},
        {"41 30 -15", lat, "seconds -15 are negative", false},
        {"29 60E", lon, "minutes 60 are not below 60", false},
        {"41 0 36E", lat, "letter E is no hemisphere of a latitude", false},
        {"29 0 36 N", lon, "letter N is no hemisphere of a longitude", false},
        {"-41 30 S", lat, "minus sign and hemisphere letter S both give its side", false},
        // Just beyond the poles and the 180th meridian, and a DMS text that lost its blanks.
        {"90.000001", lat, "90.000001 lies beyond 90 degrees", false},
        {"90 0 0.36 S", lat, "-90.0001 lies beyond 90 degrees", false},
        {"-180.000001", lon, "-180.000001 lies beyond 180 degrees", false},
        {"180 0 0.36E", lon, "180.0001 lies beyond 180 degrees", false},
        {"4130.25", lat, "4130.25 lies beyond 90 degrees", false},
    };
    for (const Case& c : cases) {
        const AngleReading angle = ReadAngleText(c.text, c.axis);
        EXPECT_EQ(angle.Fault, c.fault) << c.text;
        EXPECT_EQ(angle.NotNumber, c.notNumber) << c.text;
        EXPECT_EQ(angle.BeyondRange, String(c.fault).find(" lies beyond ") != String::npos) << c.text;
        EXPECT_FALSE(angle.Read()) << c.text;
    }
}

// A line of a file gives the parts; they are read as the text of the same numbers is.
TEST(ReadAngleParts, AgreesWithTheTextOfTheSameParts)
{
    AngleParts parts;
    parts.Values = {41, 0, 36};
    parts.Count = 3;
    parts.Hemisphere = 'S';
    EXPECT_EQ(ReadAngleParts(parts, AngleAxis::Latitude).Degrees, ReadAngleText("41 0 36S", AngleAxis::Latitude).Degrees);
    EXPECT_EQ(ReadAngleParts(parts, AngleAxis::Longitude).Fault,
              ReadAngleText("41 0 36S", AngleAxis::Longitude).Fault);
    parts.Hemisphere = 0;
    parts.MinusDegrees = true;
    parts.Values = {-0.0L, 30, 0};
    EXPECT_EQ(ReadAngleParts(parts, AngleAxis::Latitude).Degrees, -0.5L);
}

} // namespace
