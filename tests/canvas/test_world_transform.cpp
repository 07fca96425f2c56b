// The world-to-pixel helper and what shapes do with coordinates it cannot convert.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "canvas/WorldTransform.h"
#include "tests/canvas/ShapeTesting.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(WorldTransformTest, MapsAndTruncatesTowardZero)
{
    const auto t = TWorldTransform::FromWindow(0, 1000, 1000, 0, 400, 300);
    struct Case {
        double X, Y;
        TPoint Pixel;
    };
    const Case cases[] = {
        {500, 500, {200, 150}},
        {0, 1000, {0, 0}},
        {1000, 0, {400, 300}},
        {-1, 1001, {0, 0}},       // -0.4 and -0.3 truncate to 0, not -1
        {-3, 1004, {-1, -1}},     // -1.2 -> -1
        {2.4, 997.6, {0, 0}},     // 0.96 and 0.72 truncate down
    };
    for (const Case& c : cases) {
        TPoint p{-77, -77};
        ASSERT_TRUE(t.TryToPixel(c.X, c.Y, p)) << c.X << "," << c.Y;
        EXPECT_EQ(p, c.Pixel) << c.X << "," << c.Y;
        EXPECT_EQ(t.ToPixelClamped(c.X, c.Y), c.Pixel);
        EXPECT_EQ(WorldToPixel(c.X, c.Y, 0, 1000, 1000, 0, 400, 300), c.Pixel);
    }
}

TEST(WorldTransformTest, UnconvertibleCoordinatesFailOrClamp)
{
    const auto t = TWorldTransform::FromWindow(0, 100, 100, 0, 100, 100);
    struct Case {
        double X, Y;
        TPoint Clamped;
    };
    const Case cases[] = {
        {kNaN, 50, {0, 50}},
        {50, kNaN, {50, 0}},
        {kInf, 50, {kPixelLimit, 50}},
        {-kInf, 50, {-kPixelLimit, 50}},
        {1e300, -1e300, {kPixelLimit, kPixelLimit}},
        {3e9, 50, {kPixelLimit, 50}}, // beyond int
        {kPixelLimit + 1.0, 50, {kPixelLimit, 50}},
    };
    for (const Case& c : cases) {
        TPoint p{-77, -77};
        EXPECT_FALSE(t.TryToPixel(c.X, c.Y, p)) << c.X << "," << c.Y;
        EXPECT_EQ(p, (TPoint{-77, -77})) << "left untouched";
        EXPECT_EQ(t.ToPixelClamped(c.X, c.Y), c.Clamped) << c.X << "," << c.Y;
    }
    TPoint p;
    EXPECT_TRUE(t.TryToPixel(kPixelLimit, 100 + kPixelLimit, p));
    EXPECT_EQ(p, (TPoint{kPixelLimit, -kPixelLimit}));
}

TEST(WorldTransformTest, EmptyWindowConvertsNothingAndInvertedWindowMirrors)
{
    TPoint p;
    for (const auto& t : {TWorldTransform::FromWindow(5, 5, 100, 0, 100, 100),
                          TWorldTransform::FromWindow(0, 100, 7, 7, 100, 100)}) {
        EXPECT_FALSE(t.TryToPixel(5, 7, p)); // on the window's own edges too
        EXPECT_FALSE(t.TryToPixel(50, 50, p));
    }
    EXPECT_EQ(WorldToPixel(50, 50, 5, 5, 100, 0, 100, 100), (TPoint{kPixelLimit, 50}));

    const auto mirrored = TWorldTransform::FromWindow(100, 0, 0, 100, 100, 100);
    ASSERT_TRUE(mirrored.TryToPixel(10, 20, p));
    EXPECT_EQ(p, (TPoint{90, 20})); // x and y both run the other way
}

