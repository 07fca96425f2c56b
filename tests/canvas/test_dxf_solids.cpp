// DXF SOLID and TRACE as closed outlines, POINT as markers, SPLINE as its control polygon.
#include <gtest/gtest.h>

#include "tests/canvas/DxfTesting.h"

namespace {

using Points = std::vector<TWorldPoint>;

TEST_F(DxfImport, SolidAndTraceOutlinesRunFirstSecondFourthThirdCorner)
{
    const struct {
        const char* Name;
        std::string Body;
        Points Outline;
    } cases[] = {
        {"square, not a bow tie",
         DxfLines({"0", "SOLID", "10", "0", "20", "0", "11", "10", "21", "0", "12", "0", "22", "10", "13", "10", "23",
                   "10"}),
         {{0, 0}, {10, 0}, {10, 10}, {0, 10}}},
        {"trace alike",
         DxfLines({"0", "TRACE", "10", "0", "20", "0", "11", "10", "21", "0", "12", "0", "22", "10", "13", "10", "23",
                   "10"}),
         {{0, 0}, {10, 0}, {10, 10}, {0, 10}}},
        {"fourth repeats third: triangle",
         DxfLines({"0", "SOLID", "10", "0", "20", "0", "11", "10", "21", "0", "12", "5", "22", "8", "13", "5", "23", "8"}),
         {{0, 0}, {10, 0}, {5, 8}}},
        {"no fourth corner: origin",
         DxfLines({"0", "SOLID", "10", "1", "20", "1", "11", "10", "21", "0", "12", "5", "22", "8"}),
         {{1, 1}, {10, 0}, {0, 0}, {5, 8}}},
        {"no fourth corner, third at the origin",
         DxfLines({"0", "SOLID", "10", "1", "20", "1", "11", "10", "21", "0"}), {{1, 1}, {10, 0}, {0, 0}}},
        {"no corners", DxfLines({"0", "SOLID"}), {{0, 0}, {0, 0}, {0, 0}}},
    };
    for (const auto& c : cases) {
        const auto& solid = LoadOne<TQPolyline>(c.Body);
        EXPECT_EQ(solid.Kind, 6) << c.Name;
        EXPECT_TRUE(solid.Closed) << c.Name;
        EXPECT_EQ(solid.BrushStyle, bsClear) << c.Name;
        EXPECT_EQ(solid.Points, c.Outline) << c.Name;
    }
}

TEST_F(DxfImport, SolidColourAndWidth)
{
    TQLayer& layer = OpenImportLayer();
    layer.PenColor = 0x123456;
    layer.PenWidth = 4;
    ASSERT_TRUE(Load(DxfEntities(DxfLines({"0", "SOLID", "62", "1", "0", "SOLID", "62", "256", "0", "SOLID"}))));
    ASSERT_EQ(Canvas.Shapes.size(), 3u);
    EXPECT_EQ(Canvas.Shapes[0]->PenColor, 0x0000FF);
    EXPECT_EQ(Canvas.Shapes[1]->PenColor, 0x123456);
    EXPECT_EQ(Canvas.Shapes[2]->PenColor, 0x123456);
    for (const auto& shape : Canvas.Shapes)
        EXPECT_EQ(shape->PenWidth, 1);
}

TEST_F(DxfImport, PointTakesTheLayersPenWhateverItsColourIndex)
{
    TQLayer& layer = OpenImportLayer();
    layer.PenColor = 0x123456;
    layer.PenWidth = 2;
    const auto& point =
        LoadOne<TQPoint>(DxfLines({"0", "POINT", "8", "P", "62", "1", "10", "512345.678", "20", "4512345.678"}));
    EXPECT_EQ(point.Kind, 17);
    EXPECT_EQ(point.X, 512345.678);
    EXPECT_EQ(point.Y, 4512345.678);
    EXPECT_EQ(point.Size, 3);
    EXPECT_EQ(point.PenColor, 0x123456);
    EXPECT_EQ(point.PenWidth, 2);
    EXPECT_EQ(point.LayerId, Canvas.DxfLayerId);
    const auto& origin = LoadOne<TQPoint>(DxfLines({"0", "POINT"}));
    EXPECT_EQ(origin.X, 0);
    EXPECT_EQ(origin.Y, 0);
}

TEST_F(DxfImport, SplineIsItsControlPolygon)
{
    const std::string controls = DxfLines({"10", "0", "20", "0", "10", "1", "20", "2", "11", "7", "21", "7", "10",
                                           "3", "20", "2", "40", "0", "10", "4", "20", "0"});
    const Points expected{{0, 0}, {1, 2}, {3, 2}, {4, 0}};
    const auto& open = LoadOne<TQPolyline>(DxfLines({"0", "SPLINE", "62", "5", "70", "8"}) + controls);
    EXPECT_EQ(open.Kind, 5);
    EXPECT_FALSE(open.Closed);
    EXPECT_EQ(open.Points, expected);
    EXPECT_EQ(open.PenColor, 0xFF0000);
    const auto& closed = LoadOne<TQPolyline>(DxfLines({"0", "SPLINE", "70", "11"}) + controls);
    EXPECT_EQ(closed.Kind, 6);
    EXPECT_TRUE(closed.Closed);
    EXPECT_EQ(closed.Points, expected);
}

TEST_F(DxfImport, SplinesWithoutAUsablePolygonAddNothing)
{
    const std::string cases[] = {
        DxfLines({"0", "SPLINE", "10", "1", "20", "1"}),
        DxfLines({"0", "SPLINE", "11", "1", "21", "1", "11", "2", "21", "2"}),
        DxfLines({"0", "SPLINE", "10", "1", "20", "1", "10", "2", "20", "2", "10", "3"}),
    };
    for (const auto& body : cases) {
        EXPECT_FALSE(Load(DxfEntities(body))) << body;
        EXPECT_TRUE(Canvas.Shapes.empty()) << body;
    }
}

} // namespace
