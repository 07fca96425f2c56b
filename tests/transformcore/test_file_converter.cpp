// The direct conversion of coordinate files through its entry point: every member's records against the
// engine's text functions fed the texts the window builds, the record layouts under the three separators, the
// signs of degrees, minutes and seconds, the 0,0 rule, elevations, refused parameters, unwritable outputs, the
// order of records on many threads, and members 1, 5 and 6 against PROJ.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <random>
#include <sstream>

#include <gtest/gtest.h>

#include "geodesy/Helmert.h"
#include "geodesy/NumberText.h"
#include "geodesy/TransverseMercator.h"
#include "platform/vcl/CLocaleScope.h"
#include "platform/vcl/FileWrite.h"
#include "platform/vcl/SysUtils.h"
#include "tests/transformcore/FileTesting.h"
#include "transformcore/FileConverter.h"
#include "transformcore/FieldSeparators.h"

namespace transform_test {

namespace {

// WGS-84, and a local datum on the International ellipsoid with a seven-parameter shift to WGS-84.
const String Wgs84 = "6378137 0.00335281066474748 0 0 0 0 0 0 0";
// The ellipsoid's axis and flattening, then seven parameters. Their order matches the Helmert
// string in the PROJ test: scale -1.2, rotations 0.3, -0.5, 0.8, shifts -84, -107, -120.
const String Local = "6378388 0.00336700336700337 -1.2 0.3 -0.5 0.8 -84 -107 -120";
// A datum pair is the source datum followed by the target datum in one blank-separated text.
const String LocalToWgs = Local + " " + Wgs84;
const String WgsToLocal = Wgs84 + " " + Local;
// The axis and flattening of two ellipsoids, WGS-84 first.
const String WgsEllipsoids = "6378137 0.00335281066474748 6378388 0.00336700336700337";
// The same projection as the tmerc string of the PROJ test: central meridian 27, latitude of
// origin 0, scale 0.9996, false easting 500000, false northing 0.
const String Tm27 = "27 0 0.9996 500000 0";

// The conversion of one member with the parameters above: geographic input on the local datum, projected and
// ECEF input on WGS-84.
TFileConversion Conversion(int member, const std::string& input, const std::string& output)
{
    TFileConversion c;
    c.Member = member;
    c.InputFile = input;
    c.OutputFile = output;
    // Members 2, 6 and 7 read WGS-84 input (ECEF or grid) and go to the local datum; every other
    // member starts on the local datum.
    c.DatumPair = member == 2 || member == 6 || member == 7 ? WgsToLocal : LocalToWgs;
    c.EllipsoidPair = WgsEllipsoids;
    c.TmParameters = Tm27;
    // Six parameters of the affine fit: A0 A1 A2 B0 B1 B2, as FitPath uses them.
    if (member == 9 || member == 10)
        c.FitParameters = {"1000.5", "0.9999", "0.0002", "-2000.25", "-0.0003", "1.0001"};
    // Four parameters of the similarity fit: E shift, N shift, rotation in degrees, and scale.
    if (member == 11 || member == 12)
        c.FitParameters = {"1000.5", "-2000.25", "0.75", "1.00002"};
    return c;
}

std::vector<long double> Numbers(const String& text, int count)
{
    // The vector starts as `count` zeros. A text that does not read is a non-fatal failure that
    // names the text.
    std::vector<long double> values(static_cast<std::size_t>(count));
    EXPECT_TRUE(ReadAllNumbers(text, values, NumberWidth::Extended)) << text;
    return values;
}

String F(long double value, int decimals)
{
    return FixedText(value, decimals);
}

// The shortest text that reads back as exactly `value`.
String Exact(double value)
{
    char text[32];
    // std::to_chars without a precision writes the shortest text that reads back as the same
    // double, and 32 characters hold any such text.
    return String(text, std::to_chars(text, text + sizeof text, value).ptr);
}

// What the engine's text functions give for a point of `member` handed over with all its digits, the result
// read back as the window reads it and written with the decimals. `in` holds the line's numbers after its ID,
// angles in decimal degrees.
std::vector<String> TextPath(const TFileConversion& c, const std::vector<double>& in)
{
    const int deg = c.DegreeDecimals;
    const int dist = c.DistanceDecimals;
    auto three = [&](const String& result, int d0, int d1, int d2) {
        const auto v = Numbers(result, 3);
        return std::vector<String>{F(v[0], d0), F(v[1], d1), F(v[2], d2)};
    };
    // The first two numbers, with the third added only for members that take a point; in.at(2)
    // throws if a line has only two numbers.
    const String plane = Exact(in[0]) + " " + Exact(in[1]);
    auto point = [&] { return plane + " " + Exact(in.at(2)); };
    switch (c.Member) {
    case 1:
        // Member 1: geographic on the local datum to ECEF XYZ, all three in metres.
        return three(ConvertCoordinates("XYZ", point(), c.DatumPair), dist, dist, dist);
    case 2:
        // Member 2: ECEF to latitude, longitude and height; only the height takes the distance
        // decimals.
        return three(ConvertEcefCoordinates("BLH", point(), c.DatumPair), deg, deg, dist);
    case 3:
    case 4:
        return three(ConvertCoordinates("BLH", point(), c.DatumPair), deg, deg, dist);
    case 5: {
        // Member 5 sends only latitude and longitude to the grid. The elevation is written back as
        // read, e.g. 152.375 stays 152.375 with 3 decimals.
        const auto v = Numbers(GeoToGrid(plane, c.DatumPair, c.TmParameters, c.EllipsoidPair), 2);
        return {F(v[0], dist), F(v[1], dist), F(in.at(2), dist)};
    }
    case 6: {
        const auto v = Numbers(GridToGeo(plane, c.DatumPair, c.TmParameters, c.EllipsoidPair), 2);
        // Member 6 writes an elevation only if the line had one, and with the degree decimals.
        // That is why 75.5 comes out as 75.50000000 in the elevation test.
        std::vector<String> out = {F(v[0], deg), F(v[1], deg)};
        if (in.size() > 2)
            out.push_back(F(in[2], deg));
        return out;
    }
    case 7:
    case 8:
        return three(ConvertEcefCoordinates("XYZ", point(), c.DatumPair), dist, dist, dist);
    default:
        // Members 9 to 12 have no text function; the test sends them to FitPath.
        return {};
    }
}

// The fitted 2-D transformations written out from their definitions, independent of the converter's form.
std::vector<String> FitPath(const TFileConversion& c, const std::vector<double>& in)
{
    std::vector<long double> p;
    for (const String& text : c.FitParameters)
        p.push_back(StrToFloat(text));
    // Only the first two numbers are transformed; a third is carried through below.
    const long double e = in[0], n = in[1];
    long double x = 0, y = 0;
    if (c.Member == 9 || c.Member == 10) {
        // Forward E' = A0 + A1 E + A2 N, N' = B0 + B1 E + B2 N; reverse by Cramer's rule.
        if (c.Member == 9) {
            x = p[0] + p[1] * e + p[2] * n;
            y = p[3] + p[4] * e + p[5] * n;
        } else {
            // The determinant of the linear part. With Conversion's parameters: 0.9999·1.0001 −
            // 0.0002·(−0.0003) = 1.00000005. Parameters that make it 0, such as 1 1 1 0 1 1, are
            // refused before any output is written.
            const long double d = p[1] * p[5] - p[2] * p[4];
            x = (p[5] * (e - p[0]) - p[2] * (n - p[3])) / d;
            y = (p[1] * (n - p[3]) - p[4] * (e - p[0])) / d;
        }
    } else {
        // The rotation parameter is in degrees and becomes radians here.
        const long double t = p[2] * 3.141592653589793L / 180;
        const long double s = p[3];
        if (c.Member == 11) {
            x = s * (e * cosl(t) + n * sinl(t)) + p[0];
            y = s * (-e * sinl(t) + n * cosl(t)) + p[1];
        } else {
            // The reverse takes away the shift, rotates back by the same angle and divides by the
            // scale. A scale of 0 is refused by the converter.
            const long double dx = e - p[0], dy = n - p[1];
            x = (dx * cosl(t) - dy * sinl(t)) / s;
            y = (dx * sinl(t) + dy * cosl(t)) / s;
        }
    }
    // A third number is carried through unchanged, with the distance decimals.
    std::vector<String> out = {F(x, c.DistanceDecimals), F(y, c.DistanceDecimals)};
    if (in.size() > 2)
        out.push_back(F(in[2], c.DistanceDecimals));
    return out;
}

// Splits on CR LF only. A last piece without CR LF, or a line ending in a bare LF, carries the "
// (no CR LF)" mark, so a wrong line end fails the comparison and shows where. Empty text gives no
// lines.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start) + " (no CR LF)");
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

std::string Joined(const std::vector<String>& fields, char separator)
{
    std::string out;
    for (const String& field : fields)
        out += (out.empty() ? "" : std::string(1, separator)) + field;
    return out;
}

// Each test gets a new scratch folder for its input and outputs.
class FileConverter : public testing::Test {
protected:
    ScratchFolder Folder;

