// The DXF export: the R12 file of a fixed drawing byte for byte, read back by ezdxf, GDAL and our own import, the
// layer table and the entities of each shape kind, the number format under a decimal-comma locale, failed writes.
#include <gtest/gtest.h>

#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <algorithm>
#include <sstream>
#include <utility>

#include "tests/canvas/CanvasTesting.h"
#include "tests/canvas/ProjectFileTesting.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/RunCommand.h"

namespace {
const String DataFolder = String(XQM_TEST_DATA) + "/canvas/";

// The drawing of the golden file: every shape kind on four layers, a hidden shape on a fifth, a shape on a
// layer id without record, and the two kinds that R12 export leaves out.
void DrawFixedDrawing(TQuarexCanvas& canvas)
{
    canvas.WorldSet(-10, 110, 210, -5);
    const int lines = canvas.LayerOpen("Survey lines");
    const int soundings = canvas.LayerOpen("Soundings");
    const int notes = canvas.LayerOpen("Notes");
    const int hidden = canvas.LayerOpen("Hidden");
    canvas.DrawLine(0, 0, 100, 50.25, lines);
    canvas.DrawCircle(50, 25, 12.5, lines);
    canvas.DrawPoint(10.125, -20.5, soundings);
    canvas.DrawPoint(-3, 1234567.891, soundings);
    auto* wreck = static_cast<TQText*>(canvas.FindShape(canvas.TextAdd(notes, "Wreck 1912", 5, 6, 0)));
    wreck->SetFreeText("free text, not shown");
    auto* north = static_cast<TQText*>(canvas.FindShape(canvas.TextAdd(notes, "N", 7.5, 8, 0)));
    north->Height = 0;
    north->Angle = 90;
    canvas.DrawRectangle(1, 2, 3, 4, 0);
    canvas.DrawTwoPointEllipse(0, 0, 4, 2, lines);
    canvas.DrawPolyline({{0, 0}, {10, 0}, {10, 10}}, lines, false);
    canvas.DrawPolyline({{20, 20}, {30, 20}, {25, 30}}, soundings, true);
    auto spline = std::make_unique<TQPolyline>();
    spline->AddPoint(0, 5);
    spline->AddPoint(5, 10);
    spline->AddPoint(10, 5);
    AppendShape(canvas, std::move(spline), 8, lines);
    canvas.DrawThreePointArc(0, 0, 5, 5, 10, 0, notes);
    canvas.FindShape(canvas.DrawLine(1, 1, 2, 2, hidden))->Visible = false;
    AppendPoint(canvas, 1.5, 2.5, 99)->Size = 1;
}

// The lines of a DXF file, each of which must end in CR LF.
std::vector<String> DxfLines(const String& bytes)
{
    std::vector<String> lines;
    size_t start = 0;
    while (start < bytes.size()) {
        const size_t end = bytes.find("\r\n", start);
        if (end == String::npos) {
            ADD_FAILURE() << "the file does not end in CR LF";
            break;
        }
        lines.push_back(bytes.substr(start, end - start));
        EXPECT_EQ(lines.back().find('\n'), String::npos) << "a bare line feed in line " << lines.size();
        start = end + 2;
    }
    return lines;
}

using Groups = std::vector<std::pair<int, String>>;

// The groups of the section named `name`, without its SECTION, name and ENDSEC groups.
Groups SectionGroups(const std::vector<String>& lines, const String& name)
{
    Groups groups;
    bool inside = false;
    for (size_t i = 0; i + 1 < lines.size(); i += 2) {
        const std::pair<int, String> group{std::stoi(lines[i]), lines[i + 1]};
        if (!inside) {
            inside = i >= 2 && lines[i - 1] == "SECTION" && group == std::pair<int, String>{2, name};
            continue;
        }
        if (group == std::pair<int, String>{0, "ENDSEC"})
            return groups;
        groups.push_back(group);
    }
    ADD_FAILURE() << "no section " << name;
    return groups;
}

class DxfWriter : public testing::Test {
protected:
    // The lines of the file that DXFSave writes for `canvas`.
    std::vector<String> SavedLines(const TQuarexCanvas& canvas)
    {
        const String path = folder.File("drawing.dxf");
        EXPECT_TRUE(canvas.DXFSave(path));
        return DxfLines(ReadBytes(path));
    }
    Groups Entities(const TQuarexCanvas& canvas) { return SectionGroups(SavedLines(canvas), "ENTITIES"); }
    // The fixed drawing saved as "fixed.dxf" in the test's folder, for the outside readers.
    String SavedFixedDrawing()
    {
        TQuarexCanvas canvas(nullptr);
        DrawFixedDrawing(canvas);
        const String path = folder.File("fixed.dxf");
        EXPECT_TRUE(canvas.DXFSave(path));
        return path;
    }

