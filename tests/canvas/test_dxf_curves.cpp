// DXF LINE and CIRCLE as canvas lines and circles, ARC and ELLIPSE as polylines of chords.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/canvas/DxfTesting.h"

namespace {

constexpr double Pi = 3.141592653589793;

TEST_F(DxfImport, LineTakesItsEndsColourAndTheLayersWidth)
{
    OpenImportLayer().PenWidth = 3;
    const auto& line = LoadOne<TQLine>(DxfLines({"0", "LINE", "8", "Walls", "62", "1", "10", "1.25", "20", "2",
                                                 "30", "9", "10", "4512345.678", "11", "3", "21", "-4"}));
    EXPECT_EQ(line.Kind, 3);
    EXPECT_EQ(line.X1, 4512345.678); // the last code 10 wins, kept as a double
    EXPECT_EQ(line.Y1, 2);
    EXPECT_EQ(line.X2, 3);
    EXPECT_EQ(line.Y2, -4);
    EXPECT_EQ(line.PenColor, 0x0000FF);
    EXPECT_EQ(line.PenWidth, 3);
    EXPECT_EQ(line.LayerId, Canvas.DxfLayerId);
    EXPECT_EQ(line.MinY, -4);
    EXPECT_EQ(line.MaxX, 4512345.678);
}

TEST_F(DxfImport, LineWithoutPairsIsAPointAtTheOrigin)
{
    const auto& line = LoadOne<TQLine>(DxfLines({"0", "LINE"}));
    EXPECT_EQ(line.X1, 0);
    EXPECT_EQ(line.X2, 0);
    EXPECT_EQ(line.Y2, 0);
}

// Code 62 of 0 (by block), 256 (by layer) or below 0 gives the import layer's colour.
TEST_F(DxfImport, ColourIndexesOfLinesAndCircles)
{
    const struct {
        const char* Index;
        TColor Color;
    } cases[] = {{"256", 0x123456}, {"0", 0x123456}, {"-1", 0x123456}, {"x", 0x123456}, {"1", 0x0000FF},
                 {"7", 0xFFFFFF}, {"10", RGB(170, 114, 18)}};
    for (const auto& c : cases) {
        OpenImportLayer().PenColor = 0x123456;
        ASSERT_TRUE(Load(DxfEntities(DxfLines({"0", "LINE", "62", c.Index, "0", "CIRCLE", "62", c.Index}))));
        ASSERT_EQ(Canvas.Shapes.size(), 2u);
        EXPECT_EQ(Canvas.Shapes[0]->PenColor, c.Color) << c.Index;
        EXPECT_EQ(Canvas.Shapes[1]->PenColor, c.Color) << c.Index;
    }
}

TEST_F(DxfImport, CircleKeepsItsRadiusAsGiven)
{
    const auto& circle = LoadOne<TQCircle>(DxfLines({"0", "CIRCLE", "10", "5", "20", "6", "40", "-2"}));
    EXPECT_EQ(circle.Kind, 19);
    EXPECT_EQ(circle.CX, 5);
    EXPECT_EQ(circle.CY, 6);
    EXPECT_EQ(circle.Radius, -2);
}

// The vertices of an arc of radius 10 about (100, 200), from its start angle in steps of sweep / 20.
void ExpectArc(const TQPolyline& arc, double start, double sweep, double radius = 10)
{
    ASSERT_EQ(arc.Points.size(), 21u);
    for (int i = 0; i <= 20; ++i) {
        const double a = (start + i * sweep / 20) * Pi / 180;
        EXPECT_NEAR(arc.Points[i].X, 100 + radius * std::cos(a), 1e-9) << i;
        EXPECT_NEAR(arc.Points[i].Y, 200 + radius * std::sin(a), 1e-9) << i;
    }
}

TEST_F(DxfImport, ArcsAreOpenPolylinesOfTwentyChords)
{
    const struct {
        const char* Name;
        std::vector<std::string> Angles; // codes 50 and 51 as given
        double Start, Sweep;
    } cases[] = {
        {"without 51: whole circle", {"50", "30"}, 30, 330},
        {"no angles: whole circle", {}, 0, 360},
        {"equal angles: one point", {"50", "45", "51", "45"}, 45, 0},
        {"350 to 10", {"50", "350", "51", "10"}, 350, 20},
        {"10 to -400 runs clockwise", {"50", "10", "51", "-400"}, 10, -50},
        {"quarter", {"50", "0", "51", "90"}, 0, 90},
    };
    for (const auto& c : cases) {
        std::string body = DxfLines({"0", "ARC", "62", "3", "10", "100", "20", "200", "40", "10"});
        for (const std::string& line : c.Angles)
            body += line + "\n";
        const auto& arc = LoadOne<TQPolyline>(body);
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(arc.Kind, 5);
        EXPECT_FALSE(arc.Closed);
        EXPECT_EQ(arc.PenColor, 0x00FF00);
        EXPECT_EQ(arc.PenWidth, 1);
        ExpectArc(arc, c.Start, c.Sweep);
    }
    const auto& point = LoadOne<TQPolyline>(DxfLines({"0", "ARC", "10", "100", "20", "200", "40", "0"}));
    ExpectArc(point, 0, 360, 0);
}

TEST_F(DxfImport, ArcAndEllipseKeepWidthOneOnAWideLayer)
{
    OpenImportLayer().PenWidth = 3;
    ASSERT_TRUE(Load(DxfEntities(DxfLines({"0", "ARC", "40", "1", "0", "ELLIPSE", "11", "1", "0", "CIRCLE"}))));
    ASSERT_EQ(Canvas.Shapes.size(), 3u);
    EXPECT_EQ(Canvas.Shapes[0]->PenWidth, 1);
    EXPECT_EQ(Canvas.Shapes[1]->PenWidth, 1);
    EXPECT_EQ(Canvas.Shapes[2]->PenWidth, 3);
}

TEST_F(DxfImport, EllipsesArePolylinesOfThirtySixChords)
{
    const struct {
        const char* Name;
        std::vector<std::string> Pairs; // after centre (10, 20) and major axis (4, 3)
        double Ratio, Start, End;
        bool Closed;
    } cases[] = {
        {"full", {}, 1, 0, 2 * Pi, true},
        {"half", {"40", "0.5", "41", "0", "42", "3.14159"}, 0.5, 0, 3.14159, false},
        {"half clockwise", {"40", "0.5", "41", "3.14159", "42", "0"}, 0.5, 3.14159, 0, false},
        {"span 6.28 closed", {"41", "1", "42", "7.28"}, 1, 1, 7.28, true},
        {"span 6.27 open", {"41", "1", "42", "7.27"}, 1, 1, 7.27, false},
        {"ratio 0 on the major axis", {"40", "0"}, 0, 0, 2 * Pi, true},
    };
    for (const auto& c : cases) {
        std::string body = DxfLines({"0", "ELLIPSE", "10", "10", "20", "20", "11", "4", "21", "3"});
        for (const std::string& line : c.Pairs)
            body += line + "\n";
        const auto& ellipse = LoadOne<TQPolyline>(body);
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(ellipse.Kind, c.Closed ? 6 : 5);
        EXPECT_EQ(ellipse.Closed, c.Closed);
        ASSERT_EQ(ellipse.Points.size(), 37u);
        const double rotation = std::atan2(3, 4);
        for (int i = 0; i <= 36; ++i) {
            const double t = c.Start + (c.End - c.Start) * i / 36;
            const double u = 5 * std::cos(t), v = 5 * c.Ratio * std::sin(t);
            EXPECT_NEAR(ellipse.Points[i].X, 10 + u * std::cos(rotation) - v * std::sin(rotation), 1e-9) << i;
            EXPECT_NEAR(ellipse.Points[i].Y, 20 + u * std::sin(rotation) + v * std::cos(rotation), 1e-9) << i;
        }
    }
    const auto& centre = LoadOne<TQPolyline>(DxfLines({"0", "ELLIPSE", "10", "7", "20", "8"}));
    for (const TWorldPoint& p : centre.Points)
        EXPECT_EQ(p, (TWorldPoint{7, 8}));
}

// The end of an entity is a code line of 0 between blanks or before a carriage return; "00" is a code 0
// whose value is read as a pair and ignored.
TEST_F(DxfImport, EndOfEntityByItsCodeLine)
{
    ASSERT_TRUE(Load(DxfEntities(" 0 \nLINE\n10\n1\n  0\r\nLINE\n10\n2\n00\nLINE\n10\n3\n")));
    ASSERT_EQ(Canvas.Shapes.size(), 2u);
    EXPECT_EQ(dynamic_cast<const TQLine&>(*Canvas.Shapes[1]).X1, 3);
}

} // namespace
