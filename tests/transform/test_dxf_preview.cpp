// The DXF reader and preview: vertex rows of real and ezdxf-made R12 drawings against ezdxf's count, the
// reader's numbering and polygon layers, failed loads, and the paint box's grid, entities, zoom, pan and reset.
#include <cmath>

#include <gtest/gtest.h>

#include "platform/vcl/RecordingCanvas.h"
#include "tests/transform/KmzDxfTesting.h"
#include "transformcore/DxfPreview.h"

namespace transform_test {

namespace {

// Rows ezdxf's reading gives the preview: a POINT one, a LINE two, a POLYLINE one per VERTEX, over the
// entities of model and paper space.
const char* CountRows = R"(
import sys, ezdxf
from ezdxf import recover
doc, auditor = recover.readfile(sys.argv[1])
n = 0
for layout in doc.layouts:
    for e in layout:
        t = e.dxftype()
        if t == "POINT": n += 1
        elif t == "LINE": n += 2
        elif t == "POLYLINE": n += len(e.vertices)
print(n)
)";

// Builds two R12 drawings. The first holds a line, a closed 2D polyline on a polygon layer, a 3D
// polyline on Roads, a circle, a text and a point: 2 + 4 + 3 + 1 = 10 rows, none for the circle or
// the text. The second holds 50 points and 50 lines: 50 + 100 = 150 rows.
const char* MakeDrawings = R"(
import sys, ezdxf
folder = sys.argv[1]
doc = ezdxf.new("R12")
msp = doc.modelspace()
msp.add_line((0, 0), (10, 5), dxfattribs={"layer": "0"})
msp.add_polyline2d([(0, 0), (5, 0), (5, 5), (0, 5)], dxfattribs={"layer": "My_Polygon_Area"}).close()
msp.add_polyline3d([(1, 2, 3), (4, 5, 6), (7, 8, 9)], dxfattribs={"layer": "Roads"})
msp.add_circle((3, 3), 2)
msp.add_text("label", dxfattribs={"insert": (1, 1)})
msp.add_point((123456.78, 4567890.12), dxfattribs={"layer": "0"})
doc.saveas(folder + "/ezdxf_r12.dxf")
doc = ezdxf.new("R12")
msp = doc.modelspace()
for i in range(50):
    msp.add_point((i * 1.5, -i * 2.25))
    msp.add_line((i, 0), (i, 10))
doc.saveas(folder + "/ezdxf_grid_r12.dxf")
)";

// Writes the counting script beside the drawings and runs it with python3, throwing away its error
// output. A run that fails is flagged by the status check, and atoi turns output with no number
// into 0.
int EzdxfRows(const std::string& path, const std::string& folder)
{
    WriteBytes(folder + "/count.py", CountRows);
    const auto [output, status] = RunCommand("/usr/bin/python3 '" + folder + "/count.py' '" + path + "' 2>/dev/null");
    EXPECT_EQ(status, 0) << path;
    return std::atoi(output.c_str());
}

// Rows joins the x, y, kind and id lists index by index, up to CadXList's count, into one text per
// vertex.
class DxfPreview : public ZentovaKmzDxf {
protected:
    std::vector<std::string> Rows()
    {
        std::vector<std::string> rows;
        for (int i = 0; i < GeoForm->CadXList->Count(); ++i)
            rows.push_back((*GeoForm->CadXList)[i] + " " + (*GeoForm->CadYList)[i] + " " +
                           (*GeoForm->CadKindList)[i] + " " + (*GeoForm->CadIdList)[i]);
        return rows;
    }

    // WriteDxf wraps the given entities in an empty HEADER section and an ENTITIES section closed
    // by ENDSEC and EOF. The entities text must end with its own line break.
    std::string WriteDxf(const std::string& name, const std::string& entities)
    {
        const std::string path = Folder->File(name);
        WriteBytes(path, "0\nSECTION\n2\nHEADER\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" + entities +
                             "0\nENDSEC\n0\nEOF\n");
        return path;
    }

    // Paints the grid, then the entities, onto a canvas that records each call. Tests check the
    // calls, their pens and points, rather than pixels.
    std::unique_ptr<TRecordingCanvas> PaintRecorded(int width = 400, int height = 300)
    {
        auto canvas = std::make_unique<TRecordingCanvas>();
        canvas->Bounds = TRect(0, 0, width, height);
        GeoForm->DrawCadGrid(canvas.get(), width, height);
        GeoForm->DrawCadEntities(canvas.get(), width, height);
        return canvas;
    }
};