    TempFolder folder;
};

TEST_F(DxfWriter, FixedDrawingIsWrittenAsTheGoldenFile)
{
    TQuarexCanvas canvas(nullptr);
    DrawFixedDrawing(canvas);
    const std::vector<String> written = SavedLines(canvas);
    const std::vector<String> golden = DxfLines(ReadBytes(DataFolder + "fixed_drawing_r12.dxf"));
    ASSERT_EQ(written.size(), golden.size());
    for (size_t i = 0; i < golden.size(); ++i)
        EXPECT_EQ(written[i], golden[i]) << "line " << i + 1;
}

TEST_F(DxfWriter, FixedDrawingReadsBackInEzdxf)
{
    XQM_SKIP_WITHOUT_TOOL(HaveEzdxf(), "python3-ezdxf");
    const String path = SavedFixedDrawing();

    // One line per header value, layer and entity, with the coordinates that matter for its kind.
    const char* script = R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
h = doc.header
print(h['$ACADVER'], tuple(h['$EXTMIN'])[:2], tuple(h['$EXTMAX'])[:2])
print(sorted(l.dxf.name for l in doc.layers))
f = lambda *v: ' '.join('%.6f' % x for x in v)
for e in doc.modelspace():
    t, d = e.dxftype(), e.dxf
    if t == 'LINE': g = f(d.start.x, d.start.y, d.end.x, d.end.y)
    elif t == 'CIRCLE': g = f(d.center.x, d.center.y, d.radius)
    elif t == 'POINT': g = f(d.location.x, d.location.y)
    elif t == 'TEXT': g = d.text + ' ' + f(d.insert.x, d.insert.y, d.height, d.rotation)
    elif t == 'POLYLINE': g = str(e.is_closed) + ' ' + f(*[c for v in e.vertices for c in v.dxf.location.vec2])
    print(t, d.layer, g)
)";
    const String scriptPath = folder.File("read.py");
    WriteBytes(scriptPath, script);
    const auto [output, status] = RunCommand("/usr/bin/python3 '" + scriptPath + "' '" + path + "' 2>&1");
    ASSERT_EQ(status, 0) << output;
    EXPECT_EQ(output,
              "AC1009 (-10.0, -5.0) (210.0, 110.0)\n"
              "['0', 'Default', 'Defpoints', 'Hidden', 'Notes', 'Soundings', 'Survey lines']\n"
              "LINE Survey lines 0.000000 0.000000 100.000000 50.250000\n"
              "CIRCLE Survey lines 50.000000 25.000000 12.500000\n"
              "POINT Soundings 10.125000 -20.500000\n"
              "POINT Soundings -3.000000 1234567.891000\n"
              "TEXT Notes Wreck 1912 5.000000 6.000000 10.000000 0.000000\n"
              "TEXT Notes N 7.500000 8.000000 2.500000 90.000000\n"
              "POLYLINE Default True 1.000000 2.000000 3.000000 2.000000 3.000000 4.000000 1.000000 4.000000\n"
              "CIRCLE Survey lines 2.000000 1.000000 1.500000\n"
              "POLYLINE Survey lines False 0.000000 0.000000 10.000000 0.000000 10.000000 10.000000\n"
              "POLYLINE Soundings True 20.000000 20.000000 30.000000 20.000000 25.000000 30.000000\n"
              "POINT 0 1.500000 2.500000\n");
}

