// Painting of the map canvas control: the back buffer, the shape passes, contrast and the grid.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/vcl/RecordingCanvas.h"
#include "tests/canvas/CanvasTesting.h"

namespace {
// A canvas whose window shows one world unit per pixel: 0..400 x 0..300.
class OneToOneCanvas : public testing::Test {
protected:
    OneToOneCanvas() { canvas.WorldSet(0, 300, 400, 0); }

    // Whether any pixel of the back buffer in x0..x1 x y0..y1 (inclusive) differs from the background.
    bool Inked(int x0, int y0, int x1, int y1) const
    {
        for (int x = x0; x <= x1; ++x)
            for (int y = y0; y <= y1; ++y)
                if (canvas.BackBuffer->Canvas->GetPixel(x, y) != canvas.BackColor)
                    return true;
        return false;
    }

    TQuarexCanvas canvas{nullptr};
};

TEST_F(OneToOneCanvas, DefaultPointPaintsAnEightPixelSquare)
{
    AppendPoint(canvas, 100.5, 200.5);
    canvas.Paint();
    TCanvas* buffer = canvas.BackBuffer->Canvas;
    ASSERT_EQ(canvas.BackBuffer->Width, 400);
    ASSERT_EQ(canvas.BackBuffer->Height, 300);
    for (int x = 94; x <= 105; ++x)
        for (int y = 93; y <= 104; ++y) {
            const bool inside = x >= 96 && x <= 103 && y >= 95 && y <= 102;
            EXPECT_EQ(buffer->GetPixel(x, y), inside ? clBlack : clWhite) << x << "," << y;
        }
}

TEST_F(OneToOneCanvas, PointsCloserThanThreePixelsToTheLastDrawnAreDropped)
{
    struct Case {
        double Dx, Dy;
        size_t Drawn;
    };
    const Case cases[] = {{2, 0, 1}, {0, 2, 1}, {2, 2, 1}, {3, 0, 2}, {0, 3, 2}, {-3, 2, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Dx << "," << c.Dy);
        TQuarexCanvas points(nullptr);
        points.WorldSet(0, 300, 400, 0);
        AppendPoint(points, 100, 100);
        AppendPoint(points, 100 + c.Dx, 100 + c.Dy);
        TRecordingCanvas recorder;
        points.DrawAllShapes(&recorder);
        EXPECT_EQ(recorder.CallsOf("FillRect").size(), c.Drawn);
    }
}

TEST_F(OneToOneCanvas, OneTextPerSixtyPixelCell)
{
    AppendText(canvas, 10, 290, "first");    // pixel (10, 10): cell 0, 0
    AppendText(canvas, 50, 250, "second");   // pixel (50, 50): the same cell
    AppendText(canvas, 70, 290, "third");    // pixel (70, 10): cell 1, 0
    AppendText(canvas, -30, 290, "fourth");  // left of the client: column 0, taken
    AppendText(canvas, 10, 230, "fifth");    // pixel (10, 70): cell 0, 1
    TRecordingCanvas recorder;
    canvas.DrawAllShapes(&recorder);
    std::vector<String> drawn;
    for (const TCanvasCall& call : recorder.CallsOf("TextOut"))
        drawn.push_back(call.Text);
    EXPECT_EQ(drawn, (std::vector<String>{"first", "third", "fifth"}));
}

TEST_F(OneToOneCanvas, TextsOfTheirCellsAreDrawnInListOrderOverTheOtherShapes)
{
    AppendText(canvas, 190, 170, "lower right"); // pixel (190, 130): cell 3, 2
    AppendPoint(canvas, 300, 200);
    AppendText(canvas, 10, 290, "upper left");   // pixel (10, 10): cell 0, 0
    AppendText(canvas, 200, 160, "hidden");      // pixel (200, 140): cell 3, 2, taken
    AppendText(canvas, 130, 290, "upper");       // pixel (130, 10): cell 2, 0
    TRecordingCanvas recorder;
    canvas.DrawAllShapes(&recorder);
    std::vector<String> drawn;
    for (const TCanvasCall& call : recorder.Calls)
        if (call.Op == "TextOut")
            drawn.push_back(call.Text);
        else if (call.Op == "FillRect")
            drawn.push_back("point");
    EXPECT_EQ(drawn, (std::vector<String>{"point", "lower right", "upper left", "upper"}));
}

TEST_F(OneToOneCanvas, AtMostHalfAMillionShapesAreDrawnPerRebuildTextsIncluded)
{
    // Counts the markers and texts instead of recording them, so half a million stay cheap.
    struct TCountingCanvas : TRecordingCanvas {
        size_t Fills = 0;
        size_t Texts = 0;
        void FillRect(const TRect&) override { ++Fills; }
        void TextOut(int, int, const String&) override { ++Texts; }
    } counter;
    // Points alternating between two pixels 10 apart: none is thinned away.
    constexpr size_t Cap = 500000;
    canvas.Shapes.reserve(Cap + 2);
    for (size_t i = 0; i <= Cap; ++i)
        AppendPoint(canvas, i % 2 ? 110 : 100, 100);
    AppendText(canvas, 200, 200, "late");
    canvas.DrawAllShapes(&counter);
    EXPECT_EQ(counter.Fills, Cap);
    EXPECT_EQ(counter.Texts, 0u);

    // Below the cap the text pass draws on.
    canvas.Shapes.erase(canvas.Shapes.begin(), canvas.Shapes.begin() + 2);
    counter.Fills = 0;
    canvas.DrawAllShapes(&counter);
    EXPECT_EQ(counter.Fills, Cap - 1);
    EXPECT_EQ(counter.Texts, 1u);
}

TEST_F(OneToOneCanvas, HiddenLayerHidesItsShapesFromPaintingOnly)
{
    const int hidden = canvas.LayerOpen("Hidden");
    const TQPoint* point = AppendPoint(canvas, 100, 100, hidden);
    canvas.SetLayerVisible(hidden, false);
    canvas.Paint();
    EXPECT_FALSE(Inked(90, 190, 110, 210));
    EXPECT_EQ(canvas.GetShapeAt(100, 100), point->Id);

    // A layer id that no layer has yet is not drawn either.
    AppendPoint(canvas, 200, 100, canvas.NextLayerId);
    canvas.SetLayerVisible(hidden, true);
    canvas.Paint();
    EXPECT_TRUE(Inked(96, 196, 103, 203));
    EXPECT_FALSE(Inked(190, 190, 210, 210));
}

TEST_F(OneToOneCanvas, ShapesOutsideTheWindowOrBelowHalfAPixelAreNotDrawn)
{
    canvas.DrawLine(500, 10, 600, 10, 0);        // right of the window
    auto circle = std::make_unique<TQCircle>();
    circle->CX = 100;
    circle->CY = 100;
    circle->Radius = 0.2;                       // 0.4 units across: below half a pixel
    AppendShape(canvas, std::move(circle), 19, 0);
    canvas.DrawLine(50, 50, 50.1, 50.1, 0);      // lines are never dropped for their size
    TRecordingCanvas recorder;
    canvas.DrawAllShapes(&recorder);
    EXPECT_TRUE(recorder.CallsOf("Ellipse").empty());
    ASSERT_EQ(recorder.CallsOf("LineTo").size(), 1u);
}

TEST_F(OneToOneCanvas, PenColourIsMadeVisibleOnTheBackgroundAndRestored)
{
    const long white = canvas.DrawLine(10, 10, 100, 10, 0);
    canvas.FindShape(white)->PenColor = clWhite;
    const long red = canvas.DrawLine(10, 20, 100, 20, 0);
    canvas.FindShape(red)->PenColor = clRed;
    TRecordingCanvas recorder;
    canvas.DrawAllShapes(&recorder);
    const auto lines = recorder.CallsOf("LineTo");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].Pen.Color, clBlack);
    EXPECT_EQ(lines[1].Pen.Color, clRed);
    EXPECT_EQ(canvas.FindShape(white)->PenColor, clWhite);
}