// Skipped without python3-ezdxf. Each drawing must give exactly ezdxf's row count in all four
// lists, the "Loaded" message with that count, and its path in the status panel. A drawing ezdxf
// finds no rows in must be refused instead.
TEST_F(DxfPreview, RowsOfRealAndEzdxfDrawingsEqualEzdxfs)
{
    XQM_SKIP_WITHOUT_TOOL(HaveEzdxf(), "python3-ezdxf");
    WriteBytes(Folder->File("make.py"), MakeDrawings);
    ASSERT_EQ(RunCommand("/usr/bin/python3 '" + Folder->File("make.py") + "' '" + Folder->Path() + "'").second, 0);
    const std::vector<std::string> drawings = {
        Folder->File("ezdxf_r12.dxf"),          Folder->File("ezdxf_grid_r12.dxf"),
        DxfData + "Leica_Disto_S910.dxf",       DxfData + "POLI-ALL210_12.DXF",
        DxfData + "R12_with_trash_beyond_EOF.dxf", DxfData + "Minimal_DXF_AC1009.dxf"};
    for (const std::string& path : drawings) {
        SCOPED_TRACE(path);
        OpenDxf(path);
        const int rows = EzdxfRows(path, Folder->Path());
        // A drawing without a point, line or polyline is refused, with the reason.
        if (rows == 0) {
            EXPECT_EQ(Messages(), std::vector<std::string>{"Failed to load DXF file: " + path + "\nIts ENTITIES section "
                                                           "holds no POINT, LINE or POLYLINE entity."});
            continue;
        }
        EXPECT_EQ(GeoForm->CadXList->Count(), rows);
        EXPECT_EQ(Messages(), std::vector<std::string>{"Loaded " + std::to_string(rows) + " vertices from DXF file."});
        EXPECT_EQ(GeoForm->Status->Panels->Items[2]->Text.Get(), path);
        EXPECT_EQ(GeoForm->CadYList->Count(), rows);
        EXPECT_EQ(GeoForm->CadKindList->Count(), rows);
        EXPECT_EQ(GeoForm->CadIdList->Count(), rows);
    }
    // Entity numbers run 0 to 3 over the line, the two polylines and the point. The circle and
    // text in between take none. Every coordinate is written with three decimals.
    OpenDxf(Folder->File("ezdxf_r12.dxf"));
    EXPECT_EQ(Rows(), (std::vector<std::string>{"0.000 0.000 LINE 0", "10.000 5.000 LINE 0",
                                                "0.000 0.000 POLYGON 1", "5.000 0.000 POLYGON 1",
                                                "5.000 5.000 POLYGON 1", "0.000 5.000 POLYGON 1",
                                                "1.000 2.000 LINE 2", "4.000 5.000 LINE 2", "7.000 8.000 LINE 2",
                                                "123456.780 4567890.120 POINT 3"}));
}