TEST_F(DxfWriter, FixedDrawingReadsBackInGdal)
{
    XQM_SKIP_WITHOUT_TOOL(HaveOgrinfo(), "gdal-bin");
    const String path = SavedFixedDrawing();
    const auto [output, status] = RunCommand("ogrinfo -ro -al '" + path + "' 2>&1");
    ASSERT_EQ(status, 0) << output;

    // Each geometry as its kind and numbers, and the texts, in the file's order.
    std::vector<std::pair<String, std::vector<double>>> geometries;
    std::vector<String> texts;
    std::istringstream lines(output);
    for (String line; std::getline(lines, line);) {
        const size_t start = line.find_first_not_of(' ');
        if (start == String::npos)
            continue;
        line = line.substr(start);
        if (line.rfind("Text (String) = ", 0) == 0)
            texts.push_back(line.substr(16));
        const size_t open = line.find(" Z (");
        if (open == String::npos || line.back() != ')')
            continue;
        String numbers = line.substr(open + 4, line.size() - open - 5);
        std::replace(numbers.begin(), numbers.end(), ',', ' ');
        std::istringstream values(numbers);
        std::vector<double> coordinates;
        for (double v; values >> v;)
            coordinates.push_back(v);
        geometries.emplace_back(line.substr(0, open), coordinates);
    }
    EXPECT_NE(output.find("Feature Count: 11"), String::npos) << output;
    EXPECT_EQ(texts, (std::vector<String>{"Wreck 1912", "N"}));
    // GDAL turns circles into line strings that start at the centre plus the radius in x, and a text into a
    // point; a closed R12 polyline repeats its first vertex.
    using Geometry = std::pair<String, std::vector<double>>;
    const std::vector<Geometry> expected = {
        {"LINESTRING", {0, 0, 0, 100, 50.25, 0}},
        {"LINESTRING", {62.5, 25, 0}},
        {"POINT", {10.125, -20.5, 0}},
        {"POINT", {-3, 1234567.891, 0}},
        {"POINT", {5, 6, 0}},
        {"POINT", {7.5, 8, 0}},
        {"LINESTRING", {1, 2, 0, 3, 2, 0, 3, 4, 0, 1, 4, 0, 1, 2, 0}},
        {"LINESTRING", {3.5, 1, 0}},
        {"LINESTRING", {0, 0, 0, 10, 0, 0, 10, 10, 0}},
        {"LINESTRING", {20, 20, 0, 30, 20, 0, 25, 30, 0, 20, 20, 0}},
        {"POINT", {1.5, 2.5, 0}},
    };
    ASSERT_EQ(geometries.size(), expected.size()) << output;
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(geometries[i].first, expected[i].first) << "feature " << i;
        const std::vector<double>& got = geometries[i].second;
        const std::vector<double>& want = expected[i].second;
        const bool circle = i == 1 || i == 7;
        ASSERT_TRUE(circle ? got.size() > want.size() : got.size() == want.size()) << "feature " << i;
        for (size_t k = 0; k < want.size(); ++k)
            EXPECT_NEAR(got[k], want[k], 1e-9) << "feature " << i << ", number " << k;
    }
}

TEST_F(DxfWriter, EmptyCanvasGivesTheFrameOfAnR12File)
{
    TQuarexCanvas canvas(nullptr);
    canvas.WorldSet(0, 1000, 1000, 0);
    EXPECT_EQ(SavedLines(canvas),
              (std::vector<String>{"0", "SECTION", "2", "HEADER", "9", "$ACADVER", "1", "AC1009", "9", "$INSBASE",
                                   "10", "0.0", "20", "0.0", "30", "0.0", "9", "$EXTMIN", "10", "0.000000", "20",
                                   "0.000000", "30", "0.0", "9", "$EXTMAX", "10", "1000.000000", "20",
                                   "1000.000000", "30", "0.0", "0", "ENDSEC", "0", "SECTION", "2", "TABLES", "0",
                                   "TABLE", "2", "LAYER", "70", "0", "0", "ENDTAB", "0", "ENDSEC", "0", "SECTION",
                                   "2", "ENTITIES", "0", "ENDSEC", "0", "EOF"}));
}