    // Writes the text as input.txt and returns the path; each call replaces the previous input.
    std::string Input(const std::string& text)
    {
        const std::string name = Folder.File("input.txt");
        WriteBytes(name, text);
        return name;
    }
};

TEST_F(FileConverter, EveryMemberWritesTheTextPathsRecordsUnderEachSeparator)
{
    // One point of each kind, written with and without an ID; geographic angles in degrees, the same point in
    // d m s in a third line.
    struct Kind {
        std::vector<int> members;
        std::vector<double> point;
        std::string dmsLine; // the point again in degrees, minutes and seconds, without ID ("" for none)
    };
    // One point per group of members that read the same kind of input: geographic, ECEF, grid for
    // member 6, and grid for the fits.
    const Kind kinds[] = {
        {{1, 3, 4, 5}, {41.0253125, 28.9743625, 152.375}, "41 1 31.125 28 58 27.705 152.375"},
        {{2, 7, 8}, {4208830.125, 2334850.5, 4171267.25}, ""},
        {{6}, {455000.125, 4542000.25, 75.5}, ""},
        {{9, 10, 11, 12}, {455000.125, 4542000.25, 75.5}, ""},
    };
    // Each separator code with the character the output is expected to put between fields.
    const std::pair<int, char> separators[] = {{TabSeparatorCode, '\t'}, {CommaSeparatorCode, ','}, {BlankSeparatorCode, ' '}};
    for (const Kind& kind : kinds) {
        std::ostringstream numbers;
        // Seventeen significant digits keep every double exact in the input. The stream starts
        // with a blank, so substr(1) gives the same numbers without an ID.
        numbers.precision(17);
        for (double v : kind.point)
            numbers << ' ' << v;
        // The input lines end with LF; the records are expected with CR LF.
        const std::string input = Input("P-17" + numbers.str() + "\n" + numbers.str().substr(1) + "\n"
                                        + (kind.dmsLine.empty() ? "" : kind.dmsLine + "\n"));
        // The display precision rounds the records only: with 4 degree and 1 metre decimals the inputs keep
        // every digit.
        for (int member : kind.members) {
            for (const auto& [code, separator] : separators) {
                for (const auto& [degrees, metres] : {std::pair{8, 3}, std::pair{4, 1}}) {
                    TFileConversion c = Conversion(member, input, Folder.File("out.txt"));
                    c.SeparatorCode = code;
                    c.DegreeDecimals = degrees;
                    c.DistanceDecimals = metres;
                    const TConversionReport report = ConvertCoordinateFile(c);
                    ASSERT_EQ(report.Outcome, TConversionOutcome::Converted) << member;
                    // The d m s line gives the same record as the decimal one. For example, 1′
                    // 31.125″ = 91.125/3600 = 0.0253125°, which gives 41.0253125.
                    const auto expected = member >= 9 ? FitPath(c, kind.point) : TextPath(c, kind.point);
                    const std::string record = Joined(expected, separator);
                    // An ID is written back as the first field, followed by the output separator;
                    // a line without an ID gets no ID field.
                    std::vector<std::string> want = {"P-17" + std::string(1, separator) + record, record};
                    if (!kind.dmsLine.empty())
                        want.push_back(record);
                    EXPECT_EQ(Lines(ReadBytes(c.OutputFile)), want)
                        << "member " << member << " separator " << code << " decimals " << degrees << " " << metres;
                    // One record for each input line, the d m s line included.
                    EXPECT_EQ(report.Records, static_cast<long long>(want.size())) << member;
                }
            }
        }
    }
}

TEST_F(FileConverter, DegreesCarryTheirSignIntoMinutesAndSeconds)
{
    // Both datums WGS-84: the geographic members give back the angles they read.
    const std::string input = Input("A -41 30 0 29 0 0 10\n"
                                    "B -0 30 0 29 0 0 10\n"
                                    "C 0 30 0 29 0 0 10\n"
                                    "D 41 30 0 -29 15 0 10\n");
    // With the same datum on both sides, members 3 and 4 give back the angles as read, in decimal
    // degrees.
    for (int member : {3, 4}) {
        TFileConversion c = Conversion(member, input, Folder.File("out.txt"));
        c.DatumPair = Wgs84 + " " + Wgs84;
        c.SeparatorCode = BlankSeparatorCode;
        ASSERT_EQ(ConvertCoordinateFile(c).Outcome, TConversionOutcome::Converted);
        // The sign of the degrees applies to the minutes too, even when the degrees are -0: "-0 30
        // 0" is -0.5, and "-29 15 0" is -(29 + 15/60) = -29.25. The texts show the default
        // decimals: 8 for degrees, 3 for metres.
        EXPECT_EQ(Lines(ReadBytes(c.OutputFile)), (std::vector<std::string>{"A -41.50000000 29.00000000 10.000",
                                                                            "B -0.50000000 29.00000000 10.000",
                                                                            "C 0.50000000 29.00000000 10.000",
                                                                            "D 41.50000000 -29.25000000 10.000"}))
            << member;
    }
    // Members 1 and 5 read the same angles: each d m s line converts as its decimal-degree twin.
    for (int member : {1, 5}) {
        // Each d m s line sits right before its decimal twin, so their records must match line for
        // line.
        TFileConversion c = Conversion(member, Input("A -41 30 0 29 15 0 10\nA -41.5 29.25 10\nB -0 30 0 29 15 0 10\n"
                                                     "B -0.5 29.25 10\n"),
                                       Folder.File("out.txt"));
        ASSERT_EQ(ConvertCoordinateFile(c).Outcome, TConversionOutcome::Converted);
        const auto lines = Lines(ReadBytes(c.OutputFile));
        ASSERT_EQ(lines.size(), 4u) << member;
        EXPECT_EQ(lines[0], lines[1]) << member;
        EXPECT_EQ(lines[2], lines[3]) << member;
    }
}

TEST_F(FileConverter, OnlyTheGridMembersLeaveOutZeroZero)
{
    struct Case {
        int member;
        const char* line;
        bool kept;
    };
    // Only members 5 and 6 drop a line whose first two numbers are both 0. A millionth of a degree
    // is enough to keep it, and ECEF member 7 keeps 0 0 z.
    for (const Case& c : {Case{1, "P 0 0 0", true}, Case{3, "P 0 0 0", true}, Case{4, "P 0 0 0", true},
                          Case{5, "P 0 0 0", false}, Case{5, "P 0 0.000001 0", true}, Case{6, "P 0 0 5", false},
                          Case{9, "P 0 0 5", true}, Case{10, "P 0 0 5", true}, Case{11, "P 0 0 5", true},
                          Case{12, "P 0 0 5", true}, Case{7, "P 0 0 6356752.314", true}}) {
        TFileConversion conversion = Conversion(c.member, Input(std::string(c.line) + "\n"), Folder.File("out.txt"));
        const TConversionReport report = ConvertCoordinateFile(conversion);
        ASSERT_EQ(report.Outcome, TConversionOutcome::Converted) << c.member;
        EXPECT_EQ(report.Records, c.kept ? 1 : 0) << c.member << " " << c.line;
        // A dropped point leaves no record, so the output holds no bytes.
        EXPECT_EQ(ReadBytes(conversion.OutputFile).empty(), !c.kept) << c.member << " " << c.line;
    }
}

TEST_F(FileConverter, TmToGeographicCarriesTheElevationWhenThereIsOne)
{
    // Lines with and without ID and with and without elevation; a line with two numbers gets two
    // fields back.
    TFileConversion c = Conversion(6, Input("P1 455000 4542000 75.5\nP2 455000 4542000\n455000.5 4542000 75.5\n"
                                            "455000 4542000\n"),
                                   Folder.File("out.txt"));
    c.SeparatorCode = BlankSeparatorCode;
    ASSERT_EQ(ConvertCoordinateFile(c).Outcome, TConversionOutcome::Converted);
    // TextPath is fed two numbers, so it gives only latitude and longitude; the elevation is
    // appended to the expected texts by hand.
    const auto latLon = Joined(TextPath(c, {455000, 4542000}), ' ');
    const auto latLonHalf = Joined(TextPath(c, {455000.5, 4542000}), ' ');
    EXPECT_EQ(Lines(ReadBytes(c.OutputFile)), (std::vector<std::string>{"P1 " + latLon + " 75.50000000", "P2 " + latLon,
                                                                        latLonHalf + " 75.50000000", latLon}));
}

TEST_F(FileConverter, RefusedParametersLeaveTheOldOutputAsItWas)
{
    const std::string input = Input("P1 455000 4542000 75.5\n");
    const std::string output = Folder.File("out.txt");
    struct Case {
        int member;
        std::vector<String> parameters;
    };
    // In order: an empty parameter, a zero determinant (1·1 − 1·1), an empty angle, a zero scale,
    // too few parameters, and a parameter that is not a number.
    for (const Case& c : {Case{9, {"", "1", "0", "0", "0", "1"}}, Case{10, {"1", "1", "1", "0", "1", "1"}},
                          Case{11, {"0", "0", "", "1"}}, Case{12, {"0", "0", "0", "0"}}, Case{10, {"1", "2"}},
                          Case{9, {"1", "x", "0", "0", "0", "1"}}}) {
        // The old output is restored before each case, so each case proves it was left alone.
        WriteBytes(output, "old contents");
        TFileConversion conversion = Conversion(c.member, input, output);
        conversion.FitParameters = c.parameters;
        EXPECT_EQ(ConvertCoordinateFile(conversion).Outcome, TConversionOutcome::NoFitParameters) << c.member;
        EXPECT_EQ(ReadBytes(output), "old contents") << c.member;
    }
    WriteBytes(output, "old contents");
    TFileConversion conversion = Conversion(5, input, output);
    // With no datum pair, member 5 is refused before any output is written.
    conversion.DatumPair = "";
    EXPECT_EQ(ConvertCoordinateFile(conversion).Outcome, TConversionOutcome::NoDatums);
    EXPECT_EQ(ReadBytes(output), "old contents");
    conversion = Conversion(5, Folder.File("missing.txt"), output);
    EXPECT_EQ(ConvertCoordinateFile(conversion).Outcome, TConversionOutcome::CannotOpenInput);
    EXPECT_EQ(ReadBytes(output), "old contents");
    // Only input.txt and out.txt are left in the folder; a refusal leaves no other file behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Folder.Path()), {}), 2) << "no temporary file left";
}

TEST_F(FileConverter, AnUnwritableOutputSaysSoAndKeepsTheOldFile)
{
    std::string text;
    // Twenty thousand records give output far beyond the 100000 passed to the simulated full disk
    // below.
    for (int i = 0; i < 20000; ++i)
        text += "P" + std::to_string(i) + " 455000 4542000 75.5\n";
    const std::string input = Input(text);
    const std::string output = Folder.File("out.txt");
    const TFileConversion nowhere = Conversion(9, input, Folder.File("no-such-folder/out.txt"));
    const TConversionReport refused = ConvertCoordinateFile(nowhere);
    EXPECT_EQ(refused.Outcome, TConversionOutcome::CannotCreateOutput);
    // The reason after the quoted path is the system's text for the error.
    EXPECT_EQ(ConversionFailureMessage(nowhere, refused),
              "Cannot create output file \"" + nowhere.OutputFile + "\": No such file or directory");

    WriteBytes(output, "old contents");
    SimulateDiskFull(100000);
    const TConversionReport report = ConvertCoordinateFile(Conversion(9, input, output));
    // Reset with -1 right after the call, before any expectation runs.
    SimulateDiskFull(-1);
    EXPECT_EQ(report.Outcome, TConversionOutcome::CannotWriteOutput);
    EXPECT_EQ(ConversionFailureMessage(Conversion(9, input, output), report),
              "Cannot write output file \"" + output + "\": No space left on device");
    // A failed write leaves the earlier output untouched.
    EXPECT_EQ(ReadBytes(output), "old contents");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Folder.Path()), {}), 2) << "no temporary file left";
}

