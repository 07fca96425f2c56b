// The DXF import on real drawings (tests/data/dxf/, with their reference counts in its README): the shapes by
// kind that each file gives, and the binary file that must fail cleanly.
#include <gtest/gtest.h>

#include <map>

#include "tests/canvas/DxfTesting.h"

namespace {

const std::string DataFolder = std::string(XQM_TEST_DATA) + "/dxf/";

// Shapes by kind: 3 line, 5 open polyline, 6 closed polyline, 11 text, 17 point, 19 circle.
using KindCounts = std::map<int, int>;

KindCounts CountKinds(const TQuarexCanvas& canvas)
{
    KindCounts counts;
    for (const auto& shape : canvas.Shapes)
        ++counts[shape->Kind];
    return counts;
}

TEST_F(DxfImport, RealDrawingsGiveTheirEntitiesByKind)
{
    const struct {
        const char* File;
        bool Loaded;
        KindCounts Kinds;
        const char* Why;
    } cases[] = {
        {"Leica_Disto_S910.dxf", true, {{3, 10}, {11, 11}, {17, 11}}, "LINE 10, POINT 11, TEXT 11"},
        {"POLI-ALL210_12.DXF", true, {{5, 16}, {6, 14}}, "POLYLINE 30 (14 closed); 3DFACE not read"},
        {"AC1003_LINE_Example.dxf", true, {{3, 13}, {5, 9}}, "LINE 13, ARC 9; no BLOCKS section"},
        {"ASCII_R12.dxf", true, {{3, 2}}, "LINE 2; the INSERT's block *U1 holds only a TEXT"},
        {"R12_with_trash_beyond_EOF.dxf", true, {{19, 1}}, "CIRCLE 1; the text after EOF is not read"},
        {"Minimal_DXF_AC1009.dxf", false, {}, "an empty ENTITIES section"},
        {"recover01.dxf", true, {{11, 18}}, "first section: TEXT 63, of which 45 have an empty code 1"},
        {"uncommon.dxf", true, {{3, 19}, {5, 8}, {6, 3}, {11, 19}, {17, 6}, {19, 1}},
         "LINE 19, ARC 1, LWPOLYLINE 6, POLYLINE 2, SPLINE 1, SOLID 1, MTEXT 19, POINT 6, CIRCLE 1; the INSERT's "
         "block DATE_BLOCK holds no LINE; DIMENSION, MESH, MULTILEADER and the rest skipped"},
        {"hatches_2.dxf", true, {{5, 6}, {6, 1}, {11, 2}},
         "ARC 1, ELLIPSE 1 (span 2.5 rad: open), LWPOLYLINE 4, SPLINE 1, MTEXT 2; the HATCHes' pattern SOLID is no "
         "entity"},
        {"text_alignments.dxf", true, {{3, 10}, {11, 16}, {19, 32}}, "CIRCLE 32, LINE 10, TEXT 16"},
        {"multi_insert_with_attribs.dxf", false, {}, "the block FLAG holds no LINE; ATTRIB not read"},
        {"solid-vertex-ordering.dxf", true, {{6, 2}}, "SOLID 2"},
        {"spline_closed.dxf", true, {{6, 2}}, "SPLINE 2, code 70 = 1067 (closed)"},
        {"insert_only.dxf", true, {{3, 5}}, "INSERT of STAR, 5 LINEs"},
    };
    for (const auto& c : cases) {
        TQuarexCanvas canvas(nullptr);
        Answerer::UseScript();
        EXPECT_EQ(canvas.DXFLoad(DataFolder + c.File), c.Loaded) << c.File;
        EXPECT_EQ(CountKinds(canvas), c.Kinds) << c.File << ": " << c.Why;
        EXPECT_TRUE(Answerer::Requests().empty()) << c.File;
    }
}

TEST_F(DxfImport, BinaryDrawingFailsWithTheMessage)
{
    EXPECT_FALSE(Canvas.DXFLoad(DataFolder + "bin_dxf_r12.dxf"));
    EXPECT_TRUE(Canvas.Shapes.empty());
    ASSERT_EQ(Answerer::Requests().size(), 1u);
    EXPECT_EQ(Answerer::Requests()[0].Text, "Binary DXF files are not supported.");
    EXPECT_GE(Canvas.LayerFindByName("_dxf_bin_dxf_r12.dxf"), 0);
}

TEST_F(DxfImport, RealDrawingsGeometry)
{
    // The STAR block's first line (ezdxf: (-0.0281474976710656, 1.0414574138294284) to (0.6192449487634439,
    // -1.0696049115004942), base point 0, 0) at the insertion point (79.09765377665619, 119.96219506244334).
    ASSERT_TRUE(Canvas.DXFLoad(DataFolder + "insert_only.dxf"));
    const auto& line = dynamic_cast<const TQLine&>(*Canvas.Shapes[0]);
    EXPECT_NEAR(line.X1, 79.09765377665619 - 0.0281474976710656, 1e-9);
    EXPECT_NEAR(line.Y1, 119.96219506244334 + 1.0414574138294284, 1e-9);
    EXPECT_NEAR(line.X2, 79.09765377665619 + 0.6192449487634439, 1e-9);
    EXPECT_NEAR(line.Y2, 119.96219506244334 - 1.0696049115004942, 1e-9);

    // Each POLYLINE of POLI-ALL210_12 has 2 to 5 vertices, 101 in all.
    TQuarexCanvas polylines(nullptr);
    ASSERT_TRUE(polylines.DXFLoad(DataFolder + "POLI-ALL210_12.DXF"));
    size_t vertices = 0;
    for (const auto& shape : polylines.Shapes)
        vertices += dynamic_cast<const TQPolyline&>(*shape).Points.size();
    EXPECT_EQ(vertices, 101u);
}

} // namespace
