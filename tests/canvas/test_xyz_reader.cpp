// The XYZ point file import: which lines are points, the grid test, the colour ramp, and the shapes that a
// file gives on the canvas.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <locale>
#include <random>
#include <sstream>

#include "canvas/XyzReader.h"
#include "platform/vcl/CLocaleScope.h"
#include "tests/canvas/CanvasTesting.h"
#include "tests/canvas/ProjectFileTesting.h"

namespace {
TXyzPoints PointsOf(const String& text, size_t maxPoints = MaxXyzPoints)
{
    std::istringstream in(text);
    TXyzPoints points;
    EXPECT_TRUE(ReadXyzPoints(in, points, maxPoints));
    return points;
}

// The points as "x y z" triples, for readable comparisons.
std::vector<std::vector<double>> Triples(const TXyzPoints& points)
{
    std::vector<std::vector<double>> triples;
    for (size_t i = 0; i < points.X.size(); ++i)
        triples.push_back({points.X[i], points.Y[i], points.Z[i]});
    return triples;
}

// `count` points of a lattice `columns` wide with spacings dx and dy from (1000, 2000), row by row; z is the
// point's number.
TXyzPoints Lattice(int count, int columns, double dx, double dy)
{
    TXyzPoints points;
    for (int i = 0; i < count; ++i) {
        points.X.push_back(1000 + (i % columns) * dx);
        points.Y.push_back(2000 + (i / columns) * dy);
        points.Z.push_back(i);
    }
    return points;
}

String TextOf(const TXyzPoints& points)
{
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text.precision(17);
    for (size_t i = 0; i < points.X.size(); ++i)
        text << points.X[i] << ' ' << points.Y[i] << ' ' << points.Z[i] << '\n';
    return text.str();
}

// (red, green, blue) of a colour.
std::vector<int> Rgb(TColor color)
{
    return {GetRValue(color), GetGValue(color), GetBValue(color)};
}

class XyzLoad : public testing::Test {
protected:
    // Loads `text` from a file into `canvas`.
    bool Load(const String& text, int layer = 0, double zMin = 0, double zMax = 0)
    {
        const String path = folder.File("points.xyz");
        WriteBytes(path, text);
        return canvas.XYZLoad(path, layer, zMin, zMax);
    }
    // The shapes the last load appended, from index `first` of the list.
    template <class Shape>
    std::vector<Shape*> ShapesFrom(size_t first)
    {
        std::vector<Shape*> shapes;
        for (size_t i = first; i < canvas.Shapes.size(); ++i) {
            shapes.push_back(dynamic_cast<Shape*>(canvas.Shapes[i].get()));
            EXPECT_NE(shapes.back(), nullptr) << "shape " << i << " is of another class";
        }
        return shapes;
    }

