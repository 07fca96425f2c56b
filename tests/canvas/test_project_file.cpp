// The project file as a whole: its bytes and text, round trips, replace and add mode, and files or folders
// that fail.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <random>
#include <regex>

#include "tests/canvas/ProjectFileTesting.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/Unprivileged.h"

namespace {
const String DataFolder = String(XQM_TEST_DATA) + "/canvas/";

// The drawing of the golden file: a layer with a red pen holding a line, a point, a closed polyline and a
// text, and a rectangle on "Default".
void DrawFixedDrawing(TQuarexCanvas& canvas)
{
    // The load test further down expects WorldLeft -100 and WorldTop 900 from the golden text,
    // which are the first two values set here.
    canvas.WorldSet(-100, 900, 1100, -50);
    // LayerOpen returns the new layer's id, and the shapes below take it as their layer; layer 0
    // is "Default", which is where the rectangle at the end lands.
    const int red = canvas.LayerOpen("Red pen");
    canvas.SetLayerPenFg(red, clRed);
    canvas.DrawLine(0, 0, 100, 50.25, red);
    canvas.DrawPoint(10, 20, red);
    // The final true draws the polyline closed.
    canvas.DrawPolyline({{0, 0}, {10, 0}, {10, 10}}, red, true);
    canvas.TextAdd(red, "Hello world", 5, 6, 0);
    // Five shapes in all, with ids 1 to 5, which is why the failure tests expect NextShapeId to be
    // 6 afterwards.
    canvas.DrawRectangle(1, 2, 3, 4, 0);
}

// Each test gets its own TempFolder, so files named alike in different tests, such as "saved.xqm"
// or "project.xqm", never meet.
class ProjectFile : public testing::Test {
protected:
    TempFolder folder;
};

TEST_F(ProjectFile, FixedDrawingIsWrittenAsTheGoldenText)
{
    TQuarexCanvas canvas(nullptr);
    DrawFixedDrawing(canvas);
    const String path = folder.File("fixed.xqm");
    ASSERT_TRUE(canvas.CadSave(path, -1));
    // The saved file must begin with this fixed six-byte prefix; the "damaged magic" case further
    // down changes its fourth byte and is then refused as no project file at all.
    EXPECT_EQ(ReadBytes(path).substr(0, 6), String("\x58\x51\x4D\x31\x78\x9C"));

    // The written text is inflated back from the compressed file, while the golden text is read as
    // stored, in plain form.
    const std::vector<String> written = LinesOf(InflatedText(path));
    const std::vector<String> golden = LinesOf(ReadBytes(DataFolder + "fixed_drawing.txt"));
    // The sizes must agree first, so the loop below can index written by the golden file's line
    // count without running past its end.
    ASSERT_EQ(written.size(), golden.size());
    // The third line holds the save's clock time to the hundredth of a second, so it is checked
    // against this pattern rather than against the golden text.
    const std::regex dateLine(R"(# Created on: \d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}\.\d{2})");
    for (size_t i = 0; i < golden.size(); ++i) {
        if (i == 2)
            EXPECT_TRUE(std::regex_match(written[i], dateLine)) << written[i];
        else
            EXPECT_EQ(written[i], golden[i]) << "line " << i + 1;
    }
    // Lines end in a line feed alone; a single carriage return anywhere fails the test.
    EXPECT_EQ(InflatedText(path).find('\r'), String::npos);
}

TEST_F(ProjectFile, DateLineHoldsTheHundredthsOfTheSecond)
{
    // With a fixed clock, 8.427 seconds must appear as 08.42: the hundredths are cut off, not
    // rounded up to 43.
    SetNowClock([] { return EncodeDate(2024, 5, 7) + EncodeTime(9, 3, 8, 427); });
    TQuarexCanvas canvas(nullptr);
    const String path = folder.File("dated.xqm");
    const bool saved = canvas.CadSave(path, -1);
    // The real clock is restored before the ASSERT, so an early return on failure cannot leave the
    // fixed clock in place for later tests.
    SetNowClock({});
    ASSERT_TRUE(saved);
    EXPECT_EQ(LinesOf(InflatedText(path))[2], "# Created on: 2024-05-07 09:03:08.42");
}

TEST_F(ProjectFile, PlainAndCompressedFormsOfTheGoldenTextLoadAlike)
{
    TQuarexCanvas fromPlain(nullptr);
    // The same golden text is loaded once as plain text and once in its compressed form; mode 0
    // replaces the drawing.
    ASSERT_TRUE(fromPlain.CadLoad(DataFolder + "fixed_drawing.txt", -1, -1, 0));
    TQuarexCanvas fromCompressed(nullptr);
    ASSERT_TRUE(fromCompressed.CadLoad(DataFolder + "fixed_drawing.xqm", -1, -1, 0));
    TQuarexCanvas drawn(nullptr);
    DrawFixedDrawing(drawn);

    // Five shapes: the line, point, polyline and text on "Red pen", and the rectangle on
    // "Default".
    EXPECT_EQ(fromPlain.Shapes.size(), 5u);
    EXPECT_EQ(LayerNames(fromPlain), (std::vector<String>{"Default", "Red pen"}));
    EXPECT_EQ(fromPlain.WorldLeft, -100);
    EXPECT_EQ(fromPlain.WorldTop, 900);
    // Both loads must save back to exactly what the drawing code saves, so nothing read from
    // either form differs from what was drawn.
    EXPECT_EQ(SavedText(fromPlain, folder), SavedText(drawn, folder));
    EXPECT_EQ(SavedText(fromCompressed, folder), SavedText(drawn, folder));
}

TEST_F(ProjectFile, RoundTripWritesTheSameTextAgain)
{
    TQuarexCanvas canvas(nullptr);
    DrawFixedDrawing(canvas);
    // The layer name is used as it stands; it simply gives the round trip a second named layer
    // with its own pen color and width.
    const int vessel = canvas.LayerOpen("~~Quarex Vessel");
    canvas.SetLayerPenFg(vessel, clBlue);
    canvas.SetLayerPenWidth(vessel, 3);
    // Coordinates carry at most six decimals, as many as the text writes, so they can come back
    // unchanged.
    canvas.DrawCircle(4500000.25, -12.5, 7.125, vessel);
    canvas.DrawTwoPointEllipse(1, 2, 30, 40, vessel);
    canvas.DrawThreePointArc(4517234.567891, 612345.123456, 4517240.5, 612350.25, 4517250, 612345, vessel);
    canvas.FontOpen("Courier New,14,BI");
    // The caption's leading and trailing blanks must survive the round trip.
    canvas.TextAdd(vessel, "  two leading blanks, and one at the end ", -1.5, 2.5, 1);
    canvas.DrawPolyline({{1, 1}, {2, 3}, {5, 8}}, 0, false);
    canvas.DrawPolyline({{4517234.567891, 612345.123456}, {4517240, 612350}}, vessel, false);
    // DrawPoint returns the new shape's id; the point is looked up and cast so that fields
    // DrawPoint does not take (value, color, width) can be set on it.
    TQPoint* point = dynamic_cast<TQPoint*>(canvas.FindShape(canvas.DrawPoint(7, 8, 0)));
    ASSERT_NE(point, nullptr);
    point->Value = -12.75;
    point->PenColor = clSilver;
    point->PenWidth = 2;

    // The reference text is taken before the save under test, and the reloaded canvas must write
    // it out again byte for byte.
    const String first = SavedText(canvas, folder);
    const String path = folder.File("round.xqm");
    ASSERT_TRUE(canvas.CadSave(path, -1));
    TQuarexCanvas loaded(nullptr);
    ASSERT_TRUE(loaded.CadLoad(path, -1, -1, 0));
    EXPECT_EQ(SavedText(loaded, folder), first);
    EXPECT_EQ(loaded.Shapes.size(), canvas.Shapes.size());
    EXPECT_EQ(LayerNames(loaded), LayerNames(canvas));
}

TEST_F(ProjectFile, EmptyCanvasSavesWorldAndDefaultLayerOnly)
{
    TQuarexCanvas canvas(nullptr);
    const std::vector<String> lines = LinesOf(SavedText(canvas, folder));
    // lines[1] is taken from the output itself, so only its "# " prefix is checked, below; the
    // size guard keeps a too-short output from indexing past its end.
    EXPECT_EQ(lines, (std::vector<String>{"# Tarvanel - XQM", lines.size() > 1 ? lines[1] : "", "#",
                                          "WORLD 0.000000 1000.000000 0.000000 1000.000000", "LAYER Default"}));
    EXPECT_EQ(lines.size() > 1 ? lines[1].substr(0, 2) : "", "# ");

    TQuarexCanvas loaded(nullptr);
    DrawFixedDrawing(loaded);
    // Stale selected ids are set on purpose, to check below that a load clears them.
    loaded.SelectedIds = {1, 2};
    // SavedText above left the empty drawing in "saved.xqm"; loading it in mode 0 must wipe the
    // five shapes and the "Red pen" layer.
    ASSERT_TRUE(loaded.CadLoad(folder.File("saved.xqm"), -1, -1, 0));
    EXPECT_EQ(LayerNames(loaded), (std::vector<String>{"Default"}));
    EXPECT_TRUE(loaded.Shapes.empty());
    // Shape ids start again from 1 after a replacing load.
    EXPECT_EQ(loaded.NextShapeId, 1);
    EXPECT_TRUE(loaded.SelectedIds.empty()) << "ids restart at 1, so old selections would name new shapes";
}

TEST_F(ProjectFile, AddModeTwiceDoublesTheShapesAndReusesLayers)
{
    TQuarexCanvas canvas(nullptr);
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(canvas.CadLoad(DataFolder + "fixed_drawing.xqm", -1, -1, 2));
    EXPECT_EQ(canvas.Shapes.size(), 10u);
    EXPECT_EQ(LayerNames(canvas), (std::vector<String>{"Default", "Red pen"}));
    for (size_t i = 0; i < canvas.Shapes.size(); ++i) {
        EXPECT_EQ(canvas.Shapes[i]->Id, static_cast<int>(i) + 1);
        // The second copy gets ids 6 to 10, and shape i sits on the same layer as shape i % 5 of
        // the first copy: layers are matched by name, not opened a second time.
        EXPECT_EQ(canvas.Shapes[i]->LayerId, canvas.Shapes[i % 5]->LayerId) << i;
    }
}

TEST_F(ProjectFile, AddModePutsEveryShapeOnItsOwnLayerWhateverTheOrder)
{
    TQuarexCanvas writer(nullptr);
    // The writer's layers are opened in one order and the reader's below in another, with "Other"
    // found only in the reader and "Soundings" only in the writer.
    for (const char* name : {"Soundings", "Track", "Coast line"})
        writer.DrawPoint(1, 2, writer.LayerOpen(name));
    writer.TextAdd(writer.LayerFindByName("Track"), "on Track", 0, 0, 0);
    writer.DrawLine(0, 0, 1, 1, writer.LayerFindByName("Soundings"));
    writer.DrawCircle(0, 0, 1, writer.LayerFindByName("Coast line"));
    const String path = folder.File("layers.xqm");
    ASSERT_TRUE(writer.CadSave(path, -1));

    TQuarexCanvas reader(nullptr);
    for (const char* name : {"Coast line", "Other", "Track"})
        reader.LayerOpen(name);
    reader.DrawPoint(5, 5, reader.LayerFindByName("Other"));
    ASSERT_TRUE(reader.CadLoad(path, -1, -1, 2));

    ASSERT_EQ(reader.Shapes.size(), 7u);
    // Existing layers keep their order, and only "Soundings", which the reader lacks, is appended.
    EXPECT_EQ(LayerNames(reader), (std::vector<String>{"Default", "Coast line", "Other", "Track", "Soundings"}));
    const auto layerName = [&](const TQShape& shape) {
        const TQLayer* layer = reader.FindLayer(shape.LayerId);
        return layer ? layer->Name : String("<none>");
    };
    // Shape 0 is the reader's own point, so writer shape i appears as reader shape i + 1.
    EXPECT_EQ(layerName(*reader.Shapes[0]), "Other");
    for (size_t i = 0; i < writer.Shapes.size(); ++i)
        EXPECT_EQ(layerName(*reader.Shapes[i + 1]), writer.FindLayer(writer.Shapes[i]->LayerId)->Name) << i;
}

TEST_F(ProjectFile, LoadsThatFailLeaveTheCanvasAsItWas)
{
    String good;
    {
        TQuarexCanvas source(nullptr);
        DrawFixedDrawing(source);
        ASSERT_TRUE(source.CadSave(folder.File("good.xqm"), -1));
        good = ReadBytes(folder.File("good.xqm"));
    }
    // Flipping bits in the last byte spoils the stored checksum, as the case names treat it;
    // cutting the last four bytes off removes it.
    String wrongChecksum = good;
    wrongChecksum.back() = static_cast<char>(wrongChecksum.back() ^ 0x5A);
    String corrupt = good;
    // A middle byte of the compressed stream is inverted.
    corrupt[good.size() / 2] = static_cast<char>(corrupt[good.size() / 2] ^ 0xFF);
    String damagedMagic = good;
    // The prefix is changed before an otherwise intact stream, so the file is judged neither
    // compressed nor text, not merely damaged.
    damagedMagic[3] = '2';
    const char* const damaged = "Its compressed drawing is damaged.";
    const char* const noProject = "It is no project file: neither a compressed drawing nor text.";
    // Bytes is ignored when WriteFile is false, as in the missing-file case.
    const struct {
        const char* What;
        String Bytes; // written to the file unless the case names no file
        bool WriteFile;
        const char* Failure; // LoadFailure
    } cases[] = {
        {"missing file", "", false, "No such file or directory"},
        {"truncated stream", good.substr(0, good.size() * 2 / 3), true, damaged},
        {"stream without its checksum", good.substr(0, good.size() - 4), true, damaged},
        {"wrong checksum", wrongChecksum, true, damaged},
        {"corrupt data", corrupt, true, damaged},
        {"magic alone", "XQM1", true, damaged},
        {"magic and garbage", "XQM1 LINE 0 0 1 1 0 0 1\n", true, damaged},
        {"damaged magic before the stream", damagedMagic, true, noProject},
        {"NUL in a text", String("LINE 0 0 1 1 0 0 1\n\0\n", 21), true, noProject},
        {"control byte in a text", "LINE 0 0 1 1 0 0 1\n\x1b\n", true, noProject},
    };
    // Every case must fail alike whether the load replaces (0) or adds (2).
    for (int mode : {0, 2}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.What << ", mode " << mode);
            const String path = folder.File("case.xqm");
            // The file is removed first, so the missing-file case finds no file and no case sees
            // the bytes of the one before it.
            DeleteFile(path);
            if (c.WriteFile)
                WriteBytes(path, c.Bytes);
            TQuarexCanvas canvas(nullptr);
            DrawFixedDrawing(canvas);
            // A world unlike any file's shows up in SavedText if a failed load changed it.
            canvas.WorldSet(1, 2, 3, 4);
            // This snapshot is the canvas's full saved text, so any shape, layer or world change
            // made by the failed load is caught.
            const String before = SavedText(canvas, folder);
            EXPECT_FALSE(canvas.CadLoad(path, -1, -1, mode));
            EXPECT_EQ(canvas.LoadFailure, c.Failure);
            EXPECT_EQ(SavedText(canvas, folder), before);
            // Five drawn shapes used ids 1 to 5; a failed load must not consume any.
            EXPECT_EQ(canvas.NextShapeId, 6);
        }
    }
    TQuarexCanvas canvas(nullptr);
    // The fixture's folder path is passed as the file to load.
    EXPECT_FALSE(canvas.CadLoad(folder.Path, -1, -1, 0)) << "a folder is no file";
    EXPECT_EQ(canvas.LoadFailure, "Is a directory");
    // A load that works leaves no failure behind.
    ASSERT_TRUE(canvas.CadLoad(folder.File("good.xqm"), -1, -1, 0));
    // A successful load clears the failure text left by the failed load above.
    EXPECT_EQ(canvas.LoadFailure, "");
}

