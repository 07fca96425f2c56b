// The KML/KMZ reader of the tab "KMZ DXF Tools": the shared samples read through the button into grdKMZ, each
// feature's coordinates against ogrinfo's where both read a file, clean failures otherwise; the tag search's
// own rules; the CSV file beside the input.
#include <cmath>
#include <map>

#include <gtest/gtest.h>

#include "tests/support/CNumbers.h"
#include "exchange/KmlDocumentFile.h"
#include "exchange/KmlText.h"
#include "exchange/KmzArchive.h"
#include "tests/transform/KmzDxfTesting.h"
#include "transformcore/KmlPlacemarks.h"

namespace transform_test {

namespace {

// A feature as ogrinfo or the grid gives it: its kind and the longitude, latitude pairs of its (outer) ring.
struct TFeature {
    std::string Kind;
    std::vector<std::pair<double, double>> Tuples;
};

// ogrinfo's features in file order; POINT, LINESTRING and POLYGON (outer ring) only.
std::vector<TFeature> OgrFeatures(const std::string& path)
{
    std::vector<TFeature> features;
    for (const std::string& line : OgrGeometries(path)) {
        TFeature feature;
        if (line.rfind("POINT", 0) == 0)
            feature.Kind = "POINT";
        else if (line.rfind("LINESTRING", 0) == 0)
            feature.Kind = "LINE";
        else if (line.rfind("POLYGON", 0) == 0)
            feature.Kind = "POLYGON";
        else
            continue;
        const size_t open = line.find_last_of('(', line.find(')'));
        const std::string list = line.substr(open + 1, line.find(')') - open - 1);
        std::istringstream tuples(list);
        for (std::string tuple; std::getline(tuples, tuple, ',');) {
            std::istringstream numbers(tuple);
            numbers.imbue(std::locale::classic());
            double lon = 0, lat = 0;
            numbers >> lon >> lat;
            feature.Tuples.emplace_back(lon, lat);
        }
        features.push_back(feature);
    }
    return features;
}

// The grid's features, rows grouped by feature number.
std::vector<TFeature> GridFeatures()
{
    std::vector<TFeature> features;
    TStringGrid* grid = GeoForm->grdKMZ;
    String last;
    for (int r = 1; r < grid->RowCount; ++r) {
        if (grid->Cells[2][r].empty())
            continue;
        if (grid->Cells[2][r] != last)
            features.push_back({grid->Cells[0][r], {}});
        last = grid->Cells[2][r];
        features.back().Tuples.emplace_back(CNumber(grid->Cells[3][r]), CNumber(grid->Cells[4][r]));
    }
    return features;
}

class KmlReader : public ZentovaKmzDxf {};

// A cut file is read with the progress window; the message about the cut comes once the window is gone.
TEST_F(KmlReader, TheProgressWindowIsGoneWhenAMessageShows)
{
    WatchProgressAtMessages();
    for (const char* file : {"truncated.kml", "nokml.kmz"}) {
        const std::string path = Folder->File(file);
        std::filesystem::copy_file(KmlData + file, path);
        OpenKmz(path);
    }
    EXPECT_EQ(Messages().size(), 2u);
    EXPECT_EQ(ProgressAtMessages, std::vector<bool>(2, false));
}

TEST_F(KmlReader, SharedSamples)
{
    struct Case {
        const char* file;
        int rows;              // data rows of the grid (one empty row when nothing was read)
        const char* caption;   // the counts of the caption; "" when the read was refused
        const char* message;   // the one message shown, part of it; "" for none
    };
    const Case cases[] = {
        {"placemark.kml", 1, "(1 point, 0 lines, 0 polygons)", ""},
        {"tab_separated_coord_triplet.kml", 2, "(0 points, 1 line, 0 polygons)", ""},
        // "a,b,c,d,..." without blanks is one word: one tuple, where ogrinfo makes tuples of every three.
        {"badcoords.kml", 1, "(0 points, 1 line, 0 polygons)", ""},
        // The only placemark has no end tag: nothing is found, and that is said.
        {"truncated.kml", 1, "(0 points, 0 lines, 0 polygons)",
         "truncated.kml\" ends inside a placemark: 0 placemarks read, the last one cut off"},
        // Points written <Point id="..."> are not recognised (19 of ogrinfo's 20 geometries).
        {"kmlsamples.kml", 176, "(4 points, 6 lines, 9 polygons)", ""},
        {"screenoverlay-continents.kmz", 20, "(0 points, 4 lines, 0 polygons)", ""},
        // The first member holding ".kml" is a.kml, before doc.kml; it has no placemark.
        {"doc.kmz", 1, "(0 points, 0 lines, 0 polygons)", ""},
        {"nokml.kmz", 1, "", "nokml.kmz\": the archive holds no member whose name holds \".kml\"."},
        {"bad.kmz", 1, "", "is not a KMZ archive"},
        {"bad-too-large.kmz", 1, "", "cannot be read: "},
        {"overflow_bad_offset.kmz", 1, "", "cannot be read: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = Folder->File(c.file);
        std::filesystem::copy_file(KmlData + c.file, path);
        GeoForm->gKMZView->Caption = "before";
        GeoForm->Status->Panels->Items[2]->Text = "before";
        OpenKmz(path);

        const std::vector<std::string> messages = Messages();
        EXPECT_EQ(GeoForm->grdKMZ->RowCount - 1, c.rows);
        ASSERT_EQ(messages.size(), *c.message ? 1u : 0u);
        if (*c.message) {
            EXPECT_NE(messages[0].find(c.message), std::string::npos) << messages[0];
        }
        if (!*c.caption) {
            EXPECT_EQ(GeoForm->gKMZView->Caption.Get(), "before");
            EXPECT_EQ(GeoForm->Status->Panels->Items[2]->Text.Get(), "before");
            EXPECT_FALSE(FileExists(path + ".csv"));
            continue;
        }
        EXPECT_EQ(GeoForm->gKMZView->Caption.Get(), "KMZ View - " + std::string(c.file) + " " + c.caption);
        EXPECT_EQ(GeoForm->Status->Panels->Items[2]->Text.Get(), path);
        EXPECT_TRUE(FileExists(path + ".csv"));

        // Each feature of the grid is one of ogrinfo's, in file order, with its coordinates.
        const std::vector<TFeature> ogr = OgrFeatures(path);
        size_t next = 0;
        for (const TFeature& feature : GridFeatures()) {
            while (next < ogr.size() && (ogr[next].Kind != feature.Kind ||
                                         std::abs(ogr[next].Tuples[0].first - feature.Tuples[0].first) > 1e-9))
                ++next;
            ASSERT_LT(next, ogr.size()) << "a feature ogrinfo does not have";
            const auto& expected = ogr[next++].Tuples;
            const size_t count = std::string(c.file) == "badcoords.kml" ? 1 : expected.size();
            ASSERT_EQ(feature.Tuples.size(), count);
            for (size_t i = 0; i < count; ++i) {
                EXPECT_NEAR(feature.Tuples[i].first, expected[i].first, 1e-9);
                EXPECT_NEAR(feature.Tuples[i].second, expected[i].second, 1e-9);
            }
        }
    }
}

// An archive or KML file that cannot be read says which and why, and leaves the grid as it was.
TEST_F(KmlReader, UnreadableFilesNameTheFileAndTheReason)
{
    const std::string corrupt = Folder->File("corrupt.kmz");
    WriteBytes(corrupt, "PK\x03\x04 no more of an archive");
    struct Case {
        std::string path;
        std::string message;
    };
    const Case cases[] = {
        {Folder->File("absent.kmz"), "Cannot open file \"" + Folder->File("absent.kmz") + "\": No such file or directory"},
        {Folder->File("absent.kml"), "Cannot open file \"" + Folder->File("absent.kml") + "\": No such file or directory"},
        {corrupt, "\"" + corrupt + "\" is not a KMZ archive: Not a zip archive"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        GeoForm->gKMZView->Caption = "before";
        OpenKmz(c.path);
        const std::vector<std::string> messages = Messages();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].rfind(c.message, 0), 0u) << messages[0];
        EXPECT_EQ(GeoForm->gKMZView->Caption.Get(), "before");
    }
}

TEST(KmlPlacemarkSearch, TagSearchRules)
{
    struct Case {
        const char* kml;
        std::vector<std::string> rows; // "kind|name|number|lon|lat|alt"
        int points, lines, polygons;
    };
    const Case cases[] = {
        {"<Placemark><name> Harbour </name><Point><coordinates>29.01,41.50,0</coordinates></Point></Placemark>",
         {"POINT|Harbour|1|29.01|41.50|0"}, 1, 0, 0},
        {"<Placemark><LineString><coordinates>29.0,41.0 29.1,41.1\r\n\t29.2,41.2</coordinates></LineString>"
         "</Placemark>",
         {"LINE||1|29.0|41.0|0", "LINE||1|29.1|41.1|0", "LINE||1|29.2|41.2|0"}, 0, 1, 0},
        // A blank after the comma makes two words: "29.0," has an empty latitude, "41.0" is no tuple.
        {"<Placemark><Point><coordinates>29.0, 41.0</coordinates></Point></Placemark>", {"POINT||1|29.0||0"}, 1, 0,
         0},
        {"<Placemark><Polygon><outerBoundaryIs><LinearRing><coordinates>1,2,3 4,5,6</coordinates></LinearRing>"
         "</outerBoundaryIs><innerBoundaryIs><LinearRing><coordinates>7,8 9,10</coordinates></LinearRing>"
         "</innerBoundaryIs></Polygon></Placemark>",
         {"POLYGON||1|1|2|3", "POLYGON||1|4|5|6"}, 0, 0, 1},
        {"<Placemark><Polygon><LinearRing><coordinates>1,2</coordinates></LinearRing></Polygon></Placemark>", {}, 0,
         0, 1},
        {"<Placemark><Point><coordinates>1,2</coordinates></Point><LineString><coordinates>3,4 5,6</coordinates>"
         "</LineString></Placemark>",
         {"LINE||1|3|4|0", "LINE||1|5|6|0"}, 0, 1, 0},
        // An empty coordinates element counts but takes no feature number.
        {"<Placemark><Point><coordinates> </coordinates></Point></Placemark>"
         "<Placemark><Point><coordinates>1,2,3,4</coordinates></Point></Placemark>",
         {"POINT||1|1|2|3"}, 2, 0, 0},
        // Tags with attributes or in another case are not the element.
        {"<Placemark id=\"a\"><name>A &amp; B</name><Point id=\"p\"><coordinates>1,2</coordinates></Point>"
         "<point><coordinates>3,4</coordinates></point></Placemark>",
         {}, 0, 0, 0},
        // Names as XML means them: entities and character references decoded.
        {"<Placemark><name>Pier &amp; Dock &#x2116;5 &lt;N&gt;</name><Point><coordinates>1,2</coordinates></Point>"
         "</Placemark>",
         {"POINT|Pier & Dock \xE2\x84\x96" "5 <N>|1|1|2|0"}, 1, 0, 0},
        {"<Placemark><name>x</name></Placemark></Placemark><Placemark><name>Pier\r\n4</name><Point>"
         "<coordinates>1,2,</coordinates></Point></Placemark>",
         {"POINT|Pier\r\n4|1|1|2|"}, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kml);
        const TKmlPlacemarks read = ReadKmlPlacemarks(c.kml);
        std::vector<std::string> rows;
        for (const TPlacemarkRow& row : read.Rows)
            rows.push_back(row[0] + "|" + row[1] + "|" + row[2] + "|" + row[3] + "|" + row[4] + "|" + row[5]);
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(read.Points, c.points);
        EXPECT_EQ(read.Lines, c.lines);
        EXPECT_EQ(read.Polygons, c.polygons);
    }
}

// A text that ends inside a placemark, in its start tag or after it: the placemarks before it are kept and the
// cut is marked. A stray end tag is no cut.
TEST(KmlPlacemarkSearch, TextEndingInsideAPlacemarkIsMarked)
{
    const std::string whole = "<Placemark><name>A</name><Point><coordinates>1,2</coordinates></Point></Placemark>"
                              "<Placemark><name>B</name><Point><coordinates>3,4</coordinates></Point></Placemark>";
    struct Case {
        std::string kml;
        int placemarks;
        bool cutOff;
    };
    const Case cases[] = {
        {whole, 2, false},
        {whole + "</Placemark>", 2, false},
        {whole + "<Placemark><name>C</name><Point><coordinates>5,6</coordinates></Point>", 2, true},
        {whole + "<Placemark id=\"c", 2, true},
        {whole.substr(0, whole.size() - 1), 1, true},
        {"<Placemark><name>A</name>", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kml);
        const TKmlPlacemarks read = ReadKmlPlacemarks(c.kml);
        EXPECT_EQ(read.Placemarks, c.placemarks);
        EXPECT_EQ(static_cast<int>(read.Rows.size()), c.placemarks);
        EXPECT_EQ(read.CutOff, c.cutOff);
    }
}

// A text of more rows than the list takes gives none: the rows up to the limit are no whole drawing.
TEST(KmlPlacemarkSearch, RowsBeyondTheLimitGiveNone)
{
    const std::string line = "<Placemark><name>L</name><LineString><coordinates>1,2 3,4 5,6</coordinates>"
                             "</LineString></Placemark>";
    const std::string point = "<Placemark><Point><coordinates>7,8</coordinates></Point></Placemark>";
    const struct {
        std::string Kml;
        size_t MaxRows;
        size_t Rows;
    } cases[] = {
        {line + point, 4, 4},
        {line + point, 3, 0},
        {line, 2, 0},
        {point + line, 3, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Kml + " within " + std::to_string(c.MaxRows));
        const TKmlPlacemarks read = ReadKmlPlacemarks(c.Kml, c.MaxRows);
        EXPECT_EQ(read.Rows.size(), c.Rows);
        EXPECT_EQ(read.TooManyRows, c.Rows == 0);
    }
}

// The search says now and then what text it has passed, so the caller can give its room back: text spoilt
// behind each such offset changes no row.
TEST(KmlPlacemarkSearch, TextPassedIsNotReadAgain)
{
    std::string kml = "<kml><Placemark><LineString><coordinates>\r\n";
    for (int i = 0; i < 40000; ++i)
        kml += "29." + std::to_string(i) + ",41." + std::to_string(i) + "," + std::to_string(i % 7) + " ";
    kml += "</coordinates></LineString><name>after its line</name></Placemark>"
           "<Placemark><name>P</name><Polygon><outerBoundaryIs><coordinates>1,2 3,4</coordinates></outerBoundaryIs>"
           "</Polygon></Placemark><Placemark><Point><coordinates>5,6</coordinates></Point></Placemark>";
    const TKmlPlacemarks whole = ReadKmlPlacemarks(kml);

    std::string spoilt = kml;
    std::vector<TPlacemarkRow> rows;
    std::vector<size_t> passed;
    TPlacemarkReading reading;
    reading.Row = [&](const TPlacemarkRow& row) { rows.push_back(row); };
    reading.Passed = [&](size_t offset) {
        passed.push_back(offset);
        std::fill(spoilt.begin(), spoilt.begin() + static_cast<std::ptrdiff_t>(offset), '\0');
    };
    const TKmlPlacemarks streamed = ReadKmlPlacemarks(spoilt, reading);
    EXPECT_EQ(rows, whole.Rows);
    EXPECT_EQ(streamed.RowsFound, whole.Rows.size());
    EXPECT_EQ(streamed.Placemarks, 3);
    ASSERT_FALSE(passed.empty());
    EXPECT_TRUE(std::is_sorted(passed.begin(), passed.end()));
    EXPECT_LE(passed.back(), kml.size());
}

// The bytes of a ".kml" file keep their line ends, and a name's are made CR LF as a whole text's would be;
// those of an entity are the name's own.
TEST(KmlPlacemarkSearch, NameLineEndsAsAWholeTextWouldRead)
{
    for (const char* name : {"a\nb", "a\rb", "a\r\nb", "a\n\rb", "a&#10;b", " a\n"}) {
        SCOPED_TRACE(name);
        const std::string kml = std::string("<Placemark><name>") + name +
                                "</name><Point><coordinates>1,2</coordinates></Point></Placemark>\n";
        const String expected = ReadKmlPlacemarks(KmlText(kml)).Rows.at(0)[1];
        TPlacemarkReading reading;
        String read;
        reading.Row = [&](const TPlacemarkRow& row) { read = row[1]; };
        reading.CrLfNames = true;
        ReadKmlPlacemarks(kml, reading);
        EXPECT_EQ(read, expected);
        EXPECT_EQ(ReadKmlPlacemarks(kml).Rows.at(0)[1], XmlUnescaped(Trim(name)));
    }
}

TEST(KmlPlacemarkSearch, CsvQuotesCommasQuotesAndLineBreaks)
{
    const std::vector<TPlacemarkRow> rows = {{"POINT", "Pier 4, north", "1", "29", "41", "0"},
                                             {"POINT", "Quay \"B\"", "2", "29", "41", "0"},
                                             {"POINT", "two\r\nlines", "3", "29", "41", "0"},
                                             {"", "", "", "", "", ""}};
    EXPECT_EQ(PlacemarkCsv(rows), "Type,Name,FeatureID,Longitude,Latitude,Altitude\r\n"
                                  "POINT,\"Pier 4, north\",1,29,41,0\r\n"
                                  "POINT,\"Quay \"\"B\"\"\",2,29,41,0\r\n"
                                  "POINT,\"two\r\nlines\",3,29,41,0\r\n"
                                  ",,,,,\r\n");
}

// A copy cut short inside its last placemark: the rows before it are listed and written, and the cut is said
// with the file.
TEST_F(KmlReader, FileCutShortIsSaidAndKeepsItsRows)
{
    const std::string path = Folder->File("cut.kml");
    const std::string placemark =
        "<Placemark><name>Pier</name><Point><coordinates>29.01,41.50,0</coordinates></Point></Placemark>\r\n";
    WriteBytes(path, "<kml><Document>\r\n" + placemark + placemark + "<Placemark><name>Quay</name><Point><coord");
    OpenKmz(path);
    const std::vector<std::string> said = {"\"" + path +
                                           "\" ends inside a placemark: 2 placemarks read, the last one cut off"};
    EXPECT_EQ(Messages(), said);
    EXPECT_EQ(GeoForm->grdKMZ->RowCount, 3);
    EXPECT_EQ(GeoForm->gKMZView->Caption.Get(), "KMZ View - cut.kml (2 points, 0 lines, 0 polygons)");
    EXPECT_EQ(ReadBytes(path + ".csv"), "Type,Name,FeatureID,Longitude,Latitude,Altitude\r\n"
                                        "POINT,Pier,1,29.01,41.50,0\r\nPOINT,Pier,2,29.01,41.50,0\r\n");
}

// Files read through the button list and write what the search over their whole text finds: mixed kinds, a
// file cut short, names with line ends, and files at the row bound and over it.
TEST_F(KmlReader, RowsAndCsvAreThoseOfTheWholeText)
{
    std::string atBound = "<Placemark><name>track</name><LineString><coordinates>\n";
    for (size_t i = 0; i + 1 < MaxKmzGridRows; ++i)
        atBound += "29." + std::to_string(i % 1000) + ",41.5 ";
    const std::string lastTuple = "30,42,1.5\n";
    const std::string end = "</coordinates></LineString></Placemark>\n";
    const std::string mixed =
        "<kml>\n<Placemark><name>Pier\n4</name><Point><coordinates>29.01,41.50,3</coordinates></Point></Placemark>\n"
        "<Placemark><name>Q &amp; R</name><LineString><coordinates>1,2 3,4,5\n6,7</coordinates></LineString>"
        "<Polygon><coordinates>9,9</coordinates></Polygon></Placemark>\n<Placemark><name>Ring\r</name><Polygon>"
        "<outerBoundaryIs><LinearRing><coordinates>1,1 2,2 1,1</coordinates></LinearRing></outerBoundaryIs>"
        "</Polygon></Placemark>\r\n<Placemark><name>cut</name><LineString><coordinates>1,2 3,4";
    struct Case {
        const char* File;
        std::string Kml;
        bool Listed; // false: refused as over the bound
    };
    const Case cases[] = {
        {"mixed.kml", mixed, true},
        {"bom.kml", "\xEF\xBB\xBF" + mixed, true},
        {"at-bound.kml", atBound + lastTuple + end, true},
        {"over-bound.kml", atBound + lastTuple + "31,43 " + end, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.File);
        const std::string path = Folder->File(c.File);
        WriteBytes(path, c.Kml);
        OpenKmz(path);
        const TKmlPlacemarks whole = ReadKmlPlacemarks(KmlText(c.Kml));
        TStringGrid* grid = GeoForm->grdKMZ;
        if (!c.Listed) {
            EXPECT_TRUE(whole.TooManyRows);
            EXPECT_EQ(Messages(), std::vector<std::string>{"\"" + path + "\" holds more than 500000 coordinates, "
                                                           "the most this list shows."});
            ASSERT_EQ(grid->RowCount, 2);
            for (int col = 0; col < 6; ++col)
                EXPECT_EQ(grid->Cells[col][1], "");
            EXPECT_FALSE(FileExists(path + ".csv"));
            continue;
        }
        Messages();
        ASSERT_EQ(grid->RowCount, static_cast<int>(whole.Rows.size()) + 1);
        for (size_t r = 0; r < whole.Rows.size(); ++r)
            for (int col = 0; col < 6; ++col)
                ASSERT_EQ(grid->Cells[col][static_cast<int>(r) + 1], whole.Rows[r][static_cast<size_t>(col)])
                    << "row " << r + 1;
        EXPECT_EQ(ReadBytes(path + ".csv"), PlacemarkCsv(whole.Rows));
    }
}

// A KMZ's document is read as the archive holds it, line ends and all; the same document as a ".kml" file has
// its names' line ends read as CR LF.
TEST_F(KmlReader, NameLineEndsAsTheFileKindReadsThem)
{
    const std::string kml = "<Placemark><name>Pier\n4</name><Point><coordinates>1,2</coordinates></Point></Placemark>";
    const struct {
        const char* File;
        const char* Name;
    } cases[] = {{"pier.kml", "Pier\r\n4"}, {"pier.kmz", "Pier\n4"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.File);
        const std::string path = Folder->File(c.File);
        if (std::string(c.File).ends_with(".kmz")) {
            TKmlDocumentFile archive(path, "doc.kml");
            ASSERT_TRUE(archive.Write(kml) && archive.Commit());
        } else {
            WriteBytes(path, kml);
        }
        OpenKmz(path);
        EXPECT_EQ(GeoForm->grdKMZ->Cells[1][1], c.Name);
        EXPECT_EQ(ReadBytes(path + ".csv"),
                  "Type,Name,FeatureID,Longitude,Latitude,Altitude\r\nPOINT,\"" + std::string(c.Name) + "\",1,1,2,0\r\n");
    }
}

// The CSV beside the file is written whole or not at all, and a failure says the file and the system's reason.
TEST_F(KmlReader, CsvThatCannotBeWrittenIsSaidWithTheReason)
{
    const std::string path = Folder->File("site.kml");
    WriteBytes(path, "<Placemark><Point><coordinates>1,2</coordinates></Point></Placemark>");
    std::filesystem::create_directory(path + ".csv");
    OpenKmz(path);
    const std::vector<std::string> said = {"Cannot write file \"" + path + ".csv\": Is a directory"};
    EXPECT_EQ(Messages(), said);
    EXPECT_EQ(GeoForm->grdKMZ->RowCount, 2);
    EXPECT_EQ(GeoForm->grdKMZ->Cells[0][1], "POINT");
}

TEST_F(KmlReader, SecondReadReplacesTheRowsAndWritesTheCsv)
{
    const std::string first = Folder->File("site.kml");
    WriteBytes(first, "<Placemark><name>Pier 4, north</name><LineString><coordinates>1,2 3,4 5,6</coordinates>"
                      "</LineString></Placemark>");
    OpenKmz(first);
    EXPECT_EQ(GeoForm->grdKMZ->RowCount, 4);
    EXPECT_EQ(ReadBytes(first + ".csv"), "Type,Name,FeatureID,Longitude,Latitude,Altitude\r\n"
                                         "LINE,\"Pier 4, north\",1,1,2,0\r\nLINE,\"Pier 4, north\",1,3,4,0\r\n"
                                         "LINE,\"Pier 4, north\",1,5,6,0\r\n");
    const std::string second = Folder->File("empty.kml");
    WriteBytes(second, "\xEF\xBB\xBF<kml></kml>");
    OpenKmz(second);
    EXPECT_EQ(GeoForm->grdKMZ->RowCount, 2);
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ(GeoForm->grdKMZ->Cells[c][1], "");
    EXPECT_EQ(GeoForm->gKMZView->Caption.Get(), "KMZ View - empty.kml (0 points, 0 lines, 0 polygons)");
    EXPECT_EQ(ReadBytes(second + ".csv"), "Type,Name,FeatureID,Longitude,Latitude,Altitude\r\n,,,,,\r\n");

    // A cancelled dialog and an empty file change nothing.
    const std::string nothing = Folder->File("nothing.kml");
    WriteBytes(nothing, "");
    OpenKmz(nothing);
    GeoForm->bKMZOpen->Click();
    EXPECT_EQ(Messages().back(), "No KML content found in \"" + nothing + "\": the file is empty.");
    EXPECT_EQ(GeoForm->gKMZView->Caption.Get(), "KMZ View - empty.kml (0 points, 0 lines, 0 polygons)");
}

// A file without KML is refused with its name and why, and leaves the grid, the caption, the status bar and
// the files as they were; a KML document without placemarks is still read.
TEST_F(KmlReader, FilesWithoutKmlAreSaidWithTheFileAndWhy)
{
    const std::string site = Folder->File("site.kml");
    WriteBytes(site, "<kml><Placemark><Point><coordinates>29.01,41.50,0</coordinates></Point></Placemark></kml>");
    OpenKmz(site);
    ASSERT_TRUE(Messages().empty());
    const String caption = GeoForm->gKMZView->Caption;
    const std::string emptyKmz = Folder->File("empty.kmz");
    WriteBytes(emptyKmz, ZipOneMember("doc.kml", ""));
    struct Case {
        const char* name;
        std::string bytes; // none: written above
        std::string reason;
    };
    const Case cases[] = {
        {"empty.kml", "", "the file is empty."},
        {"mark.kml", "\xEF\xBB\xBF", "the file holds only a byte order mark."},
        {"empty.kmz", "", "the KML document in the archive is empty."},
        {"points.txt.kml", "P1 41.5 29.5 10\r\nP2 41.6 29.6 12\r\n",
         "it holds no KML: neither a <kml> element nor a placemark."},
        {"photo.kml", std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16), "it holds binary data, not KML text."},
        {"points.txt", "<kml></kml>", "only .kml and .kmz files are read."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Folder->File(c.name);
        if (path != emptyKmz)
            WriteBytes(path, c.bytes);
        OpenKmz(path);
        EXPECT_EQ(Messages(), std::vector<std::string>{"No KML content found in \"" + path + "\": " + c.reason});
        EXPECT_EQ(GeoForm->grdKMZ->Cells[0][1], "POINT");
        EXPECT_EQ(GeoForm->gKMZView->Caption, caption);
        EXPECT_EQ(GeoForm->Status->Panels->Items[2]->Text.Get(), site);
        EXPECT_FALSE(FileExists(path + ".csv"));
    }
}

} // namespace

} // namespace transform_test