    TempFolder folder;
    TQuarexCanvas canvas{nullptr};
};

TEST(XyzLines, OnlyLinesStartingWithThreeNumbersArePoints)
{
    struct Case {
        const char* line;
        std::vector<std::vector<double>> points;
    };
    const Case cases[] = {
        {"1 2 3", {{1, 2, 3}}},
        {"1,2,3", {{1, 2, 3}}},
        {"1, 2 ,3", {{1, 2, 3}}},
        {"\t-1.5e2\t+2.\t.5", {{-150, 2, 0.5}}},
        {"  1 2 3", {{1, 2, 3}}},
        {"1 2 3 4", {{1, 2, 3}}},
        {"1 2 3abc", {{1, 2, 3}}},
        {"1 2 5E", {{1, 2, 5}}}, // a letter ends the number; no exponent without digits
        {"1 2 -5.5e", {{1, 2, -5.5}}},
        {"1 2 5e1", {{1, 2, 50}}},
        {"1E 2 3", {}},
        {"500123.25 4412345.5 -12.75", {{500123.25, 4412345.5, -12.75}}},
        {"1 2", {}},
        {"1;2;3", {}},
        {"1\t2;3", {}},
        {"x y z", {}},
        {"# 1 2 3", {}},
        {"; 1 2 3", {}},
        {" #1 2 3", {}},   // not a comment, but no number can be read
        {"1e400 2 3", {}}, // out of range
        {"nan 2 3", {}},
        {"inf 2 3", {}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Triples(PointsOf(c.line)), c.points) << '"' << c.line << '"';
}

TEST(XyzLines, EveryLineEndGivesTheSamePoints)
{
    const std::vector<std::vector<double>> expected = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
    for (const char* text : {"1 2 3\n4 5 6\n7 8 9\n", "1 2 3\r\n4 5 6\r\n\r\n7 8 9", "1 2 3\r4 5 6\r7 8 9\r",
                             "1 2 3\n\n#x\r\n4 5 6\r7 8 9"})
        EXPECT_EQ(Triples(PointsOf(text)), expected) << text;
}

TEST(XyzLines, OverlongLineIsSkippedWholeAndTheNextOneRead)
{
    const String longLine = "1 2 3 " + String(MaxXyzLineLength, '7');
    EXPECT_EQ(Triples(PointsOf(longLine + "\n4 5 6\n")), (std::vector<std::vector<double>>{{4, 5, 6}}));
    const String longest = "1 2 3" + String(MaxXyzLineLength - 5, ' ');
    EXPECT_EQ(PointsOf(longest + "\n").X.size(), 1u) << "a line of exactly the limit is read";
}

TEST(XyzLines, MoreThanTheLimitOfPointsIsRefused)
{
    std::istringstream four("1 1 1\n2 2 2\n3 3 3\n4 4 4\n");
    TXyzPoints points;
    EXPECT_FALSE(ReadXyzPoints(four, points, 3));
    EXPECT_EQ(Triples(PointsOf("1 1 1\n2 2 2\n3 3 3\n# 4 4 4\n", 3)).size(), 3u) << "exactly the limit";
}

TEST(XyzLines, DecimalPointWhateverTheLocale)
{
    const String previousC = setlocale(LC_ALL, nullptr);
    const std::locale previousCpp;
    if (!setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "locale de_DE.UTF-8 is missing";
    std::locale::global(std::locale("de_DE.UTF-8"));
    const TXyzPoints points = PointsOf("1.5 2.25 -3.125\n1,5 2,5 3,5\n");
    std::locale::global(previousCpp);
    setlocale(LC_ALL, previousC.c_str());
    EXPECT_EQ(Triples(points), (std::vector<std::vector<double>>{{1.5, 2.25, -3.125}, {1, 5, 2}}))
        << "a comma is a separator, never a decimal mark";
}

TEST(DepthRamp, RunsRedYellowGreenCyanBlueWithTruncatedChannels)
{
    const std::vector<std::vector<int>> expected = {
        {255, 0, 0}, {255, 127, 0}, {255, 255, 0}, {127, 255, 0}, {0, 255, 0},
        {0, 255, 127}, {0, 255, 255}, {0, 127, 255}, {0, 0, 255}};
    for (int z = 0; z <= 8; ++z)
        EXPECT_EQ(Rgb(DepthRampColor(z, 0, 8)), expected[z]) << "z = " << z;
    EXPECT_EQ(DepthRampColor(0, 0, 8), 0x0000FF) << "red in the low byte";
}

TEST(DepthRamp, OutsideTheRangeAndDegenerateRanges)
{
    struct Case {
        double value, min, max;
        std::vector<int> rgb;
    };
    const Case cases[] = {
        {-3, 0, 8, {255, 0, 0}},     {20, 0, 8, {0, 0, 255}},
        {10, 10, 0, {255, 0, 0}},    {9, 10, 0, {255, 0, 0}},    {11, 10, 0, {0, 0, 255}}, // reversed: 10..11
        {10.5, 10, 0, {0, 255, 0}},  {5, 5, 5, {255, 0, 0}},      {5.5, 5, 5, {0, 255, 0}},
        {std::nan(""), 0, 8, {255, 0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Rgb(DepthRampColor(c.value, c.min, c.max)), c.rgb)
            << c.value << " in " << c.min << ".." << c.max;
}

TEST(XyzGrid, RegularLatticesAreGridsWithTheirSpacing)
{
    struct Case {
        const char* what;
        TXyzPoints points;
        bool grid;
        double width, height;
    };
    std::vector<Case> cases = {
        {"ten points are too few", Lattice(10, 4, 10, 10), false, 0, 0},
        {"eleven points of a square lattice", Lattice(11, 4, 10, 10), true, 10, 10},
        {"10 by 5 spacing", Lattice(60, 6, 10, 5), true, 10, 5},
        {"a long lattice", Lattice(5000, 50, 2.5, 4), true, 2.5, 4},
        {"a first row of 1000 points", Lattice(1100, 1000, 1, 1), false, 0, 0},
        {"one column", Lattice(20, 1, 10, 10), false, 0, 0},
    };
    std::mt19937 random(11);
    std::uniform_real_distribution<double> coordinate(0, 1000);
    TXyzPoints scattered;
    for (int i = 0; i < 200; ++i) {
        scattered.X.push_back(coordinate(random));
        scattered.Y.push_back(coordinate(random));
        scattered.Z.push_back(0);
    }
    cases.push_back({"scattered points", scattered, false, 0, 0});
    for (const Case& c : cases) {
        double width = -1, height = -1;
        EXPECT_EQ(XyzPointsFormGrid(c.points, width, height), c.grid) << c.what;
        EXPECT_EQ(width, c.grid ? c.width : -1) << c.what;
        EXPECT_EQ(height, c.grid ? c.height : -1) << c.what;
    }
}

TEST(XyzGrid, EightyPercentOfRegularGapsMakeAGrid)
{
    // Thirty points 10 apart in x, all at y = 2000 but the first at 2001 and two at 2002.5: their y gaps of
    // 2.5 and 1.5 are no whole multiple of the y spacing 1. Where the two lie sets the share of regular gaps
    // among the first 100 or so tested; the percentage is taken in whole numbers, truncated.
    struct Case {
        int a, b;
        bool grid; // regular gaps of tested gaps
    };
    const Case cases[] = {
        {6, 10, true},  // 80 of 100
        {7, 11, true},  // 80 of 100
        {8, 12, true},  // 89 of 110: 80.9 %
        {6, 9, false},  // 79 of 100
        {7, 10, false}, // 80 of 101: 79.2 %
    };
    for (const Case& c : cases) {
        TXyzPoints points = Lattice(30, 30, 10, 0);
        points.Y[0] = 2001;
        points.Y[c.a] = points.Y[c.b] = 2002.5;
        double width = 0, height = 0;
        EXPECT_EQ(XyzPointsFormGrid(points, width, height), c.grid) << c.a << ", " << c.b;
        if (c.grid) {
            EXPECT_EQ(width, 10);
            EXPECT_EQ(height, 1);
        }
    }
}

TEST_F(XyzLoad, HeaderCommentsAndEmptyLinesAreSkipped)
{
    ASSERT_TRUE(Load("x y z\n# survey of 12 May\n; exported\n\n10 20 -1.5\n30,40,-2.5\n"));
    const std::vector<TQPoint*> points = ShapesFrom<TQPoint>(0);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(std::vector<double>({points[0]->X, points[0]->Y, points[0]->Value}),
              std::vector<double>({10, 20, -1.5}));
    EXPECT_EQ(std::vector<double>({points[1]->X, points[1]->Y, points[1]->Value}),
              std::vector<double>({30, 40, -2.5}));
}

TEST_F(XyzLoad, ScatteredPointsBecomeOnePixelPointsColouredByDepth)
{
    canvas.DrawLine(0, 0, 1, 1, 0);
    const int nextId = canvas.NextShapeId;
    const int count = canvas.ShapeCount;
    String text;
    const TCLocaleScope pointDecimals;
    for (int z = 0; z <= 8; ++z)
        text += std::to_string(z * 7.3) + " " + std::to_string(z * z * 1.1) + " " + std::to_string(z) + "\n";
    canvas.Dirty = false;
    ASSERT_TRUE(Load(text, 42));

    const std::vector<TQPoint*> points = ShapesFrom<TQPoint>(1);
    ASSERT_EQ(points.size(), 9u) << "added after the existing line, nothing cleared";
    const std::vector<std::vector<int>> ramp = {
        {255, 0, 0}, {255, 127, 0}, {255, 255, 0}, {127, 255, 0}, {0, 255, 0},
        {0, 255, 127}, {0, 255, 255}, {0, 127, 255}, {0, 0, 255}};
    for (int z = 0; z <= 8; ++z) {
        const TQPoint& p = *points[z];
        EXPECT_EQ(p.Kind, 17);
        EXPECT_EQ(p.LayerId, 42) << "the layer id is kept though no layer has it";
        EXPECT_EQ(p.Id, nextId + z);
        EXPECT_EQ(p.Value, z);
        EXPECT_EQ(p.Size, 1);
        EXPECT_EQ(p.PenWidth, 0);
        EXPECT_EQ(Rgb(p.PenColor), ramp[z]) << "z = " << z;
        EXPECT_EQ(p.BrushStyle, bsClear);
        EXPECT_TRUE(p.MinX < p.X && p.X < p.MaxX) << "bounds computed";
    }
    EXPECT_EQ(canvas.NextShapeId, nextId + 9);
    EXPECT_EQ(canvas.ShapeCount, count + 9);
    EXPECT_EQ(canvas.FindLayer(42), nullptr);
    EXPECT_TRUE(canvas.Dirty);
    EXPECT_LE(canvas.WorldLeft, 0);
    EXPECT_GE(canvas.WorldRight, 8 * 7.3);
    EXPECT_LE(canvas.WorldBottom, 0);
    EXPECT_GE(canvas.WorldTop, 64 * 1.1) << "the window shows the whole drawing";
}

TEST_F(XyzLoad, GriddedPointsBecomeFilledCellsCentredOnThePoints)
{
    ASSERT_TRUE(Load(TextOf(Lattice(12, 4, 10, 5)), 3));
    const std::vector<TQRectangle*> cells = ShapesFrom<TQRectangle>(0);
    ASSERT_EQ(cells.size(), 12u);
    for (size_t i = 0; i < cells.size(); ++i) {
        const TQRectangle& cell = *cells[i];
        const double x = 1000 + (i % 4) * 10.0, y = 2000 + (i / 4) * 5.0;
        EXPECT_EQ(std::vector<double>({cell.X1, cell.Y1, cell.X2, cell.Y2}),
                  std::vector<double>({x - 5, y - 2.5, x + 5, y + 2.5}))
            << "cell " << i;
        EXPECT_EQ(cell.Kind, 1);
        EXPECT_EQ(cell.LayerId, 3);
        EXPECT_EQ(cell.Value, static_cast<double>(i));
        EXPECT_EQ(cell.PenWidth, 0);
        EXPECT_EQ(cell.BrushStyle, bsSolid);
        EXPECT_EQ(cell.BrushColor, cell.PenColor);
        EXPECT_EQ(cell.PenColor, DepthRampColor(i, 0, 11));
        EXPECT_FALSE(cell.Rounded);
        EXPECT_EQ(cell.CornerRadius, 10);
        EXPECT_EQ(cell.MaxX, x + 5);
    }
    EXPECT_EQ(canvas.ShapeCount, 12);
}

TEST_F(XyzLoad, GivenColourRangeIsUsedAsItIs)
{
    struct Case {
        double zMin, zMax;
        std::vector<std::vector<int>> colours; // of z = -3, 4, 20
    };
    const Case cases[] = {
        {0, 8, {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}}},
        {10, 0, {{255, 0, 0}, {255, 0, 0}, {0, 0, 255}}},
        {-3, 0, {{255, 0, 0}, {0, 0, 255}, {0, 0, 255}}},
    };
    for (const Case& c : cases) {
        TQuarexCanvas fresh(nullptr);
        const String path = folder.File("range.xyz");
        WriteBytes(path, "0 0 -3\n5 1 4\n9 7 20\n");
        ASSERT_TRUE(fresh.XYZLoad(path, 0, c.zMin, c.zMax));
        ASSERT_EQ(fresh.Shapes.size(), 3u);
        for (size_t i = 0; i < 3; ++i)
            EXPECT_EQ(Rgb(fresh.Shapes[i]->PenColor), c.colours[i]) << c.zMin << ".." << c.zMax << ", point " << i;
    }
}

TEST_F(XyzLoad, AllDepthsEqualAreRed)
{
    ASSERT_TRUE(Load("1 1 7.5\n2 3 7.5\n4 2 7.5\n"));
    for (const auto& shape : canvas.Shapes)
        EXPECT_EQ(shape->PenColor, clRed);
}

TEST_F(XyzLoad, EachCallAddsItsShapesWithFreshIds)
{
    ASSERT_TRUE(Load("1 1 1\n2 2 2\n"));
    ASSERT_TRUE(Load("1 1 1\n2 2 2\n3 3 3\n"));
    ASSERT_EQ(canvas.Shapes.size(), 5u);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(canvas.Shapes[i]->Id, i + 1);
    EXPECT_EQ(canvas.NextShapeId, 6);
}

TEST_F(XyzLoad, FileWithoutPointsOrUnreadableLeavesTheCanvasAlone)
{
    canvas.DrawPoint(5, 5, 0);
    canvas.WorldSet(-1, 2, 3, -4);
    canvas.Dirty = false;
    const String noPoints = folder.File("empty.xyz");
    WriteBytes(noPoints, "x y z\n# nothing yet\n\n1 2\n");
    for (const String& path : {noPoints, folder.File("missing.xyz"), folder.Path}) {
        EXPECT_FALSE(canvas.XYZLoad(path, 0, 0, 0)) << path;
        EXPECT_EQ(canvas.Shapes.size(), 1u);
        EXPECT_EQ(canvas.NextShapeId, 2);
        EXPECT_EQ(canvas.ShapeCount, 1);
        EXPECT_FALSE(canvas.Dirty);
        ExpectWindow(canvas, -1, 3, -4, 2);
    }
}

TEST_F(XyzLoad, SampleFilesLoadAsCellsAndAsPoints)
{
    const String data = String(XQM_TEST_DATA) + "/xyz/";
    ASSERT_TRUE(canvas.XYZLoad(data + "grid_10x5.xyz", 1, 0, 0));
    const std::vector<TQRectangle*> cells = ShapesFrom<TQRectangle>(0);
    ASSERT_EQ(cells.size(), 24u);
    EXPECT_EQ(std::vector<double>({cells[23]->X1, cells[23]->Y1, cells[23]->X2, cells[23]->Y2}),
              std::vector<double>({500045, 4400012.5, 500055, 4400017.5}));
    EXPECT_EQ(cells.front()->PenColor, clRed);
    EXPECT_EQ(cells.back()->PenColor, clBlue);

    ASSERT_TRUE(canvas.XYZLoad(data + "scattered.csv", 2, 0, 30));
    const std::vector<TQPoint*> points = ShapesFrom<TQPoint>(24);
    ASSERT_EQ(points.size(), 15u);
    EXPECT_EQ(points[0]->X, 500186.871);
    EXPECT_EQ(points[0]->Y, 4400222.536);
    EXPECT_EQ(points[0]->Value, 24.27);
    EXPECT_EQ(points[0]->PenColor, DepthRampColor(24.27, 0, 30));
}

} // namespace
