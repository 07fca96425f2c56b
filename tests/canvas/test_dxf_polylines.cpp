// DXF LWPOLYLINE and POLYLINE with its VERTEX records as canvas polylines.
#include <gtest/gtest.h>

#include "tests/canvas/DxfTesting.h"

namespace {

using Points = std::vector<TWorldPoint>;

const std::string Square = DxfLines({"10", "0", "20", "0", "10", "10", "20", "0", "42", "1", "10", "10", "20", "10",
                                     "10", "0", "20", "10"});

TEST_F(DxfImport, LightweightPolylineClosedByOddFlags)
{
    const struct {
        const char* Flags;
        bool Closed;
    } cases[] = {{"1", true}, {"0", false}, {"128", false}, {"129", true}, {"x", false}};
    for (const auto& c : cases) {
        const auto& polyline = LoadOne<TQPolyline>(DxfLines({"0", "LWPOLYLINE", "90", "4", "70", c.Flags}) + Square);
        EXPECT_EQ(polyline.Kind, c.Closed ? 6 : 5) << c.Flags;
        EXPECT_EQ(polyline.Closed, c.Closed) << c.Flags;
        // The bulge between the first two vertices gives no arc; the first vertex is not repeated.
        EXPECT_EQ(polyline.Points, (Points{{0, 0}, {10, 0}, {10, 10}, {0, 10}})) << c.Flags;
    }
}

TEST_F(DxfImport, LightweightPolylineVertexIsACodeTenThenACodeTwenty)
{
    const struct {
        const char* Name;
        std::string Pairs;
        Points Vertices;
    } cases[] = {
        {"count says 5, three pairs", DxfLines({"90", "5", "10", "1", "20", "2", "10", "3", "20", "4", "10", "5", "20", "6"}),
         {{1, 2}, {3, 4}, {5, 6}}},
        {"10 10 20", DxfLines({"10", "1", "10", "2", "20", "3", "10", "4", "20", "5"}), {{2, 3}, {4, 5}}},
        {"20 10 20", DxfLines({"20", "9", "10", "1", "20", "3", "10", "4", "20", "5"}), {{1, 3}, {4, 5}}},
        {"10 without 20 dropped", DxfLines({"10", "1", "20", "3", "10", "4", "20", "5", "10", "7"}), {{1, 3}, {4, 5}}},
        {"projected coordinates keep their digits",
         DxfLines({"10", "512345.678", "20", "4512345.678", "10", "0", "20", "0"}), {{512345.678, 4512345.678}, {0, 0}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LoadOne<TQPolyline>(DxfLines({"0", "LWPOLYLINE"}) + c.Pairs).Points, c.Vertices) << c.Name;
}

TEST_F(DxfImport, PolylineReadsItsVertices)
{
    const auto& polyline = LoadOne<TQPolyline>(
        DxfLines({"0", "POLYLINE", "8", "P", "62", "1", "66", "1", "70", "9", "10", "0", "20", "0", "30", "0", "0",
                  "VERTEX", "8", "P", "62", "3", "70", "32", "10", "1", "20", "2", "30", "5", "0", "VERTEX", "10", "3",
                  "20", "4", "30", "6", "42", "1", "0", "VERTEX", "10", "5", "20", "6", "30", "7", "0", "SEQEND", "8",
                  "P"}));
    EXPECT_EQ(polyline.Kind, 6);
    EXPECT_TRUE(polyline.Closed);
    EXPECT_EQ(polyline.PenColor, 0x0000FF);
    EXPECT_EQ(polyline.PenWidth, 1);
    EXPECT_EQ(polyline.Points, (Points{{1, 2}, {3, 4}, {5, 6}}));
}

TEST_F(DxfImport, PolylineVertexWithoutCoordinatesIsTheOrigin)
{
    const auto& polyline = LoadOne<TQPolyline>(DxfLines({"0", "POLYLINE", "70", "64", "0", "VERTEX", "10", "1", "20",
                                                         "1", "0", "VERTEX", "70", "128", "71", "1", "0", "SEQEND"}));
    EXPECT_EQ(polyline.Kind, 5);
    EXPECT_EQ(polyline.Points, (Points{{1, 1}, {0, 0}}));
}

// The record that ends the vertices is read as any other entity: a LINE in place of SEQEND is imported, and
// no value of a SEQEND (a layer named LINE) is taken for an entity.
TEST_F(DxfImport, PolylineEndsAtAnyOtherEntity)
{
    const std::string vertices = DxfLines({"0", "POLYLINE", "0", "VERTEX", "10", "1", "0", "VERTEX", "10", "2"});
    ASSERT_TRUE(Load(DxfEntities(vertices + DxfLines({"0", "LINE", "10", "5", "0", "CIRCLE", "40", "1"}))));
    ASSERT_EQ(Canvas.Shapes.size(), 3u);
    EXPECT_EQ(Canvas.Shapes[0]->Kind, 5);
    EXPECT_EQ(dynamic_cast<const TQLine&>(*Canvas.Shapes[1]).X1, 5);
    EXPECT_EQ(Canvas.Shapes[2]->Kind, 19);

    ASSERT_TRUE(Load(DxfEntities(vertices + DxfLines({"0", "SEQEND", "8", "LINE", "0", "CIRCLE", "40", "1"}))));
    ASSERT_EQ(Canvas.Shapes.size(), 2u);
    EXPECT_EQ(Canvas.Shapes[1]->Kind, 19);

    // One polyline right after another.
    ASSERT_TRUE(Load(DxfEntities(vertices + vertices + DxfLines({"0", "SEQEND"}))));
    EXPECT_EQ(Canvas.Shapes.size(), 2u);
}

TEST_F(DxfImport, PolylinesOfOneVertexAddNothing)
{
    for (const std::string& body : {DxfLines({"0", "LWPOLYLINE", "10", "1", "20", "1"}),
                                    DxfLines({"0", "POLYLINE", "0", "VERTEX", "10", "1", "0", "SEQEND"}),
                                    DxfLines({"0", "POLYLINE", "10", "1", "20", "1"})}) {
        EXPECT_FALSE(Load(DxfEntities(body))) << body;
        EXPECT_TRUE(Canvas.Shapes.empty()) << body;
    }
}

TEST_F(DxfImport, PolylineCutInsideAVertexKeepsTheVertex)
{
    ASSERT_TRUE(Load(DxfLines({"0", "SECTION", "2", "ENTITIES", "0", "POLYLINE", "0", "VERTEX", "10", "1", "20", "1",
                               "0", "VERTEX", "10", "7", "20"})));
    ASSERT_EQ(Canvas.Shapes.size(), 1u);
    EXPECT_EQ(dynamic_cast<const TQPolyline&>(*Canvas.Shapes[0]).Points, (Points{{1, 1}, {7, 0}}));
}

TEST_F(DxfImport, PolylineColours)
{
    TQLayer& layer = OpenImportLayer();
    layer.PenColor = 0x123456;
    layer.PenWidth = 5;
    for (const char* index : {"0", "256"}) {
        const auto& polyline = LoadOne<TQPolyline>(DxfLines({"0", "LWPOLYLINE", "62", index}) + Square);
        EXPECT_EQ(polyline.PenColor, 0x123456) << index;
        EXPECT_EQ(polyline.PenWidth, 1) << index;
    }
    EXPECT_EQ(LoadOne<TQPolyline>(DxfLines({"0", "LWPOLYLINE"}) + Square).PenColor, 0x123456);
    EXPECT_EQ(LoadOne<TQPolyline>(DxfLines({"0", "LWPOLYLINE", "62", "1"}) + Square).PenColor, 0x0000FF);
}

} // namespace
