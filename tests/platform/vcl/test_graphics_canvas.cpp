// Pixels that the canvas draws into a bitmap, against the Windows rules.
#include <gtest/gtest.h>

#include "tests/platform/vcl/GraphicsTesting.h"

namespace {

class CanvasPixelsTest : public BitmapTest {};

TEST_F(CanvasPixelsTest, FillRectLeavesOutRightColumnAndBottomRow)
{
    struct Case {
        TRect Given;
        TRect Painted; // empty when nothing is painted
    };
    const Case cases[] = {
        {Rect(2, 3, 7, 9), Rect(2, 3, 7, 9)},
        {Rect(0, 0, 1, 1), Rect(0, 0, 1, 1)},
        {Rect(7, 9, 2, 3), Rect(0, 0, 0, 0)}, // inverted: nothing, as Windows FillRect
        {Rect(5, 5, 5, 9), Rect(0, 0, 0, 0)},
        {Rect(-5, -5, 3, 2), Rect(0, 0, 3, 2)},
        // Each width of the narrow fills, which store several pixels at a time, and a wide one.
        {Rect(1, 1, 5, 4), Rect(1, 1, 5, 4)},
        {Rect(3, 2, 10, 6), Rect(3, 2, 10, 6)},
        {Rect(4, 4, 12, 12), Rect(4, 4, 12, 12)},
        {Rect(2, 20, 13, 22), Rect(2, 20, 13, 22)},
        {Rect(5, 7, 37, 8), Rect(5, 7, 37, 8)},
        {Rect(3, 25, 36, 28), Rect(3, 25, 36, 28)},
        {Rect(30, 10, 50, 14), Rect(30, 10, 40, 14)},
    };
    for (const Case& c : cases) {
        Bitmap.SetSize(0, 0);
        Bitmap.SetSize(40, 30);
        Canvas().Brush->Color = clRed;
        Canvas().FillRect(c.Given);
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x)
                ASSERT_EQ(At(x, y), c.Painted.Contains({x, y}) ? clRed : clWhite)
                    << "FillRect(" << c.Given.Left << "," << c.Given.Top << "," << c.Given.Right << ","
                    << c.Given.Bottom << ") at " << x << "," << y;
    }
}

TEST_F(CanvasPixelsTest, RectangleOutlinesInsideItsBoxAndFillsTheInterior)
{
    Canvas().Pen->Color = clBlack;
    Canvas().Brush->Color = clRed;
    Canvas().Rectangle(9, 8, 2, 3); // corners in any order
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            TColor expected = clWhite;
            if (x >= 2 && x < 9 && y >= 3 && y < 8)
                expected = (x == 2 || x == 8 || y == 3 || y == 7) ? clBlack : clRed;
            ASSERT_EQ(At(x, y), expected) << x << "," << y;
        }
}

TEST_F(CanvasPixelsTest, RectangleWithClearPenFillsOnePixelLess)
{
    Canvas().Pen->Style = psClear;
    Canvas().Brush->Color = clRed;
    Canvas().Rectangle(2, 3, 9, 8);
    EXPECT_EQ(PaintedBounds(), Rect(2, 3, 8, 7));
}

TEST_F(CanvasPixelsTest, FrameRectDrawsOnePixelInTheBrushColour)
{
    Canvas().Brush->Color = clBlue;
    Canvas().FrameRect(Rect(2, 3, 9, 8));
    EXPECT_EQ(PaintedBounds(), Rect(2, 3, 9, 8));
    EXPECT_EQ(At(2, 3), clBlue);
    EXPECT_EQ(At(8, 7), clBlue);
    EXPECT_EQ(At(5, 5), clWhite);
}

