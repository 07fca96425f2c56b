// Deletion and selection on the map canvas: flags and the id list, polygon selection, the drawn route.
#include <gtest/gtest.h>

#include "tests/canvas/CanvasTesting.h"

namespace {
// Fixture for the tests that share a canvas: built with a null argument and holding five points on
// layer 0, so a test can name them by ids 1 to 5 and find each at x = (id - 1) * 100.
class Selection : public testing::Test {
protected:
    // Five points on layer 0 at x = 0, 100, ..., 400 (ids 1..5).
    Selection()
    {
        for (int i = 0; i < 5; ++i)
            canvas.DrawPoint(i * 100, 0, 0);
    }

    // Ids of all shapes in drawing order; tests compare it after a deletion to see which shapes
    // are left and that the survivors keep their ids.
    std::vector<int> Ids() const
    {
        std::vector<int> ids;
        for (const auto& shape : canvas.Shapes)
            ids.push_back(shape->Id);
        return ids;
    }

    // A copy of the selection id list. The list can hold one id more than once, and ids of no
    // shape, so tests check it alongside SelectedShapeCount, which counts the shapes flagged as
    // selected.
    std::vector<long> Listed() const { return canvas.SelectedIds; }

    TQuarexCanvas canvas{nullptr};
};

// The square (x0, y0)-(x1, y1) as a polygon.
std::vector<TWorldPoint> Square(double x0, double y0, double x1, double y1)
{
    // Corners go (x0, y0), (x1, y0), (x1, y1), (x0, y1), so Square(0, 0, 10, 10) runs (0, 0), (10,
    // 0), (10, 10), (0, 10).
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

TEST_F(Selection, SelectingTwiceListsTwiceButFlagsOnce)
{
    // Dirty is cleared first so the check below shows that ShapeSelect itself sets it.
    canvas.Dirty = false;
    canvas.ShapeSelect(5, true);
    canvas.ShapeSelect(5, true);
    EXPECT_TRUE(canvas.Dirty);
    EXPECT_EQ(Listed(), (std::vector<long>{5, 5}));
    // The list keeps both entries but shape 5 carries one flag, so the count is 1.
    EXPECT_EQ(canvas.SelectedShapeCount(), 1);
    EXPECT_EQ(canvas.GetShapeSelectNumbers(), (std::vector<int32_t>{5, 5}));
    // Deselecting drops every copy of the id from the list, not just one, and clears the flag.
    canvas.ShapeDeselect(5);
    EXPECT_TRUE(Listed().empty());
    EXPECT_EQ(canvas.SelectedShapeCount(), 0);
    // Nothing selected: no value at all, not an empty list.
    EXPECT_FALSE(canvas.GetShapeSelectNumbers().has_value());
}

TEST_F(Selection, SelectWithoutAddReplacesAndAnUnknownIdStillClears)
{
    canvas.ShapeSelect(1, true);
    // Without add, the earlier selection of shape 1 is dropped from both the list and the flags
    // before shape 2 is selected.
    canvas.ShapeSelect(2, false);
    EXPECT_EQ(Listed(), (std::vector<long>{2}));
    EXPECT_FALSE(canvas.GetShapeIsSelected(1));
    // Id 42 names no shape: the clearing part still runs but nothing is added, so the list ends
    // empty.
    canvas.ShapeSelect(42, false);
    EXPECT_TRUE(Listed().empty());
    EXPECT_EQ(canvas.SelectedShapeCount(), 0);
    // Deselecting an unknown id still removes it from the list.
    canvas.SelectedIds = {42, 1, 42};
    // Both copies of 42 go and the entry for 1 stays, even though shape 1 is not flagged.
    canvas.ShapeDeselect(42);
    EXPECT_EQ(Listed(), (std::vector<long>{1}));
}

TEST_F(Selection, SelectAllAppendsWithoutClearing)
{
    canvas.ShapeSelect(3, true);
    // CadSelectShapes appends the ids of all five shapes in drawing order after the existing entry
    // 3, so 3 is listed twice while the count is 5.
    canvas.CadSelectShapes();
    EXPECT_EQ(Listed(), (std::vector<long>{3, 1, 2, 3, 4, 5}));
    EXPECT_EQ(canvas.SelectedShapeCount(), 5);
    canvas.Dirty = false;
    canvas.CadDeselectShapes();
    EXPECT_TRUE(canvas.Dirty);
    EXPECT_EQ(canvas.SelectedShapeCount(), 0);
    EXPECT_TRUE(Listed().empty());
}

TEST_F(Selection, ClearSelectionLeavesDirtyButTheNextPaintShowsIt)
{
    canvas.ShapeSelect(2, true);
    // Paint resets Dirty and SelectionChanged, as the asserts confirm, so the checks after
    // ClearSelection see only what it sets.
    canvas.Paint();
    ASSERT_FALSE(canvas.Dirty);
    ASSERT_FALSE(canvas.SelectionChanged);
    // ClearSelection marks only SelectionChanged; the highlight still goes at the next paint, as
    // the SelectionHighlight test shows.
    canvas.ClearSelection();
    EXPECT_FALSE(canvas.Dirty);
    EXPECT_TRUE(canvas.SelectionChanged);
    EXPECT_EQ(canvas.SelectedShapeCount(), 0);
}

TEST_F(Selection, SelectShapesOnLayersSelectsExactlyThoseLayers)
{
    // LayerOpen returns the id of each new layer; a and b are both new here, distinct from layer 0
    // of the fixture points.
    const int a = canvas.LayerOpen("A");
    const int b = canvas.LayerOpen("B");
    const long onA = canvas.DrawPoint(0, 0, a);
    const long onB = canvas.DrawPoint(0, 0, b);
    canvas.ShapeSelect(1, true);
    canvas.Paint();
    // The layers are listed as {b, a}. The earlier selection of shape 1 on layer 0 is replaced,
    // Dirty stays false from the paint and only SelectionChanged is set.
    canvas.SelectShapesOnLayers({b, a});
    // In drawing order, not in the order of the list.
    EXPECT_EQ(Listed(), (std::vector<long>{onA, onB}));
    EXPECT_FALSE(canvas.GetShapeIsSelected(1));
    EXPECT_FALSE(canvas.Dirty);
    EXPECT_TRUE(canvas.SelectionChanged);
}

TEST(PointInPolygon, EvenOddCases)
{
    const std::vector<TWorldPoint> square = Square(0, 0, 10, 10);
    // A U shape opening upwards: the notch 4..6 x 5..10 is outside.
    const std::vector<TWorldPoint> u{{0, 0}, {10, 0}, {10, 10}, {6, 10}, {6, 5}, {4, 5}, {4, 10}, {0, 10}};
    // A self-crossing bow tie: the crossing counts twice.
    const std::vector<TWorldPoint> bowTie{{0, 0}, {10, 10}, {10, 0}, {0, 10}};
    struct Case {
        const char* Name;
        const std::vector<TWorldPoint>* Polygon;
        double X, Y;
        bool Inside;
    };
    const std::vector<TWorldPoint> empty;
    const std::vector<TWorldPoint> line{{0, 0}, {10, 10}};
    // The edge cases show the rule: a point on the left or bottom edge of the square is inside,
    // one on the right or top edge is outside. The bow tie point (5, 8) lies between the two lobes
    // and is outside; the empty list and the two-vertex list enclose nothing.
    const Case cases[] = {
        {"centre", &square, 5, 5, true},
        {"left of it", &square, -1, 5, false},
        {"above it", &square, 5, 11, false},
        {"on the left edge", &square, 0, 5, true},
        {"on the right edge", &square, 10, 5, false},
        {"on the bottom edge", &square, 5, 0, true},
        {"on the top edge", &square, 5, 10, false},
        {"in the notch", &u, 5, 7, false},
        {"below the notch", &u, 5, 3, true},
        {"in an arm", &u, 2, 8, true},
        {"bow tie left", &bowTie, 2, 5, true},
        {"bow tie top", &bowTie, 5, 8, false},
        {"empty polygon", &empty, 0, 0, false},
        {"two vertices", &line, 5, 4, false},
    };
    // Streaming the case name labels any failing expectation with the case it came from.
    for (const Case& c : cases)
        EXPECT_EQ(TQuarexCanvas::PointInPolygon(c.X, c.Y, *c.Polygon), c.Inside) << c.Name;
    // Coordinates of a grid survey keep their millimetres.
    const std::vector<TWorldPoint> grid = Square(512000.000, 4512000.000, 512000.010, 4512000.010);
    // The grid square is 0.010 wide; 4512000.011 lies 0.001 above its top, and the test expects
    // that gap to be told apart at these magnitudes.
    EXPECT_TRUE(TQuarexCanvas::PointInPolygon(512000.005, 4512000.005, grid));
    EXPECT_FALSE(TQuarexCanvas::PointInPolygon(512000.005, 4512000.011, grid));
}

TEST(PolygonSelection, WhatEachSelectionCatches)
{
    // Every shape straddles the square 0..100 in a different way.
    TQuarexCanvas canvas(nullptr);
    // All shapes but the selection outline go on layer 0, the only layer listed to the first,
    // layer-restricted selection.
    const long crossingLine = canvas.DrawLine(-50, 50, 150, 50, 0);   // both ends outside
    const long lineEnd = canvas.DrawLine(50, 50, 150, 150, 0);        // one end inside
    const long bigRectangle = canvas.DrawRectangle(-10, -10, 110, 110, 0); // corners out, centre in
    const long offCentreRectangle = canvas.DrawRectangle(90, 90, 300, 300, 0); // one corner in, centre out
    const long circle = canvas.DrawCircle(50, 50, 500, 0);            // centre in, bounds centre in
    const long arc = canvas.DrawThreePointArc(90, 90, 500, 90, 1000, 1000, 0); // start in, bounds centre out
    const long text = canvas.TextAdd(0, "a long caption", 95, 50, 0); // anchor in, bounds centre out
    const long polyline = canvas.DrawPolyline({{-10, -10}, {50, 50}, {200, 200}}, 0, false);
    const long outside = canvas.DrawPoint(500, 500, 0);
    // The selection polygon's own outline lives on this layer; SelectAllShapesInPolygon leaves it
    // out, as checked below.
    const int selectLayer = canvas.LayerOpen("Quarex_SelectPoly");
    const long polygonItself = canvas.DrawPolyline({{0, 0}, {100, 0}, {100, 100}, {0, 100}}, selectLayer, true);

    const auto polygon = Square(0, 0, 100, 100);
    // Following the notes beside each shape, the layer-restricted call takes the line with one end
    // inside, the rectangle and circle whose centres are inside and the polyline with a vertex
    // inside; it leaves out the crossing line with no point inside and the off-centre rectangle,
    // arc and text, whose bounds centres are outside.
    canvas.SelectShapesInPolygon(polygon, {0});
    EXPECT_EQ(canvas.SelectedIds, (std::vector<long>{lineEnd, bigRectangle, circle, polyline}));

    // The all-layer call replaces the selection rather than adding to it, and also takes the
    // off-centre rectangle, arc and text, each of which has a corner, start point or anchor
    // inside.
    canvas.SelectAllShapesInPolygon(polygon);
    EXPECT_EQ(canvas.SelectedIds,
              (std::vector<long>{lineEnd, bigRectangle, offCentreRectangle, circle, arc, text, polyline}));
    EXPECT_FALSE(canvas.GetShapeIsSelected(crossingLine));
    EXPECT_FALSE(canvas.GetShapeIsSelected(outside));
    EXPECT_FALSE(canvas.GetShapeIsSelected(polygonItself));

    // The layer-restricted one reaches the selection layer when asked to.
    canvas.SelectShapesInPolygon(polygon, {selectLayer});
    // Listing only the selection layer replaces the previous result with the outline alone.
    EXPECT_EQ(canvas.SelectedIds, (std::vector<long>{polygonItself}));
}

TEST_F(Selection, DegeneratePolygonsAndEmptyLayerListsOnlyClear)
{
    canvas.ShapeSelect(1, true);
    // An empty layer list selects nothing, yet still clears the selection of shape 1.
    canvas.SelectShapesInPolygon(Square(-50, -50, 450, 50), {});
    EXPECT_TRUE(Listed().empty());
    EXPECT_EQ(canvas.SelectedShapeCount(), 0);
    canvas.ShapeSelect(1, true);
    // A two-vertex polygon does the same: it clears and selects nothing.
    canvas.SelectAllShapesInPolygon({{-50, -50}, {450, 50}});
    EXPECT_TRUE(Listed().empty());
    EXPECT_EQ(canvas.SelectedShapeCount(), 0);
    // Square(-50, -50, 150, 50) covers the points at x = 0 and 100 but not 200, so ids 1 and 2.
    canvas.SelectShapesInPolygon(Square(-50, -50, 150, 50), {0});
    EXPECT_EQ(Listed(), (std::vector<long>{1, 2}));
}

TEST(LastPolyline, RouteAndSelectionLayersComeFirst)
{
    TQuarexCanvas canvas(nullptr);
    // On an empty canvas the result is an empty list.
    EXPECT_TRUE(canvas.GetLastPolylinePoints().empty());
    canvas.DrawPolyline({{1, 2}, {3, 4}}, 0, false);
    // A point drawn after the polyline does not hide it: only polylines count.
    canvas.DrawPoint(0, 0, 0);
    // Neither layer exists: the newest polyline of any layer.
    EXPECT_EQ(canvas.GetLastPolylinePoints(), (TPointPairVector{{1, 2}, {3, 4}}));

    const int route = canvas.LayerOpen("Quarex_Route");
    // Once "Quarex_Route" exists it is the layer searched; it holds no polyline yet, so the result
    // is empty even though layer 0 has one.
    EXPECT_TRUE(canvas.GetLastPolylinePoints().empty());
    canvas.DrawPolyline({{512345.678, 4512345.678}, {6, 7}, {8, 9}}, route, false);
    // A newer polyline on layer 0 does not replace the route's.
    canvas.DrawPolyline({{0, 0}, {1, 1}}, 0, false);
    EXPECT_EQ(canvas.GetLastPolylinePoints(), (TPointPairVector{{512345.678, 4512345.678}, {6, 7}, {8, 9}}));
    // With "Quarex_SelectPoly" missing, a shape on layer id -1 counts too.
    const long stray = canvas.DrawPolyline({{5, 5}, {6, 6}}, 0, false);
    // ShapeToLayer accepts -1 without checking that it names a layer.
    canvas.ShapeToLayer(stray, -1);
    EXPECT_EQ(canvas.GetLastPolylinePoints(), (TPointPairVector{{5, 5}, {6, 6}}));
    // A polyline that lost all but one vertex does not count.
    canvas.ShapePointDelete(stray, 0);
    // The route polyline, with its three vertices, is found again.
    EXPECT_EQ(canvas.GetLastPolylinePoints().size(), 3u);
}

TEST_F(Selection, ClearingALayerKeepsTheIdCounterClearingAllRestartsIt)
{
    const int other = canvas.LayerOpen("Other");
    canvas.DrawPoint(0, 0, other);
    // Id 6 is the point just drawn on "Other"; it and shape 2 are selected.
    canvas.ShapeSelect(6, true);
    canvas.ShapeSelect(2, true);
    canvas.Dirty = false;
    // Clearing one layer removes its shapes and their ids from the list and counts ShapeCount
    // down, but leaves NextShapeId, so the next point gets 7, not 6.
    canvas.CadClearShapes(other);
    EXPECT_TRUE(canvas.Dirty);
    EXPECT_EQ(Ids(), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(Listed(), (std::vector<long>{2}));
    EXPECT_EQ(canvas.ShapeCount, 5);
    EXPECT_EQ(canvas.DrawPoint(0, 0, 0), 7);
    // Layer -1 here clears every shape and the selection and restarts the ids at 1.
    canvas.LayerClear(-1);
    EXPECT_TRUE(canvas.Shapes.empty());
    EXPECT_TRUE(Listed().empty());
    EXPECT_EQ(canvas.ShapeCount, 0);
    EXPECT_EQ(canvas.DrawPoint(0, 0, 0), 1);
}

TEST_F(Selection, ClearByLayerNameMatchesTheExactName)
{
    const int vessel = canvas.LayerOpen("~~Quarex Vessel");
    canvas.DrawPoint(0, 0, vessel);
    canvas.DrawPoint(0, 0, vessel);
    const long orphan = canvas.DrawPoint(0, 0, vessel);
    canvas.ShapeToLayer(orphan, 50); // on no layer: stays
    // The match is case-sensitive: the lower-case name removes nothing and all eight shapes stay.
    canvas.CadClearShapesByLayerName("~~quarex vessel");
    EXPECT_EQ(canvas.Shapes.size(), 8u);
    // The exact name removes ids 6 and 7; id 8 stays because its layer 50 is not the one named.
    canvas.CadClearShapesByLayerName("~~Quarex Vessel");
    EXPECT_EQ(Ids(), (std::vector<int>{1, 2, 3, 4, 5, 8}));
    EXPECT_EQ(canvas.ShapeCount, 6);
}

TEST_F(Selection, ShapeDeleteRemovesTheLastWithTheIdAndEveryListing)
{
    // Two shapes with one id, as a merged drawing can hold.
    canvas.DrawPoint(7, 7, 0);
    // The sixth point takes id 3, so id 3 now appears twice.
    canvas.Shapes.back()->Id = 3;
    canvas.ShapeSelect(3, true);
    canvas.ShapeSelect(3, true);
    // ShapeDelete removes only the later of the two shapes with id 3, and every entry for 3 in the
    // list.
    canvas.ShapeDelete(3);
    ASSERT_EQ(Ids(), (std::vector<int>{1, 2, 3, 4, 5}));
    // FindShape now finds the fixture point at x = 200; its MinX is 200 - 3 because a point's
    // bounds reach out by its default size of 3.
    EXPECT_EQ(canvas.FindShape(3)->MinX, 200 - 3);
    EXPECT_TRUE(Listed().empty());
    EXPECT_EQ(canvas.ShapeCount, 5);
    canvas.Dirty = false;
    // An id of no shape leaves Dirty false.
    canvas.ShapeDelete(99);
    EXPECT_FALSE(canvas.Dirty);
}

TEST_F(Selection, TheThreeSelectionDeletionsAgreeOnWhatGoes)
{
    using Delete = void (TQuarexCanvas::*)();
    // Each deletion method is called through a member pointer on its own fresh canvas, so the
    // three runs start alike.
    for (Delete remove : {&TQuarexCanvas::CadClearSelectedShapes, &TQuarexCanvas::DeleteSelectedShapes,
                          &TQuarexCanvas::ShapeSelectDelete}) {
        TQuarexCanvas c(nullptr);
        for (int i = 0; i < 5; ++i)
            c.DrawPoint(i * 100, 0, 0);
        c.ShapeSelect(2, true);
        c.ShapeSelect(4, true);
        // 77 names no shape; each method still drops it from the list.
        c.SelectedIds.push_back(77); // a stale id goes too
        c.Dirty = false;
        (c.*remove)();
        std::vector<int> left;
        for (const auto& shape : c.Shapes)
            left.push_back(shape->Id);
        // Points 2 and 4 go and the others keep their ids.
        EXPECT_EQ(left, (std::vector<int>{1, 3, 5}));
        EXPECT_TRUE(c.SelectedIds.empty());
        EXPECT_EQ(c.ShapeCount, 3);
        EXPECT_TRUE(c.Dirty);
    }
}

TEST(SelectionDeletion, ShapeCountIsRecountedOrCountedDown)
{
    // Shapes placed by hand (as the project reader does) are in the list but not in ShapeCount.
    TQuarexCanvas recount(nullptr);
    TQuarexCanvas countDown(nullptr);
    for (TQuarexCanvas* c : {&recount, &countDown}) {
        // The Selected flag is set on the shape itself with no entry in SelectedIds; both methods
        // still delete the flagged point.
        AppendPoint(*c, 0, 0)->Selected = true;
        AppendPoint(*c, 100, 0);
    }
    recount.ShapeSelectDelete();
    countDown.DeleteSelectedShapes();
    // ShapeSelectDelete recounts the shapes left, giving 1; DeleteSelectedShapes subtracts one per
    // deletion from 0, giving -1.
    EXPECT_EQ(recount.ShapeCount, 1);
    EXPECT_EQ(countDown.ShapeCount, -1);
}

TEST(SelectionDeletion, ShapeSelectDeleteOnAnEmptyCanvasChangesNothing)
{
    TQuarexCanvas canvas(nullptr);
    canvas.SelectedIds = {3, 4};
    canvas.Dirty = false;
    // With no shapes, ShapeSelectDelete leaves even the stale ids {3, 4} and Dirty untouched.
    canvas.ShapeSelectDelete();
    EXPECT_EQ(canvas.SelectedIds, (std::vector<long>{3, 4}));
    EXPECT_FALSE(canvas.Dirty);
    // The other two empty the list all the same.
    canvas.DeleteSelectedShapes();
    EXPECT_TRUE(canvas.SelectedIds.empty());
}

TEST(DrawingState, ClearDrawingStateDiscardsTheHalfDrawnPolyline)
{
    TQuarexCanvas canvas(nullptr);
    // Two left clicks in tool mode 6 leave a polyline being drawn in PendingPolyline.
    canvas.ToolMode = 6;
    canvas.MouseDown(mbLeft, {}, 10, 10);
    canvas.MouseDown(mbLeft, {}, 50, 10);
    ASSERT_NE(canvas.PendingPolyline, nullptr);
    canvas.IgnoreNextClick = true;
    // ClearDrawingState drops the pending polyline without turning it into a shape, clears the
    // drawing flags and IgnoreNextClick, and keeps the tool mode.
    canvas.ClearDrawingState();
    EXPECT_EQ(canvas.PendingPolyline, nullptr);
    EXPECT_FALSE(canvas.DrawingActive);
    EXPECT_FALSE(canvas.PointPending);
    EXPECT_FALSE(canvas.IgnoreNextClick);
    EXPECT_TRUE(canvas.Shapes.empty());
    EXPECT_EQ(canvas.ToolMode, 6);
}

TEST(SelectionHighlight, AppearsAndDisappearsOnScreenWithoutOtherChanges)
{
    TQuarexCanvas canvas(nullptr);
    canvas.WorldSet(0, 300, 400, 0);
    canvas.DrawLine(100, 200, 300, 200, 0); // pixel row 100
    // The sampled pixel (200, 100) lies midway along the line; it reads black while the line is
    // unselected and red while it is selected.
    const auto shown = [&] { return canvas.Canvas->GetPixel(200, 100); };
    canvas.Paint();
    ASSERT_EQ(shown(), clBlack);
    // None of these sets Dirty; each still shows at the next paint.
    canvas.SelectShapesOnLayers({0});
    canvas.Paint();
    EXPECT_EQ(shown(), clRed);
    canvas.ClearSelection();
    canvas.Paint();
    EXPECT_EQ(shown(), clBlack);
    canvas.SelectShapesInPolygon(Square(0, 0, 400, 300), {0});
    canvas.Paint();
    EXPECT_EQ(shown(), clRed);
    // An empty polygon clears the selection, so the line is drawn black again.
    canvas.SelectShapesInPolygon({}, {0});
    canvas.Paint();
    EXPECT_EQ(shown(), clBlack);
    canvas.SelectAllShapesInPolygon(Square(0, 0, 400, 300));
    canvas.Paint();
    EXPECT_EQ(shown(), clRed);
}

} // namespace
