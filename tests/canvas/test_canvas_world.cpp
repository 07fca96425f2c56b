// World window, transforms, extents and hit look-up of the map canvas control.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/canvas/CanvasTesting.h"

TEST(CanvasWorld, FreshCanvasMapsTheWindowCentreToTheClientCentre)
{
    TQuarexCanvas canvas(nullptr);
    ASSERT_EQ(canvas.ClientWidth, 400);
    ASSERT_EQ(canvas.ClientHeight, 300);
    ExpectWindow(canvas, 0, 1000, 0, 1000);
    int px = 0;
    int py = 0;
    canvas.WorldToScreen(500, 500, px, py);
    EXPECT_EQ(px, 200);
    EXPECT_EQ(py, 150);
    // Truncation toward zero, also left of and above the client.
    canvas.WorldToScreen(-1, 1001, px, py);
    EXPECT_EQ(px, 0);
    EXPECT_EQ(py, 0);
    canvas.WorldToScreen(-3, 1004, px, py);
    EXPECT_EQ(px, -1);
    EXPECT_EQ(py, -1);
    EXPECT_EQ(canvas.WorldToAbsX(250), 100);
    EXPECT_EQ(canvas.WorldToAbsY(0), 300);
}

TEST(CanvasWorld, ResizeWidensTheWindowToTheClientAspectAboutItsCentre)
{
    TQuarexCanvas canvas(nullptr);
    canvas.Dirty = false;
    canvas.Resize();
    ExpectWindow(canvas, -166.6667, 1166.6667, 0, 1000);
    EXPECT_TRUE(canvas.Dirty);
    // A window too wide for the client grows in height instead.
    canvas.WorldSet(0, 100, 1000, 0);
    canvas.Resize();
    ExpectWindow(canvas, 0, 1000, -325, 425);
}

TEST(CanvasWorld, WorldSetStoresItsArgumentsInTheirOrder)
{
    TQuarexCanvas canvas(nullptr);
    canvas.Dirty = false;
    canvas.WorldSet(0, 100, 50, 0);
    EXPECT_EQ(canvas.WorldLeft, 0);
    EXPECT_EQ(canvas.WorldTop, 100);
    EXPECT_EQ(canvas.WorldRight, 50);
    EXPECT_EQ(canvas.WorldBottom, 0);
    EXPECT_TRUE(canvas.Dirty);
}

TEST(CanvasWorld, EmptyWindowAndEmptyClientDoNotDivideByZero)
{
    TQuarexCanvas canvas(nullptr);
    canvas.WorldSet(10, 20, 10, 20);
    int px = -7;
    int py = -7;
    canvas.WorldToScreen(11, 19, px, py);
    EXPECT_EQ(px, 400);
    EXPECT_EQ(py, 300);
    canvas.SetBounds(0, 0, 0, 0);
    double x = 0;
    double y = 0;
    canvas.ScreenToWorld(3, 4, x, y);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 20);
}

TEST(CanvasWorld, ScreenToWorldInvertsTheMapping)
{
    TQuarexCanvas canvas(nullptr);
    canvas.WorldSet(-200, 900, 600, 300);
    double x = 0;
    double y = 0;
    canvas.ScreenToWorld(100, 75, x, y);
    EXPECT_DOUBLE_EQ(x, 0);
    EXPECT_DOUBLE_EQ(y, 750);
    canvas.WorldPan(10, -20);
    ExpectWindow(canvas, -190, 610, 280, 880);
}

TEST(CanvasWorld, ZoomKeepsThePointUnderItsPixelAndClampsTheScale)
{
    struct Case {
        double Factor;
        double Width;
    };
    const Case cases[] = {{0.1, 1200}, {-0.1, 1466.6667}, {1, 133.3333}, {5, 133.3333}, {-10, 13333.333},
                          {-100, 13333.333}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Factor);
        TQuarexCanvas canvas(nullptr);
        canvas.Resize(); // -166.67 .. 1166.67 x 0 .. 1000
        int beforeX = 0;
        int beforeY = 0;
        canvas.WorldToScreen(300, 400, beforeX, beforeY);
        canvas.WorldZoom(0, c.Factor, 300, 400);
        EXPECT_NEAR(canvas.GetWorldWidth(), c.Width, 1e-3);
        EXPECT_NEAR(canvas.GetWorldWidth() / canvas.GetWorldHeight(), 400.0 / 300.0, 1e-9);
        int afterX = 0;
        int afterY = 0;
        canvas.WorldToScreen(300, 400, afterX, afterY);
        EXPECT_NEAR(afterX, beforeX, 1);
        EXPECT_NEAR(afterY, beforeY, 1);
    }
}

TEST(CanvasWorld, ExtentsFitTheLineWithAMarginAtTheClientAspect)
{
    TQuarexCanvas canvas(nullptr);
    EXPECT_EQ(canvas.DrawLine(0, 0, 100, 50, 0), 1);
    canvas.WorldExtents();
    ExpectWindow(canvas, -5, 105, -16.25, 66.25);
}