// On a night background a black or white text and a black line show white; pale turns black only on a light
// background. Pixels of the back buffer, as the user sees them.
TEST_F(OneToOneCanvas, TextsAndShapesStayVisibleOnADarkBackground)
{
    const struct {
        const char* What;
        TColor Back, Pen, Ink, LineInk;
    } cases[] = {
        {"black on black", clBlack, clBlack, clWhite, clWhite},
        {"white on black", clBlack, clWhite, clWhite, clWhite},
        {"white on navy", clNavy, clWhite, clWhite, clWhite},
        {"yellow on black", clBlack, clYellow, clYellow, clYellow},
        {"white on white", clWhite, clWhite, clBlack, clBlack},
        {"pale on a light grey", RGB(200, 200, 200), RGB(230, 230, 230), clBlack, RGB(230, 230, 230)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        TQuarexCanvas night(nullptr);
        night.WorldSet(0, 300, 400, 0);
        night.SetBackColor(c.Back);
        TQText* text = AppendText(night, 20, 250, "WWWW");
        text->Height = 20;
        text->PenColor = c.Pen;
        const long line = night.DrawLine(20, 100, 200, 100, 0);
        night.FindShape(line)->PenColor = c.Pen;
        night.FindShape(line)->PenWidth = 3;
        night.Dirty = true;
        night.Paint();
        // Every pixel of the text's box is the background or the ink (antialiasing blends the two).
        int inked = 0;
        for (int x = 15; x < 140; ++x) {
            for (int y = 20; y < 80; ++y) {
                const TColor pixel = night.BackBuffer->Canvas->GetPixel(x, y);
                inked += pixel == c.Ink;
            }
        }
        EXPECT_GT(inked, 40);
        EXPECT_EQ(night.BackBuffer->Canvas->GetPixel(100, 200), c.LineInk);
    }
}

TEST_F(OneToOneCanvas, BackBufferIsRebuiltOnlyWhenDirtyResizedOrSelectionChanged)
{
    TQPoint* point = AppendPoint(canvas, 100, 100);
    canvas.Paint();
    ASSERT_TRUE(Inked(96, 196, 103, 203));
    EXPECT_FALSE(canvas.Dirty);

    // A change behind the canvas's back shows only once something asks for a rebuild.
    point->X = 300;
    point->UpdateBounds();
    canvas.Paint();
    EXPECT_TRUE(Inked(96, 196, 103, 203));
    EXPECT_FALSE(Inked(296, 196, 303, 203));

    canvas.Dirty = true;
    canvas.Paint();
    EXPECT_FALSE(Inked(96, 196, 103, 203));
    EXPECT_TRUE(Inked(296, 196, 303, 203));

    point->Selected = true;
    canvas.SelectionChanged = true;
    canvas.Paint();
    EXPECT_EQ(canvas.BackBuffer->Canvas->GetPixel(300, 200), clRed);
    EXPECT_FALSE(canvas.SelectionChanged);

    point->Selected = false;
    canvas.SetBounds(0, 0, 200, 300);
    canvas.WorldSet(0, 300, 400, 0);
    canvas.Dirty = false;
    canvas.Paint();
    EXPECT_EQ(canvas.BackBuffer->Width, 200);
}

TEST_F(OneToOneCanvas, SetBackColorRepaintsOnlyOnAChange)
{
    canvas.Paint();
    canvas.SetBackColor(clWhite);
    EXPECT_FALSE(canvas.Dirty);
    canvas.SetBackColor(clNavy);
    canvas.Paint();
    EXPECT_EQ(canvas.BackBuffer->Canvas->GetPixel(5, 5), clNavy);
}

TEST(CanvasColors, ContrastColourAgainstTheBackground)
{
    struct Case {
        TColor Back, Colour, Expected;
    };
    const Case cases[] = {
        {clWhite, clWhite, clBlack},        // both pale
        {clWhite, 0xF0F0F0, clBlack},
        {clBlack, clBlack, clWhite},        // both dark
        {0x808080, 0x7F7F7F, clWhite},      // too close, background not above 128
        {0x909090, 0x8A8A8A, clBlack},      // too close, background above 128
        {clWhite, clRed, clRed},            // far enough
        {clBlack, clRed, clRed},
        {clNavy, 0x000070, clWhite},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.Back << " " << c.Colour);
        TQuarexCanvas canvas(nullptr);
        canvas.SetBackColor(c.Back);
        EXPECT_EQ(canvas.GetContrastColor(c.Colour), c.Expected);
    }
}