TEST_F(DxfWriter, LayerTableListsTheLayersOfAllShapesInOrderOfFirstUse)
{
    TQuarexCanvas canvas(nullptr);
    canvas.LayerOpen("one");
    const int two = canvas.LayerOpen("two");
    canvas.LayerOpen("three");
    const int four = canvas.LayerOpen("four");
    AppendPoint(canvas, 1, 1, four)->Visible = false;
    AppendPoint(canvas, 2, 2, two)->Visible = false;
    AppendPoint(canvas, 3, 3, 77)->Visible = false;
    AppendPoint(canvas, 4, 4, four)->Visible = false;
    const std::vector<String> lines = SavedLines(canvas);
    const Groups layerEntry = {{0, "LAYER"}, {70, "0"}, {62, "7"}, {6, "CONTINUOUS"}};
    EXPECT_EQ(SectionGroups(lines, "TABLES"),
              (Groups{{0, "TABLE"}, {2, "LAYER"}, {70, "3"},
                      {0, "LAYER"}, {2, "four"}, {70, "0"}, {62, "7"}, {6, "CONTINUOUS"},
                      {0, "LAYER"}, {2, "two"}, {70, "0"}, {62, "7"}, {6, "CONTINUOUS"},
                      {0, "ENDTAB"}}))
        << "the unknown id 77 is counted without an entry";
    EXPECT_TRUE(SectionGroups(lines, "ENTITIES").empty()) << "hidden shapes are not written";

    TQuarexCanvas orphan(nullptr);
    AppendPoint(orphan, 3, 3, 77);
    EXPECT_EQ(Entities(orphan), (Groups{{0, "POINT"}, {8, "0"}, {10, "3.000000"}, {20, "3.000000"}, {30, "0.0"}}))
        << "a shape without layer record is on layer 0";
}

TEST_F(DxfWriter, TextsTakeTheirHeightAndAngleWhenTheyHaveOne)
{
    struct Case {
        double height;
        double angle;
        Groups tail; // from group 40 on
    };
    const Case cases[] = {
        {0, 0, {{40, "2.500000"}, {1, "T"}}},
        {-4, 0, {{40, "2.500000"}, {1, "T"}}},
        {3.25, 90, {{40, "3.250000"}, {1, "T"}, {50, "90.000000"}}},
        {12, -45.5, {{40, "12.000000"}, {1, "T"}, {50, "-45.500000"}}},
    };
    for (const Case& c : cases) {
        TQuarexCanvas canvas(nullptr);
        TQText* text = AppendText(canvas, 1, 2, "T");
        text->Height = c.height;
        text->Angle = c.angle;
        Groups expected{{0, "TEXT"}, {8, "Default"}, {10, "1.000000"}, {20, "2.000000"}, {30, "0.0"}};
        expected.insert(expected.end(), c.tail.begin(), c.tail.end());
        EXPECT_EQ(Entities(canvas), expected) << "height " << c.height << ", angle " << c.angle;
    }
}

TEST_F(DxfWriter, LineBreaksInATextDoNotBreakTheGroupStructure)
{
    TQuarexCanvas canvas(nullptr);
    AppendText(canvas, 0, 0, "first\r\nsecond\nthird")->Height = 1;
    const Groups entities = Entities(canvas);
    ASSERT_EQ(entities.size(), 7u);
    EXPECT_EQ(entities[6], (std::pair<int, String>{1, "first  second third"}));
}

TEST_F(DxfWriter, PolylinesFollowTheirClosedFlagAndKeepTheirVertices)
{
    TQuarexCanvas canvas(nullptr);
    auto single = std::make_unique<TQPolyline>();
    single->AddPoint(123.456, -0.5);
    AppendShape(canvas, std::move(single), 5, 0);
    AppendShape(canvas, std::make_unique<TQPolyline>(), 5, 0);
    auto flagged = std::make_unique<TQPolyline>();
    flagged->AddPoint(1, 1);
    flagged->AddPoint(2, 1);
    flagged->Closed = true;
    AppendShape(canvas, std::move(flagged), 5, 0);
    EXPECT_EQ(Entities(canvas),
              (Groups{{0, "POLYLINE"}, {8, "Default"}, {66, "1"}, {70, "0"},
                      {0, "VERTEX"}, {8, "Default"}, {10, "123.456000"}, {20, "-0.500000"}, {30, "0.0"},
                      {0, "SEQEND"}, {8, "Default"},
                      {0, "POLYLINE"}, {8, "Default"}, {66, "1"}, {70, "1"},
                      {0, "VERTEX"}, {8, "Default"}, {10, "1.000000"}, {20, "1.000000"}, {30, "0.0"},
                      {0, "VERTEX"}, {8, "Default"}, {10, "2.000000"}, {20, "1.000000"}, {30, "0.0"},
                      {0, "SEQEND"}, {8, "Default"}}))
        << "vertices keep double precision; an empty polyline is left out; Closed, not the kind, sets 70";
}

