// The main window's Import: point lists (separators, point numbers, skipped and long lines, re-imports),
// KML placemarks converted to the configured grid (against cs2cs), DXF drawings onto their own layer, and
// the DXF export read back by ezdxf and GDAL.
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "surveycore/PointListFile.h"
#include "tests/support/BrokenKmz.h"
#include "tests/support/RunCommand.h"
#include "tests/survey/VelmoraTesting.h"
#include "tests/survey/WindowShot.h"

namespace {

using survey_test::ReadBytes;
using survey_test::WriteBytes;
namespace fs = std::filesystem;

// Defaulted == compares X, Y and Label exactly, so expected points must match the drawn
// coordinates bit for bit; operator<< lets gtest print both vectors when they differ.
struct TLabelledPoint {
    double X;
    double Y;
    String Label;
    friend bool operator==(const TLabelledPoint&, const TLabelledPoint&) = default;
    friend std::ostream& operator<<(std::ostream& out, const TLabelledPoint& p)
    {
        return out << "(" << p.X << ", " << p.Y << " '" << p.Label << "')";
    }
};

class NavigationImport : public survey_test::VelmoraTest {
protected:
    // Each test starts the main window through Start() and then sets the grid with
    // UseWgs84Utm("3"); the KML test depends on this, since it checks against cs2cs with lon_0=3
    // and puts "3" back into FGPS->edCM.
    void SetUp() override
    {
        VelmoraTest::SetUp();
        Start();
        // WGS-84 to itself, Transverse Mercator of UTM zone 31.
        survey_test::UseWgs84Utm("3");
    }

