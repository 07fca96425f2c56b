// The KML and KMZ reader: the shared KML and KMZ samples as the tag search reads them, coordinate tuples, the
// conversion callback, the choice of the KML document inside an archive and the refusal of bad archives.
#include <filesystem>
#include <algorithm>
#include <atomic>
#include <functional>
#include <sstream>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <zip.h>

#include "platform/vcl/StringList.h"
#include "surveycore/QuarexKMZLoader.h"
#include "tests/support/BrokenKmz.h"
#include "tests/support/KmzFile.h"
#include "tests/support/RunCommand.h"
#include "tests/support/Unprivileged.h"
#include "tests/surveycore/SurveyTesting.h"

namespace {

namespace fs = std::filesystem;
using survey_test::ReadBytes;
using survey_test::SurveyFolderTest;
using survey_test::WriteBytes;

const fs::path KmlData = fs::path(XQM_TEST_DATA) / "kml";

// "name: point 1, line 5" per placemark: what was read, in stored order.
std::vector<std::string> Summary(const TQuarexKMZLoader& loader)
{
    static const char* const TypeNames[] = {"point", "line", "polygon"};
    std::vector<std::string> placemarks;
    for (const TKMLPlacemark& placemark : loader.Placemarks) {
        std::string text = placemark.Name + ":";
        for (size_t i = 0; i < placemark.Geometries.size(); ++i)
            text += (i ? ", " : " ") + std::string(TypeNames[placemark.Geometries[i].Type]) + " " +
                    std::to_string(placemark.Geometries[i].Points.size());
        placemarks.push_back(text);
    }
    return placemarks;
}

struct TTuple {
    double Lon, Lat, Alt;
};

void ExpectPoints(std::span<const TKMLPoint> points, const std::vector<TTuple>& expected)
{
    ASSERT_EQ(points.size(), expected.size());
    for (size_t i = 0; i < points.size(); ++i) {
        SCOPED_TRACE("point " + std::to_string(i));
        EXPECT_DOUBLE_EQ(points[i].Lon, expected[i].Lon);
        EXPECT_DOUBLE_EQ(points[i].Lat, expected[i].Lat);
        EXPECT_DOUBLE_EQ(points[i].Alt, expected[i].Alt);
    }
}

std::string PointPlacemark(const std::string& name, const std::string& coordinates)
{
    return "<Placemark><name>" + name + "</name><Point><coordinates>" + coordinates +
           "</coordinates></Point></Placemark>\r\n";
}

struct TMember {
    std::string Name;
    std::string Bytes;
    bool IsFolder = false;
};

// Writes a ZIP archive with libzip: members in the given order, deflated unless told otherwise.
void MakeZip(const fs::path& file, const std::vector<TMember>& members, zip_int32_t method = ZIP_CM_DEFLATE)
{
    if (members.empty()) {  // libzip writes no file for an empty archive: only the end record
        WriteBytes(file, std::string("PK\x05\x06", 4) + std::string(18, '\0'));
        return;
    }
    int error = 0;
    zip_t* archive = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(archive, nullptr) << error;
    for (const TMember& member : members) {
        if (member.IsFolder) {
            ASSERT_GE(zip_dir_add(archive, member.Name.c_str(), ZIP_FL_ENC_UTF_8), 0);
            continue;
        }
        zip_source_t* source = zip_source_buffer(archive, member.Bytes.data(), member.Bytes.size(), 0);
        ASSERT_NE(source, nullptr);
        const zip_int64_t index = zip_file_add(archive, member.Name.c_str(), source, ZIP_FL_ENC_UTF_8);
        ASSERT_GE(index, 0) << zip_strerror(archive);
        ASSERT_EQ(zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), method, 0), 0);
    }
    ASSERT_EQ(zip_close(archive), 0);
}