TEST_F(CanvasPixelsTest, LineToPaintsFromItsStartAndLeavesOutItsEnd)
{
    struct Case {
        TPoint From, To;
    };
    const Case cases[] = {
        {{3, 4}, {20, 4}},  {{20, 4}, {3, 4}},  {{5, 2}, {5, 25}}, {{5, 25}, {5, 2}},
        {{2, 2}, {22, 22}}, {{22, 2}, {2, 22}}, {{4, 1}, {9, 28}}, {{30, 3}, {1, 9}},
    };
    for (const Case& c : cases) {
        Bitmap.SetSize(0, 0);
        Bitmap.SetSize(40, 30);
        Canvas().MoveTo(c.From.X, c.From.Y);
        Canvas().LineTo(c.To.X, c.To.Y);
        const auto painted = Painted();
        const size_t length = std::max(std::abs(c.To.X - c.From.X), std::abs(c.To.Y - c.From.Y));
        EXPECT_EQ(painted.size(), length) << c.From.X << "," << c.From.Y << " -> " << c.To.X << "," << c.To.Y;
        EXPECT_EQ(At(c.From.X, c.From.Y), clBlack);
        EXPECT_EQ(At(c.To.X, c.To.Y), clWhite);
        EXPECT_EQ(Canvas().PenPos, c.To);
    }
}

TEST_F(CanvasPixelsTest, LineWithFarAwayEndDrawsItsVisiblePart)
{
    Canvas().MoveTo(0, 5);
    Canvas().LineTo(2000000000, 5);
    Canvas().MoveTo(-2000000000, -2000000000);
    Canvas().LineTo(2000000000, 2000000000);
    EXPECT_EQ(At(0, 5), clBlack);
    EXPECT_EQ(At(39, 5), clBlack);
    EXPECT_EQ(At(0, 0), clBlack);
    EXPECT_EQ(At(29, 29), clBlack);
}

// Each pixel is the exact line rounded, halves up, along the longer axis; the pixel walk steps the rounding
// instead of dividing per pixel, and must agree with it however far away the ends lie.
TEST_F(CanvasPixelsTest, LinePixelsAreTheExactLineRounded)
{
    struct Case {
        TPoint From, To;
    };
    const Case cases[] = {
        {{0, 0}, {39, 29}},
        {{39, 29}, {0, 1}},
        {{5, 1}, {12, 29}},
        {{35, 28}, {30, 0}},
        {{20, 5}, {0, 20}},
        {{-5, 40}, {45, -10}},
        {{-1000003, 7}, {1000001, 23}},
        {{3, -2000000000}, {37, 2000000000}},
        {{2000000000, 1}, {-2000000000, 28}},
        {{-1999999999, -1999999990}, {1999999999, 2000000000}},
    };
    for (const Case& c : cases) {
        Bitmap.SetSize(0, 0);
        Bitmap.SetSize(40, 30);
        Canvas().MoveTo(c.From.X, c.From.Y);
        Canvas().LineTo(c.To.X, c.To.Y);
        const int64_t dx = int64_t(c.To.X) - c.From.X, dy = int64_t(c.To.Y) - c.From.Y;
        const int64_t n = std::max(std::llabs(dx), std::llabs(dy));
        const bool xMajor = std::llabs(dx) >= std::llabs(dy);
        const int64_t step = (xMajor ? dx : dy) > 0 ? 1 : -1;
        std::vector<TPoint> expected;
        for (int major = 0; major < (xMajor ? 40 : 30); ++major) {
            const int64_t i = (major - int64_t(xMajor ? c.From.X : c.From.Y)) * step;
            if (i < 0 || i >= n)
                continue;
            const __int128 scaled = static_cast<__int128>(2 * i) * (xMajor ? dy : dx) + n;
            const __int128 quotient = scaled >= 0 ? scaled / (2 * n) : -((-scaled + 2 * n - 1) / (2 * n));
            const int64_t minor = int64_t(xMajor ? c.From.Y : c.From.X) + static_cast<int64_t>(quotient);
            if (minor >= 0 && minor < (xMajor ? 30 : 40))
                expected.push_back(xMajor ? TPoint(major, int(minor)) : TPoint(int(minor), major));
        }
        std::vector<TPoint> painted = Painted();
        const auto order = [](TPoint a, TPoint b) { return std::pair(a.Y, a.X) < std::pair(b.Y, b.X); };
        std::sort(expected.begin(), expected.end(), order);
        EXPECT_EQ(painted, expected) << c.From.X << "," << c.From.Y << " -> " << c.To.X << "," << c.To.Y;
    }
}

