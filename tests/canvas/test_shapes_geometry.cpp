// Hit tests, bounding boxes, transforms and vertex storage of the shapes.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "tests/canvas/ShapeTesting.h"

namespace {

struct HitCase {
    const char* Name;
    // A factory rather than a shape, so each case builds its own fresh shape. The loop below
    // changes Visible on it.
    std::function<std::unique_ptr<TQShape>()> Make;
    // Tol is a distance in world units; cases sit just inside and just outside it.
    double X, Y, Tol;
    bool Hit;
};

std::unique_ptr<TQShape> Point10()
{
    return MakeShape<TQPoint>([](TQPoint& p) { p.X = 10; p.Y = 10; });
}
std::unique_ptr<TQShape> Line0To10()
{
    // Only X2 is set, so the line runs from the default origin to (10, 0).
    return MakeShape<TQLine>([](TQLine& l) { l.X2 = 10; });
}
std::unique_ptr<TQShape> Circle10()
{
    return MakeShape<TQCircle>([](TQCircle& c) { c.Radius = 10; });
}
std::unique_ptr<TQShape> Square10()
{
    // X2 and Y2 keep their defaults, giving a square from (0, 0) to (10, 10) with its corners in
    // reverse order.
    return MakeShape<TQRectangle>([](TQRectangle& r) { r.X1 = 10; r.Y1 = 10; });
}
std::unique_ptr<TQShape> Ellipse20x10()
{
    return MakeShape<TQEllipse>([](TQEllipse& e) { e.X2 = 20; e.Y2 = 10; });
}
std::unique_ptr<TQShape> TextAbc()
{
    // The caption is two ASCII bytes and one two-byte UTF-8 character. The bounds below count it
    // as three characters, not four bytes.
    return MakeShape<TQText>([](TQText& t) { t.Caption = "ab\xC3\xA9"; }); // three characters
}
std::unique_ptr<TQShape> ClosedSquare()
{
    return MakeShape<TQPolyline>([](TQPolyline& p) {
        p.Kind = 6;
        p.Closed = true;
        // The repeated (10, 0) vertex gives a zero-length edge, which neither the hit test nor the
        // bounds may trip over.
        for (auto [x, y] : {std::pair{0, 0}, {10, 0}, {10, 0}, {10, 10}, {0, 10}})
            p.AddPoint(x, y);
    });
}
std::unique_ptr<TQShape> SmoothCurve()
{
    return MakeShape<TQPolyline>([](TQPolyline& p) {
        p.Kind = 8;
        p.AddPoint(0, 0);
        p.AddPoint(10, 10);
        p.AddPoint(20, 0);
    });
}
std::unique_ptr<TQShape> ArcShape()
{
    // Three points (0, 0), (5, 5) and (10, 0): a box 10 wide and 5 high.
    return MakeShape<TQArc>([](TQArc& a) { a.X2 = 5; a.Y2 = 5; a.X3 = 10; });
}

TEST(ShapeHitTest, Table)
{
    // Distances are inclusive. (13, 14) is exactly 5 from (10, 10) and hits, while 14.01 misses. A
    // line is measured to its segment, so (12, 0) is 2 past the end and hits. Circles and ellipses
    // count only their outline: the circle's centre is 10 from its ring and misses, (14, 0) is 4
    // away and hits. A zero-width ellipse never hits. A curve is tested against its chords, so
    // (10, 11.5) is 1.5 from the apex and misses.
    const HitCase cases[] = {
        {"point at tol", Point10, 13, 14, 5, true},
        {"point beyond tol", Point10, 13, 14.01, 5, false},
        {"line side", Line0To10, 5, 3, 3, true},
        {"line past its end", Line0To10, 12, 0, 2, true},
        {"line too far past its end", Line0To10, 12.5, 0, 2, false},
        {"line before its start", Line0To10, -1, 0, 0.5, false},
        {"zero-length line", [] { return MakeShape<TQLine>([](TQLine& l) { l.X1 = l.X2 = 2; l.Y1 = l.Y2 = 2; }); }, 2, 3, 1, true},
        {"circle ring", Circle10, 10, 0, 0.1, true},
        {"circle centre", Circle10, 0, 0, 5, false},
        {"circle outside ring", Circle10, 14, 0, 5, true},
        {"circle far outside", Circle10, 16, 0, 5, false},
        {"rectangle interior", Square10, 5, 5, 0, true},
        {"rectangle margin", Square10, -1, 5, 1, true},
        {"rectangle beyond margin", Square10, -2, 5, 1, false},
        {"ellipse outline", Ellipse20x10, 20, 5, 0.1, true},
        {"ellipse centre", Ellipse20x10, 10, 5, 1, false},
        {"flat ellipse", [] { return MakeShape<TQEllipse>([](TQEllipse& e) { e.Y2 = 10; }); }, 0, 5, 100, false},
        {"text right end", TextAbc, 4.4, 0, 1, true},
        {"text beyond right end", TextAbc, 4.5, 0, 1, false},
        {"text below", TextAbc, 0, -3, 1, true},
        {"text left of anchor", TextAbc, -0.1, 0, 1, false},
        {"polygon edge", ClosedSquare, 5, 0.5, 1, true},
        {"polygon closing edge", ClosedSquare, 0, 5, 1, false},
        {"polygon interior", ClosedSquare, 5, 5, 1, false},
        {"curve chord", SmoothCurve, 5, 5, 0.1, true},
        {"curve bulge off the chords", SmoothCurve, 10, 11.5, 1, false},
        {"one-vertex polyline", [] { return MakeShape<TQPolyline>([](TQPolyline& p) { p.AddPoint(0, 0); }); }, 0, 0, 10, false},
        {"arc box", ArcShape, 5, 1, 0, true},
        {"arc box margin", ArcShape, 11, 0, 1, true},
        {"arc beyond margin", ArcShape, 12, 0, 1, false},
    };
    for (const HitCase& c : cases) {
        auto shape = c.Make();
        EXPECT_EQ(shape->HitTest(c.X, c.Y, c.Tol), c.Hit) << c.Name;
        // The same shape, made invisible, must miss at the very point it just hit.
        shape->Visible = false;
        EXPECT_FALSE(shape->HitTest(c.X, c.Y, c.Tol)) << c.Name << " while invisible";
    }
}

TEST(ShapeBoundsTest, Table)
{
    struct Case {
        const char* Name;
        std::function<std::unique_ptr<TQShape>()> Make;
        double MinX, MinY, MaxX, MaxY;
    };
    // A point's bounds add its Size of 3 as world units on each side: 10 +/- 3 gives 7 to 13. A
    // text spans 0.6 * Height per character, plus Height on every side: 3 * 10 * 0.6 + 10 = 28,
    // and MinX = 0 - 10.
    const Case cases[] = {
        {"point: Size as world units", [] { return MakeShape<TQPoint>([](TQPoint& p) { p.X = 10; p.Y = 20; }); }, 7, 17, 13, 23},
        {"line", [] { return MakeShape<TQLine>([](TQLine& l) { l.X1 = 5; l.Y1 = -1; l.X2 = -3; l.Y2 = 4; }); }, -3, -1, 5, 4},
        {"circle", Circle10, -10, -10, 10, 10},
        {"rectangle", [] { return MakeShape<TQRectangle>([](TQRectangle& r) { r.X1 = 4; r.Y1 = 1; r.X2 = 2; r.Y2 = 3; }); }, 2, 1, 4, 3},
        {"ellipse", Ellipse20x10, 0, 0, 20, 10},
        {"text: Height as world units", TextAbc, -10, -10, 3 * 10 * 0.6 + 10, 10},
        {"polyline", ClosedSquare, 0, 0, 10, 10},
        {"arc", ArcShape, 0, 0, 10, 5},
    };
    for (const Case& c : cases) {
        const auto shape = c.Make();
        EXPECT_DOUBLE_EQ(shape->MinX, c.MinX) << c.Name;
        EXPECT_DOUBLE_EQ(shape->MinY, c.MinY) << c.Name;
        EXPECT_DOUBLE_EQ(shape->MaxX, c.MaxX) << c.Name;
        EXPECT_DOUBLE_EQ(shape->MaxY, c.MaxY) << c.Name;
    }
}

TEST(ShapeBoundsTest, EmptyPolylineKeepsItsBounds)
{
    TQPolyline polyline;
    polyline.MinX = 5;
    polyline.MaxY = 7;
    // With no vertices, neither UpdateBounds nor Translate touches the bounds, so preset values
    // survive both calls.
    polyline.UpdateBounds();
    polyline.Translate(1, 1);
    EXPECT_EQ(polyline.MinX, 5);
    EXPECT_EQ(polyline.MaxY, 7);
}

// Every transform of every class, with the bounds following.
TEST(ShapeTransformTest, Table)
{
    struct Case {
        const char* Name;
        std::function<std::unique_ptr<TQShape>()> Make;
        std::function<void(TQShape&)> Transform;
        std::function<void(const TQShape&)> Check;
    };
    // Rotations go through sine and cosine, which in doubles leave tiny residues. The cosine of 90
    // degrees is not exactly 0, so near values are compared within 1e-12.
    auto near = [](double a, double b) { return std::abs(a - b) < 1e-12; };
    // Scale maps each coordinate as c + f * (v - c). For the point: x 4 + 2 * (10 - 4) = 16 and y
    // 5 + 3 * (10 - 5) = 20, with MinX = 16 - 3 = 13. The circle's radius takes the mean of the
    // two factors: 10 * (2 + 4) / 2 = 30. For the text about (-1, -1): X = -1 + 2 * 1 = 1, so MinX
    // = 1 - 10 = -9. Rectangles and ellipses ignore Rotate, and a text's Rotate only adds to its
    // Angle.
    const Case cases[] = {
        {"point scales about a centre, size stays", Point10, [](TQShape& s) { s.Scale(2, 3, 4, 5); },
         [&](const TQShape& s) {
             const auto& p = dynamic_cast<const TQPoint&>(s);
             EXPECT_TRUE(near(p.X, 16) && near(p.Y, 20) && p.Size == 3 && near(p.MinX, 13));
         }},
        {"line rotates counter-clockwise", Line0To10, [](TQShape& s) { s.Rotate(90, 0, 0); },
         [&](const TQShape& s) {
             const auto& l = dynamic_cast<const TQLine&>(s);
             EXPECT_TRUE(near(l.X2, 0) && near(l.Y2, 10) && near(l.MaxY, 10) && near(l.MaxX, 0)) << l.X2 << "," << l.Y2;
         }},
        {"circle radius takes the mean factor", Circle10, [](TQShape& s) { s.Scale(2, 4, 0, 0); },
         [&](const TQShape& s) {
             const auto& c = dynamic_cast<const TQCircle&>(s);
             EXPECT_TRUE(near(c.Radius, 30) && near(c.MaxX, 30));
         }},
        {"circle centre rotates", [] { return MakeShape<TQCircle>([](TQCircle& c) { c.CX = 10; c.Radius = 1; }); },
         [](TQShape& s) { s.Rotate(180, 5, 0); },
         [&](const TQShape& s) { EXPECT_TRUE(near(dynamic_cast<const TQCircle&>(s).CX, 0)); }},
        {"rectangle ignores rotation", Square10, [](TQShape& s) { s.Rotate(33, 1, 2); },
         [&](const TQShape& s) {
             const auto& r = dynamic_cast<const TQRectangle&>(s);
             EXPECT_TRUE(r.X1 == 10 && r.Y1 == 10 && r.X2 == 0 && r.Y2 == 0);
         }},
        {"rectangle translates", Square10, [](TQShape& s) { s.Translate(1, -1); },
         [&](const TQShape& s) { EXPECT_TRUE(s.MinX == 1 && s.MaxY == 9); }},
        {"ellipse ignores rotation", Ellipse20x10, [](TQShape& s) { s.Rotate(90, 0, 0); },
         [&](const TQShape& s) { EXPECT_TRUE(s.MaxX == 20 && s.MaxY == 10); }},
        {"ellipse scales", Ellipse20x10, [](TQShape& s) { s.Scale(0.5, 2, 0, 0); },
         [&](const TQShape& s) { EXPECT_TRUE(s.MaxX == 10 && s.MaxY == 20); }},
        {"text rotation turns only its angle", TextAbc, [](TQShape& s) { s.Rotate(30, 100, 100); },
         [&](const TQShape& s) {
             const auto& t = dynamic_cast<const TQText&>(s);
             EXPECT_TRUE(t.Angle == 30 && t.X == 0 && t.Y == 0);
         }},
        {"text scale moves the anchor, keeps the height", TextAbc, [](TQShape& s) { s.Scale(2, 2, -1, -1); },
         [&](const TQShape& s) {
             const auto& t = dynamic_cast<const TQText&>(s);
             EXPECT_TRUE(t.X == 1 && t.Y == 1 && t.Height == 10 && t.MinX == -9);
         }},
        {"polyline rotates every vertex", ClosedSquare, [](TQShape& s) { s.Rotate(90, 0, 0); },
         [&](const TQShape& s) {
             const auto& p = dynamic_cast<const TQPolyline&>(s);
             // Rotating 90 degrees turns vertex 1 from (10, 0) into (0, 10). The vertex at (0, 10)
             // goes to (-10, 0), which sets MinX.
             EXPECT_TRUE(near(p.GetPointX(1), 0) && near(p.GetPointY(1), 10) && near(p.MinX, -10));
         }},
        {"arc scales every point", ArcShape, [](TQShape& s) { s.Scale(2, 2, 0, 0); },
         [&](const TQShape& s) {
             const auto& a = dynamic_cast<const TQArc&>(s);
             EXPECT_TRUE(a.X2 == 10 && a.Y2 == 10 && a.X3 == 20 && a.MaxX == 20);
         }},
        {"arc rotates", ArcShape, [](TQShape& s) { s.Rotate(-90, 0, 0); },
         [&](const TQShape& s) {
             const auto& a = dynamic_cast<const TQArc&>(s);
             // Rotating -90 degrees turns the third point from (10, 0) into (0, -10), which
             // becomes the new MinY.
             EXPECT_TRUE(near(a.X3, 0) && near(a.Y3, -10) && near(a.MinY, -10));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto shape = c.Make();
        c.Transform(*shape);
        c.Check(*shape);
    }
}

TEST(PolylineVerticesTest, IndexOutOfRangeReadsZeroAndWritesNothing)
{
    TQPolyline polyline;
    polyline.AddPoint(1, 2);
    polyline.AddPoint(3, 4);
    EXPECT_EQ(polyline.GetPointX(1), 3);
    // An index outside 0 to size - 1, on either side, reads 0.
    EXPECT_EQ(polyline.GetPointY(-1), 0);
    EXPECT_EQ(polyline.GetPointX(2), 0);
    // Out-of-range writes add no vertex and leave the bounds as they were. A write in range
    // updates them at once: MaxX becomes 9 and MinY becomes -9.
    polyline.SetPoint(2, 9, 9);
    polyline.SetPoint(-1, 9, 9);
    EXPECT_EQ(polyline.Points.size(), 2u);
    EXPECT_EQ(polyline.MaxX, 3);
    polyline.SetPoint(0, 9, -9);
    EXPECT_EQ(polyline.MaxX, 9);
    EXPECT_EQ(polyline.MinY, -9);
}

// The bounds follow each added vertex: the first sets them (a track far from the origin does not reach back
// to 0), each later one widens them, and they are those of a full rescan of the vertices.
TEST(PolylineVerticesTest, BoundsGrowWithEachAddedVertex)
{
    // The far-off single vertex would show bounds that start at 0 rather than at the first vertex.
    // The all-negative track would show the same from the other side. Duplicates and mixed moves
    // check the widening.
    const std::vector<std::vector<TWorldPoint>> tracks = {
        {{512000, 4512000}},
        {{512000, 4512000}, {511990, 4512010}, {512010, 4511990}},
        {{-5, -7}, {-3, -9}, {-8, -1}},
        {{1, 1}, {1, 1}, {0.5, 2}, {3, 0.25}, {2, 2}},
    };
    for (const auto& track : tracks) {
        TQPolyline added, rescanned;
        for (const TWorldPoint& p : track) {
            added.AddPoint(p.X, p.Y);
            // The reference pushes straight into Points and rescans after each vertex. AddPoint's
            // running bounds must match it exactly after every step, not only at the end.
            rescanned.Points.push_back(p);
            rescanned.UpdateBounds();
            SCOPED_TRACE(testing::Message() << track.size() << " vertices from " << track[0].X << " after "
                                            << added.Points.size());
            EXPECT_EQ(added.MinX, rescanned.MinX);
            EXPECT_EQ(added.MaxX, rescanned.MaxX);
            EXPECT_EQ(added.MinY, rescanned.MinY);
            EXPECT_EQ(added.MaxY, rescanned.MaxY);
        }
    }
}

// Vertices are doubles: a grid northing keeps its millimetres through storage and a move there and back.
TEST(PolylineVerticesTest, GridCoordinatesKeepMillimetres)
{
    TQPolyline polyline;
    polyline.AddPoint(512345.678, 4512345.678);
    polyline.AddPoint(512346.001, 4512346.999);
    // A stored double comes back bit for bit, so exact equality is used here.
    EXPECT_EQ(polyline.GetPointX(0), 512345.678);
    EXPECT_EQ(polyline.GetPointY(0), 4512345.678);
    polyline.SetPoint(1, 512346.002, 4512346.998);
    EXPECT_EQ(polyline.GetPointY(1), 4512346.998);
    polyline.Translate(100, -100);
    polyline.Translate(-100, 100);
    // Adding and subtracting 100 near 4.5e6 can round off low bits, so only closeness within 1e-6
    // is checked. MaxY must still equal the largest vertex y exactly, because the bounds follow
    // the vertices.
    EXPECT_NEAR(polyline.GetPointY(0), 4512345.678, 1e-6);
    EXPECT_EQ(polyline.MaxY, polyline.GetPointY(1));
}

} // namespace
