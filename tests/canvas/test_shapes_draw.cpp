// What the shapes draw: marker sizes, colours, text set-up and the polyline kinds.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/canvas/ShapeTesting.h"

namespace {

// Pixels of the bitmap that are not white, and their bounds.
struct PaintedPixels {
    int Count = 0;
    // Left and Top start at 2^20 and Right and Bottom at -2^20, so the first painted pixel sets
    // all four through min and max. On an all-white bitmap they stay inverted, with Left greater
    // than Right.
    TRect Bounds{1 << 20, 1 << 20, -(1 << 20), -(1 << 20)};
};

// Scans every pixel and counts those that are not white. Bounds are half-open, one past the last
// painted column and row, so they compare directly with Rect(l, t, r, b). A single painted pixel
// at (20, 20) gives Rect(20, 20, 21, 21).
PaintedPixels Painted(TBitmap& bitmap)
{
    PaintedPixels painted;
    for (int y = 0; y < bitmap.Height; ++y)
        for (int x = 0; x < bitmap.Width; ++x)
            if (bitmap.Canvas->Pixels[x][y] != clWhite) {
                ++painted.Count;
                painted.Bounds.Left = std::min(painted.Bounds.Left, x);
                painted.Bounds.Top = std::min(painted.Bounds.Top, y);
                painted.Bounds.Right = std::max(painted.Bounds.Right, x + 1);
                painted.Bounds.Bottom = std::max(painted.Bounds.Bottom, y + 1);
            }
    return painted;
}

// The table shows how the marker grows. A Size of 0 or below gives one pixel. Size 1 gives 2 x 2,
// Size 2 gives 6 x 6 and Size 3 gives 8 x 8. Size 1 with pen 2 is expected to cover the same box
// as Size 2 with pen 1. Size 5 switches from a square to a disc.
TEST(PointDrawTest, MarkerSizeGivesPixelDotSquareOrDisc)
{
    struct Case {
        int Size;
        int PenWidth;
        TRect Bounds;
        int Count; // 0: a disc, checked by area
    };
    const Case cases[] = {
        {0, 1, Rect(20, 20, 21, 21), 1},
        {-7, 1, Rect(20, 20, 21, 21), 1},
        {1, 1, Rect(20, 20, 22, 22), 4},
        {2, 1, Rect(17, 17, 23, 23), 36},
        {3, 1, Rect(16, 16, 24, 24), 64}, // the defaults: an 8 x 8 square around the pixel
        {1, 2, Rect(17, 17, 23, 23), 36},
        {5, 1, Rect(14, 14, 26, 26), 0},  // radius 6
    };
    for (const Case& c : cases) {
        TBitmap bitmap;
        bitmap.SetSize(40, 40);
        const auto point = MakeShape<TQPoint>([&](TQPoint& p) {
            // The 40-pixel window flips y, so 19.5 maps to 40 - 19.5 = 20.5, which lies in pixel
            // row 20. The .5 in both coordinates keeps the centre off a pixel edge.
            p.X = 20.5;
            p.Y = 19.5; // pixel (20, 20)
            p.Size = c.Size;
            p.PenWidth = c.PenWidth;
        });
        // One world unit per pixel, with y measured down from the window's 40-pixel height, as the
        // rectangle tests below also rely on.
        OneToOneWindow{40}.Draw(*point, *bitmap.Canvas);
        const PaintedPixels painted = Painted(bitmap);
        EXPECT_EQ(painted.Bounds, c.Bounds) << "size " << c.Size << " pen " << c.PenWidth;
        // A disc's exact pixel count depends on rasterisation, so it is checked by area instead:
        // pi * 36 is about 113, with a slack of 20.
        if (c.Count > 0) {
            EXPECT_EQ(painted.Count, c.Count) << "size " << c.Size;
        } else {
            EXPECT_NEAR(painted.Count, M_PI * 36, 20) << "a disc of radius 6";
            // The corner of the disc's bounding box stays white, which tells a disc from a filled
            // square of the same bounds.
            EXPECT_EQ(bitmap.Canvas->Pixels[14][14], clWhite);
            EXPECT_EQ(bitmap.Canvas->Pixels[20][20], clBlack);
        }
        // Whatever the size or pen, the marker always covers its own centre pixel.
        EXPECT_EQ(bitmap.Canvas->Pixels[20][20], clBlack);
    }
}

TEST(PointDrawTest, SquareMarkerFillsWithoutOutline)
{
    const auto point = MakeShape<TQPoint>([](TQPoint& p) { p.X = 50; p.Y = 50; });
    // With default Size and pen, a point is a single FillRect 8 pixels wide around (50, 50), drawn
    // with a solid brush and a clear pen. No outline call is recorded.
    const auto calls = RecordDraw(*point);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].Op, "FillRect");
    EXPECT_EQ(calls[0].Args, (std::vector<int>{46, 46, 54, 54}));
    EXPECT_EQ(calls[0].Brush.Style, bsSolid);
    EXPECT_EQ(calls[0].Pen.Style, psClear);
}