// Drawings the reader refuses, each with its message, leaving the preview as it was: also those that give no
// row (an empty file, a file that is no drawing, a drawing without a vertex).
TEST_F(DxfPreview, RefusedDrawingsKeepThePreview)
{
    // A one-point drawing becomes the preview each refusal must leave in place. Messages() here
    // takes its "Loaded" message, so each check below sees only the refusal's.
    OpenDxf(WriteDxf("one.dxf", "0\nPOINT\n10\n5\n20\n6\n"));
    Messages();
    const std::string longLine = Folder->File("long.dxf");
    WriteBytes(longLine, "0\nSECTION\n2\nENTITIES\n0\nPOINT\n10\n" + std::string(TDxfFile::MaxLineBytes + 1, '7') +
                             "\n20\n1\n0\nENDSEC\n");
    const std::string empty = Folder->File("empty.dxf");
    WriteBytes(empty, "");
    const std::string text = Folder->File("points.dxf");
    WriteBytes(text, "P1 500000.000 4500000.000 10\r\nP2 500010.000 4500010.000 11\r\n");
    const std::string image = Folder->File("photo.dxf");
    // A binary file named photo.dxf, refused like any file without an ENTITIES section.
    WriteBytes(image, std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR\0\0\x01\0", 20));
    const std::string headerOnly = Folder->File("header.dxf");
    WriteBytes(headerOnly, "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n0\nENDSEC\n0\nEOF\n");
    const std::string circles =
        WriteDxf("circles.dxf", "0\nCIRCLE\n8\n0\n10\n50\n20\n50\n40\n1\n0\nTEXT\n10\n1\n20\n1\n");
    const std::string huge = WriteDxf("huge.dxf", "0\nPOINT\n10\n1e3080\n20\n2\n0\nPOINT\n10\n1\n20\n-1e400\n");
    // Cut between the y's code and its value: the point would take a y it does not have.
    const std::string cut = Folder->File("cut.dxf");
    WriteBytes(cut, "0\nSECTION\n2\nENTITIES\n0\nPOINT\n10\n7\n20\n8\n0\nPOINT\n10\n9\n20\n");
    const struct {
        std::string Path;
        std::string Message;
    } cases[] = {
        {DxfData + "bin_dxf_r12.dxf",
         "Failed to load DXF file: " + DxfData + "bin_dxf_r12.dxf\nBinary DXF files are not supported."},
        {longLine, "Failed to load DXF file: " + longLine + "\nLine 8 is longer than 1048576 bytes."},
        {Folder->Path(), "Failed to load DXF file: " + Folder->Path() + "\nIs a directory"},
        {empty, "Failed to load DXF file: " + empty + "\nThe file is empty."},
        {text, "Failed to load DXF file: " + text + "\nIt is not a DXF drawing: it has no ENTITIES section."},
        {image, "Failed to load DXF file: " + image + "\nIt is not a DXF drawing: it has no ENTITIES section."},
        {headerOnly,
         "Failed to load DXF file: " + headerOnly + "\nIt is not a DXF drawing: it has no ENTITIES section."},
        {circles, "Failed to load DXF file: " + circles + "\nIts ENTITIES section holds no POINT, LINE or POLYLINE "
                  "entity."},
        {huge, "Failed to load DXF file: " + huge + "\nEvery POINT, LINE and POLYLINE vertex of it has a coordinate "
               "that is not a finite number (2 entities, first: line 14)."},
        {cut, "Failed to load DXF file: " + cut + "\nThe file is cut short within an entity: the group code on line "
              "15 has no value line."},
    };
    // After every refusal the rows and the status panel must still be those of one.dxf.
    for (const auto& c : cases) {
        OpenDxf(c.Path);
        EXPECT_EQ(Messages(), std::vector<std::string>{c.Message});
        EXPECT_EQ(Rows(), std::vector<std::string>{"5.000 6.000 POINT 0"});
        EXPECT_EQ(GeoForm->Status->Panels->Items[2]->Text.Get(), Folder->File("one.dxf"));
    }
    // Paints the kept preview once more after all the refusals.
    GeoForm->pbCAD->Repaint();
}

// One load that succeeds and one that is refused: at each of the two messages the progress window
// must already be hidden.
TEST_F(DxfPreview, TheProgressWindowIsGoneWhenAMessageShows)
{
    WatchProgressAtMessages();
    OpenDxf(WriteDxf("one.dxf", "0\nPOINT\n10\n5\n20\n6\n"));
    OpenDxf(DxfData + "bin_dxf_r12.dxf");
    EXPECT_EQ(Messages().size(), 2u);
    EXPECT_EQ(ProgressAtMessages, std::vector<bool>(2, false));
}

// Lines may end with LF, CR LF or CR alone, as a text file's lines do; a drawing reads the same rows with each.
TEST_F(DxfPreview, EveryLineEndGivesTheSameRows)
{
    // An ENTITIES section with no HEADER before it; "EOF" has no line end, so the last line ends
    // the file.
    const std::string entities = "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n1.5\n20\n2\n11\n3\n21\n4\n"
                                 "0\nPOLYLINE\n8\nPolygons\n0\nVERTEX\n10\n1\n20\n1\n0\nSEQEND\n0\nENDSEC\n0\nEOF";
    const std::vector<std::string> rows = {"1.500 2.000 LINE 0", "3.000 4.000 LINE 0", "1.000 1.000 POLYGON 1"};
    // Each pass replaces every '\n' with the chosen end, so only the line ends differ between
    // passes.
    for (const std::string end : {"\n", "\r\n", "\r"}) {
        std::string text;
        for (const char c : entities)
            text += c == '\n' ? end : std::string(1, c);
        WriteBytes(Folder->File("ends.dxf"), text);
        OpenDxf(Folder->File("ends.dxf"));
        EXPECT_EQ(Rows(), rows) << testing::PrintToString(end);
    }
}

TEST_F(DxfPreview, NumberingLayersAndThreeDecimals)
{
    const std::string path = WriteDxf("three.dxf", "  0\nPOINT\n8\n0\n10\n1234.5678\n20\n-0.0004\n"
                                                   "0\nLINE\n8\n0\n10\n1\n20\n2\n11\n3\n21\n4\n"
                                                   "0\nPOLYLINE\n8\nRoads\n66\n1\n70\n1\n"
                                                   "0\nVERTEX\n8\nRoads\n10\n5\n20\n6\n0\nVERTEX\n10\n7\n20\n8\n"
                                                   "0\nSEQEND\n"
                                                   "0\nPOLYLINE\n8\nPolygons\n0\nVERTEX\n10\n1\n20\n1\n"
                                                   "0\nVERTEX\n10\nabc\n20\n2\n0\nSEQEND\n"
                                                   "0\nCIRCLE\n10\n50\n20\n50\n40\n1\n"
                                                   "0\nPOINT\n8\n0\n10\n9\n20\n9\n");
    OpenDxf(path);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"1234.568 0.000 POINT 0", "1.000 2.000 LINE 1", "3.000 4.000 LINE 1",
                                                "5.000 6.000 LINE 2", "7.000 8.000 LINE 2", "1.000 1.000 POLYGON 3",
                                                "0.000 2.000 POLYGON 3", "9.000 9.000 POINT 4"}));
    // The extents keep the values as read, not their three-decimal text.
    EXPECT_DOUBLE_EQ(GeoForm->CadMaxX, 1234.5678);
    EXPECT_DOUBLE_EQ(GeoForm->CadMinY, -0.0004);
    EXPECT_EQ(Messages(), std::vector<std::string>{"Loaded 8 vertices from DXF file."});
}