// A solid copying pen writes a line that lies inside the image without placing each pixel; whatever its
// slope, direction and length, it must give the pixels of the walk that pmMerge on black takes.
TEST_F(CanvasPixelsTest, LinesInsideTheImageAreThePixelsOfTheWalk)
{
    std::vector<TPoint> ends;
    for (int x : {0, 1, 7, 19, 20, 33, 39})
        for (int y : {0, 2, 11, 15, 28, 29})
            ends.push_back({x, y});
    TBitmap walked;
    for (const TPoint& from : ends)
        for (const TPoint& to : ends)
            for (TBitmap* bitmap : {&Bitmap, &walked}) {
                bitmap->SetSize(0, 0);
                bitmap->SetSize(40, 30);
                TCanvas& c = *bitmap->Canvas;
                c.Brush->Color = clBlack;
                c.FillRect(Rect(0, 0, 40, 30));
                c.Pen->Color = clWhite;
                c.Pen->Mode = bitmap == &Bitmap ? pmCopy : pmMerge;
                c.MoveTo(from.X, from.Y);
                c.LineTo(to.X, to.Y);
                if (bitmap != &walked)
                    continue;
                for (int y = 0; y < 30; ++y)
                    for (int x = 0; x < 40; ++x)
                        ASSERT_EQ(At(x, y), walked.Canvas->Pixels[x][y])
                            << from.X << "," << from.Y << " -> " << to.X << "," << to.Y << " at " << x << "," << y;
            }
}

TEST_F(CanvasPixelsTest, DottedPenDrawsThreeOnThreeOff)
{
    Canvas().Pen->Style = psDot;
    Canvas().MoveTo(0, 1);
    Canvas().LineTo(12, 1);
    String row;
    for (int x = 0; x < 12; ++x)
        row += At(x, 1) == clBlack ? '#' : '.';
    EXPECT_EQ(row, "###...###...");
}

TEST_F(CanvasPixelsTest, PolylineDrawsEachJointOnce)
{
    const TPoint path[] = {{5, 5}, {20, 5}, {20, 20}, {5, 20}};
    Canvas().Pen->Mode = pmXor;
    Canvas().Pen->Color = clWhite;
    Canvas().Polyline(path);
    EXPECT_EQ(At(20, 5), clBlack); // painted once: white xor white
    EXPECT_EQ(At(20, 20), clBlack);
    EXPECT_EQ(At(5, 20), clWhite); // the end pixel stays out
    EXPECT_EQ(Painted().size(), 15u + 15u + 15u);
}

TEST_F(CanvasPixelsTest, PolygonFillsEvenOdd)
{
    // A five-pointed star drawn in one stroke: its centre is inside twice, so even-odd leaves it empty.
    const TPoint star[] = {{20, 1}, {31, 28}, {3, 11}, {37, 11}, {9, 28}};
    Canvas().Pen->Color = clBlack;
    Canvas().Brush->Color = clRed;
    Canvas().Polygon(star);
    EXPECT_EQ(At(20, 15), clWhite); // centre pentagon
    EXPECT_EQ(At(20, 6), clRed);    // top point
    EXPECT_EQ(At(8, 12), clRed);    // left point
    EXPECT_EQ(At(20, 1), clBlack);  // a vertex lies on the outline
    EXPECT_EQ(At(37, 11), clBlack);
}

TEST_F(CanvasPixelsTest, EllipseStaysInsideItsBox)
{
    Canvas().Brush->Color = clRed;
    Canvas().Ellipse(4, 3, 30, 21);
    EXPECT_EQ(PaintedBounds(), Rect(4, 3, 30, 21));
    EXPECT_EQ(At(17, 12), clRed);
    EXPECT_EQ(At(4, 3), clWhite); // the corners of the box stay out
}