// Every class draws red when selected, whatever its pen colour, and in its pen colour otherwise.
TEST(ShapeDrawTest, SelectedShapesDrawRed)
{
    // The list covers each shape class, plus points in three marker forms: the default square,
    // Size 0 (a single pixel) and Size 9 (a disc). The rectangle's pen width 0 with a solid brush
    // makes it fill without an outline.
    std::vector<std::unique_ptr<TQShape>> shapes;
    shapes.push_back(MakeShape<TQPoint>([](TQPoint& p) { p.X = 10; p.Y = 10; }));
    shapes.push_back(MakeShape<TQPoint>([](TQPoint& p) { p.X = 10; p.Y = 10; p.Size = 0; }));
    shapes.push_back(MakeShape<TQPoint>([](TQPoint& p) { p.X = 10; p.Y = 10; p.Size = 9; }));
    shapes.push_back(MakeShape<TQLine>([](TQLine& l) { l.X2 = 50; l.Y2 = 50; }));
    shapes.push_back(MakeShape<TQCircle>([](TQCircle& c) { c.CX = 50; c.CY = 50; c.Radius = 10; }));
    shapes.push_back(MakeShape<TQRectangle>([](TQRectangle& r) { r.X2 = 50; r.Y2 = 50; r.PenWidth = 0; r.BrushStyle = bsSolid; }));
    shapes.push_back(MakeShape<TQEllipse>([](TQEllipse& e) { e.X2 = 50; e.Y2 = 30; }));
    shapes.push_back(MakeShape<TQText>([](TQText& t) { t.X = 10; t.Y = 90; t.Caption = "A"; }));
    shapes.push_back(MakeShape<TQPolyline>([](TQPolyline& p) { p.AddPoint(0, 0); p.AddPoint(40, 40); }));
    shapes.push_back(MakeShape<TQArc>([](TQArc& a) { a.X2 = 10; a.Y2 = 10; a.X3 = 20; }));
    // The unselected pass runs first. PenColor is reset to blue before each draw, so a red result
    // can only come from the selection.
    for (bool selected : {false, true}) {
        for (auto& shape : shapes) {
            shape->PenColor = clBlue;
            shape->Selected = selected;
            const auto calls = RecordDraw(*shape);
            ASSERT_FALSE(calls.empty()) << "kind " << shape->Kind;
            // Only the last call is checked, because some shapes emit several. The arc emits a
            // MoveTo and then its chords.
            const TCanvasCall& last = calls.back();
            // The colour is read from where each operation takes it: the font for TextOut, the
            // third argument for SetPixel, the brush for a FillRect of kind 17, and the pen
            // otherwise.
            TColor drawn = last.Pen.Color;
            if (last.Op == "TextOut")
                drawn = last.Font.Color;
            else if (last.Op == "SetPixel")
                drawn = last.Args[2];
            else if (last.Op == "FillRect" && shape->Kind == 17)
                drawn = last.Brush.Color;
            // An unselected kind 1 shape is expected to draw as a plain FillRect, so there is no
            // colour to compare and the case is skipped.
            if (shape->Kind == 1 && !selected) {
                EXPECT_EQ(last.Op, "FillRect"); // a grid cell has no pen colour to show
                continue;
            }
            EXPECT_EQ(drawn, selected ? clRed : clBlue) << "kind " << shape->Kind << " " << last.Op;
        }
    }
}