// A coordinate beyond a double's range is no finite number: its POINT, LINE or VERTEX leaves no row and is
// counted in the one message, with the line of the first; the extents stay those of the rows.
TEST_F(DxfPreview, EntitiesWithANonFiniteCoordinateAreSkippedAndSaidOnce)
{
    OpenDxf(WriteDxf("huge.dxf", "0\nPOINT\n10\n1e3080\n20\n2\n"
                                 "0\nLINE\n10\n1\n20\n2\n11\n3\n21\n-1e400\n"
                                 "0\nPOLYLINE\n0\nVERTEX\n10\n5\n20\n6\n0\nVERTEX\n10\n7\n20\n1e3080\n0\nSEQEND\n"
                                 "0\nPOINT\n10\n9\n20\n9\n"));
    EXPECT_EQ(Rows(), (std::vector<std::string>{"5.000 6.000 LINE 1", "9.000 9.000 POINT 2"}));
    EXPECT_DOUBLE_EQ(GeoForm->CadMinX, 5);
    EXPECT_DOUBLE_EQ(GeoForm->CadMaxY, 9);
    EXPECT_EQ(Messages(), std::vector<std::string>{"Loaded 2 vertices from DXF file. 3 entities skipped: a coordinate "
                                                   "that is not a finite number (first: line 14)."});
}

// A drawing whose writer leaves the section's "0 ENDSEC" out, or that stops after a whole pair, keeps its
// last entity: a POINT, a LINE, a VERTEX of a polyline without its SEQEND.
TEST_F(DxfPreview, TheLastEntityCountsWithoutTheSectionsEnd)
{
    // Each case starts a section that is never closed with ENDSEC. The last entity must still
    // count whether the file ends with a line break, without one, with an empty line, or with EOF.
    // This holds for a POINT, a LINE, and a polyline without SEQEND. A non-finite last point is
    // still dropped. Each case gives exactly one message.
    const std::string start = "0\nSECTION\n2\nENTITIES\n0\nPOINT\n10\n1\n20\n2\n";
    const struct {
        std::string Entities;
        std::vector<std::string> Rows;
    } cases[] = {
        {"0\nPOINT\n10\n3\n20\n4\n", {"1.000 2.000 POINT 0", "3.000 4.000 POINT 1"}},
        {"0\nPOINT\n10\n3\n20\n4", {"1.000 2.000 POINT 0", "3.000 4.000 POINT 1"}},
        {"0\nPOINT\n10\n3\n20\n4\n\n", {"1.000 2.000 POINT 0", "3.000 4.000 POINT 1"}},
        {"0\nPOINT\n10\n3\n20\n4\n0\nEOF\n", {"1.000 2.000 POINT 0", "3.000 4.000 POINT 1"}},
        {"0\nLINE\n10\n3\n20\n4\n11\n5\n21\n6\n",
         {"1.000 2.000 POINT 0", "3.000 4.000 LINE 1", "5.000 6.000 LINE 1"}},
        {"0\nPOLYLINE\n8\nPolygons\n0\nVERTEX\n10\n3\n20\n4\n0\nVERTEX\n10\n5\n20\n6\n",
         {"1.000 2.000 POINT 0", "3.000 4.000 POLYGON 1", "5.000 6.000 POLYGON 1"}},
        {"0\nPOINT\n10\n3\n20\n1e3080\n", {"1.000 2.000 POINT 0"}},
    };
    for (const auto& c : cases) {
        WriteBytes(Folder->File("open.dxf"), start + c.Entities);
        OpenDxf(Folder->File("open.dxf"));
        EXPECT_EQ(Rows(), c.Rows) << c.Entities;
        EXPECT_EQ(Messages().size(), 1u) << c.Entities;
    }
}