    // The answer must be queued before the click: the Import menu handler takes its file name from
    // the next file dialog answer that Answerer holds.
    void Import(const std::string& path)
    {
        Answerer::QueueAnswer(TDialogAnswer(mrOk, path));
        FNav->Import1Click(FNav);
    }
    std::string EventsLog() const { return ReadBytes(std::string(DataPaths.LogFolder) + "2025-03-07 Events.log"); }
    // Walks the requests from newest to oldest and returns the text of the latest Message,
    // skipping file dialogs; returns an empty String when no message was shown.
    String LastMessage() const
    {
        const auto& requests = Answerer::Requests();
        for (auto it = requests.rbegin(); it != requests.rend(); ++it)
            if (it->Kind == TDialogKind::Message)
                return it->Text;
        return "";
    }
    // The points of a layer with the label at each, in drawing order.
    std::vector<TLabelledPoint> PointsOn(const String& layerName) const
    {
        const int layer = FNav->fcad->LayerFindByName(layerName);
        std::vector<TLabelledPoint> points;
        for (const auto& shape : FNav->fcad->Shapes) {
            if (shape->LayerId != layer)
                continue;
            // A text shape becomes a label only when a point came before it and its X and Y equal
            // that point's exactly; any other text on the layer is ignored.
            if (const auto* point = dynamic_cast<const TQPoint*>(shape.get()))
                points.push_back({point->X, point->Y, ""});
            else if (const auto* text = dynamic_cast<const TQText*>(shape.get());
                     text && !points.empty() && text->X == points.back().X && text->Y == points.back().Y)
                points.back().Label = text->Caption;
        }
        return points;
    }
    // Counts shapes by layer and by their numeric Kind, the way the DXF test tells drawn kinds
    // apart.
    int ShapesOn(const String& layerName, int kind) const
    {
        const int layer = FNav->fcad->LayerFindByName(layerName);
        int count = 0;
        for (const auto& shape : FNav->fcad->Shapes)
            count += shape->LayerId == layer && shape->Kind == kind;
        return count;
    }
};

TEST_F(NavigationImport, PointLists)
{
    // A number with so many decimals that its line passes 1,023 characters: the line is one point.
    const std::string longLine = "100." + std::string(1100, '0') + " 200 3.5\n";
    struct Case {
        const char* file;
        std::string text;
        const char* layer;
        std::vector<TLabelledPoint> points;
    };
    // The layer name is the file name up to its last dot ("survey.points.xyz" gives
    // "survey.points", "CAPITALS.XYZ" gives "CAPITALS"). The label is z with two decimals (-3.456
    // gives "-3.46", 3 gives "3.00"). With four fields the first is the point number, as in
    // "12,512.5,734.25,-3.456".
    const std::vector<Case> cases{
        {"numbered.xyz", "12,512.5,734.25,-3.456\r\n", "numbered", {{512.5, 734.25, "-3.46"}}},
        {"blanks.txt", "512.5 734.25 -3.456\n", "blanks", {{512.5, 734.25, "-3.46"}}},
        {"tabs.csv", "512.5\t734.25\t-3.456\n", "tabs", {{512.5, 734.25, "-3.46"}}},
        {"CAPITALS.XYZ", "+1 2 3\n-4 5 6", "CAPITALS", {{1, 2, "3.00"}, {-4, 5, "6.00"}}},
        {"survey.points.xyz", "10 20 -0.5\n", "survey.points", {{10, 20, "-0.50"}}},
        {"skipped.xyz",
         "# comment 1 2 3\n/ 1 2 3\nE 1 2 3\n 1 2 3\n0 0 5\n1\n9\n7 8 9\n",
         "skipped",
         {{7, 8, "9.00"}}},
        {"long.xyz", longLine + "300 400 5\n", "long", {{100, 200, "3.50"}, {300, 400, "5.00"}}},
    };
    // Each file gets its own import, so after the loop CurrentFilePath names the last one. The log
    // line states the number of points drawn.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = (Folder / c.file).string();
        WriteBytes(path, c.text);
        Import(path);
        EXPECT_EQ(PointsOn(c.layer), c.points);
        EXPECT_EQ(FNav->fcad->GetLayerAction(FNav->fcad->LayerFindByName(c.layer)), 15);
        EXPECT_NE(EventsLog().find("Imported XYZ: " + path + " (" + std::to_string(c.points.size()) +
                                   " points) to layer: " + c.layer),
                  std::string::npos);
        EXPECT_EQ(CurrentFilePath, path);
    }
    // After the loop the newest request is the last import's file dialog, so its filter is the one
    // Import offers.
    const TDialogRequest& dialog = Answerer::Requests().back();
    EXPECT_EQ(dialog.Filter, "KML/KMZ Files [*.kml;*.kmz]|*.kml;*.kmz|XYZ Files [*.xyz;*.txt;*.csv]|*.xyz;*.txt;"
                             "*.csv|AutoCAD R12 DXF [*.dxf]|*.dxf|All Files [*.*]|*.*");
}

// A number that is no finite double, and a line that is not three or four whole numbers, makes no point: each
// such line is refused with its line and reason, the other points are drawn, and the import says how many
// lines it refused.
TEST_F(NavigationImport, PointListLinesWithoutFiniteNumbersAreRefused)
{
    const std::string path = (Folder / "hostile.xyz").string();
    WriteBytes(path, "1e999 2 3\n7 8 9\n1 inf 3\n1 2 nan\n-1e400 5 6\n1e3080 1 1\n4 1 2 1e999\n"
                     "500007 4500007 10 20 30\n10.5.5 1 2\n0x1p3 1 2\n500004,4500004,10,extra\n12 13\n");
    Import(path);
    EXPECT_EQ(PointsOn("hostile"), (std::vector<TLabelledPoint>{{7, 8, "9.00"}}));
    const std::string notPoint = ": it is not three or four numbers separated by blanks, commas or tabs.";
    EXPECT_EQ(LastMessage(), "XYZ file: " + path +
                                 "\n11 lines were refused and not drawn:"
                                 "\nLine 1: its x is not a finite number.\nLine 3" + notPoint + "\nLine 4" +
                                 notPoint + "\nLine 5: its x is not a finite number."
                                 "\nLine 6: its x is not a finite number.\nLine 7: its z is not a finite number."
                                 "\nLine 8" + notPoint + "\nLine 9" + notPoint + "\nLine 10" + notPoint +
                                 "\nLine 11" + notPoint + "\nLine 12" + notPoint);
    EXPECT_NE(EventsLog().find("Imported XYZ: " + path + " (1 points, 11 lines refused) to layer: hostile"),
              std::string::npos)
        << EventsLog();
}