TEST_F(FileConverter, ManyThreadsWriteTheRecordsInInputOrder)
{
    std::string text;
    std::mt19937 random(5);
    std::uniform_real_distribution<double> offset(-2, 2);
    for (int i = 0; i < 60000; ++i) {
        char line[96];
        const TCLocaleScope pointDecimals; // the file's numbers, whatever locale the test runs in
        std::snprintf(line, sizeof line, "P%d %.8f %.8f %.3f\n", i, 41 + offset(random), 27 + offset(random),
                      100 + offset(random));
        // Every seventh line, from i = 3 on, is a header that gets skipped, so skips fall inside
        // the blocks the threads share.
        text += i % 7 == 3 ? std::string("header words here\n") : std::string(line);
    }
    const std::string input = Input(text);
    TFileConversion one = Conversion(5, input, Folder.File("one.txt"));
    one.Threads = 1;
    TFileConversion many = Conversion(5, input, Folder.File("many.txt"));
    many.Threads = 6;
    std::vector<long long> progress;
    // Called with the number of lines read so far; returning true lets the conversion go on.
    many.Progress = [&](long long lines) {
        progress.push_back(lines);
        return true;
    };
    const TConversionReport a = ConvertCoordinateFile(one);
    const TConversionReport b = ConvertCoordinateFile(many);
    EXPECT_EQ(a.Records, b.Records);
    EXPECT_EQ(b.Lines, 60000);
    // The one-thread and six-thread outputs must match byte for byte, so records keep input order.
    EXPECT_EQ(ReadBytes(one.OutputFile), ReadBytes(many.OutputFile));
    ASSERT_FALSE(progress.empty());
    // The last report counts every line, header lines included.
    EXPECT_EQ(progress.back(), 60000);
}

