// The sounder line reader and the two survey rows of a sounding, without the windows.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gnss/sentences/NmeaChecksum.h"
#include "surveycore/SounderLine.h"
#include "surveycore/SounderMessageTypes.h"
#include "tests/surveycore/SurveyTesting.h"

namespace {

// A row's fields, without its line end.
std::vector<std::string> Fields(const std::string& row)
{
    return survey_test::Split(row.substr(0, row.find("\r\n")), ",");
}

// Depth 7.5 at 1520 m/s under a draft of 0.5 m; a number that is not finite, however it is written, is refused
// like any line that does not read.
TEST(ReadSounderLine, CorrectsTheDepthOrRefusesTheLine)
{
    const TSounderMessageType* dpt = FindSounderMessageType("NMEA DPT");
    ASSERT_NE(dpt, nullptr);
    const TSounderSettings settings{"NMEA DPT", dpt->DefaultFormat, "0.5", "1520", nullptr};
    const struct {
        const char* name;
        std::string line;
        bool matched;
        double trueHigh;  // 0: refused
        const char* failure;
    } cases[] = {
        {"a depth", NmeaSentenceOf("SDDPT,7.5,0.5"), true, 7.5 * 1520 / 1500 + 0.5, ""},
        {"1e3080", NmeaSentenceOf("SDDPT,1e3080,0.5"), true, 0, "without a finite number"},
        {"-1e400", NmeaSentenceOf("SDDPT,-1e400,0.5"), true, 0, "without a finite number"},
        {"nan", NmeaSentenceOf("SDDPT,nan,0.5"), true, 0, "without a finite number"},
        {"inf", NmeaSentenceOf("SDDPT,inf,0.5"), true, 0, "without a finite number"},
        {"wrong checksum", "$SDDPT,7.5,0.5*00", false, 0, "wrong checksum"},
        {"another type", "$PQXSMT1,12.345,12.5", false, 0, "not of the message type \"NMEA DPT\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TSounderReading reading = ReadSounderLine(c.line, settings);
        EXPECT_EQ(reading.Accepted, c.trueHigh != 0);
        EXPECT_EQ(reading.TypeMatched, c.matched);
        if (c.trueHigh != 0) {
            EXPECT_DOUBLE_EQ(reading.Depths.TrueHigh, c.trueHigh);
        }
        EXPECT_NE(std::string(reading.Failure).find(c.failure), std::string::npos) << reading.Failure;
    }
}

// The rows of one sounding for each kind of position: the grid fields only with a grid position, and a
// "Simple XYZ.csv" row only then, never 0.00,0.00 with a real depth.
class SounderRows : public survey_test::SurveyFolderTest {};  // the program's date and time formats

TEST_F(SounderRows, GridFieldsOnlyWithAGridPosition)
{
    TSounderDepths depths;
    depths.RawHigh = 12.345;
    depths.TrueHigh = 13.01;
    depths.Velocity = 1520;
    depths.Draft = 0.5;
    const TRowLevels levels{1.25, 47.4, 45.4};
    const auto at = [](bool known, int quality, bool grid) {
        TRowPosition position;
        position.Known = known;
        position.Latitude = 41.0123456789;
        position.Longitude = 29.5;
        position.Quality = quality;
        position.GridKnown = grid;
        position.Easting = 710223.9749;
        position.Northing = 4543138.2587;
        return position;
    };
    const struct {
        const char* name;
        TRowPosition position;
        std::vector<std::string> positionFields; // Lat, Lon, Easting, Northing
        const char* quality;
        const char* xyz;
    } cases[] = {
        {"a fix with its grid position", at(true, 4, true), {"41.0123456789", "29.5", "710223.97", "4543138.26"}, "4",
         "710223.97,4543138.26,-11.76\r\n"},
        {"a fix whose grid position cannot be computed", at(true, 4, false), {"41.0123456789", "29.5", "", ""}, "4",
         ""},
        {"an old fix: its position kept in the coordinates log alone", at(true, 0, true),
         {"41.0123456789", "29.5", "710223.97", "4543138.26"}, "0", ""},
        {"no fix yet", at(false, 4, true), {"", "", "", ""}, "0", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> row =
            Fields(CoordinatesRow(EncodeDate(2025, 3, 7) + EncodeTime(14, 23, 5, 123), c.position, depths,
                                  "Quarex SMT", levels));
        ASSERT_EQ(row.size(), 18u);
        EXPECT_EQ(row[0], "2025-03-07 142305123");
        EXPECT_EQ(std::vector<std::string>(row.begin() + 1, row.begin() + 5), c.positionFields);
        EXPECT_EQ(row[5], "-11.76");
        EXPECT_EQ(row[14], c.quality);
        EXPECT_EQ(SimpleXyzRow(c.position, depths, levels), c.xyz);
    }

    // A receiver without altitude: "RTK Antenna Height" and "RTK Tide" stay empty, the manual tide is kept.
    const std::vector<std::string> row = Fields(CoordinatesRow(EncodeDate(2025, 3, 7), at(true, 4, true), depths,
                                                               "Quarex SMT", {1.25, 0, 0, false}));
    ASSERT_EQ(row.size(), 18u);
    EXPECT_EQ(row[15], "");
    EXPECT_EQ(row[16], "1.25");
    EXPECT_EQ(row[17], "");
}

} // namespace
