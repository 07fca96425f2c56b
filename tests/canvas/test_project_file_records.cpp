// What each record of the project file carries through a save and a load, and how the reader treats text
// that other writers left.
#include <gtest/gtest.h>

#include "tests/canvas/ProjectFileTesting.h"

namespace {
// Each test gets its own temporary folder and two canvases: shapes are drawn on `canvas`, written
// to the folder, and read into `loaded`, whose shapes are then checked through LoadedShape.
class ProjectRecord : public testing::Test {
protected:
    // Saves `canvas` and loads the file into `loaded`, by default in replace mode.
    void Reload(TQuarexCanvas& canvas, int mode = 0)
    {
        // Every Reload writes the same file name, so a later save in the same test overwrites the
        // earlier one.
        const String path = folder.File("reload.xqm");
        ASSERT_TRUE(canvas.CadSave(path, -1));
        // An ASSERT failing inside this void helper returns only from Reload; the calling test
        // keeps running and its own ASSERT on the shape count then stops it.
        ASSERT_TRUE(loaded.CadLoad(path, -1, -1, mode));
    }
    template <class Shape>
    Shape& LoadedShape(size_t index)
    {
        // A failed lookup is only a non-fatal failure, so the caller still needs an object to
        // read; this default-built shape is shared by every failed call for the same Shape type.
        static Shape missing;
        if (index >= loaded.Shapes.size()) {
            ADD_FAILURE() << "no shape " << index;
            return missing;
        }
        // The cast succeeds for the named class or any class derived from it, so a polyline check
        // also accepts the shapes that POLYGON, SPLINE and ARC3P records produce.
        auto* shape = dynamic_cast<Shape*>(loaded.Shapes[index].get());
        if (!shape) {
            ADD_FAILURE() << "shape " << index << " has another class";
            return missing;
        }
        return *shape;
    }