TEST(WorldTransformTest, TruncToPixelGuardsTheIntConversion)
{
    const std::pair<double, bool> cases[] = {
        {0.9, true}, {-0.9, true}, {kPixelLimit, true}, {-kPixelLimit, true}, {kPixelLimit + 0.5, false},
        {kNaN, false}, {kInf, false}, {1e19, false},
    };
    for (const auto& [v, ok] : cases) {
        int out = 42;
        EXPECT_EQ(TruncToPixel(v, out), ok) << v;
        if (ok)
            EXPECT_EQ(out, static_cast<int>(v));
        else
            EXPECT_EQ(out, 42);
    }
    EXPECT_EQ(ClampToPixel(-2.7), -2);
    EXPECT_EQ(ClampToPixel(kNaN), 0);
}

// A shape whose coordinates cannot be converted is skipped; it never reaches the canvas with garbage.
TEST(WorldTransformTest, ShapesWithUnconvertibleCoordinatesDrawNothing)
{
    std::vector<std::unique_ptr<TQShape>> shapes;
    shapes.push_back(MakeShape<TQPoint>([](TQPoint& p) { p.X = kNaN; p.Y = 5; }));
    shapes.push_back(MakeShape<TQPoint>([](TQPoint& p) { p.X = 5; p.Y = 5; p.Size = 2147483647; })); // huge size clamps
    shapes.push_back(MakeShape<TQLine>([](TQLine& l) { l.X2 = 1e12; }));
    shapes.push_back(MakeShape<TQCircle>([](TQCircle& c) { c.Radius = kInf; }));
    shapes.push_back(MakeShape<TQRectangle>([](TQRectangle& r) { r.X1 = -kInf; }));
    shapes.push_back(MakeShape<TQEllipse>([](TQEllipse& e) { e.Y2 = kNaN; }));
    shapes.push_back(MakeShape<TQText>([](TQText& t) { t.X = kNaN; t.Caption = "x"; }));
    shapes.push_back(MakeShape<TQPolyline>([](TQPolyline& p) { p.AddPoint(0, 0); p.AddPoint(1e300, 0); p.AddPoint(5, 5); }));
    shapes.push_back(MakeShape<TQArc>([](TQArc& a) { a.Y3 = -1e11; }));
    for (const auto& shape : shapes) {
        TRecordingCanvas canvas;
        OneToOneWindow{}.Draw(*shape, canvas);
        if (shape->Kind == 17 && dynamic_cast<const TQPoint&>(*shape).Size > 1000) {
            ASSERT_EQ(canvas.Calls.size(), 1u);
            EXPECT_EQ(canvas.Calls[0].Args, (std::vector<int>{5 - kPixelLimit, 95 - kPixelLimit, 5 + kPixelLimit,
                                                              95 + kPixelLimit}));
            continue;
        }
        EXPECT_TRUE(canvas.Calls.empty()) << "kind " << shape->Kind;
        shape->Draw(&canvas, 5, 5, 7, 7, 100, 100); // empty window
        EXPECT_TRUE(canvas.Calls.empty()) << "kind " << shape->Kind << " in an empty window";
    }
}

TEST(WorldTransformTest, TextAngleOfAnySizeGivesAnOrientation)
{
    const std::pair<double, int> cases[] = {{0, 0}, {45.67, 456}, {-90, -900}, {370, 100}, {1e20, 0}, {kNaN, 0}, {kInf, 0}};
    for (const auto& [angle, tenths] : cases) {
        const auto text = MakeShape<TQText>([angle = angle](TQText& t) { t.X = 50; t.Y = 50; t.Caption = "x"; t.Angle = angle; });
        const auto calls = RecordDraw(*text);
        ASSERT_EQ(calls.size(), 1u);
        if (std::isfinite(angle) && std::abs(angle) < 1e6)
            EXPECT_EQ(calls[0].Font.Orientation, tenths) << angle;
        else
            EXPECT_LT(std::abs(calls[0].Font.Orientation), 3600) << angle;
    }
}

} // namespace