// Small ellipses are written from the pixels drawn once for their box size. Wherever the box lies they
// must be the figure's own pixels, which pmMerge on black draws through the painter.
TEST_F(CanvasPixelsTest, SmallEllipsesAreTheFigureWhereverTheyLie)
{
    TBitmap merged;
    for (TBrushStyle brush : {bsClear, bsSolid})
        for (int w = 1; w <= 34; ++w)
            for (int h : {1, 2, 5, w, 21, 32, 34}) {
                const int x = (w * 7) % 13 + 1, y = (h * 5) % 11 + 1;
                for (TBitmap* bitmap : {&Bitmap, &merged}) {
                    bitmap->SetSize(0, 0);
                    bitmap->SetSize(50, 50);
                    TCanvas& c = *bitmap->Canvas;
                    c.Brush->Color = clBlack;
                    c.Brush->Style = bsSolid;
                    c.FillRect(Rect(0, 0, 50, 50));
                    c.Pen->Color = clWhite;
                    c.Pen->Mode = bitmap == &Bitmap ? pmCopy : pmMerge;
                    c.Brush->Color = clGray;
                    c.Brush->Style = brush;
                    c.Ellipse(x, y, x + w, y + h);
                }
                for (int py = 0; py < 50; ++py)
                    for (int px = 0; px < 50; ++px)
                        ASSERT_EQ(At(px, py), merged.Canvas->Pixels[px][py])
                            << "box " << w << " x " << h << " brush " << int(brush) << " at " << px << "," << py;
            }
}

// Drawing twice with pmXor, or with pmNot, gives back the picture, whatever the figure.
TEST_F(CanvasPixelsTest, XorAndNotDrawnTwiceRestore)
{
    const TPoint triangle[] = {{3, 3}, {35, 8}, {12, 27}};
    const std::pair<const char*, std::function<void(TCanvas&)>> figures[] = {
        {"line", [](TCanvas& c) { c.MoveTo(1, 2); c.LineTo(37, 26); }},
        {"rectangle", [](TCanvas& c) { c.Rectangle(3, 4, 30, 25); }},
        {"ellipse", [](TCanvas& c) { c.Ellipse(3, 4, 30, 25); }},
        {"polygon", [&](TCanvas& c) { c.Polygon(triangle); }},
        {"polyline", [&](TCanvas& c) { c.Polyline(triangle); }},
    };
    for (TPenMode mode : {pmXor, pmNot}) {
        for (int width : {1, 3}) {
            for (const auto& [name, draw] : figures) {
                PaintBands();
                const auto before = Snapshot();
                Canvas().Pen->Mode = mode;
                Canvas().Pen->Width = width;
                Canvas().Pen->Color = RGB(0x5A, 0xC3, 0x0F);
                Canvas().Brush->Style = bsClear;
                draw(Canvas());
                EXPECT_NE(Snapshot(), before) << name;
                draw(Canvas());
                EXPECT_EQ(Snapshot(), before) << name << " mode " << mode << " width " << width;
                Canvas().Pen->Mode = pmCopy;
                Canvas().Brush->Style = bsSolid;
            }
        }
    }
}

TEST_F(CanvasPixelsTest, XorWithWhiteInvertsThePixels)
{
    PaintBands();
    Canvas().Pen->Mode = pmXor;
    Canvas().Pen->Color = clWhite;
    Canvas().MoveTo(0, 2);
    Canvas().LineTo(40, 2);
    EXPECT_EQ(At(7, 2), RGB(0, 255, 255)); // red band inverted
}

TEST_F(CanvasPixelsTest, PixelsSetOnePixelWhateverThePenMode)
{
    Canvas().Pen->Mode = pmXor;
    Canvas().Pixels[3][4] = clBlue;
    EXPECT_EQ(At(3, 4), clBlue);
    EXPECT_EQ(Painted().size(), 1u);
    EXPECT_EQ(At(40, 0), -1);
    EXPECT_EQ(At(-1, 0), -1);
    Canvas().Pixels[-1][0] = clRed; // ignored
    EXPECT_EQ(Painted().size(), 1u);
}

class CanvasTextTest : public BitmapTest {
protected:
    CanvasTextTest()
    {
        Bitmap.SetSize(120, 80);
        Canvas().Brush->Color = clBlue;
        Canvas().FillRect(Rect(0, 0, 120, 80));
        Canvas().Font->Name = "Arial";
        Canvas().Font->Size = 10;
        Canvas().Font->Color = clBlack;
    }
};

