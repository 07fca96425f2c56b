// Coordinate text files as the open-or-convert handlers and the file converters read them: the line chunks
// (counting, long lines, line breaks) and the line forms of each kind.
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "tests/transform/TransformTesting.h"
#include "transform/CoordinateLines.h"

using namespace transform_test;

namespace {

// Opens the text as a read-only memory stream and collects every chunk TLineChunks yields, reading
// in blocks of blockSize bytes (8 << 20, that is 8388608, by default). Each view is copied into an
// owned string before the next call to Next.
std::vector<std::string> Chunks(const std::string& bytes, std::size_t blockSize = 8 << 20)
{
    std::FILE* file = fmemopen(const_cast<char*>(bytes.data()), bytes.size(), "r");
    std::vector<std::string> out;
    // An empty text or a failed open gives no chunks, which is what a case with an empty expected
    // list compares against.
    if (bytes.empty() || !file)
        return out;
    TLineChunks chunks(file, blockSize);
    std::string_view chunk;
    while (chunks.Next(chunk))
        out.emplace_back(chunk);
    std::fclose(file);
    return out;
}

long long Count(const std::string& bytes)
{
    // Counts the same chunks through CountLineChunks, which returns only their number. An empty
    // text counts zero without opening a stream, matching the empty list Chunks returns for it.
    if (bytes.empty())
        return 0;
    std::FILE* file = fmemopen(const_cast<char*>(bytes.data()), bytes.size(), "r");
    const long long n = CountLineChunks(file);
    std::fclose(file);
    return n;
}

TEST(LineChunks, CutLinesAsAFiveHundredByteBufferDoes)
{
    const std::string a498(498, 'a');
    const std::string a499(499, 'a');
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::string> chunks;
    };
    // Lines are cut into chunks of at most 499 characters. 1000 characters make 499 + 499 + 2. A
    // line of exactly 499 characters fills a chunk before its break is seen, so the break then
    // ends a second, empty chunk. CR before LF is dropped, and after a NUL the rest of that line
    // is skipped up to the next break.
    const Case cases[] = {
        {"two short lines", "1 2 3\n4 5 6\n", {"1 2 3", "4 5 6"}},
        {"no break at the end", "1 2 3\n4 5 6", {"1 2 3", "4 5 6"}},
        {"CR LF breaks", "1 2 3\r\n4 5 6\r\n", {"1 2 3", "4 5 6"}},
        {"blank lines count", "\n\n\n", {"", "", ""}},
        {"498 characters and a break: one chunk", a498 + "\n", {a498}},
        {"498 characters and CR LF: one chunk", a498 + "\r\n", {a498}},
        {"499 characters and a break: two", a499 + "\n", {a499, ""}},
        {"1000 characters: three", std::string(1000, 'b') + "\n", {std::string(499, 'b'), std::string(499, 'b'), "bb"}},
        {"499 characters without a break: one", a499, {a499}},
        {"a NUL ends the text", std::string("1 2\0 3\n4", 8), {"1 2", "4"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Chunks(c.bytes), c.chunks) << c.what;
        // With 600-byte blocks, block edges fall inside the long lines and between CR and LF, so
        // the same cuts show that chunking does not depend on where a block ends.
        EXPECT_EQ(Chunks(c.bytes, 600), c.chunks) << c.what << " (small blocks)";
        // The counter must agree with the reader for every case, including the empty chunks.
        EXPECT_EQ(Count(c.bytes), static_cast<long long>(c.chunks.size())) << c.what;
    }
}

TEST(LineChunks, CountAcrossBlocksOfAnyLength)
{
    std::string bytes;
    // Line i holds its number, a space, i % 1200 x's and a break, so lengths run up to about 1206
    // bytes and many lines cross the 4096-byte blocks used below.
    for (int i = 0; i < 20000; ++i)
        bytes += std::to_string(i) + " " + std::string(static_cast<std::size_t>(i % 1200), 'x') + "\n";
    long long expected = 0;
    for (int i = 0; i < 20000; ++i) {
        const long long total = static_cast<long long>(std::to_string(i).size()) + 1 + i % 1200 + 1;
        expected += (total + LineChunkLimit - 1) / LineChunkLimit;
    }
    EXPECT_EQ(Count(bytes), expected);
    EXPECT_EQ(static_cast<long long>(Chunks(bytes, 4096).size()), expected);
}

// One expected reading of a line. angleFields is how many fields each angle took: 1 for "41.5", 2
// for "41 30", 3 for "41 30 10.5". Only the first numbers.size() entries of Numbers are checked.
struct FormCase {
    const char* line;
    bool accepted;
    bool hasId;
    const char* id;
    int angleFields;
    std::vector<double> numbers;
};

// Only line and accepted matter here, because Check skips every other field of a refused line.
FormCase Rejected(const char* line)
{
    return {line, false, false, "", 0, {}};
}

void Check(const TLineForms& forms, const std::vector<FormCase>& cases)
{
    for (const FormCase& c : cases) {
        TCoordinateLine line;
        // ASSERT stops at the first wrong accept or refuse, since the remaining fields would mean
        // nothing for that line.
        ASSERT_EQ(ReadCoordinateLine(c.line, forms, line), c.accepted) << c.line;
        if (!c.accepted)
            continue;
        EXPECT_EQ(line.HasId, c.hasId) << c.line;
        EXPECT_EQ(std::string(line.Id), c.id) << c.line;
        EXPECT_EQ(line.AngleFields, c.angleFields) << c.line;
        for (std::size_t i = 0; i < c.numbers.size(); ++i)
            EXPECT_EQ(line.Numbers[i], c.numbers[i]) << c.line << " number " << i;
    }
}

TEST(CoordinateLines, GeographicForms)
{
    // With both flags off, a degree-and-minute line (two fields per angle) is refused, as the "P1
    // 41 30 29 15 100" case shows. With both flags on, the tm forms take it.
    const TLineForms others{TCoordinateKind::Geographic, false, false};
    const TLineForms tm{TCoordinateKind::Geographic, true, true};
    const std::string longId(600, 'P');
    // Four numbers make the first an ID, even the numeric "7". Three numbers have no ID. Height is
    // required, so two numbers are refused. A value of 1e9999 overflows and is refused, and header
    // words, the empty line and a mixed count of angle fields are refused too.
    Check(others, {
                      {"P1 41 30 10.5 29 15 20 100", true, true, "P1", 3, {41, 30, 10.5, 29, 15, 20, 100}},
                      {"P1\t41.5,29.25 100", true, true, "P1", 1, {41.5, 29.25, 100}},
                      {"41 30 10.5 29 15 20 100", true, false, "", 3, {41, 30, 10.5, 29, 15, 20, 100}},
                      {"41.5 29.25 100", true, false, "", 1, {41.5, 29.25, 100}},
                      {"7 41.5 29.25 100", true, true, "7", 1, {41.5, 29.25, 100}},
                      Rejected("P1 41 30 29 15 100"),
                      Rejected("41 30 29 15 100"),
                      Rejected("41.5 29.25"),
                      Rejected("Point Latitude Longitude Height"),
                      Rejected("P1 41.5 29.25 1e9999"),
                      Rejected(""),
                  });
    Check(tm, {
                  {"P1 41 30 29 15 100", true, true, "P1", 2, {41, 30, 29, 15, 100}},
                  {"41 30 29 15 100", true, false, "", 2, {41, 30, 29, 15, 100}},
              });
    TCoordinateLine line;
    const std::string longLine = longId + " 41.5 29.25 100";
    // A 600-character ID is longer than any 499-character chunk, yet it comes back whole, so
    // ReadCoordinateLine works on the full line.
    ASSERT_TRUE(ReadCoordinateLine(longLine, others, line));
    EXPECT_EQ(std::string(line.Id), longId) << "an ID is read whole";
}

TEST(CoordinateLines, ProjectedAndEcefForms)
{
    // Projected lines need two coordinates and take an optional height, with the same ID rule and
    // comma separators. ECEF lines need all three coordinates.
    Check({TCoordinateKind::Projected}, {
                                            {"P1 500000 4500000 12.5", true, true, "P1", 0, {500000, 4500000, 12.5}},
                                            {"1 500000 4500000 12.5", true, true, "1", 0, {500000, 4500000, 12.5}},
                                            {"P1 500000 4500000", true, true, "P1", 0, {500000, 4500000}},
                                            {"500000 4500000 12.5", true, false, "", 0, {500000, 4500000, 12.5}},
                                            {"500000,4500000", true, false, "", 0, {500000, 4500000}},
                                            Rejected("P1 500000"),
                                            Rejected("Point Easting Northing"),
                                        });
    Check({TCoordinateKind::Ecef}, {
                                       {"P1 4000000 2000000 4500000", true, true, "P1", 0, {4e6, 2e6, 4.5e6}},
                                       {"4000000 2000000 4500000", true, false, "", 0, {4e6, 2e6, 4.5e6}},
                                       Rejected("P1 4000000 2000000"),
                                       Rejected("4000000 2000000"),
                                   });
    TCoordinateLine line;
    // HasElevation follows whether a third number was read, and is cleared again when a later line
    // reuses the same TCoordinateLine without one.
    ASSERT_TRUE(ReadCoordinateLine("500000 4500000 12.5", {TCoordinateKind::Projected}, line));
    EXPECT_TRUE(line.HasElevation);
    ASSERT_TRUE(ReadCoordinateLine("P 500000 4500000", {TCoordinateKind::Projected}, line));
    EXPECT_FALSE(line.HasElevation);
}

TEST(CoordinateLines, DegreesCarryTheSignOfTheirField)
{
    const TLineForms forms{TCoordinateKind::Geographic, true, true};
    struct Case {
        const char* line;
        double latitude;
    };
    // The sign of the degree field covers the whole angle, and "-0" keeps it even though -0 equals
    // 0, so "-0 30" gives -0.5. 41 30 36 gives 41 + 30/60 + 36/3600 = 41.51.
    for (const Case& c : {Case{"-41 30 0 29 0 0 0", -41.5}, Case{"-0 30 0 29 0 0 0", -0.5}, Case{"0 30 0 29 0 0 0", 0.5},
                          Case{"-0 30 29 0 0", -0.5}, Case{"41 30 36 29 0 0 0", 41.51}, Case{"-41.5 29 0", -41.5}}) {
        TCoordinateLine line;
        ASSERT_TRUE(ReadCoordinateLine(c.line, forms, line)) << c.line;
        EXPECT_DOUBLE_EQ(LineAngle(line, 0), c.latitude) << c.line;
        EXPECT_EQ(LineAngle(line, 1), 29) << c.line;
    }
}

} // namespace