// Codes 11 and 21 are a LINE's end and nothing else: in a point or a vertex they move nothing.
TEST_F(DxfPreview, EndCodesBelongToLinesOnly)
{
    // The POINT stays at 1, 2 and the VERTEX at 3, 4 despite codes 11 and 21. A LINE given only
    // its end codes yields the single row 5, 6.
    OpenDxf(WriteDxf("ends.dxf", "0\nPOINT\n10\n1\n20\n2\n11\n8\n21\n9\n"
                                 "0\nPOLYLINE\n0\nVERTEX\n10\n3\n20\n4\n11\n8\n21\n9\n0\nSEQEND\n"
                                 "0\nLINE\n11\n5\n21\n6\n"));
    EXPECT_EQ(Rows(), (std::vector<std::string>{"1.000 2.000 POINT 0", "3.000 4.000 LINE 1", "5.000 6.000 LINE 2"}));
}

// A missing file is refused with the system's reason. Rows, zoom and status panel stay as the
// previous load left them.
TEST_F(DxfPreview, FailedLoadKeepsThePreview)
{
    OpenDxf(WriteDxf("one.dxf", "0\nPOINT\n10\n5\n20\n6\n"));
    GeoForm->CadZoom = 3;
    Messages();
    const std::string missing = Folder->File("missing.dxf");
    OpenDxf(missing);
    EXPECT_EQ(Messages(), std::vector<std::string>{"Failed to load DXF file: " + missing + "\nNo such file or directory"});
    EXPECT_EQ(Rows(), std::vector<std::string>{"5.000 6.000 POINT 0"});
    EXPECT_EQ(GeoForm->CadZoom, 3);
    EXPECT_EQ(GeoForm->Status->Panels->Items[2]->Text.Get(), Folder->File("one.dxf"));
    // A cancelled dialog changes nothing either.
    GeoForm->bDXFOpen->Click();
    EXPECT_EQ(Rows(), std::vector<std::string>{"5.000 6.000 POINT 0"});
}

// With no rows the grid is dotted lines every 50 pixels. A 120 by 80 box gets verticals at x 0, 50
// and 100 and horizontals at y 0 and 50, with no labels.
TEST_F(DxfPreview, EmptyListsDrawThePlainGrid)
{
    const auto canvas = PaintRecorded(120, 80);
    std::vector<std::pair<TPoint, TPoint>> lines;
    for (const TCanvasCall& call : canvas->CallsOf("LineTo")) {
        lines.emplace_back(call.Points[0], call.Points[1]);
        EXPECT_EQ(call.Pen.Style, psDot);
    }
    EXPECT_EQ(lines, (std::vector<std::pair<TPoint, TPoint>>{{{0, 0}, {0, 80}},
                                                             {{50, 0}, {50, 80}},
                                                             {{100, 0}, {100, 80}},
                                                             {{0, 0}, {120, 0}},
                                                             {{0, 50}, {120, 50}}}));
    EXPECT_TRUE(canvas->CallsOf("TextOut").empty());
}

// A single point is drawn at the centre of a 401 by 301 box, (200, 150), as a red ellipse from 197
// to 203 and 147 to 153. The last LineTo ends at (0, 0) with a solid grey pen, after the dotted
// grid lines.
TEST_F(DxfPreview, OnePointSitsInTheMiddleOverALabelledFramedGrid)
{
    OpenDxf(WriteDxf("one.dxf", "0\nPOINT\n10\n500000\n20\n4500000\n"));
    const auto canvas = PaintRecorded(401, 301);
    const auto ellipses = canvas->CallsOf("Ellipse");
    ASSERT_EQ(ellipses.size(), 1u);
    EXPECT_EQ(ellipses[0].Args, (std::vector<int>{197, 147, 203, 153}));
    EXPECT_EQ(ellipses[0].Brush.Color, clRed);
    EXPECT_FALSE(canvas->CallsOf("TextOut").empty());
    const auto lines = canvas->CallsOf("LineTo");
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines.back().Points[1], TPoint(0, 0));
    EXPECT_EQ(lines.back().Pen.Color, RGB(128, 128, 128));
    EXPECT_EQ(lines.back().Pen.Style, psSolid);
}

