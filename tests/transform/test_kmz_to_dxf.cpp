// KMZ to DXF: the drawing of the placemarks read into grdKMZ, checked by ezdxf's audit and ogrinfo, projected
// coordinates against cs2cs, the entities of each feature kind, the refusals and the preview it fills.
#include <cmath>

#include <gtest/gtest.h>

#include "canvas/DxfCodePage.h"
#include "tests/support/CNumbers.h"
#include "tests/support/RunCommand.h"
#include "tests/transform/KmzDxfTesting.h"
#include "transformcore/KmzToDxf.h"
#include "transform/uDatumDef.h"
#include "transform/uTMParameters.h"

namespace transform_test {

namespace {

// ezdxf's audit of the drawing ("errors N"), then one line per entity: type, layer and what it holds.
const char* DescribeDrawing = R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
print("errors", len(doc.audit().errors))
for e in doc.modelspace():
    t = e.dxftype()
    if t == "POINT":
        p = e.dxf.location
        print(t, e.dxf.layer, "%.3f %.3f %.3f" % (p.x, p.y, p.z))
    elif t == "POLYLINE":
        print(t, e.dxf.layer, "closed" if e.is_closed else "open",
              " ".join("%.3f,%.3f,%.3f" % tuple(v.dxf.location) for v in e.vertices))
    elif t == "TEXT":
        p = e.dxf.insert
        print(t, e.dxf.layer, "%.3f %.3f %.3f" % (p.x, p.y, p.z), e.dxf.height, e.dxf.text)
    else:
        print(t)
)";

// Runs the ezdxf script on `dxf` and returns its output lines. It writes describe.py into
// `folder`, which adds a file there. stderr is merged into the output, so a Python error shows in
// the lines and in the failed status check.
std::vector<std::string> Describe(const std::string& dxf, const std::string& folder)
{
    const std::string script = folder + "/describe.py";
    WriteBytes(script, DescribeDrawing);
    const auto [output, status] = RunCommand("/usr/bin/python3 '" + script + "' '" + dxf + "' 2>&1");
    EXPECT_EQ(status, 0) << output;
    std::vector<std::string> lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Easting and northing of cs2cs for WGS 84 longitude and latitude in UTM zone 35 north.
std::pair<double, double> Cs2csUtm35(double lon, double lat)
{
    // Prints the input with ten decimals and reads back easting and northing to four.
    const auto [output, status] =
        RunCommand("echo '" + FloatToStrF(lon, ffFixed, 15, 10) + " " + FloatToStrF(lat, ffFixed, 15, 10) +
                   "' | cs2cs -f %.4f +proj=longlat +datum=WGS84 +to +proj=utm +zone=35 +datum=WGS84");
    EXPECT_EQ(status, 0);
    std::istringstream in(output);
    // Reads with the classic locale, so the decimal point is always '.'. If the output does not
    // parse, the zeros stay.
    in.imbue(std::locale::classic());
    double e = 0, n = 0;
    in >> e >> n;
    return {e, n};
}

// Fixture for KMZ to DXF, set up with the WGS 84 datum and the UTM zone 35 parameters.
class KmzToDxf : public ZentovaKmzDxf {
protected:
    void SetUp() override
    {
        ZentovaKmzDxf::SetUp();
        UseWgs84Utm35();
    }

    // Wraps `placemarks` in a minimal KML file, loads it into grdKMZ and drains the load's
    // messages, so each test sees only those of its own clicks. Returns the KML path, from which
    // the DXF path is made by appending ".dxf".
    std::string ReadSite(const std::string& placemarks)
    {
        const std::string path = Folder->File("site.kml");
        WriteBytes(path, "<?xml version=\"1.0\"?><kml><Document>" + placemarks + "</Document></kml>");
        OpenKmz(path);
        Messages();
        return path;
    }
};

TEST_F(KmzToDxf, FeatureKindsPassEzdxfAuditAndOgrinfo)
{
    const std::string kml = ReadSite(
        "<Placemark><name>P1</name><Point><coordinates>27.5,41.0,12.5</coordinates></Point></Placemark>"
        "<Placemark><Point><coordinates>27.6,41.1</coordinates></Point></Placemark>"
        "<Placemark><name>Road</name><LineString><coordinates>27.0,41.0 27.1,41.1,3 27.2,41.2</coordinates>"
        "</LineString></Placemark>"
        "<Placemark><name>Quay \"B\" &amp; 2\r\nnorth</name><Polygon><outerBoundaryIs><LinearRing><coordinates>"
        "26.0,40.0 26.1,40.0 26.1,40.1 26.0,40.1 26.0,40.0</coordinates></LinearRing></outerBoundaryIs></Polygon>"
        "</Placemark>");
    // Expected result: two points, one line and one polygon. CM=27 is zone 35's central meridian:
    // 35 × 6 − 183 = 27.
    GeoForm->bKMZtoDXF->Click();
    const std::string dxf = kml + ".dxf";
    ASSERT_TRUE(FileExists(dxf));
    const std::vector<std::string> messages = Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "DXF file created: " + dxf + "\n2 points, 1 line, 1 polygon converted.\n"
                           "UTM: CM=27, RL=0, SF=0.9996, FE=500000, FN=0");
    EXPECT_EQ(GeoForm->Status->Panels->Items[2]->Text.Get(), dxf);
    ASSERT_EQ(Launched.size(), 1u);
    // The launch opens the folder, not the drawing.
    EXPECT_EQ(Launched[0].back(), Folder->Path());

    const std::vector<std::string> drawing = Describe(dxf, Folder->Path());
    // Eight lines: the audit line plus seven entities. These are two points, one line and one
    // polygon, each with a label except the unnamed point.
    ASSERT_EQ(drawing.size(), 8u);
    EXPECT_EQ(drawing[0], "errors 0");
    EXPECT_EQ(drawing[1].substr(0, 13), "POINT POINTS ");
    EXPECT_EQ(drawing[1].substr(drawing[1].size() - 7), " 12.500");
    // The label sits at the point's own position, with height 2.0 and the placemark's name.
    EXPECT_EQ(drawing[2], "TEXT LABELS " + drawing[1].substr(13) + " 2.0 P1");
    EXPECT_EQ(drawing[3].substr(drawing[3].size() - 6), " 0.000"); // no altitude in the tuple
    EXPECT_EQ(drawing[4].substr(0, 19), "POLYLINE LINES open");
    // Each vertex prints as "x,y,z" with two commas, so 6 commas means 3 vertices, the one without
    // altitude included.
    EXPECT_EQ(std::count(drawing[4].begin(), drawing[4].end(), ','), 6); // three vertices
    EXPECT_EQ(drawing[5].substr(0, 12), "TEXT LABELS ");
    EXPECT_EQ(drawing[6].substr(0, 24), "POLYLINE POLYGONS closed");
    // The ring keeps its closing repeat, so its 5 vertices print 10 commas.
    EXPECT_EQ(std::count(drawing[6].begin(), drawing[6].end(), ','), 10); // five vertices, the repeat included
    EXPECT_TRUE(drawing[7].ends_with(" 2.0 Quay \"B\" & 2  north")) << drawing[7];
    // The label's line break became a blank; no label follows the polygon's SEQEND as a broken group.
    EXPECT_NE(ReadBytes(dxf).find("\r\n1\r\nQuay \"B\" & 2  north\r\n"), std::string::npos);

    const auto [info, status] = RunCommand("ogrinfo -ro -al -so '" + dxf + "' 2>/dev/null");
    // ogrinfo counts all seven entities, the labels included.
    EXPECT_NE(info.find("Feature Count: 7"), std::string::npos) << info;
}

TEST_F(KmzToDxf, VerticesAgreeWithCs2csWithinAMillimetre)
{
    // Points spread over the zone and one with nine decimals, each checked against cs2cs to within
    // 0.001 m.
    const double points[][2] = {{27.0, 41.0}, {24.5, 36.2}, {29.9, 42.8}, {25.123456789, 40.987654321}};
    std::string kml;
    for (const auto& p : points)
        kml += "<Placemark><Point><coordinates>" + FloatToStrF(p[0], ffFixed, 15, 9) + "," +
               FloatToStrF(p[1], ffFixed, 15, 9) + "</coordinates></Point></Placemark>";
    ReadSite(kml);
    // Calls the handler directly with a null sender; it fills the Cad lists the preview reads.
    GeoForm->bKMZtoDXFClick(nullptr);
    ASSERT_EQ(GeoForm->CadXList->Count(), 4);
    for (int i = 0; i < 4; ++i) {
        const auto [e, n] = Cs2csUtm35(points[i][0], points[i][1]);
        EXPECT_NEAR(CNumber((*GeoForm->CadXList)[i]), e, 0.001) << i;
        EXPECT_NEAR(CNumber((*GeoForm->CadYList)[i]), n, 0.001) << i;
        EXPECT_EQ((*GeoForm->CadKindList)[i], "POINT");
        // Ids count from 1 in placemark order.
        EXPECT_EQ((*GeoForm->CadIdList)[i], IntToStr(i + 1));
    }
}

// A longitude, latitude or altitude that is no number finite as a double refuses the drawing with its row, its
// column and why, before anything is written or drawn; a row of another kind is not read.
TEST_F(KmzToDxf, APlacemarkNumberThatIsNoFiniteDoubleRefusesTheDrawingWithItsRow)
{
    // Overflow (1e400, 1e309), infinities, nan, hex, text and an empty altitude after a trailing
    // comma are all refused.
    const struct {
        const char* Tuple;
        const char* Refusal;
    } cases[] = {
        {"1e400,41.0", "Row 3, Longitude \"1e400\" is not a number."},
        {"27.5,-1e999", "Row 3, Latitude \"-1e999\" is not a number."},
        {"27.5,41.0,1e309", "Row 3, Altitude \"1e309\" is not a number."},
        {"27.5,41.0,abc", "Row 3, Altitude \"abc\" is not a number."},
        {"x,41.0", "Row 3, Longitude \"x\" is not a number."},
        {"nan,41.0", "Row 3, Longitude \"nan\" is not a number."},
        {"27.5,inf", "Row 3, Latitude \"inf\" is not a number."},
        {"0x1B,41.0", "Row 3, Longitude \"0x1B\" is not a number."},
        {"27.5,41.0,", "Row 3, Altitude \"\" is not a number."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Tuple);
        const std::string kml =
            ReadSite("<Placemark><name>Road</name><LineString><coordinates>27.0,41.0 27.1,41.1</coordinates>"
                     "</LineString></Placemark><Placemark><Point><coordinates>" +
                     std::string(c.Tuple) + "</coordinates></Point></Placemark>");
        GeoForm->bKMZtoDXF->Click();
        EXPECT_EQ(Messages(), std::vector<std::string>{c.Refusal});
        EXPECT_FALSE(FileExists(kml + ".dxf"));
        EXPECT_EQ(GeoForm->CadXList->Count(), 0);
        // The status panel keeps the KML path, because no DXF was made.
        EXPECT_EQ(GeoForm->Status->Panels->Items[2]->Text.Get(), kml);
    }
    EXPECT_TRUE(Launched.empty());

    // The grid's title row and the rows of no feature kind hold no coordinates to read.
    const std::string kml =
        ReadSite("<Placemark><Point><coordinates>27.5,41.0,-12.25</coordinates></Point></Placemark>");
    // A third grid row of kind "NOTE", with "x" in its coordinate column, is not read: the drawing
    // still holds one point.
    GeoForm->grdKMZ->RowCount = 3;
    GeoForm->grdKMZ->Cells[0][2] = "NOTE";
    GeoForm->grdKMZ->Cells[3][2] = "x";
    GeoForm->bKMZtoDXF->Click();
    const std::vector<std::string> messages = Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].rfind("DXF file created: " + kml + ".dxf\n1 point, 0 lines, 0 polygons", 0), 0u)
        << messages[0];
    EXPECT_EQ(GeoForm->CadXList->Count(), 1);
}