TEST_F(NavigationImport, UnchangedPointListKeepsItsPointsAndAChangedOneIsReadAgain)
{
    // Both lines carry a point number, so the layer "soundings" gets two points with labels
    // "-12.35" and "-13.50".
    const std::string path = (Folder / "soundings.xyz").string();
    WriteBytes(path, "1,452100.5,4512300.25,-12.345\n2,452140.5,4512310.75,-13.5\n");
    Import(path);
    ASSERT_EQ(PointsOn("soundings").size(), 2u);
    FNav->fcad->Repaint();
    survey_test::SaveWindowShot(FNav, "main-window-soundings");

    Import(path);
    EXPECT_EQ(LastMessage(), "File unchanged since last import. Skipping.");
    EXPECT_EQ(PointsOn("soundings").size(), 2u) << "the earlier import stands";

    // Saved again within the same second: still a change.
    const auto written = fs::last_write_time(path);
    WriteBytes(path, "7 8 9\n");
    // Only a 10 ms step in the modification time tells this write from the first one, so change
    // detection must look below whole seconds. The re-read then replaces the layer's two earlier
    // points with the single new one.
    fs::last_write_time(path, written + std::chrono::milliseconds(10));
    Import(path);
    EXPECT_EQ(PointsOn("soundings"), (std::vector<TLabelledPoint>{{7, 8, "9.00"}}));

    // Files that cannot be read, each with the system's reason.
    Import((Folder / "missing.xyz").string());
    EXPECT_EQ(LastMessage(), "Failed to open XYZ file: " + (Folder / "missing.xyz").string() +
                                 "\nNo such file or directory");
    // A directory with the file's name gets the system's reason, "Is a directory", in the same
    // form as a missing file.
    fs::create_directory(Folder / "folder.xyz");
    Import((Folder / "folder.xyz").string());
    EXPECT_EQ(LastMessage(), "Failed to open XYZ file: " + (Folder / "folder.xyz").string() + "\nIs a directory");
}

// A line past the limit is no point line: the file is refused with the line, its layer stays empty, and the
// same file is read again on the next import. A line at the limit is read.
TEST_F(NavigationImport, PointListWithALineOverTheLimitIsRefused)
{
    const std::string path = (Folder / "runaway.xyz").string();
    const std::string atLimit = "1 2 3" + std::string(MaxPointLineBytes - 5, ' ') + "\n";
    WriteBytes(path, atLimit + "4 5 6\n7 8 9" + std::string(MaxPointLineBytes, ' ') + "\n");
    Import(path);
    EXPECT_EQ(LastMessage(), "Failed to open XYZ file: " + path + "\nLine 3 is longer than 65536 bytes.");
    EXPECT_TRUE(PointsOn("runaway").empty());
    EXPECT_EQ(EventsLog().find("Imported XYZ: " + path), std::string::npos);

    // With the overlong line gone the same path is read again, so a refused import is not recorded
    // as seen.
    WriteBytes(path, atLimit + "4 5 6\n");
    Import(path);
    EXPECT_EQ(PointsOn("runaway"), (std::vector<TLabelledPoint>{{1, 2, "3.00"}, {4, 5, "6.00"}}));
}

