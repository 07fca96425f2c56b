// Datum files: ten lines, parameters before the ellipsoid.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/vcl/SysUtils.h"
#include "tests/transform/TransformTesting.h"
#include "transform/DatumFile.h"

using namespace transform_test;

namespace {

// Ten texts in file order, the name first and the two ellipsoid values last.
const DatumFileTexts Ed50{"ED50X", "1.2", "-0.5", "0.2", "0.9", "-87", "-98", "-121", "6378388", "297"};

TEST(DatumFile, WritesTenCrLfLinesAndReadsThemBack)
{
    ScratchFolder folder;
    const std::string file = folder.File("ed50.datum");
    WriteDatumFile(file, Ed50);
    // Every text, the last one included, is followed by CR LF, and reading the file gives the same
    // ten texts back.
    EXPECT_EQ(ReadBytes(file), "ED50X\r\n1.2\r\n-0.5\r\n0.2\r\n0.9\r\n-87\r\n-98\r\n-121\r\n6378388\r\n297\r\n");
    EXPECT_EQ(ReadDatumFile(file), Ed50);

    // Texts are kept exactly as typed, blanks and all; saving again replaces the file.
    DatumFileTexts odd = Ed50;
    // Leading and trailing blanks and an empty last text survive the round trip unchanged.
    odd[0] = " MY DATUM ";
    odd[9] = "";
    WriteDatumFile(file, odd);
    EXPECT_EQ(ReadDatumFile(file), odd);
}

TEST(DatumFile, ReadsShortLongAndForeignFilesWithoutComplaint)
{
    ScratchFolder folder;
    struct Case {
        const char* name;
        std::string bytes;
        DatumFileTexts texts;
    };
    const std::string longLine(5000, '7');
    // A short file yields only the lines it has. Lines after the tenth are ignored, a UTF-8 byte
    // order mark is dropped, and LF breaks and a missing final break are accepted. A longer line
    // is cut to DatumFileMaxLineLength.
    for (const Case& c : {
             Case{"name only", "ONLY\r\n", {"ONLY"}},
             Case{"empty", "", {}},
             Case{"eleven lines", "A\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\nextra\r\n",
                  {"A", "1", "2", "3", "4", "5", "6", "7", "8", "9"}},
             Case{"LF ends, byte order mark, no end on the last line",
                  "\xEF\xBB\xBF" "B\n1\n2\n3\n4\n5\n6\n7\n8\n9", {"B", "1", "2", "3", "4", "5", "6", "7", "8", "9"}},
             Case{"long line", "C\r\n" + longLine + "\r\n", {"C", longLine.substr(0, DatumFileMaxLineLength)}},
         }) {
        const std::string file = folder.File("case.datum");
        WriteBytes(file, c.bytes);
        EXPECT_EQ(ReadDatumFile(file), c.texts) << c.name;
    }
}

TEST(DatumFile, FailuresRaiseTheFileErrors)
{
    ScratchFolder folder;
    EXPECT_THROW(ReadDatumFile(folder.File("missing.datum")), EFOpenError);
    // A file larger than any datum is refused unread, with the limit.
    const std::string large = folder.File("large.datum");
    WriteBytes(large, "A\r\n");
    // Growing the file with resize_file makes its size alone exceed DatumFileMaxBytes, so the
    // refusal is judged before the content is read.
    std::filesystem::resize_file(large, DatumFileMaxBytes + 1);
    try {
        ReadDatumFile(large);
        ADD_FAILURE() << "a file over the limit was read";
    } catch (const EFOpenError& error) {
        EXPECT_EQ(error.Message, "Cannot open file \"" + large + "\": it is larger than 65536 bytes, the limit for "
                                 "this kind of file.");
    }
    // Writing into a folder that does not exist raises EFCreateError rather than EFOpenError.
    EXPECT_THROW(WriteDatumFile(folder.File("no-such-folder/x.datum"), Ed50), EFCreateError);
}

} // namespace