TEST(CanvasGrid, NiceGridStepIsOneTwoOrFiveTimesAPowerOfTen)
{
    struct Case {
        double Span;
        int Divisions;
        double Step;
    };
    const Case cases[] = {{1000, 4, 200}, {2, 4, 0.5}, {400, 4, 100}, {700, 4, 200}, {1300, 4, 200}, {2000, 4, 500},
                          {3000, 4, 1000}, {1, 4, 0.2}, {0.004, 4, 0.001}, {0, 4, 1}, {-5, 4, 1}, {100, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Span);
        EXPECT_NEAR(TQuarexCanvas::NiceGridStep(c.Span, c.Divisions), c.Step, c.Step * 1e-12);
    }
}

std::vector<String> Labels(const TRecordingCanvas& recorder)
{
    std::vector<String> texts;
    for (const TCanvasCall& call : recorder.CallsOf("TextOut"))
        texts.push_back(call.Text);
    return texts;
}

TEST(CanvasGrid, AutomaticStepLinesAndLabels)
{
    TQuarexCanvas canvas(nullptr); // 0..1000 x 0..1000 on 400 x 300: step 200
    canvas.GridVisible = true;
    TRecordingCanvas recorder;
    canvas.DrawGrid(&recorder);
    // x: 0, 200, ..., 1000; y likewise: six lines each.
    EXPECT_EQ(recorder.CallsOf("LineTo").size(), 12u);
    EXPECT_EQ(recorder.CallsOf("LineTo")[0].Pen.Style, psDot);
    // x labels where 5 <= px <= 350, y labels where 15 <= py <= 280.
    EXPECT_EQ(Labels(recorder), (std::vector<String>{"200", "400", "600", "800", "200", "400", "600", "800"}));
}