TEST_F(NavigationImport, DxfDrawingGoesOntoItsOwnLayer)
{
    // The drawing is copied from XQM_TEST_DATA into the test folder so the import reads a file the
    // test owns.
    const std::string path = (Folder / "Leica_Disto_S910.dxf").string();
    fs::copy_file(std::string(XQM_TEST_DATA) + "/dxf/Leica_Disto_S910.dxf", path);
    Import(path);
    // Shapes go onto "_dxf_" plus the file name with its extension. The drawing's own layer
    // "Leica_Disto_S910" is still created but holds none of the kind 3 or kind 17 shapes.
    const String layer = "_dxf_Leica_Disto_S910.dxf";
    EXPECT_EQ(ShapesOn(layer, 3), 10);
    EXPECT_EQ(ShapesOn(layer, 17), 11);
    EXPECT_EQ(ShapesOn(layer, 11), 11);
    EXPECT_GE(FNav->fcad->LayerFindByName("Leica_Disto_S910"), 0);
    EXPECT_EQ(ShapesOn("Leica_Disto_S910", 3) + ShapesOn("Leica_Disto_S910", 17), 0);
    EXPECT_NE(EventsLog().find("Imported DXF: " + path), std::string::npos);
    EXPECT_EQ(CurrentFilePath, path);
    FNav->fcad->Repaint();
    survey_test::SaveWindowShot(FNav, "main-window-dxf");
}

TEST_F(NavigationImport, KmlPlacemarkLandsWhereCs2csPutsIt)
{
    // Skipped when cs2cs is absent. cs2cs reads "2 49" as longitude then latitude, and -f %.4f
    // gives easting and northing to 0.1 mm, which the placemark must match within 1 cm.
    XQM_SKIP_WITHOUT_TOOL(RunCommand("command -v cs2cs >/dev/null").second == 0, "PROJ's cs2cs (proj-bin)");
    const auto [expected, status] = RunCommand(
        "echo '2 49' | LC_ALL=C cs2cs -f %.4f +proj=longlat +datum=WGS84 +to +proj=tmerc +lat_0=0 +lon_0=3 +k=0.9996 "
        "+x_0=500000 +y_0=0 +ellps=WGS84 2>/dev/null");
    ASSERT_EQ(status, 0) << expected;
    double easting = 0, northing = 0;
    std::istringstream(expected) >> easting >> northing;

    const std::string path = (Folder / "placemark.kml").string();
    fs::copy_file(std::string(XQM_TEST_DATA) + "/kml/placemark.kml", path);
    Import(path);
    const std::vector<TLabelledPoint> points = PointsOn("placemark");
    ASSERT_EQ(points.size(), 1u);
    EXPECT_NEAR(points[0].X, easting, 0.01);
    EXPECT_NEAR(points[0].Y, northing, 0.01);
    EXPECT_EQ(points[0].Label, "Simple placemark");
    EXPECT_NE(EventsLog().find("Imported KML/KMZ: " + path + " to layer: placemark"), std::string::npos);

    // Without a central meridian there is no grid: said, and nothing imported.
    FNav->fcad->CadClearShapes(-1);
    FGPS->edCM->Text = "";
    Import(path);
    EXPECT_EQ(LastMessage(), "Please configure datum parameters in GPS Settings before importing KML/KMZ files.");
    EXPECT_TRUE(PointsOn("placemark").empty());
    FGPS->edCM->Text = "3";

    // The inverse flattening typed where f belongs: refused with the value to type, nothing drawn.
    const String flattening = FGPS->edIF->Text;
    // The edit is meant to hold f, so the inverse flattening 298.257223563 is refused, with
    // 1/298.257223563 = 0.00335281066474748 quoted back. The saved text is restored afterwards.
    FGPS->edIF->Text = "298.257223563";
    Import(path);
    EXPECT_EQ(LastMessage(), "Flattening '298.257223563' is not between 0 and 1: the edit takes f itself, "
                             "1/298.257223563 = 0.00335281066474748. Please correct the datum parameters in GPS "
                             "Settings before importing KML/KMZ files.");
    EXPECT_TRUE(PointsOn("placemark").empty());
    FGPS->edIF->Text = flattening;

    // A KML file without placemarks: the loader's reason.
    const std::string empty = (Folder / "empty.kml").string();
    WriteBytes(empty, "<kml></kml>");
    Import(empty);
    EXPECT_EQ(LastMessage(), "Failed to load KML/KMZ file: No placemark found \"" + empty + "\"");

    // An archive cut short: the file and libzip's reason.
    const std::string cut = WriteBrokenKmz(Folder).Cut.string();
    Import(cut);
    EXPECT_EQ(LastMessage(),
              "Failed to load KML/KMZ file: No KML file found in KMZ archive \"" + cut + "\": Not a zip archive");
}