TEST(ShapeDrawTest, InvisibleShapesDrawNothing)
{
    // Visible false is set while building, so Draw is expected to record no call at all, not even
    // a font or pen set-up.
    auto line = MakeShape<TQLine>([](TQLine& l) { l.X2 = 50; l.Visible = false; });
    auto text = MakeShape<TQText>([](TQText& t) { t.Caption = "x"; t.Visible = false; });
    EXPECT_TRUE(RecordDraw(*line).empty());
    EXPECT_TRUE(RecordDraw(*text).empty());
}

TEST(RectangleDrawTest, GridCellIsFilledWithoutOutlineAndOtherwiseOutlined)
{
    struct Case {
        int PenWidth;
        TBrushStyle Style;
        bool Selected;
        bool Rounded;
        const char* Op;
    };
    // Only pen width 0, a solid brush, no selection and square corners together give the
    // outline-free FillRect. Changing any one of these gives an outlined Rectangle or a RoundRect.
    const Case cases[] = {
        {0, bsSolid, false, false, "FillRect"},  {1, bsSolid, false, false, "Rectangle"},
        {0, bsClear, false, false, "Rectangle"}, {0, bsSolid, true, false, "Rectangle"},
        {0, bsSolid, false, true, "RoundRect"},
    };
    for (const Case& c : cases) {
        const auto rect = MakeShape<TQRectangle>([&](TQRectangle& r) {
            // The corners are swapped on purpose: X1 is greater than X2 and Y1 is less than Y2, to
            // check that Draw normalises them.
            r.X1 = 30; r.Y1 = 10; r.X2 = 10; r.Y2 = 40; // corners in any order
            r.PenWidth = c.PenWidth;
            r.BrushStyle = c.Style;
            r.BrushColor = clYellow;
            r.Selected = c.Selected;
            r.Rounded = c.Rounded;
        });
        const auto calls = RecordDraw(*rect);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].Op, c.Op);
        // The corners normalise to x 10 to 30. The recording window is 100 pixels high and flips
        // y, so the top is 100 - 40 = 60 and the bottom is 100 - 10 = 90. The fill colour is
        // passed on whichever operation is chosen.
        EXPECT_EQ(std::vector<int>(calls[0].Args.begin(), calls[0].Args.begin() + 4), (std::vector<int>{10, 60, 30, 90}));
        EXPECT_EQ(calls[0].Brush.Color, clYellow);
        if (String(c.Op) == "RoundRect") {
            EXPECT_EQ(calls[0].Args[4], 10); // CornerRadius 10 world units at one pixel per unit
        }
    }
}

TEST(RectangleDrawTest, GridCellFillLeavesItsRightAndBottomEdgeToTheNeighbour)
{
    TBitmap bitmap;
    bitmap.SetSize(20, 20);
    const auto cell = MakeShape<TQRectangle>([](TQRectangle& r) {
        // In the 20-pixel window, y 15 maps to row 20 - 15 = 5 and y 10 maps to row 10.
        r.X1 = 5; r.Y1 = 15; r.X2 = 10; r.Y2 = 10; // pixels (5, 5)-(10, 10)
        r.PenWidth = 0;
        r.BrushStyle = bsSolid;
        r.BrushColor = clRed;
    });
    OneToOneWindow{20}.Draw(*cell, *bitmap.Canvas);
    const PaintedPixels painted = Painted(bitmap);
    // The fill covers columns and rows 5 to 9 only: 5 x 5 = 25 pixels. Adjacent cells sharing an
    // edge therefore never paint the same pixel.
    EXPECT_EQ(painted.Bounds, Rect(5, 5, 10, 10));
    EXPECT_EQ(painted.Count, 25);
}