// Overwrites the 32-bit little-endian field at `offset` behind every occurrence of a ZIP header signature.
void PatchHeaders(std::string& bytes, const std::string& signature, size_t offset, std::uint32_t value)
{
    for (size_t at = bytes.find(signature); at != std::string::npos; at = bytes.find(signature, at + 1))
        for (int i = 0; i < 4; ++i)
            bytes[at + offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// What a failed load says: what failed, the file in quotes and the reason when there is one.
std::string Failure(const std::string& what, const fs::path& file, const std::string& reason = "")
{
    return what + " \"" + file.string() + "\"" + (reason.empty() ? "" : ": " + reason);
}

class KmzLoader : public SurveyFolderTest {
protected:
    TQuarexKMZLoader Loader;
};

// Placemark counts and geometries of the shared samples. Where they differ from ogrinfo's reading (the
// samples' README), the tag search is why: "0,0" tuples are dropped, comma-only coordinates make one tuple
// whose altitude text is no number (the file is refused), and a placemark cut before its end tag is not read.
TEST_F(KmzLoader, SamplesReadAsTheTagSearchSeesThem)
{
    struct TCase {
        const char* File;
        bool Loaded;
        std::vector<std::string> Placemarks;
        const char* LastError;
        const char* Reason = "";
    };
    const TCase cases[] = {
        // ogrinfo: 1 feature, POINT Z.
        {"placemark.kml", true, {"Simple placemark: point 1"}, ""},
        // ogrinfo: 1 LINESTRING Z; the TAB separates the tuples.
        {"tab_separated_coord_triplet.kml", true, {": line 2"}, ""},
        // ogrinfo: MULTIPOLYGON, MULTILINESTRING, MULTIPOINT. The 0,0 tuples are dropped: the polygon keeps 3
        // of 5, the line string 1 of 2 and the point none, so its placemark is dropped.
        {"non_conformant_multi.kml", true, {": polygon 3", ": line 1"}, ""},
        // ogrinfo: one LINESTRING Z of 4 points; here one tuple -55.8097,-60.700099 with altitude text
        // "0,-55.066600,...", which is no number: refused rather than drawn at an altitude made up.
        {"badcoords.kml", false, {}, "Refused KML file",
         "line 11: the coordinates \"-55.809700,-60.700099,0,-55.066600,-60.7630997,0,-54.308998,-60.977600,0,"
         "-54.300701,-61.510200,0\" are not a longitude, a latitude and an altitude that are numbers."},
        // ogrinfo: an empty LINESTRING; no tuple, so no geometry and no placemark.
        {"kml_with_space_content_in_coordinates.kml", false, {}, "No placemark with coordinates found"},
        // ogrinfo does not open it; here its one placemark has no end tag.
        {"truncated.kml", false, {}, "Placemark without end tag"},
        // ogrinfo: 21 features, each placemark's start tag with an id; the 19 with a geometry (not "Descriptive
        // HTML", which has none, nor the ground overlay, which is no placemark).
        {"kmlsamples.kml", true,
         {"Simple placemark: point 1", "Floating placemark: point 1", "Extruded placemark: point 1",
          "Roll over this icon: point 1", "Tessellated: line 2", "Untessellated: line 2", "Absolute: line 11",
          "Absolute Extruded: line 11", "Relative: line 11", "Relative Extruded: line 11",
          "Building 40: polygon 22", "Building 41: polygon 19", "Building 42: polygon 24",
          "Building 43: polygon 25", "The Pentagon: polygon 6", "Absolute: polygon 5",
          "Absolute Extruded: polygon 5", "Relative: polygon 9", "Relative Extruded: polygon 9"},
         ""},
        // ogrinfo: 4 LINESTRING in layer "boxes"; doc.kml beside 4 PNGs in a folder.
        {"screenoverlay-continents.kmz", true, {"x: line 5", "x: line 5", "x: line 5", "x: line 5"}, ""},
        // A KML document is found and read, but its placemarks have no geometry.
        {"doc.kmz", false, {}, "No placemark with coordinates found"},
        {"multikml-nodoc.kmz", false, {}, "No placemark with coordinates found"},
        {"multikml-doc.kmz", false, {}, "No placemark with coordinates found"},
        // The only KML lies in sub-folders; no KML at all; a JPEG; a fuzzed central directory.
        {"rumsey-010.kmz", false, {}, "No KML file found in KMZ archive"},
        {"nokml.kmz", false, {}, "No KML file found in KMZ archive"},
        {"bad.kmz", false, {}, "No KML file found in KMZ archive", "Not a zip archive"},
        {"overflow_bad_offset.kmz", false, {}, "Failed to read extracted KML file", "Invalid argument"},
        // hello.kml claims 4 294 967 294 bytes: refused, whatever it inflates to.
        {"bad-too-large.kmz", false, {}, "Failed to read extracted KML file", "the document passes 64 MiB"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.File);
        EXPECT_EQ(Loader.LoadFile((KmlData / c.File).string()), c.Loaded);
        EXPECT_EQ(Summary(Loader), c.Placemarks);
        EXPECT_EQ(Loader.LastError, c.Loaded ? "" : Failure(c.LastError, KmlData / c.File, c.Reason));
    }
}

TEST_F(KmzLoader, SampleValuesAreKeptAsWritten)
{
    ASSERT_TRUE(Loader.LoadFile((KmlData / "placemark.kml").string()));
    EXPECT_EQ(Loader.Placemarks[0].Description, "Some<br/>HTML<br/>content");
    ExpectPoints(Loader.GetPoints(), {{2, 49, 0}});

    ASSERT_TRUE(Loader.LoadFile((KmlData / "tab_separated_coord_triplet.kml").string()));
    ExpectPoints(Loader.Placemarks[0].Geometries[0].Points, {{1, 2, 3}, {4, 5, 6}});

    ASSERT_TRUE(Loader.LoadFile((KmlData / "non_conformant_multi.kml").string()));
    ExpectPoints(Loader.Placemarks[0].Geometries[0].Points, {{0, 1, 0}, {1, 1, 0}, {1, 0, 0}});

    ASSERT_TRUE(Loader.LoadFile((KmlData / "screenoverlay-continents.kmz").string()));
    ExpectPoints(Loader.Placemarks[0].Geometries[0].Points,
                 {{-10, 70, 0}, {30, 70, 0}, {30, 30, 0}, {-10, 30, 0}, {-10, 70, 0}});

    // Names and descriptions as XML means them, as Google Earth and GDAL show them.
    ASSERT_TRUE(Loader.ParsePlacemarks("<Placemark><name>Pier &amp; Dock</name><description>&lt;b&gt;Quay&lt;/b&gt; "
                                       "&#8470;&#x35; &quot;A&quot;</description><Point><coordinates>1,2</coordinates>"
                                       "</Point></Placemark>"));
    EXPECT_EQ(Loader.Placemarks[0].Name, "Pier & Dock");
    EXPECT_EQ(Loader.Placemarks[0].Description, "<b>Quay</b> \xE2\x84\x96" "5 \"A\"");
}

// A KML file and a KML document of an archive read with the line ends the string list gives their text.
TEST_F(KmzLoader, LineEndsAsTheStringListReadsThem)
{
    const std::string lineEnds[] = {"a\rb\n\rc\r\n\r\nd", "\n\n\n", "\r", "\r\n\n"};
    for (const std::string& ends : lineEnds) {
        SCOPED_TRACE(testing::PrintToString(ends));
        const std::string bytes = "\xEF\xBB\xBF<Placemark><description>|" + ends +
                                  "|</description><Point><coordinates>1,2</coordinates></Point></Placemark>" +
                                  ends;
        WriteBytes(Folder / "lines.kml", bytes);
        MakeZip(Folder / "lines.kmz", {{"doc.kml", bytes}});
        TStringList lines;
        lines.LoadFromFile((Folder / "lines.kml").string());
        ASSERT_TRUE(Loader.ParsePlacemarks(lines.Text()));
        const String expected = Loader.Placemarks[0].Description;

        ASSERT_TRUE(Loader.LoadFile((Folder / "lines.kml").string()));
        EXPECT_EQ(Loader.Placemarks[0].Description, expected);
        ASSERT_TRUE(Loader.LoadFile((Folder / "lines.kmz").string()));
        EXPECT_EQ(Loader.Placemarks[0].Description, expected);
    }
    // A text of one line end is not empty: no placemark, and that is the reason.
    WriteBytes(Folder / "blank.kml", "\n");
    EXPECT_FALSE(Loader.LoadFile((Folder / "blank.kml").string()));
    EXPECT_EQ(Loader.LastError, Failure("No placemark found", Folder / "blank.kml"));
}

TEST_F(KmzLoader, CoordinateTuples)
{
    struct TCase {
        const char* Text;
        std::vector<TTuple> Points;
    };
    const TCase cases[] = {
        {"10.5,55.25,3 11,56", {{10.5, 55.25, 3}, {11, 56, 0}}},
        {"10.5,55.25,3\r\n11,56", {{10.5, 55.25, 3}, {11, 56, 0}}},
        {"\n\t 10.5,55.25,3 \t\n  11,56 \r\n", {{10.5, 55.25, 3}, {11, 56, 0}}},
        {"0,0,100 0,5", {{0, 5, 0}}},  // a 0,0 pair is taken for no position
        {"-0,0 1,1", {{1, 1, 0}}},
        {"+1.5,2. .5,1e1", {{1.5, 2, 0}, {0.5, 10, 0}}},
        {"  \t ", {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(Loader.ParsePlacemarks(PointPlacemark("p", c.Text)), !c.Points.empty());
        ExpectPoints(Loader.GetPoints(), c.Points);
    }
    // A tuple that is not two or three whole numbers is no position: the text is refused with the tuple and its
    // line, and no point of it is made up (a word or an out-of-range number once read as 0, "5,7" as 5).
    const struct {
        const char* Text;
        const char* Tuple;
    } refused[] = {
        {"abc 1,2", "abc"},          {"10,20,5,7", "10,20,5,7"}, {"x,y 3,4", "x,y"},
        {"1,2\r3,4", "1,2\r3,4"},    {"1e400,5 -1e400,6", "1e400,5"}, {"1.2.3,4 -,5", "1.2.3,4"},
        {"1,2 -,5", "-,5"},          {"0x10,5", "0x10,5"},       {"1,2 3,4junk", "3,4junk"},
        {"1,,2", "1,,2"},            {"nan,5", "nan,5"},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.Text);
        EXPECT_FALSE(Loader.ParsePlacemarks("<kml>\r\n" + PointPlacemark("kept", "1,2") + PointPlacemark("p", r.Text)));
        EXPECT_EQ(Loader.LastError, "line 3: the coordinates \"" + std::string(r.Tuple) +
                                        "\" are not a longitude, a latitude and an altitude that are numbers.");
        EXPECT_TRUE(Loader.Placemarks.empty());
    }

    // A day's track is one long coordinates list, read in pieces at once: the same tuples, many times over and
    // cut at every kind of place, read as they read alone, in order, each converted once.
    std::string track;
    std::vector<TTuple> expected;
    for (int round = 0; track.size() < 5'000'000; ++round)
        for (const TCase& c : cases) {
            track += c.Text;
            track += round % 3 == 0 ? "\r\n" : round % 3 == 1 ? "\t" : " ";
            expected.insert(expected.end(), c.Points.begin(), c.Points.end());
        }
    std::atomic<size_t> conversions{0};
    Loader.OnConvert = [&](double lat, double lon, double& x, double& y) {
        ++conversions;
        x = lon;
        y = lat;
    };
    ASSERT_TRUE(Loader.ParsePlacemarks("<Placemark><LineString><coordinates>" + track +
                                       "</coordinates></LineString></Placemark>"));
    const auto lines = Loader.GetLines();
    ASSERT_EQ(lines.size(), 1u);
    ExpectPoints(lines[0], expected);
    EXPECT_EQ(conversions.load(), expected.size());
    EXPECT_TRUE(std::all_of(lines[0].begin(), lines[0].end(),
                            [](const TKMLPoint& p) { return p.X == p.Lon && p.Y == p.Lat; }));
}

TEST_F(KmzLoader, GeometriesArePointsThenLinesThenPolygonsOuterBoundaryOnly)
{
    ASSERT_TRUE(Loader.ParsePlacemarks(
        "<Placemark><name>\r\n  mixed\t</name><MultiGeometry>"
        "<Polygon><outerBoundaryIs><LinearRing><coordinates>1,1 2,1 2,2 1,1</coordinates></LinearRing>"
        "</outerBoundaryIs><innerBoundaryIs><LinearRing><coordinates>1.2,1.2 1.8,1.2 1.8,1.8</coordinates>"
        "</LinearRing></innerBoundaryIs></Polygon>"
        "<LineString><coordinates>5,5 6,6</coordinates></LineString>"
        "<Point><coordinates>7,7</coordinates></Point>"
        "<LineString><coordinates>8,8 9,9</coordinates></LineString>"
        "</MultiGeometry></Placemark>"));
    EXPECT_EQ(Summary(Loader), std::vector<std::string>{"mixed: point 1, line 2, line 2, polygon 4"});
    ExpectPoints(Loader.Placemarks[0].Geometries[3].Points, {{1, 1, 0}, {2, 1, 0}, {2, 2, 0}, {1, 1, 0}});
}

// Tags are found as written, case and all; only a placemark's start tag may carry attributes.
TEST_F(KmzLoader, OnlyTagsWrittenExactlySoAreFound)
{
    const std::string text = "<Placemark id=\"a\"><Point><coordinates>1,2</coordinates></Point></Placemark>"
                             "<Placemark\r\n  id=\"b\"><name>b</name><Point><coordinates>3,4</coordinates></Point>"
                             "</Placemark>"
                             "<PlacemarkList><Point><coordinates>5,6</coordinates></Point></PlacemarkList>"
                             "<Placemark id=\"empty\"/>"
                             "<placemark><Point><coordinates>1,2</coordinates></Point></placemark>"
                             "<Placemark><Point id=\"p\"><coordinates>1,2</coordinates></Point></Placemark>"
                             "<Placemark><Point><coordinates decimal=\".\">1,2</coordinates></Point>"
                             "</Placemark>";
    EXPECT_TRUE(Loader.ParsePlacemarks(text));
    EXPECT_EQ(Summary(Loader), (std::vector<std::string>{": point 1", "b: point 1"}));
    EXPECT_EQ(Loader.LastError, "");

    const struct {
        const char* Text;
        const char* LastError;
    } failures[] = {
        {"<kml><Document></Document></kml>", "No placemark found"},
        {"<placemark><Point><coordinates>1,2</coordinates></Point></placemark>", "No placemark found"},
        {"<Placemark id=\"x\"><name>n</name></Placemark>", "No placemark with coordinates found"},
        {"<Placemark><Point><coordinates>1,2</coordinates></Point>", "Placemark without end tag"},
    };
    for (const auto& f : failures) {
        EXPECT_FALSE(Loader.ParsePlacemarks(f.Text));
        EXPECT_EQ(Loader.LastError, f.LastError) << f.Text;
    }
}

TEST_F(KmzLoader, PlacemarksWithoutAUsableGeometryAreDropped)
{
    ASSERT_TRUE(Loader.ParsePlacemarks(
        "<Placemark><name>name only</name></Placemark>"
        "<Placemark><name>no coordinates</name><Point></Point></Placemark>"
        "<Placemark><name>open coordinates</name><Point><coordinates>1,2</Point></Placemark>"
        "<Placemark><name>open point</name><Point><coordinates>1,2</coordinates></Placemark>" +
        PointPlacemark(" <![CDATA[a &amp; b]]> ", "3,4") + "<Placemark><name>cut</name><Point><coordinates>5,6"));
    EXPECT_EQ(Summary(Loader), std::vector<std::string>{"a &amp; b: point 1"}) << "a CDATA section as it stands";
}

// A copy cut short inside its last placemark, after its start tag or within it: the placemarks before it are
// read and the cut is marked; a whole file and a file that is not there are not marked.
TEST_F(KmzLoader, FileEndingInsideAPlacemarkKeepsTheOnesBefore)
{
    const std::string whole = "<kml><Document>\r\n" + PointPlacemark("a", "1,2") + PointPlacemark("b", "3,4");
    const struct {
        const char* File;
        std::string Text;
        bool CutOff;
    } cases[] = {
        {"whole.kml", whole + "</Document></kml>\r\n", false},
        {"cut.kml", whole + "<Placemark><name>c</name><Point><coordinates>5,6", true},
        {"cut-in-tag.kml", whole + "<Placemark id=\"c", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.File);
        WriteBytes(Folder / c.File, c.Text);
        ASSERT_TRUE(Loader.LoadFile((Folder / c.File).string()));
        EXPECT_EQ(Summary(Loader), (std::vector<std::string>{"a: point 1", "b: point 1"}));
        EXPECT_EQ(Loader.CutOff, c.CutOff);
        EXPECT_EQ(Loader.LastError, "");
    }
    EXPECT_FALSE(Loader.LoadFile((Folder / "absent.kml").string()));
    EXPECT_FALSE(Loader.CutOff);
}

TEST_F(KmzLoader, PointsAndLinesForTheCanvas)
{
    ASSERT_TRUE(Loader.ParsePlacemarks(PointPlacemark("several", "1,1 2,2 3,3") +
                                       "<Placemark><LineString><coordinates>4,4</coordinates></LineString>"
                                       "<Polygon><coordinates>5,5</coordinates></Polygon>"
                                       "<Polygon><coordinates>6,6 7,7 8,6</coordinates></Polygon>"
                                       "<Point><coordinates>9,9</coordinates></Point></Placemark>"));
    ExpectPoints(Loader.GetPoints(), {{1, 1, 0}, {2, 2, 0}, {3, 3, 0}, {9, 9, 0}});
    const auto lines = Loader.GetLines();
    ASSERT_EQ(lines.size(), 1u);
    ExpectPoints(lines[0], {{6, 6, 0}, {7, 7, 0}, {8, 6, 0}});  // not closed
}

TEST_F(KmzLoader, ConversionIsCalledOncePerPairWithLatitudeThenLongitude)
{
    std::vector<std::pair<double, double>> calls;
    Loader.OnConvert = [&](double lat, double lon, double& x, double& y) {
        calls.emplace_back(lat, lon);
        x = lon * 10;
        y = lat * 100;
    };
    ASSERT_TRUE(Loader.ParsePlacemarks(
        "<Placemark><LineString><coordinates>1,2,3 0,0 4,5</coordinates></LineString>"
        "<Point><coordinates>6,7</coordinates></Point></Placemark>"));
    // In reading order: the point pass first, then the line strings.
    const std::vector<std::pair<double, double>> expected = {{7, 6}, {2, 1}, {5, 4}};
    EXPECT_EQ(calls, expected);
    const TKMLPoint& point = Loader.Placemarks[0].Geometries[0].Points[0];
    EXPECT_DOUBLE_EQ(point.X, 60);
    EXPECT_DOUBLE_EQ(point.Y, 700);

    calls.clear();
    Loader.ReprojectPoints();
    EXPECT_EQ(calls, expected);

    Loader.OnConvert = [](double, double, double& x, double& y) { x = y = -1; };
    Loader.ReprojectPoints();
    for (const auto& line : Loader.GetLines())
        for (const TKMLPoint& p : line)
            EXPECT_EQ(p.X, -1);
}

// A load tells how far into the text it has read: nothing while the archive opens and before the first
// placemark is read, then more with each placemark, up to the end of the last one. It reads what a load
// without it reads.
TEST_F(KmzLoader, LoadTellsHowFarItHasRead)
{
    const std::string kml = ManyPlacemarks(2000);
    const fs::path file = Folder / "many.kmz";
    WriteKmz(file, kml);
    std::atomic<double> readPart{-1};
    std::vector<double> seen;
    Loader.OnConvert = [&](double, double, double&, double&) { seen.push_back(readPart.load()); };
    ASSERT_TRUE(Loader.LoadFile(file.string(), &readPart));
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), -1);
    EXPECT_GT(seen.back(), 0);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_DOUBLE_EQ(readPart.load(), static_cast<double>(kml.rfind("</Placemark>") + 12) / kml.size());
    TQuarexKMZLoader quiet;
    ASSERT_TRUE(quiet.LoadFile(file.string()));
    EXPECT_EQ(Summary(quiet), Summary(Loader));
    EXPECT_EQ(Loader.Placemarks.size(), 2000u);

    readPart = -1;
    EXPECT_FALSE(Loader.LoadFile(WriteBrokenKmz(Folder).Damaged.string(), &readPart));
    EXPECT_EQ(readPart.load(), -1);
}

TEST_F(KmzLoader, WithoutConversionGridCoordinatesStayZero)
{
    ASSERT_TRUE(Loader.ParsePlacemarks(PointPlacemark("p", "1,2 3,4")));
    Loader.ReprojectPoints();
    for (const TKMLPoint& point : Loader.GetPoints()) {
        EXPECT_EQ(point.X, 0);
        EXPECT_EQ(point.Y, 0);
    }
}

// Which KML document of an archive is read: the one an unpacking followed by a look for "doc.kml", else for
// the first "*.kml", would find on a Windows file system. Member names are never used as paths.
TEST_F(KmzLoader, ArchiveDocumentChoice)
{
    auto kml = [](const std::string& name) { return PointPlacemark(name, "1,2"); };
    struct TCase {
        const char* Title;
        std::vector<TMember> Members;
        const char* Placemark;  // the placemark read, or "" when the load fails
        const char* LastError;
        const char* Reason = "";
    };
    const TCase cases[] = {
        {"doc.kml wins over an earlier kml", {{"a.kml", kml("a")}, {"doc.kml", kml("doc")}}, "doc", ""},
        {"doc.kml in any letter case", {{"a.kml", kml("a")}, {"Doc.KML", kml("Doc")}}, "Doc", ""},
        {"else the first kml in case-blind name order",
         {{"c.kml", kml("c")}, {"B.Kml", kml("B")}, {"b_.kml", kml("b_")}, {"readme.txt", "x"}}, "B", ""},
        {"a name of the archive is never a path",
         {{"../doc.kml", kml("up")}, {"/doc.kml", kml("root")}, {"sub\\doc.kml", kml("sub")},
          {"./a.kml", kml("dot")}},
         "", "No KML file found in KMZ archive"},
        {"only in a sub-folder", {{"sub/", "", true}, {"sub/doc.kml", kml("sub")}}, "",
         "No KML file found in KMZ archive"},
        {"no members at all", {}, "", "No KML file found in KMZ archive"},
        {"a folder named like a kml", {{"x.kml/", "", true}}, "", "Failed to read extracted KML file",
         "Is a directory"},
        {"a folder doc.kml lists before z.kml", {{"doc.kml/a.txt", "x"}, {"z.kml", kml("z")}}, "",
         "Failed to read extracted KML file", "Is a directory"},
        {"byte order mark and LF line ends", {{"doc.kml", "\xEF\xBB\xBF" + kml("bom") + "\n"}}, "bom", ""},
        {"an empty document", {{"doc.kml", ""}}, "", "Empty KML content"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Title);
        const fs::path file = Folder / "case.kmz";
        MakeZip(file, c.Members);
        const bool loaded = Loader.LoadFile(file.string());
        EXPECT_EQ(loaded, *c.Placemark != 0);
        EXPECT_EQ(Loader.LastError, loaded ? "" : Failure(c.LastError, file, c.Reason));
        if (loaded) {
            EXPECT_EQ(Loader.Placemarks[0].Name, c.Placemark);
        }
    }
    EXPECT_EQ(fs::directory_iterator(Folder / "ini"), fs::directory_iterator());
    EXPECT_FALSE(fs::exists(Folder / "doc.kml"));
}

TEST_F(KmzLoader, ArchivesTooLargeOrDamagedAreRefused)
{
    const std::string huge(TQuarexKMZLoader::MaxKmlBytes + 1, ' ');
    const std::string document = PointPlacemark("p", "1,2");
    struct TCase {
        const char* Title;
        std::vector<TMember> Members;
        zip_int32_t Method;
        std::function<void(std::string&)> Damage;
        const char* Reason;
        const char* LastError = "Failed to read extracted KML file";
    };
    const TCase cases[] = {
        {"more than the limit inflated", {{"doc.kml", huge}}, ZIP_CM_DEFLATE, {}, "the document passes 64 MiB"},
        // A ZIP bomb that states a small size: the inflated bytes are counted.
        {"a bomb lying about its size",
         {{"doc.kml", huge}},
         ZIP_CM_DEFLATE,
         [](std::string& bytes) {
             PatchHeaders(bytes, "PK\x01\x02", 24, 100);
             PatchHeaders(bytes, "PK\x03\x04", 22, 100);
         },
         "the document passes 64 MiB"},
        {"a bad checksum",
         {{"doc.kml", document}},
         ZIP_CM_STORE,
         [&](std::string& bytes) { bytes[bytes.find("1,2")] = '7'; },
         "CRC error"},
        // The directory no longer fits the file: no archive.
        {"cut in the member's data",
         {{"doc.kml", document}},
         ZIP_CM_STORE,
         [&](std::string& bytes) { bytes.erase(bytes.find("1,2"), 3); },
         "Zip archive inconsistent", "No KML file found in KMZ archive"},
        {"cut short", {{"doc.kml", document}}, ZIP_CM_STORE, [](std::string& bytes) { bytes.resize(60); },
         "Not a zip archive", "No KML file found in KMZ archive"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Title);
        const fs::path file = Folder / "case.kmz";
        MakeZip(file, c.Members, c.Method);
        if (c.Damage) {
            std::string bytes = ReadBytes(file);
            c.Damage(bytes);
            WriteBytes(file, bytes);
        }
        EXPECT_FALSE(Loader.LoadFile(file.string()));
        EXPECT_TRUE(Loader.Placemarks.empty());
        EXPECT_EQ(Loader.LastError, Failure(c.LastError, file, c.Reason));
    }
}

TEST_F(KmzLoader, LoadFailures)
{
    const fs::path missing = Folder / "missing.kml";
    EXPECT_FALSE(Loader.LoadFile(missing.string()));
    EXPECT_EQ(Loader.LastError, "File not found: " + missing.string());
    // A folder with the name of a KML file is there, and no file.
    fs::create_directory(Folder / "folder.kml");
    EXPECT_FALSE(Loader.LoadFile((Folder / "folder.kml").string()));
    EXPECT_EQ(Loader.LastError, "Cannot open file \"" + (Folder / "folder.kml").string() + "\": Is a directory");

    WriteBytes(Folder / "empty.kml", "");
    EXPECT_FALSE(Loader.LoadFile((Folder / "empty.kml").string()));
    EXPECT_EQ(Loader.LastError, Failure("Empty KML content", Folder / "empty.kml"));

    const fs::path large = Folder / "large.kml";
    WriteBytes(large, PointPlacemark("p", "1,2"));
    fs::resize_file(large, TQuarexKMZLoader::MaxKmlBytes + 1);
    EXPECT_FALSE(Loader.LoadFile(large.string()));
    EXPECT_EQ(Loader.LastError, Failure("KML file too large", large, "67108865 bytes, more than 64 MiB"));

    // Any extension but ".kmz" is KML text; ".KMZ" is an archive.
    fs::copy_file(KmlData / "placemark.kml", Folder / "placemark.txt");
    EXPECT_TRUE(Loader.LoadFile((Folder / "placemark.txt").string()));
    fs::copy_file(KmlData / "screenoverlay-continents.kmz", Folder / "CONTINENTS.KMZ");
    EXPECT_TRUE(Loader.LoadFile((Folder / "CONTINENTS.KMZ").string()));
    fs::copy_file(KmlData / "placemark.kml", Folder / "placemark.kmz");
    EXPECT_FALSE(Loader.LoadFile((Folder / "placemark.kmz").string()));
    EXPECT_EQ(Loader.LastError,
              Failure("No KML file found in KMZ archive", Folder / "placemark.kmz", "Not a zip archive"));
}

// Archives that are no archives, are cut or damaged, or may not be read: each failure names the file and the
// reason the system or libzip gives, after the loader's own words.
TEST_F(KmzLoader, ArchivesThatCannotBeReadSayWhy)
{
    const TBrokenKmz broken = WriteBrokenKmz(Folder);
    const struct {
        fs::path File;
        const char* LastError;
        const char* Reason;
    } cases[] = {
        {broken.Text, "No KML file found in KMZ archive", "Not a zip archive"},
        {broken.Cut, "No KML file found in KMZ archive", "Not a zip archive"},
        {broken.Damaged, "Failed to read extracted KML file", "Zlib error: data error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.File);
        EXPECT_FALSE(Loader.LoadFile(c.File.string()));
        EXPECT_EQ(Loader.LastError, Failure(c.LastError, c.File, c.Reason));
    }
    const fs::path absent = Folder / "absent.kmz";
    EXPECT_FALSE(Loader.LoadFile(absent.string()));
    EXPECT_EQ(Loader.LastError, "File not found: " + absent.string());

    // Files their reader may not open: the archive's failure and the KML file's exception say so.
    const fs::path kml = Folder / "placemark.kml";
    fs::copy_file(KmlData / "placemark.kml", kml);
    fs::permissions(Folder, fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(broken.Whole, fs::perms::owner_read);
    fs::permissions(kml, fs::perms::owner_read);
    EXPECT_TRUE(CheckedWithoutPrivileges([&] {
        TQuarexKMZLoader loader;
        if (loader.LoadFile(broken.Whole.string()) ||
            loader.LastError != Failure("Failed to copy KMZ file", broken.Whole, "Permission denied"))
            return false;
        try {
            loader.LoadFile(kml.string());
        } catch (const EFOpenError& e) {
            return e.Message == "Cannot open file \"" + kml.string() + "\": Permission denied";
        }
        return false;
    }));
}

TEST_F(KmzLoader, EachLoadStartsAfresh)
{
    ASSERT_TRUE(Loader.LoadFile((KmlData / "placemark.kml").string()));
    EXPECT_FALSE(Loader.LoadFile((KmlData / "nokml.kmz").string()));
    EXPECT_TRUE(Loader.Placemarks.empty());
    EXPECT_TRUE(Loader.LoadFile((KmlData / "placemark.kml").string()));
    EXPECT_EQ(Loader.LastError, "");
    EXPECT_EQ(Loader.Placemarks.size(), 1u);
}

// "name: point 1" per feature of ogrinfo's reading of a KML file, as Summary gives it for the loader.
std::vector<std::string> OgrinfoSummary(const std::string& path)
{
    const auto [output, status] = RunCommand("ogrinfo -ro -al -q '" + path + "' 2>&1");
    EXPECT_EQ(status, 0) << output;
    std::vector<std::string> features;
    std::istringstream lines(output);
    std::string name;
    for (std::string line; std::getline(lines, line);) {
        const size_t start = line.find_first_not_of(' ');
        if (start == std::string::npos)
            continue;
        line.erase(0, start);
        if (line.rfind("Name (String) = ", 0) == 0) {
            name = line.substr(16);
            continue;
        }
        const struct {
            const char* Prefix;
            const char* Type;
        } kinds[] = {{"POINT Z (", "point"}, {"LINESTRING Z (", "line"}, {"POLYGON Z ((", "polygon"}};
        for (const auto& kind : kinds) {
            if (line.rfind(kind.Prefix, 0) == 0)
                features.push_back(name + ": " + kind.Type + " " +
                                   std::to_string(std::count(line.begin(), line.end(), ',') + 1));
        }
    }
    return features;
}

// A file as GDAL's LIBKML driver writes it (every start tag `<Placemark id="...">`), and the same file as
// UTF-16 with its byte order mark, read as ogrinfo reads them.
TEST_F(KmzLoader, GdalExportsAndUtf16TextsReadAsOgrinfoReadsThem)
{
    XQM_SKIP_WITHOUT_TOOL(HaveOgrinfo(), "gdal-bin");
    std::string kml = (KmlData / "gdal_libkml_placemarks.kml").string();
    const auto [formats, status] = RunCommand("ogrinfo --formats");
    if (status == 0 && formats.find("LIBKML") != std::string::npos) {
        const std::string fresh = (Folder / "fresh.kml").string();
        const auto [output, written] = RunCommand("ogr2ogr -f LIBKML '" + fresh + "' '" +
                                                  (KmlData / "gdal_libkml_placemarks.geojson").string() + "' 2>&1");
        ASSERT_EQ(written, 0) << output;
        kml = fresh;
    }
    std::string text = ReadBytes(kml);
    ASSERT_NE(text.find("<Placemark id=\""), std::string::npos);
    const std::vector<std::string> expected = {"\xC5\x9Ei\xC5\x9Fli iskele: point 1",
                                               "K\xC4\xB1y\xC4\xB1 \xC3\xA7izgisi: line 3", "Liman: polygon 5"};
    EXPECT_EQ(OgrinfoSummary(kml), expected);
    ASSERT_TRUE(Loader.LoadFile(kml));
    EXPECT_EQ(Summary(Loader), expected);
    ExpectPoints(Loader.GetPoints(), {{28.98, 41.06, 0}});

    // UTF-16 (little-endian, with its byte order mark) needs a declaration that says so.
    const size_t declaration = text.find("encoding=\"UTF-8\"");
    ASSERT_NE(declaration, std::string::npos);
    text.replace(declaration, 16, "encoding=\"UTF-16\"");
    WriteBytes(Folder / "utf8.kml", text);
    const std::string utf16 = (Folder / "utf16.kml").string();
    const auto [converted, iconvStatus] =
        RunCommand("iconv -f UTF-8 -t UTF-16LE '" + (Folder / "utf8.kml").string() + "' 2>&1");
    ASSERT_EQ(iconvStatus, 0) << converted;
    WriteBytes(utf16, "\xFF\xFE" + converted);
    EXPECT_EQ(OgrinfoSummary(utf16), expected);
    ASSERT_TRUE(Loader.LoadFile(utf16));
    EXPECT_EQ(Summary(Loader), expected);
    ExpectPoints(Loader.GetPoints(), {{28.98, 41.06, 0}});
}

// Both byte orders of UTF-16, a character beyond the basic plane, and the damage a text can carry.
TEST_F(KmzLoader, Utf16TextsOfEitherByteOrder)
{
    const auto utf16 = [](const std::u16string& text, bool bigEndian) {
        std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
        for (char16_t unit : text) {
            const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
            bytes += bigEndian ? std::string{high, low} : std::string{low, high};
        }
        return bytes;
    };
    const std::u16string text = u"<Placemark><name>\u00D6l\u00E7\u00FCm \U0001F30A</name><Point>"
                                u"<coordinates>1,2</coordinates></Point></Placemark>";
    for (bool bigEndian : {false, true}) {
        WriteBytes(Folder / "u.kml", utf16(text, bigEndian));
        ASSERT_TRUE(Loader.LoadFile((Folder / "u.kml").string())) << bigEndian;
        EXPECT_EQ(Loader.Placemarks[0].Name, "\xC3\x96l\xC3\xA7\xC3\xBCm \xF0\x9F\x8C\x8A");
    }
    // A lone surrogate and an odd last byte become U+FFFD.
    WriteBytes(Folder / "u.kml", utf16(u"<Placemark><name>a", false) + std::string("\x00\xD8", 2) +
                                     utf16(u"</name><Point><coordinates>1,2</coordinates></Point></Placemark>", false)
                                         .substr(2) +
                                     "x");
    ASSERT_TRUE(Loader.LoadFile((Folder / "u.kml").string()));
    EXPECT_EQ(Loader.Placemarks[0].Name, "a\xEF\xBF\xBD");
}

} // namespace