// A KML copy cut short inside its last placemark: the placemarks before it are drawn, and the cut is said with
// the file over the drawing.
TEST_F(NavigationImport, KmlCutShortIsSaidAndKeepsItsPlacemarks)
{
    const std::string path = (Folder / "cut.kml").string();
    // The third placemark stops inside its coordinates ("2.0"). Pier at longitude 2 and Quay at
    // 2.001 are read, so Quay's easting is the larger.
    WriteBytes(path, "<kml><Document>\r\n"
                     "<Placemark><name>Pier</name><Point><coordinates>2,49</coordinates></Point></Placemark>\r\n"
                     "<Placemark><name>Quay</name><Point><coordinates>2.001,49</coordinates></Point></Placemark>\r\n"
                     "<Placemark><name>Buoy</name><Point><coordinates>2.0");
    Import(path);
    EXPECT_EQ(LastMessage(), "\"" + path + "\" ends inside a placemark: 2 placemarks read, the last one cut off");
    const std::vector<TLabelledPoint> points = PointsOn("cut");
    ASSERT_EQ(points.size(), 2u);
    EXPECT_LT(points[0].X, points[1].X) << "Pier, then Quay to the east of it";
    EXPECT_NE(EventsLog().find("Imported KML/KMZ: " + path + " to layer: cut"), std::string::npos);
    FNav->fcad->Repaint();
    survey_test::SaveWindowShot(FNav, "main-window-kml-cut");
}

TEST_F(NavigationImport, ExportedDrawingPassesEzdxfAuditAndOgrinfoCountsItsShapes)
{
    TQuarexCanvas* canvas = FNav->fcad;
    // Five shapes of different kinds go on the layer "plan", so both outside tools should count
    // exactly 5.
    const int layer = canvas->LayerOpen("plan");
    canvas->DrawLine(0, 0, 100, 50, layer);
    canvas->DrawPoint(10, 10, layer);
    canvas->DrawCircle(50, 50, 5, layer);
    canvas->DrawPolyline({{0, 0}, {10, 0}, {10, 10}}, layer, false);
    canvas->TextAdd(layer, "12.50", 20, 20, 0);
    const std::string path = (Folder / "plan.dxf").string();
    Answerer::QueueAnswer(TDialogAnswer(mrOk, path));
    FNav->Export1Click(FNav);
    ASSERT_TRUE(fs::exists(path));
    // The existence and filter checks come before the tool skips, so they run even where GDAL or
    // ezdxf is missing.
    EXPECT_EQ(Answerer::Requests().back().Filter, "AutoCAD R12 DXF [*.dxf]|*.dxf|All Files [*.*]|*.*");

    XQM_SKIP_WITHOUT_TOOL(HaveOgrinfo(), "gdal-bin");
    const auto [output, infoStatus] = RunCommand("ogrinfo -ro -so -al '" + path + "' 2>&1");
    ASSERT_EQ(infoStatus, 0) << output;
    EXPECT_NE(output.find("Feature Count: 5"), std::string::npos) << output;
    XQM_SKIP_WITHOUT_TOOL(HaveEzdxf(), "python3-ezdxf");
    // The Python snippet prints the audit's error count and the number of modelspace entities, so
    // "0 5\n" means no audit errors and all five shapes present.
    const auto [audit, status] = RunCommand(
        "/usr/bin/python3 -c 'import sys, ezdxf\ndoc = ezdxf.readfile(sys.argv[1])\n"
        "a = doc.audit()\nprint(len(a.errors), len(doc.modelspace()))' '" + path + "'");
    ASSERT_EQ(status, 0) << audit;
    EXPECT_EQ(audit, "0 5\n");
}

}  // namespace