TEST_F(DxfWriter, ShapeWhoseClassDoesNotMatchItsKindIsLeftOut)
{
    TQuarexCanvas canvas(nullptr);
    AppendPoint(canvas, 1, 1)->Kind = 3; // a point that claims to be a line
    auto line = std::make_unique<TQLine>();
    AppendShape(canvas, std::move(line), 19, 0); // a line that claims to be a circle
    EXPECT_TRUE(Entities(canvas).empty());
}

TEST_F(DxfWriter, ExtentsAreTheViewNotTheDrawing)
{
    TQuarexCanvas canvas(nullptr);
    canvas.DrawLine(0, 0, 10, 10, 0);
    canvas.WorldSet(-1.5, 20, 30, -2);
    Groups header = SectionGroups(SavedLines(canvas), "HEADER");
    EXPECT_EQ(Groups(header.begin() + 6, header.end()),
              (Groups{{9, "$EXTMIN"}, {10, "-1.500000"}, {20, "-2.000000"}, {30, "0.0"},
                      {9, "$EXTMAX"}, {10, "30.000000"}, {20, "20.000000"}, {30, "0.0"}}));
    canvas.WorldPan(100, 0);
    header = SectionGroups(SavedLines(canvas), "HEADER");
    EXPECT_EQ(header[7], (std::pair<int, String>{10, "98.500000"}));
}