TEST_F(CanvasTextTest, OpaqueTextPaintsItsCellWithTheBrush)
{
    Canvas().Brush->Color = clYellow;
    Canvas().TextOut(10, 20, "Hg");
    const TSize cell = Canvas().TextExtent("Hg");
    ASSERT_GT(cell.cx, 0);
    EXPECT_EQ(PaintedBounds(clBlue), Rect(10, 20, 10 + cell.cx, 20 + cell.cy));
    int ink = 0;
    for (const TPoint& p : Painted(clBlue)) {
        const TColor c = At(p.X, p.Y);
        EXPECT_TRUE(c == clYellow || c == clBlack) << "antialiased or stray colour at " << p.X << "," << p.Y;
        ink += c == clBlack;
    }
    EXPECT_GT(ink, 10);
    EXPECT_EQ(Canvas().PenPos, Point(10 + cell.cx, 20));
}

TEST_F(CanvasTextTest, TransparentTextLeavesTheBackground)
{
    Canvas().Brush->Style = bsClear;
    Canvas().TextOut(10, 20, "Hg");
    const TSize cell = Canvas().TextExtent("Hg");
    const TRect bounds = PaintedBounds(clBlue);
    EXPECT_GE(bounds.Left, 10);
    EXPECT_GE(bounds.Top, 20);
    EXPECT_LE(bounds.Right, 10 + cell.cx);
    EXPECT_LE(bounds.Bottom, 20 + cell.cy);
    for (const TPoint& p : Painted(clBlue))
        EXPECT_EQ(At(p.X, p.Y), clBlack);
}

// Upright text is written from the pixels drawn once for its font and caption. Wherever it lies, partly off the
// image too, and in whatever colour, it must be what the painter draws (TextRect over the whole image, which is
// never stamped), with the cell painted under an opaque brush and the pen moved past it.
TEST_F(CanvasTextTest, TextIsWhatThePainterDrawsWhereverItLies)
{
    struct Case {
        const char* Font;
        int Size;
        TFontStyles Style;
        const char* Caption;
    };
    const Case cases[] = {
        {"Arial", 10, TFontStyles(), "12.3"},
        {"Arial", 10, TFontStyles(), "Hg"},
        {"Tahoma", 8, TFontStyles() << fsBold, "Wreck 7"},
        {"Courier New", 14, TFontStyles() << fsItalic << fsUnderline, "Ärger_j"},
        {"Times New Roman", 30, TFontStyles() << fsStrikeOut, "fW"},
    };
    const TPoint places[] = {{10, 20}, {3, 50}, {-7, -4}, {100, 70}, {60, 30}};
    TBitmap painted;
    for (const Case& c : cases)
        for (const TPoint& at : places)
            for (TBrushStyle brush : {bsClear, bsSolid}) {
                TSize cell;
                TPoint penPos;
                for (TBitmap* bitmap : {&Bitmap, &painted}) {
                    bitmap->SetSize(0, 0);
                    bitmap->SetSize(120, 80);
                    TCanvas& canvas = *bitmap->Canvas;
                    canvas.Brush->Color = clBlue;
                    canvas.Brush->Style = bsSolid;
                    canvas.FillRect(Rect(0, 0, 120, 80));
                    canvas.Font->Name = c.Font;
                    canvas.Font->Size = c.Size;
                    canvas.Font->Style = c.Style;
                    canvas.Font->Color = at.X < 50 ? clWhite : RGB(200, 30, 90);
                    canvas.Brush->Color = clYellow;
                    canvas.Brush->Style = brush;
                    if (bitmap == &Bitmap) {
                        canvas.TextOut(at.X, at.Y, c.Caption);
                        cell = canvas.TextExtent(c.Caption);
                        penPos = canvas.PenPos;
                        continue;
                    }
                    if (brush == bsSolid)
                        canvas.FillRect(Rect(at.X, at.Y, at.X + cell.cx, at.Y + cell.cy));
                    canvas.Brush->Style = bsClear;
                    canvas.TextRect(Rect(0, 0, 120, 80), at.X, at.Y, c.Caption);
                }
                EXPECT_EQ(penPos, Point(at.X + cell.cx, at.Y));
                for (int y = 0; y < 80; ++y)
                    for (int x = 0; x < 120; ++x)
                        ASSERT_EQ(At(x, y), painted.Canvas->Pixels[x][y])
                            << c.Font << " \"" << c.Caption << "\" at " << at.X << "," << at.Y << " brush "
                            << int(brush) << ": pixel " << x << "," << y;
            }
}