TEST_F(FileConverter, CountsTheLinesReadConvertedAndSkippedAndNamesTheFirstSkipped)
{
    std::string tenPoints;
    // Each point line ends with CR alone.
    for (int i = 1; i <= 10; ++i)
        tenPoints += "P" + std::to_string(i) + " 455000 4542000 75.5\r";
    struct Case {
        const char* name;
        std::string text;
        long long lines, records, firstSkipped, blank;
    };
    const Case cases[] = {
        {"header and broken lines", "E N H\nP1 455000 4542000 1\nP2 455000\nP3 455000 4542000 2\nP4 x 4542000 3\n", 5, 2,
         1, 0},
        {"all converted", "P1 455000 4542000 1\r\nP2 455000 4542000 2\r\n", 2, 2, 0, 0},
        {"CR alone ends a line", tenPoints, 10, 10, 0, 0},
        {"CR alone, CR LF and LF mixed", "P1 1 2 3\rP2 1 2 3\r\nP3 1 2 3\n\rP4 1 2\r", 5, 4, 0, 1},
        {"blank and skipped", "P1 1 2 3\n \t\nP2 1 2 3\nP3\n\n", 5, 2, 4, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TConversionReport report = ConvertCoordinateFile(Conversion(9, Input(c.text), Folder.File("out.txt")));
        ASSERT_EQ(report.Outcome, TConversionOutcome::Converted);
        EXPECT_EQ(report.Lines, c.lines);
        EXPECT_EQ(report.Records, c.records);
        EXPECT_EQ(report.Skipped, c.lines - c.records - c.blank);
        EXPECT_EQ(report.Blank, c.blank);
        EXPECT_EQ(report.FirstSkippedLine, c.firstSkipped);
        // The output holds one line for each record.
        EXPECT_EQ(Lines(ReadBytes(Folder.File("out.txt"))).size(), static_cast<std::size_t>(c.records));
    }

    // The line numbers run on over the blocks the threads share, whichever break ends the lines: the refused
    // lines and the decimal-comma line are named by their numbers in the file.
    for (const char* end : {"\n", "\r", "\r\n"}) {
        SCOPED_TRACE(testing::PrintToString(std::string(end)));
        std::string many;
        for (int i = 1; i <= 300000; ++i)
            many += (i == 123457   ? std::string("P123457 455000 x 1")
                     : i == 250000 ? "P250000 455000,5 4542000,5"
                                   : "P" + std::to_string(i) + " 455000 4542000 1") +
                    end;
        TFileConversion c = Conversion(9, Input(many), Folder.File("out.txt"));
        // Four threads split the file into blocks, so the line numbers must carry over each
        // block's start.
        c.Threads = 4;
        const TConversionReport report = ConvertCoordinateFile(c);
        EXPECT_EQ(report.Lines, 300000);
        EXPECT_EQ(report.Skipped, 2);
        EXPECT_EQ(report.FirstSkippedLine, 123457);
        EXPECT_EQ(ConversionCountsText(report),
                  "300000 lines read: 299998 converted, 2 skipped (the first is line 123457).");
        // The refused lines are listed in file order with their line numbers; the decimal-comma
        // line is also named apart.
        ASSERT_EQ(report.Findings.Listed.size(), 2u);
        EXPECT_EQ(report.Findings.Listed[0].first, 123457);
        EXPECT_EQ(report.Findings.Listed[1].first, 250000);
        EXPECT_EQ(report.Findings.DecimalCommaLine, 250000);
    }
}

TEST_F(FileConverter, TmMembersCountThePointsBeyondTheSeriesWidth)
{
    // Central meridian 27: 33.5 and 20.9 lie beyond 6 degrees, 32.9 and 21.1 within.
    TFileConversion toGrid = Conversion(5, Input("A 41 33.5 0\nB 41 32.9 0\nC 41 21.1 0\nD 41 20.9 0\n"),
                                        Folder.File("grid.txt"));
    const TConversionReport grid = ConvertCoordinateFile(toGrid);
    EXPECT_EQ(grid.Records, 4);
    // Points beyond the width are still converted and counted as records; they are only counted
    // apart.
    EXPECT_EQ(grid.BeyondSeriesWidth, 2);
    EXPECT_EQ(ConversionCountsText(grid), "4 lines read: 4 converted, 0 skipped. 2 points lie more than 6 degrees of "
                                          "longitude from the central meridian, where the projection is not accurate.");

    // Back from the grid: the output longitude decides.
    const auto lines = Lines(ReadBytes(toGrid.OutputFile));
    std::string projected;
    for (const std::string& line : lines)
        projected += line + "\n";
    const TConversionReport back = ConvertCoordinateFile(Conversion(6, Input(projected), Folder.File("back.txt")));
    EXPECT_EQ(back.Records, 4);
    EXPECT_EQ(back.BeyondSeriesWidth, 2);
    EXPECT_EQ(ConvertCoordinateFile(Conversion(3, Input("A 41 33.5 0\n"), Folder.File("datum.txt"))).BeyondSeriesWidth, 0)
        << "no projection, no limit";
}

TEST_F(FileConverter, AStoppedConversionLeavesNoFileAndKeepsTheOldOne)
{
    std::string text;
    for (int i = 0; i < 200000; ++i)
        text += "P" + std::to_string(i) + " 455000 4542000 75.5\n";
    const std::string input = Input(text);
    for (bool oldFile : {false, true}) {
        // With stopAt 1 the callback returns false at its first call. With stopAt 2 it returns
        // false only once all 200000 lines are read, and even then the outcome is Stopped and
        // nothing is written.
        for (int stopAt : {1, 2}) { // at the first report, and at the last one (everything converted)
            const std::string output = Folder.File("out.txt");
            std::filesystem::remove(output);
            if (oldFile)
                WriteBytes(output, "old contents");
            TFileConversion c = Conversion(5, input, output);
            int calls = 0;
            long long last = 0;
            c.Progress = [&](long long lines) {
                last = lines;
                return stopAt == 1 ? ++calls < 1 : lines < 200000;
            };
            const TConversionReport report = ConvertCoordinateFile(c);
            EXPECT_EQ(report.Outcome, TConversionOutcome::Stopped) << stopAt;
            // A stop is not a failure, so it has no message.
            EXPECT_EQ(ConversionFailureMessage(c, report), "");
            if (stopAt == 2) {
                EXPECT_EQ(last, 200000);
            }
            // The output exists afterwards only if an old one was there before.
            EXPECT_EQ(std::filesystem::exists(output), oldFile);
            if (oldFile) {
                EXPECT_EQ(ReadBytes(output), "old contents");
            }
            // The folder holds input.txt, plus out.txt only when an old file was written.
            EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Folder.Path()), {}), oldFile ? 2 : 1)
                << "no temporary file left";
        }
    }
}