    TempFolder folder;
    TQuarexCanvas canvas{nullptr};
    TQuarexCanvas loaded{nullptr};
};

TEST_F(ProjectRecord, LayerNamesWithBlanksSurvive)
{
    // The name starts with tildes and has an inner blank; both must survive because a layer name
    // is the rest of its record line.
    const int vessel = canvas.LayerOpen("~~Quarex Vessel");
    canvas.DrawLine(0, 0, 1, 1, vessel);
    Reload(canvas);
    EXPECT_EQ(LayerNames(loaded), (std::vector<String>{"Default", "~~Quarex Vessel"}));
    // Layer ids are looked up by name in `loaded` rather than reused from `canvas`.
    EXPECT_EQ(LoadedShape<TQLine>(0).LayerId, loaded.LayerFindByName("~~Quarex Vessel"));
    EXPECT_EQ(loaded.CurrentLayer, loaded.LayerFindByName("~~Quarex Vessel"));
}

TEST_F(ProjectRecord, LineBreaksInNamesAndTextsCannotForgeRecords)
{
    // Each name and text below holds a line break followed by what would read as a record of its
    // own if the break were written as it is.
    const int layer = canvas.LayerOpen("Two\nLAYER Forged");
    const long id = canvas.TextAdd(layer, "first\nLINE 0 0 5 5 0 255 1\r\nthird\r", 1, 2, 0);
    dynamic_cast<TQText&>(*canvas.FindShape(id)).FontName = "Bad\nTEXT 0 0 0 0 0 10 0 0 0 x y";
    Reload(canvas);
    EXPECT_EQ(LayerNames(loaded), (std::vector<String>{"Default", "Two LAYER Forged"}));
    ASSERT_EQ(loaded.Shapes.size(), 1u);
    const auto& text = LoadedShape<TQText>(0);
    // Each of "\n", "\r\n" and a lone "\r" turns into one blank, so the trailing "\r" leaves a
    // blank after "third".
    EXPECT_EQ(text.Caption, "first LINE 0 0 5 5 0 255 1 third ");
    EXPECT_EQ(text.FontName, "Bad TEXT 0 0 0 0 0 10 0 0 0 x y");
    // A surviving break would add LAYER, LINE or TEXT lines and raise this count above seven.
    EXPECT_EQ(LinesOf(SavedText(canvas, folder)).size(), 7u) << "three header lines, WORLD, two LAYER and one TEXT line";
}

TEST_F(ProjectRecord, TextKeepsFontStyleAndBlanks)
{
    // The font table is not stored: the loading canvas has its own.
    const int times = canvas.FontOpen("Times,12");
    // Both canvases must give "Times,12" the same index, or the FontIndex check below would
    // compare indexes from different tables.
    ASSERT_EQ(loaded.FontOpen("Times,12"), times);
    // LoadedFontName is what the record gives back: an empty name or "0" reads as the font table's
    // "Times", and any other name, even one holding blanks or quotes, comes back whole.
    const struct {
        const char* FontName;
        const char* Caption;
        const char* LoadedFontName;
    } cases[] = {
        {"Courier New", "  two leading blanks", "Courier New"},
        {"", "empty font name keeps the font table's", "Times"},
        {"0", "font name 0 keeps the font table's", "Times"},
        {"Arial", "", "Arial"},
        {"Symbol \"quoted\"", "trailing blank ", "Symbol \"quoted\""},
    };
    for (const auto& c : cases) {
        // Every case uses the `times` font index and the same position, so only the caption and
        // font name differ between records.
        auto& text = dynamic_cast<TQText&>(*canvas.FindShape(canvas.TextAdd(0, c.Caption, 1.5, -2.5, times)));
        text.FontName = c.FontName;
        text.Height = 17.25;
        text.Angle = -30;
        text.Bold = true;
    }
    Reload(canvas);
    ASSERT_EQ(loaded.Shapes.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& text = LoadedShape<TQText>(i);
        EXPECT_EQ(text.Caption, cases[i].Caption);
        EXPECT_EQ(text.FontName, cases[i].LoadedFontName);
        EXPECT_EQ(text.FontIndex, times);
        EXPECT_EQ(text.Height, 17.25);
        EXPECT_EQ(text.Angle, -30);
        EXPECT_TRUE(text.Bold);
        // Only Bold was set, so Italic must still read as false.
        EXPECT_FALSE(text.Italic);
        EXPECT_EQ(text.X, 1.5);
        EXPECT_EQ(text.Y, -2.5);
    }
}

TEST_F(ProjectRecord, TextsOfOlderWritersReadAsBefore)
{
    // These lines come from writers that put the font name as a bare word: the reader skips any
    // run of blanks before that word, so "0 0 0  Hello world" takes "Hello" as the font, "0" or a
    // missing field gives "Arial", and the caption keeps everything after the one blank that
    // follows the word, trailing "\r" included.
    const struct {
        const char* Line;
        const char* FontName;
        const char* Caption;
    } cases[] = {
        {"TEXT 1 2 0 0 0 10 0 0 0  Hello world", "Hello", "world"}, // empty font name: two blanks
        {"TEXT 1 2 0 0 0 10 0 0 0 0 Hello", "Arial", "Hello"},
        {"TEXT 1 2 0 0 0 10 0 0 0 Tahoma  indented\r", "Tahoma", " indented\r"},
        {"TEXT 1 2 0 0 0 10 0 0 0 Tahoma", "Tahoma", ""},
        {"TEXT 1 2 0 0 0 10 0 1", "Arial", ""},
    };
    for (const auto& c : cases) {
        // Mode 0 replaces the earlier shapes, so each case is checked against a single shape.
        ASSERT_TRUE(LoadText(loaded, folder, String(c.Line) + "\n", 0));
        ASSERT_EQ(loaded.Shapes.size(), 1u) << c.Line;
        const auto& text = LoadedShape<TQText>(0);
        EXPECT_EQ(text.FontName, c.FontName) << c.Line;
        EXPECT_EQ(text.Caption, c.Caption) << c.Line;
    }
}

TEST_F(ProjectRecord, ColourZeroMeansByLayerWhereTheRecordSaysSoAndTheWidthStays)
{
    // Layer pens are not stored: the loading canvas's layer "Red" gives the colour; a black shape's width
    // comes back as it was saved.
    const int red = canvas.LayerOpen("Red");
    // The pen is set only on the loading canvas, because layer pens are not written to the file.
    loaded.SetLayerPenFg(loaded.LayerOpen("Red"), clRed);
    loaded.SetLayerPenWidth(loaded.LayerFindByName("Red"), 4);
    // The order of these ids matches the rows of `expected` below.
    const long ids[] = {canvas.DrawLine(0, 0, 1, 1, red), canvas.DrawCircle(0, 0, 1, red),
                        canvas.TextAdd(red, "t", 0, 0, 0), canvas.DrawRectangle(0, 0, 1, 1, red),
                        canvas.DrawPoint(0, 0, red), canvas.DrawTwoPointEllipse(0, 0, 1, 1, red),
                        canvas.DrawPolyline({{0, 0}, {1, 1}}, red, false),
                        canvas.DrawThreePointArc(0, 0, 1, 1, 2, 0, red)};
    for (long id : ids) {
        canvas.FindShape(id)->PenColor = clBlack;
        canvas.FindShape(id)->PenWidth = 2;
    }
    Reload(canvas, 2);
    const struct {
        TColor Color;
        int Width;
    } expected[] = {
        {clRed, 2},   // line: the layer's colour, the record's width
        {clRed, 2},   // circle
        {clRed, 4},   // text: the layer's colour, the width TextAdd does not set
        {clBlack, 2}, // rectangle: always the record's pen
        {clBlack, 2}, // point: always the record's pen
        {clBlack, 2}, // ellipse: the default colour, the record's width
        {clBlack, 2}, // polyline
        {clBlack, 2}, // arc
    };
    ASSERT_EQ(loaded.Shapes.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(loaded.Shapes[i]->PenColor, expected[i].Color) << i;
        // Row 2 is the text; its width is listed but not compared.
        if (i != 2) {
            EXPECT_EQ(loaded.Shapes[i]->PenWidth, expected[i].Width) << i;
        }
    }
}

TEST_F(ProjectRecord, ShapeKindsFlagsAndArcsAfterAReload)
{
    // The Kind values set here come back changed or unchanged as the checks below expect: 4 reads
    // back as 20, 8 and 10 stay, and 5 becomes 6.
    canvas.DrawTwoPointEllipse(0, 0, 2, 1, 0);
    canvas.Shapes.back()->Kind = 4;
    for (int kind : {8, 10, 5}) {
        canvas.DrawPolyline({{0, 0}, {1, 1}, {2, 0}}, 0, true);
        canvas.Shapes.back()->Kind = kind;
    }
    // Large and tiny coordinates check the six-decimal form: 1e-6 is written as 0.000001, which
    // still reads back equal to 1e-6.
    canvas.DrawThreePointArc(4517234.125, -0.5, 1.25, 1e-6, 2, 612345.75, 0);
    canvas.DrawPoint(3, 3, 0);
    // Neither flag is kept: the point reads back visible and unselected.
    canvas.Shapes.back()->Visible = false;
    canvas.Shapes.back()->Selected = true;
    const String arcRecord = "\nARC 4517234.125000 -0.500000 1.250000 0.000001 2.000000 612345.750000 0 0 1\n";
    EXPECT_NE(SavedText(canvas, folder).find(arcRecord), String::npos);
    Reload(canvas);
    ASSERT_EQ(loaded.Shapes.size(), 6u) << "the three-point arc object is written as an ARC record";
    EXPECT_EQ(LoadedShape<TQEllipse>(0).Kind, 20);
    EXPECT_EQ(LoadedShape<TQPolyline>(1).Kind, 8);
    EXPECT_FALSE(LoadedShape<TQPolyline>(1).Closed);
    EXPECT_EQ(LoadedShape<TQPolyline>(2).Kind, 10);
    EXPECT_FALSE(LoadedShape<TQPolyline>(2).Closed);
    EXPECT_EQ(LoadedShape<TQPolyline>(3).Kind, 6) << "the Closed flag makes a POLYGON";
    EXPECT_TRUE(LoadedShape<TQPolyline>(3).Closed);
    const auto& arc = LoadedShape<TQArc>(4);
    EXPECT_EQ(arc.Kind, 10);
    EXPECT_EQ((std::vector<double>{arc.X1, arc.Y1, arc.X2, arc.Y2, arc.X3, arc.Y3}),
              (std::vector<double>{4517234.125, -0.5, 1.25, 1e-6, 2, 612345.75}));
    EXPECT_EQ(arc.MaxY, 612345.75) << "the bounds follow the points";
    EXPECT_TRUE(LoadedShape<TQPoint>(5).Visible);
    EXPECT_FALSE(LoadedShape<TQPoint>(5).Selected);
    // Loading numbers the shapes from 1 in file order, whatever ids they had before.
    for (size_t i = 0; i < loaded.Shapes.size(); ++i)
        EXPECT_EQ(loaded.Shapes[i]->Id, static_cast<int>(i) + 1);
}

TEST_F(ProjectRecord, VertexBlocksTakeTheirCountOfLines)
{
    // The second number of each record is how many vertex lines follow; a count of 0 reads no
    // lines, so the next POINT becomes a shape of its own.
    const struct {
        const char* Text;
        size_t Shapes;
        std::vector<TWorldPoint> Vertices; // of the first shape
    } cases[] = {
        {"POLYLINE 0 3 0 1\n1 2\n3 4\n5 6\nPOINT 0 0 0 0 1 0\n", 2, {{1, 2}, {3, 4}, {5, 6}}},
        {"POLYGON 0 0 0 1\nPOINT 0 0 0 0 1 0\n", 2, {}},
        {"SPLINE 0 2 255 3\n1.5 -0\n+2 -3e1", 1, {{1.5, 0}, {2, -30}}},
        {"ARC3P 0 1 0 1\n\t7   8 \r\n", 1, {{7, 8}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        // LoadFailure gives the reader's reason when the load is refused.
        ASSERT_TRUE(LoadText(loaded, folder, c.Text, 0)) << loaded.LoadFailure;
        ASSERT_EQ(loaded.Shapes.size(), c.Shapes);
        EXPECT_EQ(LoadedShape<TQPolyline>(0).Points, c.Vertices);
    }
}

TEST_F(ProjectRecord, RecordsWithMissingTrailingFieldsStillMakeShapes)
{
    // Only five of these records make shapes: the lower-case "line" and BOGUS are skipped,
    // comments and blank lines are ignored, and WORLD sets the window.
    const String text = "# comment\n"
                        "\n"
                        "line 0 0 1 1 0 0 1\n"           // keywords are case-sensitive
                        "BOGUS 1 2 3 nan\n"
                        "   LINE 1 2 3 4\n"              // leading blanks; layer and pen missing
                        "RECTANGLE 1 2 3 4 0 255 2 65280 99\n" // unknown brush style
                        "POINT 5 6\n"
                        "ARC 0 0 1 1 2 0 0 65535 2\n"
                        "ELLIPSE 0 0 4 2 0 255 3 extra fields\n"
                        "WORLD 10 20\n";
    // A fresh canvas supplies the default window bounds that a short WORLD record leaves in place.
    TQuarexCanvas before(nullptr);
    // ShapeCount is compared with its value before the load, and the test expects it to rise by
    // exactly the five new shapes.
    const int shapeCount = loaded.ShapeCount;
    ASSERT_TRUE(LoadText(loaded, folder, text, 0)) << loaded.LoadFailure;
    ASSERT_EQ(loaded.Shapes.size(), 5u);
    EXPECT_EQ(loaded.ShapeCount, shapeCount + 5);

    const auto& line = LoadedShape<TQLine>(0);
    EXPECT_EQ(line.X1, 1);
    EXPECT_EQ(line.Y2, 4);
    EXPECT_EQ(line.PenColor, clBlack) << "a missing colour keeps its default";
    const auto& rectangle = LoadedShape<TQRectangle>(1);
    EXPECT_EQ(rectangle.PenColor, clRed);
    EXPECT_EQ(rectangle.PenWidth, 2);
    EXPECT_EQ(rectangle.BrushColor, clLime);
    // The unknown brush style 99 reads as bsSolid.
    EXPECT_EQ(rectangle.BrushStyle, bsSolid);
    EXPECT_EQ(LoadedShape<TQPoint>(2).X, 5);
    // "POINT 5 6" has no width field, so the width stays at 1.
    EXPECT_EQ(LoadedShape<TQPoint>(2).PenWidth, 1);
    const auto& arc = LoadedShape<TQArc>(3);
    EXPECT_EQ(arc.X3, 2);
    EXPECT_EQ(arc.PenColor, clYellow);
    EXPECT_EQ(arc.PenWidth, 2);
    EXPECT_EQ(LoadedShape<TQEllipse>(4).PenWidth, 3);
    EXPECT_EQ(loaded.WorldLeft, 10);
    EXPECT_EQ(loaded.WorldRight, 20);
    EXPECT_EQ(loaded.WorldBottom, before.WorldBottom) << "a short WORLD record keeps the rest of the window";
    EXPECT_EQ(loaded.WorldTop, before.WorldTop);
}

TEST_F(ProjectRecord, NumbersWithoutALayerRecordKeepTheirMeaning)
{
    // Drawing operations put a shape whose layer does not exist on "Default"; the reader's own shapes keep it.
    ASSERT_TRUE(LoadText(loaded, folder, "LAYER Default\nLAYER A\nLINE 0 0 1 1 7 0 1\nPOINT 0 0 7 0 1 0\n"
                                         "POINT 0 0 1 0 1 0\n", 0));
    // Layer 7 does not exist: the LINE is moved to Default (0), while the POINT keeps 7 as it was
    // written.
    EXPECT_EQ(loaded.Shapes[0]->LayerId, 0);
    EXPECT_EQ(loaded.Shapes[1]->LayerId, 7);
    EXPECT_EQ(loaded.Shapes[2]->LayerId, loaded.LayerFindByName("A"));
    EXPECT_EQ(loaded.CurrentLayer, 0) << "the line's fallback opened Default";
}

} // namespace