TEST_F(KmzToDxf, RefusalsAndTheKeptSourcePath)
{
    // With nothing loaded, the export is refused.
    GeoForm->bKMZtoDXF->Click();
    EXPECT_EQ(Messages(), std::vector<std::string>{"No points, lines or polygons found in the loaded data."});

    const std::string kml = ReadSite("<Placemark><Point><coordinates>27,41</coordinates></Point></Placemark>");
    // With the selector still on its placeholder, the click yields one message.
    GeoForm->eDatum7->Text = DatumSelectorPlaceholder;
    GeoForm->bKMZtoDXF->Click();
    EXPECT_EQ(Messages().size(), 1u);
    fd->SourceDatumName->Text = "WGS84";
    GeoForm->eDatum7->Text = "WGS84";
    // Source and target both named "WGS84" are refused.
    GeoForm->bKMZtoDXF->Click();
    const std::vector<std::string> refused = Messages();
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_NE(refused[0].find("are both named \"WGS84\""), std::string::npos) << refused[0];
    // Clicking the selector in this state gives the same refusal again.
    GeoForm->eDatum7->Click();
    EXPECT_EQ(Messages(), refused);
    EXPECT_FALSE(FileExists(kml + ".dxf"));

    // A source of ED50 differs from the target, so this export goes through.
    fd->SourceDatumName->Text = "ED50";
    GeoForm->bKMZtoDXF->Click();
    Messages();
    // Another tab's status text never names the output; a second export writes the same file again.
    GeoForm->Status->Panels->Items[2]->Text = "File: elsewhere.txt";
    GeoForm->bKMZtoDXF->Click();
    // 18 characters for "DXF file created: ", then the KML path and 4 for ".dxf".
    EXPECT_EQ(Messages()[0].substr(0, 18 + kml.size() + 4), "DXF file created: " + kml + ".dxf");
    EXPECT_FALSE(FileExists(kml + ".dxf.dxf"));
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(Folder->Path()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    // Only the KML, the CSV beside it and the one DXF are in the folder.
    EXPECT_EQ(names, (std::vector<std::string>{"site.kml", "site.kml.csv", "site.kml.dxf"}));
}

// TM parameters that are not numbers (a first start leaves them all empty) stop the drawing before anything is
// written, with the conversions' message.
TEST_F(KmzToDxf, TmParametersThatDoNotConvertWriteNothing)
{
    const std::string kml = ReadSite("<Placemark><Point><coordinates>27,41</coordinates></Point></Placemark>");
    struct Case {
        TEdit* edit;
        const char* text;
        const char* message;
    };
    // Each case empties or garbles one TM field, checks the refusal and puts the text back before
    // the next case.
    for (const Case& c : {Case{fTMParameters->SF, "", "TM parameters: the Scale Factor \"\" is not a number."},
                          Case{fTMParameters->CM, "abc", "TM parameters: the Central Meridian \"abc\" is not"}}) {
        const String kept = c.edit->Text;
        c.edit->Text = c.text;
        GeoForm->bKMZtoDXF->Click();
        const std::vector<std::string> messages = Messages();
        ASSERT_EQ(messages.size(), 1u);
        // `rfind` at 0 checks that the message starts with the expected text.
        EXPECT_EQ(messages[0].rfind(c.message, 0), 0u) << messages[0];
        EXPECT_NE(messages[0].find("Click the TM parameters to mend it."), std::string::npos);
        EXPECT_FALSE(FileExists(kml + ".dxf"));
        EXPECT_EQ(GeoForm->CadXList->Count(), 0);
        c.edit->Text = kept;
    }
    EXPECT_TRUE(Launched.empty());
}

TEST_F(KmzToDxf, SelectorTogglesBetweenTheDatums)
{
    // From the placeholder, the first click gives WGS84 in the target's colour; the next gives
    // ED50 in the source's colour.
    GeoForm->eDatum7->Text = DatumSelectorPlaceholder;
    GeoForm->eDatum7->Click();
    EXPECT_EQ(GeoForm->eDatum7->Text.Get(), "WGS84");
    EXPECT_EQ(GeoForm->eDatum7->Color.Get(), fd->TargetDatumName->Color.Get());
    GeoForm->eDatum7->Click();
    EXPECT_EQ(GeoForm->eDatum7->Text.Get(), "ED50");
    EXPECT_EQ(GeoForm->eDatum7->Color.Get(), fd->SourceDatumName->Color.Get());
}

// The code page of the labels: the first that holds them all, else the one that lacks the fewest characters,
// which go as escapes.
TEST(DxfTextValue, ControlCharactersBecomeBlanksAndLabelsTakeTheirCodePage)
{
    // CR and LF become a blank each, and so does the tab.
    EXPECT_EQ(DxfTextValue("a\r\nb\tc", 1252), "a  b c");
    const std::string cafe = "Caf\xC3\xA9", agli = "A\xC4\x9Fl\xC4\xB1", moskva = "\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0";
    struct Case {
        std::vector<std::string> labels;
        int codePage;
        std::vector<std::string> values;
    };
    // When no code page holds every label, the one lacking the fewest characters wins; the missing
    // ones go as \U+ escapes, and an invalid UTF-8 byte goes as \U+FFFD.
    const Case cases[] = {
        {{"P1", ""}, 1252, {"P1", ""}},
        {{cafe}, 1252, {"Caf\xE9"}},
        {{agli}, 1254, {"A\xF0l\xFD"}},
        {{cafe, agli}, 1254, {"Caf\xE9", "A\xF0l\xFD"}},
        {{"\xC4\xB0skele", "\xC3\xA9"}, 1254, {"\xDDskele", "\xE9"}},
        {{cafe, moskva}, 1251, {"Caf\\U+00E9", "\xCC\xEE\xF1\xEA\xE2\xE0"}},
        {{"bad \xFF byte"}, 1252, {"bad \\U+FFFD byte"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.labels.front());
        ASSERT_EQ(DrawingCodePage(c.labels), c.codePage);
        for (size_t i = 0; i < c.labels.size(); ++i)
            EXPECT_EQ(DxfTextValue(c.labels[i], c.codePage), c.values[i]);
    }
    // Coordinates are rounded to three decimals; -0.0001 rounds to "0.000" with no minus sign.
    EXPECT_EQ(CodePageName(1254), "ANSI_1254");
    EXPECT_EQ(DxfCoordinate(1234.5678), "1234.568");
    EXPECT_EQ(DxfCoordinate(-0.0001), "0.000");
}

// Labels beyond ASCII, written through the button: ezdxf and ogrinfo read back the placemarks' names.
TEST_F(KmzToDxf, LabelsBeyondAsciiReadBackByEzdxfAndOgrinfo)
{
    // Needs ezdxf; without it the test is skipped.
    XQM_SKIP_WITHOUT_TOOL(HaveEzdxf(), "python3-ezdxf");
    const std::string cafe = "Caf\xC3\xA9", agli = "A\xC4\x9Fl\xC4\xB1";
    struct Case {
        const char* file;
        std::vector<std::string> names;
        const char* codePage;
    };
    const Case cases[] = {{"cafe.kml", {cafe}, "ANSI_1252"},
                          {"agli.kml", {agli}, "ANSI_1254"},
                          {"both.kml", {cafe, agli}, "ANSI_1254"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::string placemarks;
        for (size_t i = 0; i < c.names.size(); ++i)
            placemarks += "<Placemark><name>" + c.names[i] + "</name><Point><coordinates>27." + std::to_string(i) +
                          ",41.0</coordinates></Point></Placemark>";
        const std::string kml = Folder->File(c.file);
        WriteBytes(kml, "<?xml version=\"1.0\" encoding=\"UTF-8\"?><kml><Document>" + placemarks +
                            "</Document></kml>");
        OpenKmz(kml);
        GeoForm->bKMZtoDXF->Click();
        Messages();
        const std::string dxf = kml + ".dxf";
        // The header's $DWGCODEPAGE variable (group 9) carries the chosen page in group 3.
        EXPECT_NE(ReadBytes(dxf).find(std::string("\r\n9\r\n$DWGCODEPAGE\r\n3\r\n") + c.codePage + "\r\n"),
                  std::string::npos);

        std::vector<std::string> ezdxfTexts;
        for (const std::string& line : Describe(dxf, Folder->Path()))
            if (line.rfind("TEXT LABELS ", 0) == 0)
                ezdxfTexts.push_back(line.substr(line.find(" 2.0 ") + 5));
        EXPECT_EQ(ezdxfTexts, c.names);

        const auto [info, status] = RunCommand("ogrinfo -ro -al '" + dxf + "' 2>&1");
        ASSERT_EQ(status, 0) << info;
        std::vector<std::string> ogrTexts;
        std::istringstream lines(info);
        const std::string field = "  Text (String) = ";
        for (std::string line; std::getline(lines, line);)
            if (line.rfind(field, 0) == 0 && line.size() > field.size())
                ogrTexts.push_back(line.substr(field.size()));
        EXPECT_EQ(ogrTexts, c.names) << info;
    }
}

} // namespace

} // namespace transform_test