// Projected coordinates of seven digits over paint boxes from a small window's to a large one's: every grid
// label lies whole inside the box, none runs into another, and both axes keep labels where there is room.
TEST_F(DxfPreview, GridLabelsAreWholeAndApartInEveryBoxSize)
{
    // A line spanning 2000 by 1200 units, so labels carry seven-digit northings. The 120 by 80 box
    // is not required to show labels, only to keep any it draws inside and apart.
    OpenDxf(WriteDxf("track.dxf", "0\nLINE\n10\n500000\n20\n4500000\n11\n502000\n21\n4501200\n"));
    const struct {
        int Width, Height;
        bool Labelled; // room for labels on both axes
    } boxes[] = {{120, 80, false}, {200, 150, true}, {401, 301, true}, {683, 300, true}, {1200, 800, true}};
    for (const auto& box : boxes) {
        SCOPED_TRACE(std::to_string(box.Width) + " x " + std::to_string(box.Height));
        const auto canvas = PaintRecorded(box.Width, box.Height);
        std::vector<TRect> labels;
        int rows = 0, columns = 0;
        for (const TCanvasCall& call : canvas->CallsOf("TextOut")) {
            const TPoint at(call.Args[0], call.Args[1]);
            // The label's box comes from the canvas's own text size, so the overlap test below
            // follows the font used.
            const TRect r(at.X, at.Y, at.X + canvas->TextWidth(call.Text), at.Y + canvas->TextHeight(call.Text));
            EXPECT_TRUE(r.Left >= 0 && r.Top >= 0 && r.Right <= box.Width && r.Bottom <= box.Height)
                << call.Text << " at " << r.Left << ", " << r.Top;
            // Two rectangles overlap when each starts before the other ends on both axes.
            for (const TRect& other : labels)
                EXPECT_FALSE(r.Left < other.Right && other.Left < r.Right && r.Top < other.Bottom &&
                             other.Top < r.Bottom)
                    << call.Text << " at " << r.Left << ", " << r.Top;
            labels.push_back(r);
            // The northing labels stand at column 2.
            (at.X == 2 ? rows : columns) += 1;
        }
        if (box.Labelled) {
            EXPECT_GT(rows, 0);
            EXPECT_GT(columns, 0);
        }
    }
}

// Each entity is one polyline of pen width 2: the LINE in blue with its two points, the polygon in
// green with its three vertices and no closing point.
TEST_F(DxfPreview, LinesAndPolygonsJoinTheirOwnVertices)
{
    OpenDxf(WriteDxf("shapes.dxf", "0\nLINE\n10\n0\n20\n0\n11\n100\n21\n0\n"
                                   "0\nPOLYLINE\n8\nmy_polygon\n0\nVERTEX\n10\n0\n20\n50\n0\nVERTEX\n10\n100\n20\n50\n"
                                   "0\nVERTEX\n10\n100\n20\n100\n0\nSEQEND\n"));
    const auto canvas = PaintRecorded();
    std::vector<std::pair<TColor, size_t>> strokes;
    for (const TCanvasCall& call : canvas->CallsOf("Polyline")) {
        EXPECT_EQ(call.Pen.Width, 2);
        strokes.emplace_back(call.Pen.Color, call.Points.size());
    }
    // The line's two ends in blue, the polygon's three vertices in green (drawn open, as its data are).
    EXPECT_EQ(strokes, (std::vector<std::pair<TColor, size_t>>{{RGB(0, 0, 255), 2}, {RGB(0, 128, 0), 3}}));
}