// A project loads whole or not at all: a record that cannot be read whole refuses the file with its line and
// the reason, in either mode, and the drawing stays as it was, world window included.
TEST_F(ProjectFile, RecordsThatCannotBeReadRefuseTheWholeFile)
{
    // Shared ending of every failure about a field that does not hold a usable number.
    const String noNumber = ", which is no number the drawing can hold.";
    const struct {
        const char* What;
        String Text;
        String Failure;
    } cases[] = {
        {"1e400", "POINT 1e400 2 0 0 1 0\n", "Line 3: the POINT record holds \"1e400\"" + noNumber},
        {"nan", "LINE 0 0 nan 1 0 0 1\n", "Line 3: the LINE record holds \"nan\"" + noNumber},
        {"inf", "CIRCLE inf 0 1 0 0 1\n", "Line 3: the CIRCLE record holds \"inf\"" + noNumber},
        {"-1e400", "RECTANGLE 0 0 1 -1e400 0 0 1 0 0 0\n", "Line 3: the RECTANGLE record holds \"-1e400\"" + noNumber},
        {"1e3080", "TEXT 1e3080 0 0 0 0 10 0 0 0 Arial Depth\n", "Line 3: the TEXT record holds \"1e3080\"" + noNumber},
        {"vertex 1e999", "POLYLINE 0 2 0 1\n1 2\n1e999 4\n",
         "Line 5: vertex 2 of the POLYLINE record of line 3 holds \"1e999\"" + noNumber},
        {"vertex nan", "POLYGON 0 1 0 1\n3 nan\n", "Line 4: vertex 1 of the POLYGON record of line 3 holds \"nan\"" + noNumber},
        {"vertex without y", "POLYLINE 0 1 0 1\n3    \n", "Line 4: vertex 1 of the POLYLINE record of line 3 is no pair of coordinates."},
        {"a field after a bad one", "ELLIPSE 0 0 4 2 0 x 3\n", "Line 3: the ELLIPSE record holds \"x\"" + noNumber},
        {"bad pen after the vertices' count", "SPLINE 0 1 0 wide\n1 2\n", "Line 3: the SPLINE record holds \"wide\"" + noNumber},
        {"a world window of nan", "WORLD 0 nan 0 1\n", "Line 3: the WORLD record holds \"nan\"" + noNumber},
        {"coordinates missing", "POINT 5\n", "Line 3: the POINT record lacks its coordinates."},
        {"count past its vertices", "POLYLINE 0 3 0 1\n1 2\n3 4\nPOINT 0 0 0 0 1 0\n",
         "Line 6: vertex 3 of the POLYLINE record of line 3 holds \"POINT\"" + noNumber},
        {"a comment where a vertex should be", "POLYLINE 0 2 0 1\n1 2\n# note\n",
         "Line 5: vertex 2 of the POLYLINE record of line 3 holds \"#\"" + noNumber},
        {"count past the end", "POLYLINE 0 3 0 1\n1.000000 2.000000\n3.000000 4.000000\n",
         "Line 3: the POLYLINE record ends after 2 of its 3 vertices."},
        {"count of 2^31", "ARC3P 0 2147483648 0 1\n1 2\n",
         "Line 3: the ARC3P record counts 2147483648 vertices, more than the rest of the file holds."},
        {"count of 10^9 on a short file", "POLYLINE 0 1000000000 0 1\n1 2\n3 4",
         "Line 3: the POLYLINE record counts 1000000000 vertices, more than the rest of the file holds."},
        {"negative count", "POLYLINE 0 -5 0 1\nPOINT 0 0 0 0 1 0\n", "Line 3: the POLYLINE record has a vertex count of -5."},
        {"count missing", "POLYGON 0\n", "Line 3: the POLYGON record lacks its vertex count."},
    };
    // Both the replacing and the adding mode are checked for each bad text.
    for (int mode : {0, 2}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.What << ", mode " << mode);
            TQuarexCanvas canvas(nullptr);
            DrawFixedDrawing(canvas);
            // The world and the selection are set so that the good WORLD record and a reset of
            // selections, had they been kept, would show.
            canvas.WorldSet(1, 2, 3, 4);
            canvas.SelectedIds = {2};
            const String before = SavedText(canvas, folder);
            // NextLayerId is recorded so that the LAYER Fresh record, read before the bad one, can
            // be shown to leave no id used.
            const int layers = canvas.NextLayerId;
            // Good records and a new layer come first, so that the refusal has something to take back.
            EXPECT_FALSE(LoadText(canvas, folder, "LAYER Fresh\nWORLD 7 8 9 10\n" + c.Text, mode));
            EXPECT_EQ(canvas.LoadFailure, c.Failure);
            EXPECT_EQ(SavedText(canvas, folder), before);
            EXPECT_EQ(canvas.NextShapeId, 6);
            // ShapeCount must agree with the five shapes as well as the shape list does.
            EXPECT_EQ(canvas.ShapeCount, 5);
            EXPECT_EQ(canvas.NextLayerId, layers);
            // The selection set above must survive the refusal, unlike the clearing a successful
            // load does.
            EXPECT_EQ(canvas.SelectedIds, std::vector<long>{2});
        }
    }
}