TEST(CircleDrawTest, RadiusTruncatesPerAxis)
{
    const auto circle = MakeShape<TQCircle>([](TQCircle& c) { c.CX = 50; c.CY = 50; c.Radius = 10.9; });
    TRecordingCanvas canvas;
    // The arguments give a world x range of 0 to 100 drawn into 200 pixels and a y range of 100 to
    // 0 drawn into 100 pixels. The centre (50, 50) therefore maps to pixel (100, 50).
    circle->Draw(&canvas, 0, 100, 100, 0, 200, 100); // 2 pixels per unit across, 1 down
    ASSERT_EQ(canvas.Calls.size(), 1u);
    EXPECT_EQ(canvas.Calls[0].Op, "Ellipse");
    // The radius is scaled and truncated separately on each axis. Across, 10.9 * 2 = 21.8 becomes
    // 21; down, 10.9 * 1 becomes 10. The result is an ellipse call, not a round one.
    EXPECT_EQ(canvas.Calls[0].Args, (std::vector<int>{100 - 21, 50 - 10, 100 + 21, 50 + 10}));
}

TEST(TextDrawTest, ColourOfPaleTextsAndSelection)
{
    struct Case {
        TColor Pen;
        bool Selected;
        TColor Drawn;
    };
    // A pen colour whose channel mean is above 200 would vanish on white, so it draws black.
    // Selection takes precedence and draws red. White has mean 255. For RGB(200, 200, 202), 602 /
    // 3 gives 200, which is kept. Yellow's mean of 170 is kept as well.
    const Case cases[] = {
        {clWhite, false, clBlack},
        {clWhite, true, clRed},
        {RGB(200, 200, 203), false, clBlack}, // mean 201
        {RGB(200, 200, 202), false, RGB(200, 200, 202)}, // mean 200 is not above 200
        {clBlue, false, clBlue},
        {clYellow, false, clYellow}, // mean 170
    };
    for (const Case& c : cases) {
        const auto text = MakeShape<TQText>([&](TQText& t) {
            t.X = 10; t.Y = 50; t.Caption = "Depth"; t.PenColor = c.Pen; t.Selected = c.Selected;
        });
        const auto calls = RecordDraw(*text);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].Font.Color, c.Drawn) << std::hex << c.Pen << " selected " << c.Selected;
    }
}

TEST(TextDrawTest, PointSizeComesFromHeightWithinFourToSeventyTwo)
{
    // A Height of 0, below 0 or NaN gives 10 points. Otherwise the height is truncated and clamped
    // to 4 through 72: 12.9 gives 12, 0.5 gives 4, and 100 or infinity gives 72.
    const std::pair<double, int> cases[] = {{0, 10}, {-5, 10}, {NAN, 10}, {100, 72},   {2, 4},
                                            {0.5, 4}, {12.9, 12}, {72.9, 72}, {INFINITY, 72}};
    for (const auto& [height, points] : cases) {
        const auto text = MakeShape<TQText>([height = height](TQText& t) { t.X = 10; t.Y = 50; t.Caption = "x"; t.Height = height; });
        const auto calls = RecordDraw(*text);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].Font.Size, points) << height;
    }
}

TEST(TextDrawTest, AlignAndJustifyShiftByTheTextSize)
{
    // The recording canvas measures "abcde" as 40 x 16 pixels; the anchor is pixel (50, 50).
    struct Case {
        int Align, Justify;
        TPoint At;
    };
    // The text measures 40 x 16. Align 1 moves x left by half the width (50 - 20 = 30) and Align 2
    // by the full width (10). Justify 1 moves y up by half the height (50 - 8 = 42) and Justify 2
    // by the full height (34). Out-of-range values such as 7 leave the anchor as it is.
    const Case cases[] = {{0, 0, {50, 50}}, {1, 0, {30, 50}}, {2, 0, {10, 50}},
                          {0, 1, {50, 42}}, {0, 2, {50, 34}}, {7, 7, {50, 50}}};
    for (const Case& c : cases) {
        const auto text = MakeShape<TQText>([&](TQText& t) {
            t.X = 50; t.Y = 50; t.Caption = "abcde"; t.Align = c.Align; t.Justify = c.Justify;
            // The angle becomes font Orientation in tenths of a degree, truncated: 45.67 gives
            // 456. A rotated text still keeps the unrotated alignment offsets above.
            t.Angle = 45.67; t.Bold = true; t.FontName = "Courier New";
        });
        const auto calls = RecordDraw(*text);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].Args, (std::vector<int>{c.At.X, c.At.Y})) << c.Align << "," << c.Justify;
        EXPECT_EQ(calls[0].Text, "abcde");
        // A clear brush leaves the background behind the glyphs unpainted.
        EXPECT_EQ(calls[0].Brush.Style, bsClear);
        EXPECT_EQ(calls[0].Font.Orientation, 456);
        EXPECT_EQ(calls[0].Font.Name, "Courier New");
        EXPECT_TRUE(calls[0].Font.Style.Contains(fsBold));
        EXPECT_FALSE(calls[0].Font.Style.Contains(fsItalic));
    }
}