TEST(CanvasGrid, SmallStepsUseThreeDecimalsAndOriginAxesShowOnlyStrictlyInside)
{
    TQuarexCanvas canvas(nullptr);
    canvas.GridVisible = true;
    canvas.WorldSet(-1, 0.75, 1, -0.75); // width 2: step 0.5
    TRecordingCanvas recorder;
    canvas.DrawGrid(&recorder);
    const auto labels = Labels(recorder);
    EXPECT_NE(std::find(labels.begin(), labels.end(), "-0.5"), labels.end());
    const auto lines = recorder.CallsOf("LineTo");
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 1].Pen.Color, clRed);
    EXPECT_EQ(lines[lines.size() - 2].Pen.Color, clRed);

    canvas.WorldSet(0, 1000, 1000, 0); // origin on the edge: no axes
    TRecordingCanvas edge;
    canvas.DrawGrid(&edge);
    for (const TCanvasCall& line : edge.CallsOf("LineTo"))
        EXPECT_NE(line.Pen.Color, clRed);

    canvas.GridVisible = false;
    TRecordingCanvas none;
    canvas.DrawGrid(&none);
    EXPECT_TRUE(none.Calls.empty());
}

TEST(CanvasGrid, DegenerateSpacingsEndTheLoops)
{
    const double spacings[] = {1e-300, 1e-6, std::numeric_limits<double>::quiet_NaN(),
                               std::numeric_limits<double>::infinity()};
    for (double spacing : spacings) {
        SCOPED_TRACE(spacing);
        TQuarexCanvas canvas(nullptr);
        canvas.GridVisible = true;
        canvas.GridAutoScale = false;
        canvas.GridSpacingX = spacing;
        canvas.GridSpacingY = spacing;
        TRecordingCanvas recorder;
        canvas.DrawGrid(&recorder);
        EXPECT_LE(recorder.CallsOf("LineTo").size(), 4002u);
    }
    // A window far from the origin where one step is below the spacing of doubles.
    TQuarexCanvas far(nullptr);
    far.GridVisible = true;
    far.GridAutoScale = false;
    far.GridSpacingX = far.GridSpacingY = 1e-9;
    far.WorldSet(1e12, 1e12 + 1, 1e12 + 1, 1e12);
    TRecordingCanvas recorder;
    far.DrawGrid(&recorder);
    EXPECT_LE(recorder.CallsOf("LineTo").size(), 4000u);
    // A NaN window draws nothing and returns.
    far.WorldSet(std::nan(""), 1, 1, 0);
    TRecordingCanvas nan;
    far.DrawGrid(&nan);
    EXPECT_TRUE(nan.CallsOf("LineTo").empty());
}

} // namespace
