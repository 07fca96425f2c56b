// Coordinate text files as the open-or-convert handlers and the file converters read them: the line chunks
// (counting, long lines, line breaks) and the line forms of each kind.
#include <cstdio>
#include <iterator>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "tests/transformcore/FileTesting.h"
#include "transformcore/CoordinateLines.h"

namespace transform_test {

namespace {

// Tests two readers of coordinate text. TLineChunks and CountLineChunks cut a stream into line
// chunks. ReadCoordinateLine reads one line under a TLineForms and returns a TLineRead: a point, a
// refusal with its reason, a title, a blank line, a line that reads two ways, or a point that has
// no geographic position. Chunks and Count feed a string to the chunk reader through fmemopen, so
// no file on disk is needed. Check runs a table of FormCase rows against one TLineForms. The later
// tests show how a TLineWays, filled from a file's other lines, settles a line that reads two
// ways.
std::vector<std::string> Chunks(const std::string& bytes, std::size_t blockSize = 8 << 20)
{
    // fmemopen reads the string's own bytes in place; the const_cast only meets its char*
    // parameter, since mode "r" never writes.
    std::FILE* file = fmemopen(const_cast<char*>(bytes.data()), bytes.size(), "r");
    std::vector<std::string> out;
    if (bytes.empty() || !file)
        return out;
    // blockSize is the number of bytes read at a time; the default, 8 << 20, is 8 MiB.
    TLineChunks chunks(file, blockSize);
    std::string_view chunk;
    while (chunks.Next(chunk))
        out.emplace_back(chunk);
    std::fclose(file);
    return out;
}

long long Count(const std::string& bytes)
{
    // Empty text counts as no chunks, without calling CountLineChunks.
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
    // A line of n characters and its break takes as many chunks as LineChunkLimit bytes hold. The
    // 1000 b's and their break give 499, 499 and the last "bb". 499 characters and a break give a
    // full chunk and then an empty one. A CR LF counts as one break. A NUL drops the rest of its
    // line.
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
        // A 600-byte block holds little more than one chunk, so block ends fall inside lines and
        // must not change the chunks.
        EXPECT_EQ(Chunks(c.bytes, 600), c.chunks) << c.what << " (small blocks)";
        // The count must match the chunk list case by case.
        EXPECT_EQ(Count(c.bytes), static_cast<long long>(c.chunks.size())) << c.what;
    }
}

TEST(LineChunks, CountAcrossBlocksOfAnyLength)
{
    std::string bytes;
    // Line i is its number, a space, i % 1200 x's and a break. The lengths run up to about 1200
    // characters, so many lines span several chunks.
    for (int i = 0; i < 20000; ++i)
        bytes += std::to_string(i) + " " + std::string(static_cast<std::size_t>(i % 1200), 'x') + "\n";
    long long expected = 0;
    for (int i = 0; i < 20000; ++i) {
        // Here total includes the break. For example, i = 5 gives 1 + 1 + 5 + 1 = 8 bytes, which
        // is one chunk.
        const long long total = static_cast<long long>(std::to_string(i).size()) + 1 + i % 1200 + 1;
        expected += (total + LineChunkLimit - 1) / LineChunkLimit;
    }
    EXPECT_EQ(Count(bytes), expected);
    // 4096-byte blocks cut through many of these long lines.
    EXPECT_EQ(static_cast<long long>(Chunks(bytes, 4096).size()), expected);
}

TEST(LineChunks, ABlockMayEndAnywhere)
{
    // Every kind of break and line, in an order of no pattern, cut into blocks of every length around a few
    // chunks: each block ends where a chunk does, so the chunks are those of the file read whole.
    const std::string pieces[] = {
        "P1 455000 4542000 1\n",
        "P2 455000 4542000 2\r",
        "P3 455000 4542000 3\r\n",
        "\r\r\n\n\r",
        std::string(498, 'a') + "\r\n",
        std::string(499, 'b') + "\r\n",
        std::string(498, 'c') + "\r",
        std::string(1200, 'd') + "\n",
        std::string(2600, 'e') + "\r\n",
        std::string("nul\0 in a line\r\n", 16),
    };
    std::string bytes;
    // The fixed seed 3 gives the same mix of pieces on every run.
    std::mt19937 random(3);
    for (int i = 0; i < 60; ++i)
        bytes += pieces[random() % std::size(pieces)];
    // A block one byte longer than the text reads it whole; this gives the reference chunks.
    const std::vector<std::string> whole = Chunks(bytes, bytes.size() + 1);
    // Block sizes run over two whole chunk lengths, so block ends land at every offset within a
    // chunk.
    for (std::size_t blockSize = 2004; blockSize < 2004 + 2 * LineChunkLimit; ++blockSize)
        ASSERT_EQ(Chunks(bytes, blockSize), whole) << "blocks of " << blockSize;
    // Text that ends without a break still gives its last chunk.
    ASSERT_EQ(Chunks(bytes + "no break at the end", 2100).back(), "no break at the end");
}

// One table row of ReadCoordinateLine's expectations. numbers lists only the values to compare, in
// order.
struct FormCase {
    const char* line;
    TLineRead read;
    bool hasId;
    const char* id;       // the ID of a point; the reason of a refused line
    int angleFields;
    std::vector<double> numbers;
};

// A refused line keeps its reason in id. The other fields are ignored, because Check compares them
// only for points.
FormCase Refused(const char* line, const char* reason)
{
    return {line, TLineRead::Refused, false, reason, 0, {}};
}

// A title or blank line, where Check compares nothing but the read.
FormCase Passed(const char* line, TLineRead read)
{
    return {line, read, false, "", 0, {}};
}

// Each line is read into a fresh TCoordinateLine. Refusals are compared by reason, and only points
// by ID, angle fields and numbers.
void Check(const TLineForms& forms, const std::vector<FormCase>& cases)
{
    for (const FormCase& c : cases) {
        TCoordinateLine line;
        String reason;
        ASSERT_EQ(ReadCoordinateLine(c.line, forms, line, &reason), c.read) << c.line << ": " << reason;
        if (c.read == TLineRead::Refused) {
            EXPECT_EQ(reason, c.id) << c.line;
        }
        if (c.read != TLineRead::Point)
            continue;
        EXPECT_EQ(line.HasId, c.hasId) << c.line;
        EXPECT_EQ(std::string(line.Id), c.id) << c.line;
        // Each table row gives latitude and longitude the same field count, so one value checks
        // both.
        EXPECT_EQ(line.AngleFields[0], c.angleFields) << c.line;
        EXPECT_EQ(line.AngleFields[1], c.angleFields) << c.line;
        for (std::size_t i = 0; i < c.numbers.size(); ++i)
            EXPECT_EQ(line.Numbers[i], c.numbers[i]) << c.line << " number " << i;
    }
}

const TLineRead Point = TLineRead::Point;

TEST(CoordinateLines, GeographicForms)
{
    // grid passes true as well. Its table shows that under it a latitude and longitude need no
    // height, which forms refuses as "2 numbers".
    const TLineForms forms{TCoordinateKind::Geographic};
    const TLineForms grid{TCoordinateKind::Geographic, true};
    const std::string longId(600, 'P');
    const char* const geographicCount = ": a point is latitude, longitude and height";
    // An angle takes 3 fields in degrees, minutes and seconds, 2 in degrees and minutes, or 1 in
    // decimal degrees. A hemisphere letter may end an angle, on its own or joined to the last
    // number. Infinite, NaN and out-of-range numbers are refused as not numbers.
    Check(forms, {
                     {"P1 41 30 10.5 29 15 20 100", Point, true, "P1", 3, {41, 30, 10.5, 29, 15, 20, 100}},
                     {"P1\t41.5,29.25 100", Point, true, "P1", 1, {41.5, 29.25, 100}},
                     {"41 30 10.5 29 15 20 100", Point, false, "", 3, {41, 30, 10.5, 29, 15, 20, 100}},
                     {"41.5 29.25 100", Point, false, "", 1, {41.5, 29.25, 100}},
                     {"7 41.5 29.25 100", Point, true, "7", 1, {41.5, 29.25, 100}},
                     {"P1 41 30 29 15 100", Point, true, "P1", 2, {41, 30, 29, 15, 100}},
                     {"41 30 29 15 100", Point, false, "", 2, {41, 30, 29, 15, 100}},
                     {"P6 41 0 36N 29 0 36E 1", Point, true, "P6", 3, {41, 0, 36, 29, 0, 36, 1}},
                     {"41 0 36 S 29 0 36 W 1", Point, false, "", 3, {41, 0, 36, 29, 0, 36, 1}},
                     Refused("P1 41 30 10.5 29 15 20 100 note", "\"note\" is not a number"),
                     Refused("41.5 29.5 10 extra", "\"extra\" is not a number"),
                     Refused("41.5 29.25", (std::string("2 numbers") + geographicCount).c_str()),
                     Refused("P1 41.5 29.25 1e9999", "\"1e9999\" is not a number"),
                     Refused("X 1e999 29 5", "\"1e999\" is not a number"),
                     Refused("X nan 29 5", "\"nan\" is not a number"),
                     Refused("-1e400 29 5", "\"-1e400\" is not a number"),
                     Refused("P1 41 60 0 29 0 0 5", "latitude minutes 60 are not below 60"),
                     Refused("P1 41 0 60 29 0 0 5", "latitude seconds 60 are not below 60"),
                     Refused("P1 41 -5 0 29 0 0 5", "latitude minutes -5 are negative"),
                     Refused("P1 41 0 36E 29 0 36N 5", "latitude letter E is no hemisphere of a latitude"),
                     Refused("P1 -41 0 36S 29 0 36E 5", "latitude minus sign and hemisphere letter S both give its side"),
                     Refused("P1 41 0N 36 29 0 36E 5", "the hemisphere letters do not end a latitude of 1 to 3 "
                                                      "numbers and a longitude of 1 to 3 numbers, followed by the "
                                                      "height or nothing"),
                     Refused("P1 41.5 29.25 100 7", (std::string("4 numbers after the ID") + geographicCount).c_str()),
                     Passed("Point Latitude Longitude Height", TLineRead::Title),
                     Passed("", TLineRead::Blank),
                     Passed(" \t, ", TLineRead::Blank),
                 });
    Check(grid, {{"41.5 29.25", Point, false, "", 1, {41.5, 29.25}},
                 // Without a height, with an ID as without.
                 {"WP1 41.5 29.25", Point, true, "WP1", 1, {41.5, 29.25}},
                 {"WP1 41 30 29 15", Point, true, "WP1", 2, {41, 30, 29, 15}},
                 {"WP1 41 30 15 29 10 5", Point, true, "WP1", 3, {41, 30, 15, 29, 10, 5}},
                 // A numeric first field that cannot be an ID, or whose other reading is no point.
                 {"41.5 29.25 10", Point, false, "", 1, {41.5, 29.25, 10}},
                 {"41 30 10.5 29 15 20 100", Point, false, "", 3, {41, 30, 10.5, 29, 15, 20, 100}},
                 {"7 41.5 29.25 100", Point, true, "7", 1, {41.5, 29.25, 100}},
                 {"41 30 15.5 29 10 5.5 12.5", Point, false, "", 3, {41, 30, 15.5, 29, 10, 5.5, 12.5}}});
    // Numbers that read two ways, as an ID and degrees or as degrees alone, are refused with both readings.
    TCoordinateLine line;
    String reason;
    // Six numbers fit both an ID, two angles of 2 fields and a height, and two angles of 3 fields
    // with no height. The reason spells out both readings.
    ASSERT_EQ(ReadCoordinateLine("41 30 15 29 10 5", grid, line, &reason), TLineRead::TwoWays);
    EXPECT_EQ(reason, "its numbers read two ways: ID \"41\", latitude 30 15, longitude 29 10, height 5; or latitude 41 "
                      "30 15, longitude 29 10 5, no height. Start the line with a point ID that is not a number "
                      "(such as P1) to read it one way");
    // Three numbers are an ID with two decimal angles, or two angles with a height.
    EXPECT_EQ(ReadCoordinateLine("41 29 10", grid, line, &reason), TLineRead::TwoWays);
    // ... unless the file's lines of one of the two forms say which way its lines are meant; a line of another
    // form says nothing of it.
    struct Settling {
        const char* other; // a line of the file that reads one way
        TLineRead read;
        bool hasId;
    };
    // A DMS line with hemisphere letters settles the six numbers as having no ID, and a line with
    // an ID and 2-field angles settles them as an ID reading. The decimal lines match neither
    // form, so the line stays two ways.
    for (const Settling& c : {Settling{"41 30 15N 29 10 5E", Point, false}, Settling{"P1 41 30 29 10 5", Point, true},
                              Settling{"P1 41.5 29.5 10", TLineRead::TwoWays, false},
                              Settling{"41.5 29.5", TLineRead::TwoWays, false}}) {
        TLineWays file;
        // The other line must read one way itself, or it would say nothing about the file.
        file.Count(ReadCoordinateLine(c.other, grid, line), line);
        ASSERT_TRUE(line.OneWay) << c.other;
        file.Count(ReadCoordinateLine("41 30 15 29 10 5", grid, line), line);
        EXPECT_EQ(file.SettlesAny(), c.read == Point) << c.other;
        TLineForms settled = grid;
        // Through File the read consults the counted ways. The line then reads one way, but OneWay
        // is false, because the file settled it and not the line itself.
        settled.File = &file;
        ASSERT_EQ(ReadCoordinateLine("41 30 15 29 10 5", settled, line), c.read) << c.other;
        if (c.read == Point) {
            EXPECT_EQ(line.HasId, c.hasId) << c.other;
            EXPECT_FALSE(line.OneWay);
        }
    }
    // The hemisphere letters settle where each angle ends: a DMS latitude beside a decimal longitude.
    ASSERT_EQ(ReadCoordinateLine("U10 36 59 56.06471S 26.068256839E 473.190", forms, line, &reason), Point) << reason;
    // The latitude's three fields and S give -(36 + 59/60 + 56.06471/3600). The longitude ends at
    // its E after one field, and 473.190 is the height.
    EXPECT_EQ(std::string(line.Id), "U10");
    EXPECT_EQ(line.AngleFields, (std::array<int, 2>{3, 1}));
    EXPECT_DOUBLE_EQ(line.Angles[0], -(36 + 59 / 60.0 + 56.06471 / 3600));
    EXPECT_DOUBLE_EQ(line.Angles[1], 26.068256839);
    EXPECT_DOUBLE_EQ(LineHeight(line), 473.19);
    // Beyond 90 or 180 degrees: read whole, but no position.
    for (const auto& [text, why] : {std::pair{"P1 91 29 5", "latitude 91 lies beyond 90 degrees"},
                                    std::pair{"P1 -95 29 5", "latitude -95 lies beyond 90 degrees"},
                                    std::pair{"41.5 390 5", "longitude 390 lies beyond 180 degrees"},
                                    std::pair{"41.5 4130.25 5", "longitude 4130.25 lies beyond 180 degrees"}}) {
        // These lines read whole but have no geographic position, and the reason names the angle
        // and its limit.
        ASSERT_EQ(ReadCoordinateLine(text, forms, line, &reason), TLineRead::NotGeographical) << text;
        EXPECT_EQ(reason, why);
    }
    const std::string longLine = longId + " 41.5 29.25 100";
    // An ID of 600 characters is kept whole.
    ASSERT_EQ(ReadCoordinateLine(longLine, forms, line), Point);
    EXPECT_EQ(std::string(line.Id), longId) << "an ID is read whole";
}

TEST(CoordinateLines, ProjectedAndEcefForms)
{
    // A first field that is a whole or decimal number may be an ID. 101.5 is an ID because the
    // other reading's elevation, 4597281.735, lies beyond 20 km. An elevation of -20000 passes,
    // and 20000.5 is refused.
    Check({TCoordinateKind::Projected},
          {
              {"P1 500000 4500000 12.5", Point, true, "P1", 0, {500000, 4500000, 12.5}},
              {"1 500000 4500000 12.5", Point, true, "1", 0, {500000, 4500000, 12.5}},
              {"P1 500000 4500000", Point, true, "P1", 0, {500000, 4500000}},
              {"500000.25 4500000 12.5", Point, false, "", 0, {500000.25, 4500000, 12.5}},
              {"500000,4500000", Point, false, "", 0, {500000, 4500000}},
              // A stake-out list: a numeric ID without a height, the other reading's height beyond 20 km.
              {"101 708665.118 4597281.735", Point, true, "101", 0, {708665.118, 4597281.735}},
              {"101.5 708665.118 4597281.735", Point, true, "101.5", 0, {708665.118, 4597281.735}},
              {"P1 708665.118 4597281.735 -20000", Point, true, "P1", 0, {708665.118, 4597281.735, -20000}},
              Refused("P1 708665.118 4597281.735 20000.5",
                      "elevation 20000.5 lies beyond 20 km from the ellipsoid, where no survey point lies"),
              Refused("P1 500000", "1 number after the ID: a point is easting and northing, with an elevation or without"),
              Refused("P1 500000E 4500000", "\"500000E\" is not a number"),
              Passed("Point Easting Northing", TLineRead::Title),
          });
    // A point must lie within 20 km of the ellipsoid: 0 0 6376752.314 lies near the pole, and 0 0
    // 6330000 lies 26.8 km off and is refused.
    Check({TCoordinateKind::Ecef},
          {
              {"P1 4163827.748 2355780.393 4204238.52", Point, true, "P1", 0, {4163827.748, 2355780.393, 4204238.52}},
              {"4163827.748 2355780.393 4204238.52", Point, false, "", 0, {4163827.748, 2355780.393, 4204238.52}},
              {"7 4163827.748 2355780.393 4204238.52", Point, true, "7", 0, {4163827.748, 2355780.393, 4204238.52}},
              {"0 0 6376752.314", Point, false, "", 0, {0, 0, 6376752.314}},
              Refused("101 4000000 2000000", "X, Y, Z 101 4000000 2000000 lie 1901.7 km from the ellipsoid, where no "
                                             "survey point lies (20 km at most)"),
              Refused("P1 4180059.009 2364963.599 4220737.76", "X, Y, Z 4180059.009 2364963.599 4220737.76 lie 25.0 km "
                                                              "from the ellipsoid, where no survey point lies (20 km "
                                                              "at most)"),
              Refused("0 0 6330000", "X, Y, Z 0 0 6330000 lie 26.8 km from the ellipsoid, where no survey point lies "
                                     "(20 km at most)"),
              Refused("P1 4000000 2000000", "2 numbers after the ID: a point is X, Y and Z"),
              Refused("4000000 2000000", "2 numbers: a point is X, Y and Z"),
              Refused("P1 1e3080 2 3", "\"1e3080\" is not a number"),
          });
    TCoordinateLine line;
    // A decimal first field reads here as the easting, with an elevation. A whole number in that
    // place, as below, reads two ways.
    ASSERT_EQ(ReadCoordinateLine("500000.5 4500000 12.5", {TCoordinateKind::Projected}, line), Point);
    EXPECT_TRUE(line.HasElevation);
    ASSERT_EQ(ReadCoordinateLine("P 500000 4500000", {TCoordinateKind::Projected}, line), Point);
    EXPECT_FALSE(line.HasElevation);
    // A whole number first, three numbers: an ID, easting and northing, or easting, northing and elevation.
    String reason;
    ASSERT_EQ(ReadCoordinateLine("500000 4500000 12.5", {TCoordinateKind::Projected}, line, &reason),
              TLineRead::TwoWays);
    EXPECT_EQ(reason, "its numbers read two ways: easting 500000, northing 4500000, elevation 12.5; or ID \"500000\", "
                      "easting 4500000, northing 12.5. Start the line with a point ID that is not a number (such as "
                      "P1) to read it one way");
}

// The sign of the degrees, or the hemisphere letter, gives the side: minutes and seconds go with it.
TEST(CoordinateLines, DegreesCarryTheSignOfTheirFieldOrHemisphere)
{
    const TLineForms forms{TCoordinateKind::Geographic};
    struct Case {
        const char* line;
        double latitude;
        double longitude;
    };
    // The sign of -0 still makes the angle negative, so -0 30 is -0.5. 41 30 36 gives 41 + 0.5 +
    // 0.01 = 41.51. A letter in either case sets the side, so 29 0 36W is -29.01.
    for (const Case& c : {Case{"-41 30 0 29 0 0 0", -41.5, 29}, Case{"-0 30 0 29 0 0 0", -0.5, 29},
                          Case{"0 30 0 29 0 0 0", 0.5, 29}, Case{"-0 30 29 0 0", -0.5, 29},
                          Case{"41 30 36 29 0 0 0", 41.51, 29}, Case{"-41.5 29 0", -41.5, 29},
                          Case{"41 30 0S 29 0 36W 0", -41.5, -29.01}, Case{"P 41 30 0 s 29 0 36 e 0", -41.5, 29.01},
                          Case{"41.5N 29.5E 0", 41.5, 29.5}}) {
        TCoordinateLine line;
        ASSERT_EQ(ReadCoordinateLine(c.line, forms, line), Point) << c.line;
        EXPECT_DOUBLE_EQ(line.Angles[0], c.latitude) << c.line;
        EXPECT_DOUBLE_EQ(line.Angles[1], c.longitude) << c.line;
    }
}

} // namespace

} // namespace transform_test