TEST(CanvasWorld, ExtentsCountVisibleShapesOnHiddenLayersAndSkipBrokenBoxes)
{
    TQuarexCanvas canvas(nullptr);
    const int hidden = canvas.LayerOpen("Hidden");
    canvas.SetLayerVisible(hidden, false);
    canvas.DrawLine(0, 0, 100, 50, hidden);
    canvas.DrawLine(-5000, -5000, 9000, 9000, 0);
    canvas.Shapes.back()->Visible = false;
    canvas.DrawLine(0, 0, 2e15, 10, 0);
    canvas.WorldExtents();
    ExpectWindow(canvas, -5, 105, -16.25, 66.25);
}

TEST(CanvasWorld, ExtentsSkipBoxesThatAreNotNumbers)
{
    // A point computed from a failed conversion must not hide the rest of the drawing.
    TQuarexCanvas canvas(nullptr);
    const double nan = std::nan("");
    canvas.DrawPoint(nan, nan, 0);
    canvas.DrawLine(0, 0, 100, 50, 0);
    canvas.DrawPoint(10, nan, 0);
    canvas.WorldExtents();
    ExpectWindow(canvas, -5, 105, -16.25, 66.25);
}

TEST(CanvasWorld, AClientWithoutWidthKeepsTheWindowFinite)
{
    // A map panel collapsed to nothing: extents and zoom keep the window's own proportions, and the
    // next size refits it.
    TQuarexCanvas canvas(nullptr);
    canvas.DrawLine(0, 0, 100, 50, 0);
    canvas.SetBounds(0, 0, 0, 300);
    canvas.WorldExtents();
    ExpectWindow(canvas, -5, 105, -2.5, 52.5);
    canvas.WorldZoom(0, 0.5, 50, 25);
    ExpectWindow(canvas, 22.5, 77.5, 11.25, 38.75);
    canvas.WorldExtents();
    canvas.SetBounds(0, 0, 400, 300);
    ExpectWindow(canvas, -5, 105, -16.25, 66.25);
}

TEST(CanvasWorld, ExtentsOfNothingOrOfNoAreaGiveTheDefaultWindow)
{
    TQuarexCanvas canvas(nullptr);
    canvas.WorldSet(5, 6, 7, 8);
    canvas.WorldExtents();
    ExpectWindow(canvas, 0, 1000, 0, 1000);

    auto* point = AppendPoint(canvas, 50, 50);
    point->Size = 0;
    point->UpdateBounds();
    canvas.WorldSet(5, 6, 7, 8);
    canvas.WorldExtents();
    ExpectWindow(canvas, 0, 1000, 0, 1000);
}

TEST(CanvasWorld, ShapeAtUsesFivePixelsAndPrefersTheTopmostVisibleShape)
{
    TQuarexCanvas canvas(nullptr); // 1000 world units over 400 pixels: 12.5 units of tolerance
    const long lower = canvas.DrawLine(0, 100, 1000, 100, 0);
    const long upper = canvas.DrawLine(500, 0, 500, 1000, 0);
    EXPECT_EQ(canvas.GetShapeAt(500, 100), upper);
    EXPECT_EQ(canvas.GetShapeAt(200, 112), lower);
    EXPECT_EQ(canvas.GetShapeAt(200, 113), -1);
    canvas.FindShape(upper)->Visible = false;
    EXPECT_EQ(canvas.GetShapeAt(500, 100), lower);
    // Layer visibility does not hide a shape from the look-up.
    canvas.SetLayerVisible(0, false);
    EXPECT_EQ(canvas.GetShapeAt(500, 100), lower);
}

TEST(CanvasWorld, LookUpsReturnNullForUnknownIds)
{
    TQuarexCanvas canvas(nullptr);
    const long id = canvas.DrawLine(0, 0, 1, 1, 0);
    EXPECT_EQ(canvas.FindShape(id)->Id, id);
    EXPECT_EQ(canvas.FindShape(id + 1), nullptr);
    EXPECT_EQ(canvas.FindLayer(0)->Name, "Default");
    EXPECT_EQ(canvas.FindLayer(1), nullptr);
}

TEST(CanvasWorld, DrawLineOnAnUnknownLayerGoesToDefaultWithTheLayerPen)
{
    TQuarexCanvas canvas(nullptr);
    const int red = canvas.LayerOpen("Red");
    canvas.SetLayerPenFg(red, clRed);
    canvas.SetLayerPenWidth(red, 3);
    const long onRed = canvas.DrawLine(0, 0, 1, 1, red);
    EXPECT_EQ(canvas.FindShape(onRed)->PenColor, clRed);
    EXPECT_EQ(canvas.FindShape(onRed)->PenWidth, 3);
    EXPECT_EQ(canvas.CurrentLayer, red);
    const long lost = canvas.DrawLine(0, 0, 1, 1, 99);
    EXPECT_EQ(canvas.FindShape(lost)->LayerId, 0);
    EXPECT_EQ(canvas.CurrentLayer, 0);
    EXPECT_EQ(canvas.ShapeCount, 2);
}
