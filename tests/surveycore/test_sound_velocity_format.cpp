// Auto-detection of a raw sound velocity file's header, delimiter, columns and scan format, and the samples
// step reading data lines with the detected format.
#include <vector>

#include <gtest/gtest.h>

#include "surveycore/SoundVelocityFormat.h"
#include "surveycore/SoundVelocityProfile.h"
#include "tests/surveycore/StringLists.h"

namespace {

using survey_test::StringListOf;

// Each header follows a comment line and comes before a data line. Fields that are neither target
// and lie before the later target are skipped with %*[^d] for the detected delimiter d, and
// nothing after the later target is scanned. For "Date Time,Pressure,Temperature,Sound Velocity",
// depth is field 2 and SV is field 4, so fields 1 and 3 are skipped.
TEST(SoundVelocityFormat, HeaderTable)
{
    const struct {
        const char* Header;
        char Delimiter;
        int SvColumn;  // 1-based, as reported
        int DepthColumn;
        const char* ScanFormat;
        // True when the SV column comes before the depth column, so the first double scanned is
        // the velocity, as in "SV;Temp;Pressure".
        bool SvFirst;
    } cases[] = {
        {"Date Time,Pressure,Temperature,Sound Velocity", ',', 4, 2, "%*[^,],%lf,%*[^,],%lf", false},
        {"DEPTH,SV", ',', 2, 1, "%lf,%lf", false},
        {"SV;Temp;Pressure", ';', 1, 3, "%lf;%*[^;];%lf", true},
        {"Depth,SV,SV2", ',', 3, 1, "%lf,%*[^,],%lf", false},
        {"Sound velocity at depth", ',', 1, 1, "%lf,%lf", false},
        {"Time\tDepth\tSV", '\t', 3, 2, "%*[^\t]\t%lf\t%lf", false},
        {"SV;Depth,Temp", ',', 1, 1, "%lf,%lf", false},   // a comma wins over a semicolon
        {"Time,,Depth,SV,", ',', 4, 3, "%*[^,],%*[^,],%lf,%lf", false},  // empty field counts, trailing adds none
    };
    for (const auto& c : cases) {
        const auto format = DetectSoundVelocityFormat(StringListOf({"# comment", c.Header, "1,2,3"}));
        ASSERT_TRUE(format.Found()) << c.Header;
        EXPECT_EQ(format.HeaderLine, 1) << c.Header;
        EXPECT_EQ(format.Delimiter, c.Delimiter) << c.Header;
        // The format holds 0-based columns, while the table lists them as reported.
        EXPECT_EQ(format.SvColumn + 1, c.SvColumn) << c.Header;
        EXPECT_EQ(format.DepthColumn + 1, c.DepthColumn) << c.Header;
        EXPECT_EQ(format.ScanFormat, c.ScanFormat) << c.Header;
        EXPECT_EQ(format.SvFirst, c.SvFirst) << c.Header;
    }
}

TEST(SoundVelocityFormat, NotFound)
{
    EXPECT_FALSE(DetectSoundVelocityFormat(StringListOf({})).Found());
    // Neither line names both quantities, unlike "Sound velocity at depth" in the table, so no
    // header is found.
    EXPECT_FALSE(DetectSoundVelocityFormat(StringListOf({"Sound velocity", "Depth", "1500,1"})).Found());
}

TEST(SoundVelocityFormat, Summary)
{
    const auto format = DetectSoundVelocityFormat(StringListOf({"x", "y", "Time\tPressure\tSV"}));
    EXPECT_EQ(SoundVelocityFormatSummary(format, false),
              "Auto-detected format:\n- Header at line: 3\n- Delimiter: TAB\n- SV column: 3\n"
              "- Pressure column: 2\n- Search string: %*[^\t]\t%lf\t%lf");
    EXPECT_EQ(SoundVelocityFormatSummary(format, true),
              "Otomatik algilanan format:\n- Baslik satiri: 3\n- Ayirici: TAB\n- SV sutunu: 3\n"
              "- Basinc sutunu: 2\n- Arama dizesi: %*[^\t]\t%lf\t%lf");
}

// Samples are "depth,sv", with depth rounded to whole metres and velocity printed with three
// decimals: pressure 0.4 becomes 0 and 2.2 becomes 2. The line with an empty temperature field
// yields nothing, because a %[ conversion must match at least one character.
TEST(SoundVelocityFormat, DetectedFormatReadsTheDataLines)
{
    const struct {
        std::vector<String> Raw;
        std::vector<String> Samples;
    } files[] = {
        {{"Profiler 7, serial 1", "Date Time,Pressure,Temperature,Sound Velocity",
          "2025-03-07 10:00,0.4,15.2,1500.1", "2025-03-07 10:01,1.6,,1501.2", "2025-03-07 10:02,2.2,15.0,1502.3"},
         {"0,1500.100", "2,1502.300"}},  // the empty temperature field does not scan
        {{"SV;Temp;Pressure", "1499.5;14.1;3.0", "1600.0;14.0;4.0"}, {"3,1499.500", "4,1600.000"}},
        {{"Time\tDepth\tSV", "10:00\t5\t1480.25"}, {"5,1480.250"}},
    };
    for (const auto& file : files) {
        const TStringList raw = StringListOf(file.Raw);
        const auto format = DetectSoundVelocityFormat(raw);
        ASSERT_TRUE(format.Found());
        TStringList samples;
        // Every velocity here lies in the range accepted without a query, so any call to the
        // callback fails the test.
        ASSERT_TRUE(ExtractSamples(raw, samples, format.ScanFormat, format.SvFirst, [](double, int) {
            ADD_FAILURE() << "range warning not expected";
            return true;
        }));
        // Copied into a vector so EXPECT_EQ can compare and print the whole list.
        std::vector<String> got;
        for (int i = 0; i < samples.Count(); ++i)
            got.push_back(samples[i]);
        EXPECT_EQ(got, file.Samples) << file.Raw[0];
    }
}

} // namespace