TEST(TextDrawTest, AnchorsFarOutsideTheClientAreNotDrawn)
{
    // Client 100 x 100: drawn while -500 <= px <= 600 and -100 <= py <= 200.
    const std::tuple<double, double, bool> cases[] = {
        {-500, 50, true}, {-501, 50, false}, {600, 50, true}, {601, 50, false},
        {50, 200, true},  {50, 201, false},  {50, -100, true}, {50, -101, false},
    };
    for (const auto& [x, y, drawn] : cases) {
        const auto text = MakeShape<TQText>([x = x, y = y](TQText& t) { t.X = x; t.Y = y; t.Caption = "x"; });
        EXPECT_EQ(RecordDraw(*text).size(), drawn ? 1u : 0u) << x << "," << y;
    }
    // A text with no caption records nothing, even with its anchor inside the client area.
    const auto empty = MakeShape<TQText>([](TQText& t) { t.X = 50; t.Y = 50; });
    EXPECT_TRUE(RecordDraw(*empty).empty());
}

// Kind and Closed are set before any vertex is added, the same order the tests below use.
std::unique_ptr<TQPolyline> Polyline(int kind, bool closed, std::initializer_list<TWorldPoint> points)
{
    return MakeShape<TQPolyline>([&](TQPolyline& p) {
        p.Kind = kind;
        p.Closed = closed;
        for (const TWorldPoint& v : points)
            p.AddPoint(v.X, v.Y);
    });
}

TEST(PolylineDrawTest, KindAndVertexCountChooseTheFigure)
{
    struct Case {
        int Kind;
        bool Closed;
        std::initializer_list<TWorldPoint> Points;
        std::vector<String> Ops;
    };
    // Kind 5 is an open Polyline and kind 6 closed is a Polygon, but kind 6 needs at least three
    // vertices. Kind 10 is one PolyBezier only with exactly three vertices and otherwise falls
    // back to a Polyline. Kind 8 draws one PolyBezier per segment. A single vertex draws nothing.
    const Case cases[] = {
        {5, false, {{10, 10}, {50, 50}, {90, 10}}, {"Polyline"}},
        {6, true, {{10, 10}, {50, 50}, {90, 10}}, {"Polygon"}},
        {6, true, {{10, 10}, {50, 50}}, {"Polyline"}}, // a polygon of two vertices stays open
        {10, false, {{10, 10}, {50, 50}, {90, 10}}, {"PolyBezier"}},
        {10, false, {{10, 10}, {50, 50}, {90, 10}, {95, 50}}, {"Polyline"}},
        {8, false, {{10, 10}, {50, 50}, {90, 10}}, {"PolyBezier", "PolyBezier"}},
        {5, false, {{10, 10}}, {}},
    };
    for (const Case& c : cases) {
        std::vector<String> ops;
        for (const TCanvasCall& call : RecordDraw(*Polyline(c.Kind, c.Closed, c.Points)))
            ops.push_back(call.Op);
        EXPECT_EQ(ops, c.Ops) << "kind " << c.Kind << " with " << c.Points.size() << " vertices";
    }
}