// The lists are filled by hand with one id for all four rows. The extents are set here too, since
// no load computes them.
TEST_F(DxfPreview, EachSegmentTakesTheColourOfTheRowThatEndsIt)
{
    // One entity number over a line row and polygon rows, as the lists may hold them: the pen goes on from
    // the line's vertex, the segments after it in green.
    for (const auto& [x, kind] : std::vector<std::pair<const char*, const char*>>{
             {"0.000", "LINE"}, {"10.000", "LINE"}, {"20.000", "POLYGON"}, {"30.000", "POLYGON"}}) {
        GeoForm->CadXList->Add(x);
        GeoForm->CadYList->Add("0.000");
        GeoForm->CadKindList->Add(kind);
        GeoForm->CadIdList->Add("7");
    }
    GeoForm->CadMinX = 0;
    GeoForm->CadMaxX = 30;
    GeoForm->CadMinY = GeoForm->CadMaxY = 0;
    const auto canvas = PaintRecorded(400, 300);
    const auto strokes = canvas->CallsOf("Polyline");
    ASSERT_EQ(strokes.size(), 2u);
    EXPECT_EQ(strokes[0].Pen.Color, RGB(0, 0, 255));
    EXPECT_EQ(strokes[0].Points.size(), 2u);
    EXPECT_EQ(strokes[1].Pen.Color, RGB(0, 128, 0));
    ASSERT_EQ(strokes[1].Points.size(), 3u);
    // The green stroke starts at the blue stroke's last point, the line row at x 10.
    EXPECT_EQ(strokes[1].Points[0], strokes[0].Points[1]);
}

// A wheel notch outside the box is not handled and leaves the zoom at 1. Each notch inside
// multiplies it by 1.2: 13 notches give 1.2^13 ≈ 10.7. Twenty more would pass 400, but the zoom
// stops at 100. Sixty notches down stop at 0.1.
TEST_F(DxfPreview, WheelZoomsOnlyOverThePaintBoxWithinItsLimits)
{
    GeoForm->TabDatum->ActivePage = GeoForm->tKMZTools;
    TPaintBox* box = GeoForm->pbCAD;
    const TPoint inside = box->ClientToScreen(TPoint(box->Width / 2, box->Height / 2));
    const TPoint outside = box->ClientToScreen(TPoint(box->Width + 5, 1));
    bool handled = false;
    GeoForm->FormMouseWheel(GeoForm, TShiftState(), 120, outside, handled);
    EXPECT_FALSE(handled);
    EXPECT_EQ(GeoForm->CadZoom, 1.0);
    for (int i = 0; i < 13; ++i)
        GeoForm->FormMouseWheel(GeoForm, TShiftState(), 120, inside, handled);
    EXPECT_TRUE(handled);
    EXPECT_NEAR(GeoForm->CadZoom, std::pow(1.2, 13), 1e-9);
    for (int i = 0; i < 20; ++i)
        GeoForm->FormMouseWheel(GeoForm, TShiftState(), 120, inside, handled);
    EXPECT_EQ(GeoForm->CadZoom, 100);
    for (int i = 0; i < 60; ++i)
        GeoForm->FormMouseWheel(GeoForm, TShiftState(), -120, inside, handled);
    EXPECT_EQ(GeoForm->CadZoom, 0.1);
}

// Only the middle button starts a pan. Moving from (10, 10) to (30, 5), dx 20 gives PanX -20/Scale
// and dy -5 gives PanY -5/Scale. The view built from the same numbers supplies that Scale.
TEST_F(DxfPreview, MiddleDragPansAndADoubleMiddleClickResets)
{
    OpenDxf(WriteDxf("two.dxf", "0\nPOINT\n10\n0\n20\n0\n0\nPOINT\n10\n100\n20\n100\n"));
    GeoForm->TabDatum->ActivePage = GeoForm->tKMZTools;
    ASSERT_GT(GeoForm->pbCAD->Width, 200);
    ASSERT_GT(GeoForm->pbCAD->Height, 200);
    GeoForm->CadZoom = 2;
    const TCadView view(0, 100, 0, 100, 2, 0, 0, GeoForm->pbCAD->Width, GeoForm->pbCAD->Height);
    GeoForm->pbCADMouseDown(GeoForm->pbCAD, mbLeft, TShiftState(), 10, 10);
    EXPECT_FALSE(GeoForm->CadPanning);
    GeoForm->pbCADMouseDown(GeoForm->pbCAD, mbMiddle, TShiftState(), 10, 10);
    EXPECT_TRUE(GeoForm->CadPanning);
    EXPECT_EQ(GeoForm->pbCAD->Cursor.Get(), crSizeAll);
    GeoForm->pbCADMouseMove(GeoForm->pbCAD, TShiftState(), 30, 5);
    EXPECT_NEAR(GeoForm->CadPanX, -20 / view.Scale, 1e-9);
    EXPECT_NEAR(GeoForm->CadPanY, -5 / view.Scale, 1e-9);
    GeoForm->pbCADMouseUp(GeoForm->pbCAD, mbMiddle, TShiftState(), 30, 5);
    EXPECT_FALSE(GeoForm->CadPanning);
    EXPECT_EQ(GeoForm->pbCAD->Cursor.Get(), crDefault);

    // The second press within 500 ms resets the view and starts no drag; the third starts one at once.
    GeoForm->pbCADMouseDown(GeoForm->pbCAD, mbMiddle, TShiftState(), 30, 5);
    EXPECT_EQ(GeoForm->CadZoom, 1.0);
    EXPECT_EQ(GeoForm->CadPanX, 0);
    EXPECT_EQ(GeoForm->CadPanY, 0);
    GeoForm->pbCADMouseUp(GeoForm->pbCAD, mbMiddle, TShiftState(), 30, 5);
    GeoForm->pbCADMouseDown(GeoForm->pbCAD, mbMiddle, TShiftState(), 30, 5);
    EXPECT_TRUE(GeoForm->CadPanning);
}