TEST_F(ProjectFile, ShortAndPlainFilesAreReadAsText)
{
    const struct {
        const char* What;
        String Bytes;
        size_t Shapes;
    } cases[] = {
        {"plain text", "LAYER Default\nLINE 0 0 1 1 0 0 1\nPOINT 1 2 0 0 1 0\n", 2},
        {"plain text without final line feed", "LINE 0 0 1 1 0 0 1", 1},
        {"text with CR LF", "# x\r\nLINE 0 0 1 1 0 0 1\r\n", 1},
        {"text with a tab and UTF-8", "LAYER \xC3\x96l\xC3\xA7\xC3\xBCm\nLINE\t0 0 1 1 0 0 1\n", 1},
        {"a record after other text", "no record here\nWORLD 0 1 0 1\n", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        TQuarexCanvas canvas(nullptr);
        DrawFixedDrawing(canvas);
        // Mode 0 replaces the fixed drawing, so only the case's own shapes remain afterwards.
        EXPECT_TRUE(LoadText(canvas, folder, c.Bytes, 0));
        EXPECT_EQ(canvas.Shapes.size(), c.Shapes);
        // "Default" stays the first layer, even when the text opens another layer of its own.
        EXPECT_EQ(LayerNames(canvas).front(), "Default");
    }
    // A text without any record of a drawing is another file: refused, the drawing left as it was.
    for (const String& bytes : {String(), String("XQM"), String("LIN"), String("unread\n"),
                                String("no record here\n# note\n"), String("\0\1\2", 3),
                                String("500007 4500007 10\n500008 4500008 11\n")}) {
        // These texts contain no drawing record: empty, a bare prefix, a cut-off record name,
        // plain words, a comment, control bytes, and rows of bare numbers.
        SCOPED_TRACE(bytes);
        TQuarexCanvas canvas(nullptr);
        DrawFixedDrawing(canvas);
        const String before = SavedText(canvas, folder);
        EXPECT_FALSE(LoadText(canvas, folder, bytes, 0));
        // This wording differs from the "no project file" failure used for bytes that are neither
        // compressed nor text.
        EXPECT_EQ(canvas.LoadFailure, "It is not a project file: it holds no record of a drawing.");
        EXPECT_EQ(SavedText(canvas, folder), before);
    }
}

// The records of a large drawing are made in pieces side by side: they are written in drawing order, each once.
TEST_F(ProjectFile, LargeDrawingIsWrittenInDrawingOrder)
{
    constexpr int Count = 100000;
    TQuarexCanvas canvas(nullptr);
    for (int i = 0; i < Count; ++i)
        canvas.DrawPoint(i, 0.5, 0);
    const std::vector<String> lines = LinesOf(SavedText(canvas, folder));
    // Five header lines, as on an empty canvas, then one line per point.
    ASSERT_EQ(lines.size(), 5u + Count);
    for (int i = 0; i < Count; ++i) {
        // Only the start of each line is compared: the coordinates, each with six decimals, in the
        // order the points were drawn.
        const String expected = "POINT " + std::to_string(i) + ".000000 0.500000 ";
        ASSERT_EQ(lines[5 + static_cast<size_t>(i)].substr(0, expected.size()), expected);
    }
}

// A track long enough to be cut among several pieces keeps its vertices in order.
TEST_F(ProjectFile, LongTrackIsWrittenInVertexOrder)
{
    // 3 × 262,144 + 7 = 786,439 vertices; the comment above the test calls this long enough to be
    // cut among pieces.
    constexpr int Count = 3 * (1 << 18) + 7;
    TPointPairVector vertices;
    for (int i = 0; i < Count; ++i)
        vertices.push_back({static_cast<double>(i), 0.25});
    TQuarexCanvas canvas(nullptr);
    canvas.DrawPolyline(vertices, 0, false);
    const std::vector<String> lines = LinesOf(SavedText(canvas, folder));
    // Five header lines and the POLYLINE record line come before the vertex lines.
    ASSERT_EQ(lines.size(), 6u + Count);
    for (int i = 0; i < Count; ++i)
        ASSERT_EQ(lines[6 + static_cast<size_t>(i)], std::to_string(i) + ".000000 0.250000") << "vertex " << i;
}

// Polylines of every length between points, so that the pieces of the text end before a record, after one,
// inside the vertices of a polyline and right after its last vertex: every record is written whole, once, in
// order, and the drawing opens as it was drawn.
TEST_F(ProjectFile, RecordsCutAmongPiecesAreWrittenWholeAndInOrder)
{
    TQuarexCanvas canvas(nullptr);
    std::vector<String> expected;
    int next = 0; // each point and vertex has an easting of its own
    std::vector<size_t> vertexCounts;
    // Twenty-one lengths in a row, 8180 to 8200, shift where piece ends fall relative to the
    // records, together with the very short and very long tracks added next.
    for (int length = 8180; length <= 8200; ++length)
        vertexCounts.push_back(static_cast<size_t>(length));
    vertexCounts.insert(vertexCounts.end(), {2, 100000, 2, 65536, 300000});
    for (const size_t count : vertexCounts) {
        // Three points before each polyline place records between the tracks, where a piece can
        // end before or after a record.
        for (int point = 0; point < 3; ++point, ++next) {
            canvas.DrawPoint(next, 0.5, 0);
            expected.push_back("POINT " + std::to_string(next) + ".000000 0.500000 ");
        }
        TPointPairVector vertices;
        // The record's line is checked only up to its vertex count and the blank that follows.
        expected.push_back("POLYLINE 0 " + std::to_string(count) + " ");
        for (size_t v = 0; v < count; ++v, ++next) {
            vertices.push_back({static_cast<double>(next), 0.25});
            expected.push_back(std::to_string(next) + ".000000 0.250000");
        }
        canvas.DrawPolyline(vertices, 0, false);
    }
    const std::vector<String> lines = LinesOf(SavedText(canvas, folder));
    ASSERT_EQ(lines.size(), 5 + expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        ASSERT_EQ(lines[5 + i].substr(0, expected[i].size()), expected[i]) << "line " << 5 + i;

    TQuarexCanvas opened(nullptr);
    // SavedText above left this drawing in "saved.xqm".
    ASSERT_TRUE(opened.CadLoad(folder.File("saved.xqm"), -1, -1, 0)) << opened.LoadFailure;
    ASSERT_EQ(opened.Shapes.size(), canvas.Shapes.size());
    for (size_t i = 0; i < canvas.Shapes.size(); ++i) {
        // Only polylines are compared, and by their number of vertices.
        if (const auto* polyline = dynamic_cast<const TQPolyline*>(canvas.Shapes[i].get())) {
            ASSERT_EQ(dynamic_cast<const TQPolyline&>(*opened.Shapes[i]).Points.size(), polyline->Points.size());
        }
    }
}

// The text is inflated in pieces of whole lines: a record that a piece boundary would cut in a number, in a
// character of UTF-8 or between the vertices of a polyline, and a line longer than a piece, load as they do
// from the plain text, which is read in one piece.
TEST_F(ProjectFile, RecordsAcrossTheInflatedPiecesLoadAsFromPlainText)
{
    // The probe mixes characters of two and three UTF-8 bytes, a point with long coordinates, a
    // three-vertex polyline and a caption with UTF-8.
    const String probe = "LAYER \xC3\x96l\xC3\xA7\xC3\xBCm \xE2\x80\x94 Track\n"
                         "POINT 4517234.567891 612345.123456 1 255 2 -12.750000\n"
                         "POLYLINE 1 3 0 1\n1.500000 2.500000\n-3.250000 4.125000\n5.000000 6.000000\n"
                         "TEXT 1.000000 2.000000 1 0 0 10.000000 0.000000 0 0 Arial Tief\xC3\xA9 \xC3\xBC\n";
    // A caption one and a half pieces long gives a line that no single piece can hold.
    const String longCaption(ProjectTextPieceSize + ProjectTextPieceSize / 2, 'w');
    std::vector<String> texts;
    // The end of the first piece falls on each byte of the layer's line (its characters of two and three
    // bytes, its line feed, the byte after it) and on every fifth byte of the other records.
    const size_t layerLine = probe.find('\n') + 1;
    // Filler plus its "# " and line feed comes to ProjectTextPieceSize - before bytes, so the
    // first piece ends `before` bytes into the probe; for before = 1 it ends right after the
    // probe's "L". Steps are single bytes through the layer line and the byte after it, then
    // fives.
    for (size_t before = 1; before <= probe.size() + 1; before += before <= layerLine + 1 ? 1 : 5) {
        // The piece size must be more than the probe's length plus four, or filler - 3 would wrap
        // around.
        const size_t filler = ProjectTextPieceSize - before;
        texts.push_back("# " + String(filler - 3, 'x') + "\n" + probe + "POINT 1 2 0 0 1 0\n");
    }
    // The overlong caption line comes first here, with the probe following it.
    texts.push_back("LAYER A\nTEXT 0 0 1 0 0 10 0 0 0 Arial " + longCaption + "\n" + probe);
    for (const String& text : texts) {
        SCOPED_TRACE(testing::Message() << "text of " << text.size() << " bytes, probe at " << text.find("LAYER"));
        TQuarexCanvas fromPlain(nullptr), fromCompressed(nullptr);
        ASSERT_TRUE(LoadText(fromPlain, folder, text, 0));
        String bytes;
        // The same text is compressed into file bytes, so the two loads differ only in how their
        // input is read.
        ASSERT_TRUE(PackProjectText(text, bytes));
        const String path = folder.File("pieces.xqm");
        WriteBytes(path, bytes);
        ASSERT_TRUE(fromCompressed.CadLoad(path, -1, -1, 0)) << fromCompressed.LoadFailure;
        EXPECT_EQ(fromCompressed.Shapes.size(), fromPlain.Shapes.size());
        EXPECT_EQ(LayerNames(fromCompressed), LayerNames(fromPlain));
        EXPECT_EQ(SavedText(fromCompressed, folder), SavedText(fromPlain, folder));
    }
    TQuarexCanvas canvas(nullptr);
    ASSERT_TRUE(LoadText(canvas, folder, texts.front(), 0));
    EXPECT_EQ(LayerNames(canvas), (std::vector<String>{"Default", "\xC3\x96l\xC3\xA7\xC3\xBCm \xE2\x80\x94 Track"}));
    // Four shapes: the probe's point, polyline and text, and the POINT appended after the probe;
    // the filler comment adds none.
    ASSERT_EQ(canvas.Shapes.size(), 4u);
    const auto* point = dynamic_cast<const TQPoint*>(canvas.Shapes[0].get());
    ASSERT_NE(point, nullptr);
    // Exact equality: the parsed coordinate must be the same double as the literal.
    EXPECT_EQ(point->X, 4517234.567891);
    EXPECT_EQ(point->Value, -12.75);
    const auto* polyline = dynamic_cast<const TQPolyline*>(canvas.Shapes[1].get());
    ASSERT_NE(polyline, nullptr);
    ASSERT_EQ(polyline->Points.size(), 3u);
    EXPECT_EQ(polyline->GetPointX(1), -3.25);
    const auto* caption = dynamic_cast<const TQText*>(canvas.Shapes[2].get());
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->Caption, "Tief\xC3\xA9 \xC3\xBC");
}

// A drawing whose compressed file is many kilobytes: random points do not compress well.
void DrawBigDrawing(TQuarexCanvas& canvas)
{
    // A fixed seed makes the drawing, and so the size of its saved file, the same in every run.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> coordinate(0, 1e6);
    for (int i = 0; i < 5000; ++i)
        canvas.DrawPoint(coordinate(random), coordinate(random), 0);
}

TEST_F(ProjectFile, FailedSaveKeepsThePreviousFile)
{
    const String path = folder.File("project.xqm");
    TQuarexCanvas small(nullptr);
    DrawFixedDrawing(small);
    ASSERT_TRUE(small.CadSave(path, -1));
    const String previous = ReadBytes(path);

    TQuarexCanvas big(nullptr);
    DrawBigDrawing(big);
    bool saved = true;
    // The file size limit is only 1000 bytes above the small drawing's file, so the big drawing's
    // save must run into it.
    WithFileSizeLimit(previous.size() + 1000, [&] { saved = big.CadSave(path, -1); });
    EXPECT_FALSE(saved) << "the write error is reported";
    // The earlier file must still be there, byte for byte.
    EXPECT_EQ(ReadBytes(path), previous);
    // Only the project file remains in the folder after the failed write.
    EXPECT_EQ(folder.Names(), (std::vector<String>{"project.xqm"})) << "no temporary file is left";

    // The same canvas and path without the limit show that only the limit made the save fail.
    EXPECT_TRUE(big.CadSave(path, -1)) << "without the limit the same save succeeds";
    EXPECT_NE(ReadBytes(path), previous);
}

// One bound on the text for the save and the open, counted over the whole text of a drawing of several pieces:
// a text of just the bound is saved and opens again; a byte less, the save is refused with EFBIG, the file
// saved before stays, and an open held to that bound refuses it.
TEST_F(ProjectFile, SaveAndOpenAgreeAtTheTextBound)
{
    TQuarexCanvas canvas(nullptr);
    TPointPairVector vertices;
    for (int i = 0; i < 40000; ++i)
        vertices.push_back({static_cast<double>(i), 0.25});
    canvas.DrawPolyline(vertices, 0, false);
    for (int i = 0; i < 5000; ++i)
        canvas.DrawPoint(i, 0.5, 0);
    const String path = folder.File("project.xqm");
    ASSERT_TRUE(canvas.CadSave(path, -1));
    // The date line has a fixed width, per the pattern in the golden test, so each later save of
    // this drawing writes a text of the same size.
    const size_t bound = InflatedText(path).size(); // the date line is always as long
    // More than one mebibyte of text, so the bound is counted over a text of several pieces.
    ASSERT_GT(bound, size_t{1} << 20);

    // A limit equal to the text's size must still allow the save.
    canvas.ProjectTextLimit = bound;
    ASSERT_TRUE(canvas.CadSave(path, -1));
    const String atTheBound = ReadBytes(path);
    TQuarexCanvas opened(nullptr);
    opened.ProjectTextLimit = bound;
    ASSERT_TRUE(opened.CadLoad(path, -1, -1, 0)) << opened.LoadFailure;
    EXPECT_EQ(opened.Shapes.size(), canvas.Shapes.size());

    canvas.ProjectTextLimit = bound - 1;
    // errno is cleared, so the EFBIG checked next can only come from this save.
    errno = 0;
    EXPECT_FALSE(canvas.CadSave(path, -1));
    EXPECT_EQ(errno, EFBIG);
    // The refused save leaves the file written at the bound untouched.
    EXPECT_EQ(ReadBytes(path), atTheBound);
    EXPECT_EQ(folder.Names(), (std::vector<String>{"project.xqm"})) << "no temporary file is left";
    TQuarexCanvas refused(nullptr);
    refused.ProjectTextLimit = bound - 1;
    EXPECT_FALSE(refused.CadLoad(path, -1, -1, 0));
    EXPECT_FALSE(refused.LoadFailure.empty());
    // The refused open must leave its canvas empty, just as it started.
    EXPECT_TRUE(refused.Shapes.empty());
}

TEST_F(ProjectFile, SaveIntoAPathThatIsNoFolderFails)
{
    TQuarexCanvas canvas(nullptr);
    DrawFixedDrawing(canvas);
    const String notAFolder = folder.File("plain file");
    WriteBytes(notAFolder, "keep me");
    // Saving to a path under a plain file fails, as does saving into a folder that does not exist;
    // the plain file is left as it was.
    EXPECT_FALSE(canvas.CadSave(notAFolder + "/project.xqm", -1));
    EXPECT_FALSE(canvas.CadSave(folder.File("missing/project.xqm"), -1));
    EXPECT_EQ(ReadBytes(notAFolder), "keep me");
}

TEST_F(ProjectFile, SaveIntoAReadOnlyFolderFails)
{
    // A folder without write permission: the save fails and the file in it stays. The save runs as a user that
    // permissions stop, and the same save into an open folder must succeed for that user.
    TQuarexCanvas canvas(nullptr);
    DrawFixedDrawing(canvas);
    const String locked = folder.File("locked");
    const String open = folder.File("open");
    ASSERT_TRUE(CreateDir(locked));
    ASSERT_TRUE(CreateDir(open));
    const String path = locked + "/project.xqm";
    ASSERT_TRUE(canvas.CadSave(path, -1));
    const String previous = ReadBytes(path);
    canvas.DrawLine(1, 1, 2, 2, 0);
    namespace fs = std::filesystem;
    // The fixture folder is made readable and enterable for others, so the unprivileged user can
    // reach both folders inside it.
    fs::permissions(folder.File(""), fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(open, fs::perms::all);
    // The locked folder can be read and entered but not written, even by its owner.
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                fs::perms::others_exec);
    // The save into the open folder must work for the unprivileged user, so the failure in the
    // locked one comes from its permissions.
    EXPECT_TRUE(CheckedWithoutPrivileges([&] { return canvas.CadSave(open + "/project.xqm", -1); }));
    // The lambda returns true when the save fails, so this expectation holds only if the save into
    // the locked folder is refused.
    EXPECT_TRUE(CheckedWithoutPrivileges([&] { return !canvas.CadSave(path, -1); }));
    // The file saved before the permissions changed stays as it was, without the added line.
    EXPECT_EQ(ReadBytes(path), previous);
}

// A large drawing read back tells how far it is, rising from above 0 to at most 1.
TEST_F(ProjectFile, LoadTellsItsProgress)
{
    TQuarexCanvas canvas(nullptr);
    for (int i = 0; i < 20000; ++i)
        canvas.DrawPoint(i, i, 0);
    const String path = folder.File("large.xqm");
    ASSERT_TRUE(canvas.CadSave(path, -1));
    TQuarexCanvas read(nullptr);
    std::vector<double> told;
    // The extra argument receives a fraction of the load done, collected here in order.
    ASSERT_TRUE(read.CadLoad(path, -1, -1, 0, [&](double part) { told.push_back(part); }));
    // Exactly 20000 / 4096 reports are expected, which is 4 in integer division.
    ASSERT_EQ(told.size(), 20000u / 4096);
    // The first report is above zero, the values never fall, and the last is at most 1.
    EXPECT_GT(told.front(), 0);
    EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));
    EXPECT_LE(told.back(), 1);
}

} // namespace
