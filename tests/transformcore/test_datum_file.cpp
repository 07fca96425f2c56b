// Datum files: ten lines, parameters before the ellipsoid.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/vcl/SysUtils.h"
#include "tests/transformcore/FileTesting.h"
#include "transformcore/DatumFile.h"

namespace transform_test {

namespace {

// The ten texts in the order the file holds them: name, Scale Difference, X, Y and Z Rotations, X,
// Y and Z Shifts, Semi major axis, Inverse flattening. Each number lies inside the range the
// reader checks, so the `with` cases below change exactly one line to make the file fail.
const DatumFileTexts Ed50{"ED50X", "1.2", "-0.5", "0.2", "0.9", "-87", "-98", "-121", "6378388", "297"};

TEST(DatumFile, WritesTenCrLfLinesAndReadsThemBack)
{
    ScratchFolder folder;
    const std::string file = folder.File("ed50.datum");
    WriteDatumFile(file, Ed50);
    // Every line ends with CR LF, the tenth included, and the writer puts nothing before the name.
    EXPECT_EQ(ReadBytes(file), "ED50X\r\n1.2\r\n-0.5\r\n0.2\r\n0.9\r\n-87\r\n-98\r\n-121\r\n6378388\r\n297\r\n");
    EXPECT_EQ(ReadDatumFile(file), Ed50);

    // Texts are kept exactly as typed, blanks and all; saving again replaces the file.
    DatumFileTexts odd = Ed50;
    // Blanks around the name and around a number survive the round trip: the reader checks " 297.0
    // " as a number in range but gives back the text unchanged.
    odd[0] = " MY DATUM ";
    odd[9] = " 297.0 ";
    // Writing over the file that holds Ed50 must leave only the new texts, or the next read would
    // not equal `odd`.
    WriteDatumFile(file, odd);
    EXPECT_EQ(ReadDatumFile(file), odd);
}

TEST(DatumFile, ReadsLongerAndForeignFiles)
{
    ScratchFolder folder;
    struct Case {
        const char* name;
        std::string bytes;
        DatumFileTexts texts;
    };
    // Every case writes the same file name, so each case overwrites the bytes of the one before.
    for (const Case& c : {
             // Only the first ten lines are taken; an eleventh line is ignored rather than
             // refused.
             Case{"eleven lines", "A\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n6378388\r\n297\r\nextra\r\n",
                  {"A", "1", "2", "3", "4", "5", "6", "7", "6378388", "297"}},
             Case{"LF ends, byte order mark, no end on the last line",
                  "\xEF\xBB\xBF" "B\n1\n2\n3\n4\n5\n6\n7\n6378137\n298.257223563",
                  {"B", "1", "2", "3", "4", "5", "6", "7", "6378137", "298.257223563"}},
             Case{"the edges of the ranges", "C\n-1000\n60\n-60\n0\n-9999\n9999\n0\n6000000\n350",
                  {"C", "-1000", "60", "-60", "0", "-9999", "9999", "0", "6000000", "350"}},
             Case{"a sphere", "SPHERE\n0\n0\n0\n0\n0\n0\n0\n6371000\n0",
                  {"SPHERE", "0", "0", "0", "0", "0", "0", "0", "6371000", "0"}},
         }) {
        const std::string file = folder.File("case.datum");
        WriteBytes(file, c.bytes);
        // The case name labels any failing comparison.
        EXPECT_EQ(ReadDatumFile(file), c.texts) << c.name;
    }
}

// A file that does not hold a whole datum is refused with its name and what is wrong: a datum is taken whole
// or not at all.
TEST(DatumFile, RefusesFilesWithoutTenUsableValues)
{
    ScratchFolder folder;
    const std::string file = folder.File("case.datum");
    // Every refusal starts with this prefix, the path in double quotes, followed by the reason of
    // the case.
    const String refused = "Cannot read the datum file \"" + file + "\": ";
    // The line-count reasons end with this text, after the count: "it has 7 lines" plus this
    // suffix.
    const String lineCount = ", a datum takes ten: the name, the Scale Difference, the X, Y and Z Rotations, the X, Y "
                             "and Z Shifts, the Semi major axis and the Inverse flattening.";
    // Writes the first `count` texts, each ending with CR LF. For example, lines(Ed50, 7) drops
    // the two Shifts' last ones and the ellipsoid, leaving seven lines.
    const auto lines = [](DatumFileTexts texts, size_t count) {
        std::string bytes;
        for (size_t i = 0; i < count; ++i)
            bytes += texts[i] + "\r\n";
        return bytes;
    };
    const auto with = [&](size_t line, const char* text) {
        DatumFileTexts texts = Ed50;
        texts[line] = text;
        return lines(texts, texts.size());
    };
    // Too long for a line: the expected message quotes only the first DatumFileMaxLineLength
    // characters of the 5000.
    const std::string longNumber(5000, '7');
    struct Case {
        std::string bytes;
        String reason;
    };
    for (const Case& c : {
             // An empty file has its own reason rather than "it has 0 lines"; "\r\n\r\n" still
             // counts as 2 lines, and one line takes the singular "line".
             Case{"", "the file is empty."},
             Case{"\r\n\r\n", "it has 2 lines" + lineCount},
             Case{"ONLY\r\n", "it has 1 line" + lineCount},
             Case{lines(Ed50, 7), "it has 7 lines" + lineCount},
             Case{lines(Ed50, 9), "it has 9 lines" + lineCount},
             Case{with(0, "  "), "line 1, the name, is blank."},
             Case{with(5, "-87,5"), "line 6, the X Shift, \"-87,5\" looks like a number written with a decimal "
                                    "comma: write the decimals with '.'."},
             Case{with(1, ""), "line 2, the Scale Difference, \"\" is not a number."},
             Case{with(3, "0.2 0.3"), "line 4, the Y Rotation, \"0.2 0.3\" is not a number."},
             Case{with(8, "1e999"), "line 9, the Semi major axis, \"1e999\" is not a number."},
             Case{with(8, longNumber.c_str()),
                  "line 9, the Semi major axis, \"" + longNumber.substr(0, DatumFileMaxLineLength) +
                      "\" is not a number."},
             Case{with(9, "nan"), "line 10, the Inverse flattening, \"nan\" is not a number."},
             Case{with(9, "1"), "line 10, the Inverse flattening, \"1\" is out of range: an inverse flattening "
                                "lies between 250 and 350, or is 0 for a sphere."},
             // Values no datum of the Earth has, such as a file written in the window's order (the ellipsoid
             // first): refused at once, not at the next conversion.
             Case{lines({"ED50X", "6378388", "297", "1.2", "-0.5", "0.2", "0.9", "-87", "-98", "-121"}, 10),
                  "line 2, the Scale Difference, \"6378388\" is out of range: a scale difference lies within "
                  "±1,000 ppm."},
             Case{with(1, "-1000.1"), "line 2, the Scale Difference, \"-1000.1\" is out of range: a scale difference "
                                      "lies within ±1,000 ppm."},
             Case{with(4, "60.01"), "line 5, the Z Rotation, \"60.01\" is out of range: a rotation lies within ±60 "
                                    "arc-seconds."},
             Case{with(2, "-61"), "line 3, the X Rotation, \"-61\" is out of range: a rotation lies within ±60 "
                                  "arc-seconds."},
             Case{with(8, "-98"), "line 9, the Semi major axis, \"-98\" is out of range: a semi-major axis lies "
                                  "between 6,000,000 and 7,000,000 m."},
             Case{with(8, "7000000.5"), "line 9, the Semi major axis, \"7000000.5\" is out of range: a semi-major "
                                        "axis lies between 6,000,000 and 7,000,000 m."},
             Case{with(9, "0.0033528106647474"), "line 10, the Inverse flattening, \"0.0033528106647474\" is out of "
                                                 "range: an inverse flattening lies between 250 and 350, or is 0 for a sphere."},
             Case{with(9, "-121"), "line 10, the Inverse flattening, \"-121\" is out of range: an inverse "
                                   "flattening lies between 250 and 350, or is 0 for a sphere."},
         }) {
        // Each failure is labelled with the reason of its case.
        SCOPED_TRACE(c.reason);
        WriteBytes(file, c.bytes);
        try {
            // Any return counts as a failure; only EConvertError is caught, so any other exception
            // also fails the test.
            ReadDatumFile(file);
            ADD_FAILURE() << "the file was taken";
        } catch (const EConvertError& error) {
            // The whole message is compared: prefix, line number, field name, quoted text and
            // rule.
            EXPECT_EQ(error.Message, refused + c.reason);
        }
    }
}

TEST(DatumFile, FailuresRaiseTheFileErrors)
{
    ScratchFolder folder;
    EXPECT_THROW(ReadDatumFile(folder.File("missing.datum")), EFOpenError);
    // A file larger than any datum is refused unread, with the limit.
    const std::string large = folder.File("large.datum");
    WriteBytes(large, "A\r\n");
    // The file grows to one byte over DatumFileMaxBytes. The expected message below names 65536
    // bytes and is checked in full, with no reason attached to the three bytes written first.
    std::filesystem::resize_file(large, DatumFileMaxBytes + 1);
    try {
        ReadDatumFile(large);
        ADD_FAILURE() << "a file over the limit was read";
    } catch (const EFOpenError& error) {
        EXPECT_EQ(error.Message, "Cannot open file \"" + large + "\": it is larger than 65536 bytes, the limit for "
                                 "this kind of file.");
    }
    // The folder does not exist, so the file cannot be created.
    EXPECT_THROW(WriteDatumFile(folder.File("no-such-folder/x.datum"), Ed50), EFCreateError);
}

} // namespace

} // namespace transform_test