TEST(PolylineDrawTest, SmoothCurveRunsThroughEveryVertexWithReflectedEnds)
{
    const auto curve = Polyline(8, false, {{10, 90}, {40, 60}, {70, 90}}); // pixels (10,10) (40,40) (70,10)
    const auto calls = RecordDraw(*curve);
    // Three vertices give two segments, and each becomes its own four-point Bezier.
    ASSERT_EQ(calls.size(), 2u);
    // First segment: Pprev = 2 P0 - P1 = (-20, -20); C1 = P0 + (P1 - Pprev) / 6 = (20, 20);
    // C2 = P1 - (P2 - P0) / 6 = (30, 40).
    EXPECT_EQ(calls[0].Points, (std::vector<TPoint>{{10, 10}, {20, 20}, {30, 40}, {40, 40}}));
    // Last segment: Pnext = 2 P2 - P1 = (100, -20); C2 = P2 - (Pnext - P1) / 6 = (60, 20).
    EXPECT_EQ(calls[1].Points, (std::vector<TPoint>{{40, 40}, {50, 40}, {60, 20}, {70, 10}}));
}

TEST(PolylineDrawTest, ThreePointArcMissesItsMiddleVertex)
{
    const auto arc = Polyline(10, false, {{10, 90}, {50, 50}, {90, 90}}); // middle vertex at pixel (50, 50)
    const auto calls = RecordDraw(*arc);
    ASSERT_EQ(calls.size(), 1u);
    // The Bezier's control points sit at y 36. At t = 0.5 its y is (10 + 3 * 36 + 3 * 36 + 10) / 8
    // = 29.5, so the curve turns short of the middle vertex at y 50.
    EXPECT_EQ(calls[0].Points, (std::vector<TPoint>{{10, 10}, {36, 36}, {63, 36}, {90, 10}}));

    TBitmap bitmap;
    bitmap.SetSize(100, 100);
    OneToOneWindow{}.Draw(*arc, *bitmap.Canvas);
    EXPECT_EQ(bitmap.Canvas->Pixels[10][10], clBlack);
    EXPECT_EQ(bitmap.Canvas->Pixels[50][50], clWhite);
    // The curve's apex lies at y 29.5, twenty pixels short of the vertex.
    int apex = -1;
    // The scan runs from the bottom row upward and stops at the first black pixel in column 50.
    // Since the ends lie at row 10, that pixel is the curve's lowest point, its apex.
    for (int y = 99; y >= 0 && apex < 0; --y)
        if (bitmap.Canvas->Pixels[50][y] == clBlack)
            apex = y;
    EXPECT_NEAR(apex, 29.5, 1);
}

TEST(PolylineDrawTest, ClosedPolygonWithClearBrushIsHollow)
{
    TBitmap bitmap;
    bitmap.SetSize(100, 100);
    const auto polygon = Polyline(6, true, {{10, 90}, {90, 90}, {50, 10}});
    OneToOneWindow{}.Draw(*polygon, *bitmap.Canvas);
    // The brush is clear, so the triangle's interior stays white while its outline is drawn.
    EXPECT_EQ(bitmap.Canvas->Pixels[50][50], clWhite);
    EXPECT_EQ(bitmap.Canvas->Pixels[50][10], clBlack); // the closing edge is drawn
}

TEST(ArcDrawTest, ShowsItsTwoChords)
{
    const auto arc = MakeShape<TQArc>([](TQArc& a) { a.X1 = 10; a.Y1 = 90; a.X2 = 50; a.Y2 = 50; a.X3 = 90; a.Y3 = 90; });
    const auto calls = RecordDraw(*arc);
    ASSERT_EQ(calls.size(), 3u);
    // The arc is shown as straight chords, not a curve: a MoveTo to the first point, then a line
    // to the second point and a line on to the third, each after the y flip.
    EXPECT_EQ(calls[0].Op, "MoveTo");
    EXPECT_EQ(calls[1].Points, (std::vector<TPoint>{{10, 10}, {50, 50}}));
    EXPECT_EQ(calls[2].Points, (std::vector<TPoint>{{50, 50}, {90, 10}}));
}

} // namespace