TEST_F(DxfWriter, NumbersUseThePointUnderADecimalCommaLocale)
{
    const String previousLocale = setlocale(LC_ALL, nullptr);
    if (!setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "locale de_DE.UTF-8 is missing";
    const char previousSeparator = FormatSettings.DecimalSeparator;
    FormatSettings.DecimalSeparator = ',';
    TQuarexCanvas canvas(nullptr);
    canvas.DrawCircle(1234.5, -0.25, 12.5, 0);
    const Groups entities = Entities(canvas);
    FormatSettings.DecimalSeparator = previousSeparator;
    setlocale(LC_ALL, previousLocale.c_str());
    EXPECT_EQ(entities, (Groups{{0, "CIRCLE"}, {8, "Default"}, {10, "1234.500000"}, {20, "-0.250000"},
                                {30, "0.0"}, {40, "12.500000"}}));
}

TEST_F(DxfWriter, FailedWriteKeepsThePreviousFileAndSaysSo)
{
    const String path = folder.File("drawing.dxf");
    TQuarexCanvas empty(nullptr);
    ASSERT_TRUE(empty.DXFSave(path));
    const String previous = ReadBytes(path);

    TQuarexCanvas big(nullptr);
    for (int i = 0; i < 2000; ++i)
        big.DrawLine(i, i, i + 1, i + 1, 0);
    bool saved = true;
    WithFileSizeLimit(previous.size() + 1000, [&] { saved = big.DXFSave(path); });
    EXPECT_FALSE(saved);
    EXPECT_EQ(ReadBytes(path), previous);
    EXPECT_EQ(folder.Names(), (std::vector<String>{"drawing.dxf"})) << "no temporary file is left";

    EXPECT_FALSE(big.DXFSave(folder.File("missing/drawing.dxf")));
    EXPECT_FALSE(FileExists(folder.File("missing/drawing.dxf")));
}

TEST_F(DxfWriter, OwnImportReadsTheExportBack)
{
    TQuarexCanvas source(nullptr);
    DrawFixedDrawing(source);
    const String path = folder.File("fixed.dxf");
    ASSERT_TRUE(source.DXFSave(path));

    TQuarexCanvas target(nullptr);
    ASSERT_TRUE(target.DXFLoad(path));
    // Each imported shape as its kind and its defining numbers.
    std::vector<std::pair<int, std::vector<double>>> shapes;
    for (const auto& shape : target.Shapes) {
        std::vector<double> numbers;
        if (const auto* l = dynamic_cast<const TQLine*>(shape.get()))
            numbers = {l->X1, l->Y1, l->X2, l->Y2};
        else if (const auto* c = dynamic_cast<const TQCircle*>(shape.get()))
            numbers = {c->CX, c->CY, c->Radius};
        else if (const auto* p = dynamic_cast<const TQPoint*>(shape.get()))
            numbers = {p->X, p->Y};
        else if (const auto* t = dynamic_cast<const TQText*>(shape.get()))
            numbers = {t->X, t->Y, t->Angle};
        else if (const auto* pl = dynamic_cast<const TQPolyline*>(shape.get()))
            for (const TWorldPoint& v : pl->Points)
                numbers.insert(numbers.end(), {v.X, v.Y});
        shapes.emplace_back(shape->Kind, numbers);
    }
    using Shape = std::pair<int, std::vector<double>>;
    EXPECT_EQ(shapes, (std::vector<Shape>{
                          {3, {0, 0, 100, 50.25}},
                          {19, {50, 25, 12.5}},
                          {17, {10.125, -20.5}},
                          {17, {-3, 1234567.891}},
                          {11, {5, 6, 0}},
                          {11, {7.5, 8, 90}},
                          {6, {1, 2, 3, 2, 3, 4, 1, 4}},
                          {19, {2, 1, 1.5}},
                          {5, {0, 0, 10, 0, 10, 10}},
                          {6, {20, 20, 30, 20, 25, 30}},
                          {17, {1.5, 2.5}},
                      }));
}

// Characters beyond ASCII go as "\U+XXXX" escapes, the R12 form: ezdxf (its reader for drawings from
// elsewhere, which decodes them) and the own import read the text and the layer name back as they were. GDAL
// 3.6 decodes the escapes of MTEXT only and shows those of a TEXT and a layer name as they stand, never as
// mojibake.
TEST_F(DxfWriter, TextsAndLayerNamesBeyondAsciiReadBackEverywhere)
{
    const String name = "\xC5\x9Ei\xC5\x9Fli \xC3\x96l\xC3\xA7\xC3\xBCm"; // Şişli Ölçüm
    TQuarexCanvas source(nullptr);
    source.TextAdd(source.LayerOpen(name), name, 5, 6, 0);
    const String path = folder.File("unicode.dxf");
    ASSERT_TRUE(source.DXFSave(path));
    const String bytes = ReadBytes(path);
    EXPECT_NE(bytes.find("\\U+015Ei\\U+015Fli \\U+00D6l\\U+00E7\\U+00FCm"), String::npos);
    EXPECT_TRUE(std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }));

    TQuarexCanvas target(nullptr);
    ASSERT_TRUE(target.DXFLoad(path));
    ASSERT_EQ(target.Shapes.size(), 1u);
    EXPECT_EQ(dynamic_cast<const TQText&>(*target.Shapes[0]).Caption, name);

    XQM_SKIP_WITHOUT_TOOL(HaveEzdxf(), "python3-ezdxf");
    {
        const auto [output, status] = RunCommand(
            "/usr/bin/python3 -c 'import sys, ezdxf.recover\n"
            "for e in ezdxf.recover.readfile(sys.argv[1])[0].modelspace(): print(e.dxf.layer + \"|\" + e.dxf.text)' '" +
            path + "' 2>&1");
        EXPECT_EQ(status, 0) << output;
        EXPECT_EQ(output, name + "|" + name + "\n");
    }
    XQM_SKIP_WITHOUT_TOOL(HaveOgrinfo(), "gdal-bin");
    const auto [output, status] = RunCommand("ogrinfo -ro -al '" + path + "' 2>&1");
    EXPECT_EQ(status, 0) << output;
    const String escaped = "\\U+015Ei\\U+015Fli \\U+00D6l\\U+00E7\\U+00FCm";
    for (const String field : {"Layer", "Text"}) {
        const bool decoded = output.find(field + " (String) = " + name + "\n") != String::npos;
        const bool asWritten = output.find(field + " (String) = " + escaped + "\n") != String::npos;
        EXPECT_TRUE(decoded || asWritten) << field << ": " << output;
    }
}

} // namespace