// Two points 2 units apart at 1e16 and a line reaching ±1e300. At zooms 1, 100 and 0.1 the
// painting must stay under 5000 canvas calls. The second drawing has two equal points, so its
// extents have no width at all.
TEST_F(DxfPreview, HugeCoordinatesPaintInBoundedTime)
{
    OpenDxf(WriteDxf("far.dxf", "0\nPOINT\n10\n1e16\n20\n-1e16\n0\nPOINT\n10\n1.0000000000000002e16\n20\n-1e16\n"
                                "0\nLINE\n10\n-1e300\n20\n1e300\n11\n1e300\n21\n-1e300\n"));
    for (const double zoom : {1.0, 100.0, 0.1}) {
        GeoForm->CadZoom = zoom;
        const auto canvas = PaintRecorded();
        EXPECT_LT(canvas->Calls.size(), 5000u);
    }
    OpenDxf(WriteDxf("near.dxf", "0\nPOINT\n10\n1e16\n20\n1e16\n0\nPOINT\n10\n1e16\n20\n1e16\n"));
    const auto canvas = PaintRecorded();
    EXPECT_LT(canvas->Calls.size(), 5000u);
    GeoForm->pbCAD->Repaint();
}

// The tab as the user sees it after a KMZ was read and converted: the grid rows on the left, the drawing in
// the preview on the right. With XQM_RENDER_DIR set the picture is kept there to be looked at.
TEST_F(DxfPreview, TabShowsTheRowsAndTheDrawing)
{
    // A KML with a named point, a three-point line and a four-point closed ring, read for UTM zone
    // 35 and turned into the DXF rows. The form is then set to 1280 by 760 and shows the preview's
    // tab before its image is taken.
    UseWgs84Utm35();
    const std::string kml = Folder->File("site.kml");
    WriteBytes(kml, "<kml><Placemark><name>Quay</name><Point><coordinates>27.01,41.02</coordinates></Point></Placemark>"
                    "<Placemark><LineString><coordinates>27.0,41.0 27.02,41.01 27.03,41.03</coordinates>"
                    "</LineString></Placemark><Placemark><Polygon><outerBoundaryIs><LinearRing><coordinates>"
                    "26.99,41.0 27.0,40.99 27.01,41.0 26.99,41.0</coordinates></LinearRing></outerBoundaryIs>"
                    "</Polygon></Placemark></kml>");
    OpenKmz(kml);
    GeoForm->bKMZtoDXF->Click();
    GeoForm->WindowState = wsNormal;
    GeoForm->SetBounds(0, 0, 1280, 760);
    GeoForm->TabDatum->ActivePage = GeoForm->tKMZTools;
    Application->ProcessMessages();
    std::unique_ptr<TBitmap> image(GeoForm->GetFormImage());
    if (const char* keep = std::getenv("XQM_RENDER_DIR"))
        image->SaveToFile(String(keep) + "/zentova-kmz-dxf-tools.png");

    // Red, blue and green pixels inside the paint box: the point, the line and the polygon.
    const TPoint origin = GeoForm->ScreenToClient(GeoForm->pbCAD->ClientToScreen(TPoint(0, 0)));
    int red = 0, blue = 0, green = 0;
    for (int y = 0; y < GeoForm->pbCAD->Height; ++y)
        for (int x = 0; x < GeoForm->pbCAD->Width; ++x) {
            // The image is the whole form, so each pixel of the paint box is read at the box's
            // origin in form coordinates plus x and y.
            const TColor c = image->Canvas->Pixels[origin.X + x][origin.Y + y];
            red += c == RGB(255, 0, 0);
            blue += c == RGB(0, 0, 255);
            green += c == RGB(0, 128, 0);
        }
    EXPECT_GT(red, 10);
    EXPECT_GT(blue, 10);
    EXPECT_GT(green, 10);
}

} // namespace

} // namespace transform_test