TEST_F(CanvasTextTest, OrientationRotatesCounterClockwiseAboutTheOrigin)
{
    Canvas().Brush->Color = clYellow;
    Canvas().Font->Orientation = 900;
    Canvas().TextOut(30, 70, "Hg");
    const TSize cell = Canvas().TextExtent("Hg");
    // Turned a quarter left, the cell runs upwards from (30, 70) with its top side on the left.
    EXPECT_EQ(PaintedBounds(clBlue), Rect(30, 70 - cell.cx, 30 + cell.cy, 70));
}

TEST_F(CanvasTextTest, TextRectClipsAndPaintsTheWholeRectangle)
{
    Canvas().Brush->Color = clYellow;
    Canvas().TextRect(Rect(10, 10, 16, 40), 12, 12, "Wide text");
    EXPECT_EQ(PaintedBounds(clBlue), Rect(10, 10, 16, 40));
}

// Every kind of drawing call, with pen modes, widths, brushes, texts with clips and rotation, and reads of
// pixels in between.
void DrawEverything(TCanvas& c)
{
    c.Brush->Color = clNavy;
    c.Brush->Style = bsSolid;
    c.FillRect(Rect(0, 0, 120, 90));
    c.Pen->Color = clYellow;
    c.MoveTo(3, 4);
    c.LineTo(100, 60);
    c.Pen->Width = 3;
    c.Pen->Color = clRed;
    c.LineTo(10, 80);
    c.Pen->Width = 1;
    c.Brush->Color = clLime;
    c.Rectangle(20, 20, 50, 40);
    c.Brush->Style = bsClear;
    c.Ellipse(60, 10, 90, 35);
    c.Pen->Style = psDot;
    const TPoint polygon[] = {{5, 50}, {40, 85}, {70, 50}};
    c.Polygon(polygon);
    c.Pen->Style = psSolid;
    c.Pen->Mode = pmXor;
    c.Pen->Color = clWhite;
    c.MoveTo(0, 45);
    c.LineTo(119, 45);
    c.Pen->Mode = pmCopy;
    c.Pixels[7][7] = c.Pixels[50][30] == clLime ? clFuchsia : clAqua;
    c.Font->Color = clWhite;
    c.Font->Orientation = 300;
    c.TextOut(30, 70, "Depth");
    c.Font->Orientation = 0;
    c.Brush->Style = bsSolid;
    c.Brush->Color = clMaroon;
    c.TextRect(Rect(80, 60, 110, 75), 82, 62, "12.5");
    c.Arc(10, 10, 40, 40, 40, 10, 10, 40);
    c.FrameRect(Rect(90, 40, 118, 58));
    c.CopyRect(Rect(0, 0, 20, 20), &c, Rect(20, 20, 40, 40));
    c.Pen->Width = 2;
    c.Polyline(polygon);
}

// A locked canvas shares one painter across its calls and gives every pixel exactly as unlocked.
TEST_F(CanvasPixelsTest, LockedCanvasDrawsTheSamePixels)
{
    TBitmap locked;
    locked.PixelFormat = pf32bit;
    locked.SetSize(120, 90);
    Bitmap.PixelFormat = pf32bit;
    Bitmap.SetSize(120, 90);
    DrawEverything(Canvas());
    {
        TCanvasLock lock(locked.Canvas);
        EXPECT_EQ(locked.Canvas->LockCount, 1);
        DrawEverything(*locked.Canvas);
    }
    EXPECT_EQ(locked.Canvas->LockCount, 0);
    for (int y = 0; y < 90; ++y)
        for (int x = 0; x < 120; ++x)
            ASSERT_EQ(locked.Canvas->Pixels[x][y], At(x, y)) << x << "," << y;
}

} // namespace