// PROJ's cct on a pipeline, one line "x y z" per point; the rows of its output.
std::vector<std::array<double, 3>> Cct(const std::string& pipeline, const std::string& points, const std::string& folder)
{
    const std::string in = folder + "/cct-in.txt";
    WriteBytes(in, points);
    // -d 12 asks cct for 12 decimals; stderr is merged, so an error text is read too.
    const std::string command = "cct -d 12 " + pipeline + " " + in + " 2>&1";
    // If the pipe cannot be opened, no rows come back, and the size assertions in the test fail.
    std::FILE* pipe = ::popen(command.c_str(), "r");
    std::vector<std::array<double, 3>> rows;
    if (!pipe)
        return rows;
    char line[512];
    while (std::fgets(line, sizeof line, pipe)) {
        std::array<double, 3> row{};
        std::istringstream fields(line);
        fields.imbue(std::locale::classic());
        // Only lines with three leading numbers count as rows, so error text adds no rows and
        // shows up as a short count.
        if (fields >> row[0] >> row[1] >> row[2])
            rows.push_back(row);
    }
    ::pclose(pipe);
    return rows;
}

TEST_F(FileConverter, AgreesWithProjThroughASevenParameterDatum)
{
    const std::string local = "+a=6378388 +rf=297";
    const std::string toWgs =
        "+proj=helmert +x=-84 +y=-107 +z=-120 +rx=0.3 +ry=-0.5 +rz=0.8 +s=-1.2 +convention=coordinate_frame +exact";
    const std::string tmerc = "+proj=tmerc +lon_0=27 +lat_0=0 +k=0.9996 +x_0=500000 +y_0=0 +ellps=WGS84";
    std::mt19937 random(10000);
    // Longitudes stay within 3 degrees of the central meridian, inside the series width.
    std::uniform_real_distribution<double> latitude(20, 60), offset(-3, 3), height(-50, 3000);
    std::string geographic, cctGeographic, cctSurface;
    for (int i = 0; i < 10000; ++i) {
        char line[128];
        const TCLocaleScope pointDecimals; // the file's numbers, whatever locale the test runs in
        const double lat = latitude(random), lon = 27 + offset(random), h = height(random);
        std::snprintf(line, sizeof line, "%.10f %.10f %.4f\n", lat, lon, h);
        geographic += line;
        // cct takes longitude first. The grid input has height 0, because the grid conversions go
        // through the datum at height 0.
        std::snprintf(line, sizeof line, "%.10f %.10f %.4f\n", lon, lat, h);
        cctGeographic += line;
        std::snprintf(line, sizeof line, "%.10f %.10f 0\n", lon, lat);
        cctSurface += line;
    }
    const std::string input = Input(geographic);

    // Member 1: geographic on the local datum to WGS-84 ECEF; member 5: to the WGS-84 TM grid, through the datum
    // at height 0 as the grid conversions go.
    const auto ecef = Cct("+proj=pipeline +step +proj=cart " + local + " +step " + toWgs, cctGeographic, Folder.Path());
    const auto grid = Cct("+proj=pipeline +step +proj=cart " + local + " +step " + toWgs
                              + " +step +inv +proj=cart +ellps=WGS84 +step " + tmerc,
                          cctSurface, Folder.Path());
    ASSERT_EQ(ecef.size(), 10000u) << "cct (proj-bin) must run";
    ASSERT_EQ(grid.size(), 10000u);
    double worstMetres = 0, worstDegrees = 0;
    for (int member : {1, 5}) {
        TFileConversion c = Conversion(member, input, Folder.File("out.txt"));
        c.DistanceDecimals = 6;
        c.DegreeDecimals = 10;
        c.SeparatorCode = BlankSeparatorCode;
        ASSERT_EQ(ConvertCoordinateFile(c).Records, 10000);
        std::istringstream out(ReadBytes(c.OutputFile));
        out.imbue(std::locale::classic());
        for (int i = 0; i < 10000; ++i) {
            double v[3] = {};
            out >> v[0] >> v[1] >> v[2];
            // Row i of cct matches output record i; member 5 compares only easting and northing.
            const auto& want = member == 1 ? ecef[static_cast<std::size_t>(i)] : grid[static_cast<std::size_t>(i)];
            for (int k = 0; k < (member == 1 ? 3 : 2); ++k)
                worstMetres = std::max(worstMetres, std::fabs(v[k] - want[static_cast<std::size_t>(k)]));
        }
    }
    // Every compared coordinate agrees within a millimetre.
    EXPECT_LT(worstMetres, 1e-3);

    // Member 6: PROJ's grid points back to the local datum, through the datum at height 0 as well.
    std::string projected, cctProjected;
    for (const auto& row : grid) {
        char line[96];
        const TCLocaleScope pointDecimals; // the file's numbers, whatever locale the test runs in
        // The grid rows are written with 6 decimals both for the converter and for cct, so both
        // read the same numbers.
        std::snprintf(line, sizeof line, "%.6f %.6f\n", row[0], row[1]);
        projected += line;
        std::snprintf(line, sizeof line, "%.6f %.6f 0\n", row[0], row[1]);
        cctProjected += line;
    }
    const auto back = Cct("+proj=pipeline +step +inv " + tmerc + " +step +proj=cart +ellps=WGS84 +step +inv " + toWgs
                              + " +step +inv +proj=cart " + local,
                          cctProjected, Folder.Path());
    ASSERT_EQ(back.size(), 10000u);
    TFileConversion c = Conversion(6, Input(projected), Folder.File("out.txt"));
    c.DegreeDecimals = 10;
    c.DistanceDecimals = 6; // the plane text the engine reads keeps the micrometres
    c.SeparatorCode = BlankSeparatorCode;
    ASSERT_EQ(ConvertCoordinateFile(c).Records, 10000);
    std::istringstream out(ReadBytes(c.OutputFile));
    out.imbue(std::locale::classic());
    // cct rows are longitude, latitude, while the converter writes latitude first.
    for (const auto& want : back) {
        double lat = 0, lon = 0;
        out >> lat >> lon;
        worstDegrees = std::max({worstDegrees, std::fabs(lat - want[1]), std::fabs(lon - want[0])});
    }
    EXPECT_LT(worstDegrees, 1e-8);
    char worst[64];
    std::snprintf(worst, sizeof worst, "%.3g m, %.3g degrees", worstMetres, worstDegrees);
    // Stores the worst differences as a property in the test report.
    RecordProperty("Worst", worst);
}

} // namespace

} // namespace transform_test
