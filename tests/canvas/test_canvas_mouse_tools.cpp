// The mouse tools of the map canvas, driven through the control's handlers on a 400 x 300 client that shows
// one world unit per pixel (world y = 300 - pixel y).
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "platform/vcl/Forms.h"
#include "platform/vcl/RecordingCanvas.h"
#include "tests/canvas/CanvasTesting.h"

namespace {
// One input: 'L', 'R', 'M' a click (press and release) of the left, right or middle button at the pixel;
// 'm' a mouse move to the pixel; 'E' the Escape key; 'D' the Delete key.
struct TInput {
    char Kind;
    int X = 0;
    int Y = 0;
    TShiftState Shift = {};
};

// The canvas with every event recorded as text: "down button shift action x y", "begin type x y",
// "end type x y", "select kind id"; mouse moves are recorded apart, as "move shift x y magnitude angle".
class TToolDriver {
public:
    TToolDriver()
    {
        canvas.WorldSet(0, 300, 400, 0);
        canvas.OnWorldMouseDown = [this](TObject*, short button, short shift, short action, double x, double y) {
            Record(Events, "down", button, shift, action, x, y);
        };
        canvas.OnDrawBegin = [this](TObject*, short type, double x, double y) { Record(Events, "begin", type, x, y); };
        canvas.OnDrawEnd = [this](TObject*, short type, double x, double y) { Record(Events, "end", type, x, y); };
        canvas.OnShapeNumberSelected = [this](TObject*, short kind, long id) { Record(Events, "select", kind, id); };
        canvas.OnWorldMouseMove = [this](TObject*, short shift, double x, double y, double magnitude,
                                         double angle) { Record(Moves, "move", shift, x, y, magnitude, angle); };
    }

    template <class... Args>
    static void Record(std::vector<std::string>& list, const char* name, Args... args)
    {
        std::ostringstream text;
        text << name;
        ((text << ' ' << args), ...);
        list.push_back(text.str());
    }

    void Feed(const std::vector<TInput>& inputs)
    {
        for (const TInput& input : inputs) {
            WORD key = input.Kind == 'E' ? VK_ESCAPE : VK_DELETE;
            switch (input.Kind) {
            case 'L':
            case 'R':
            case 'M': {
                const TMouseButton button = input.Kind == 'L' ? mbLeft : input.Kind == 'R' ? mbRight : mbMiddle;
                canvas.MouseDown(button, input.Shift, input.X, input.Y);
                canvas.MouseUp(button, input.Shift, input.X, input.Y);
                break;
            }
            case 'm':
                canvas.MouseMove(input.Shift, input.X, input.Y);
                break;
            default:
                canvas.KeyDown(key, input.Shift);
                break;
            }
        }
    }

    std::string State() const
    {
        if (canvas.DrawingActive && canvas.PointPending)
            return "Pending";
        if (canvas.DrawingActive)
            return "Engaged";
        return canvas.PointPending ? "PointPendingOnly" : "Idle";
    }

    // Every shape as "kind:id:coordinates".
    std::vector<std::string> Shapes() const
    {
        std::vector<std::string> shapes;
        for (const auto& shape : canvas.Shapes) {
            std::ostringstream text;
            text << shape->Kind << ':' << shape->Id << ':';
            if (const auto* line = dynamic_cast<const TQLine*>(shape.get()))
                text << line->X1 << ',' << line->Y1 << ',' << line->X2 << ',' << line->Y2;
            else if (const auto* r = dynamic_cast<const TQRectangle*>(shape.get()))
                text << r->X1 << ',' << r->Y1 << ',' << r->X2 << ',' << r->Y2;
            else if (const auto* e = dynamic_cast<const TQEllipse*>(shape.get()))
                text << e->X1 << ',' << e->Y1 << ',' << e->X2 << ',' << e->Y2;
            else if (const auto* c = dynamic_cast<const TQCircle*>(shape.get()))
                text << c->CX << ',' << c->CY << ',' << c->Radius;
            else if (const auto* p = dynamic_cast<const TQPoint*>(shape.get()))
                text << p->X << ',' << p->Y;
            else if (const auto* polyline = dynamic_cast<const TQPolyline*>(shape.get()))
                for (size_t i = 0; i < polyline->Points.size(); ++i)
                    text << (i ? ";" : "") << polyline->Points[i].X << ',' << polyline->Points[i].Y;
            shapes.push_back(text.str());
        }
        return shapes;
    }

    TQuarexCanvas canvas{nullptr};
    std::vector<std::string> Events;
    std::vector<std::string> Moves;
};

class MouseTools : public testing::Test, protected TToolDriver {};

using Strings = std::vector<std::string>;

struct TToolCase {
    const char* Name;
    int Tool;
    bool Keep;
    std::vector<TInput> Inputs;
    Strings Events;
    Strings Shapes;
    const char* State;
    int ToolAfter;
};

TEST(MouseToolTable, ToolStateMachine)
{
    const TToolCase cases[] = {
        {"chained lines end on the right button", 3, false,
         {{'L', 10, 10}, {'L', 50, 10}, {'L', 50, 50}, {'R', 60, 60}},
         {"down 1 0 3 10 290", "begin 3 10 290", "down 1 0 3 50 290", "down 1 0 3 50 250", "end 3 60 240"},
         {"3:1:10,290,50,290", "3:2:50,290,50,250"}, "Idle", 0},
        {"the click after the right button is swallowed, the next one selects", 3, false,
         {{'L', 10, 10}, {'L', 50, 10}, {'R', 60, 60}, {'L', 30, 10}, {'L', 30, 10}},
         {"down 1 0 3 10 290", "begin 3 10 290", "down 1 0 3 50 290", "end 3 60 240", "down 1 0 0 30 290",
          "down 1 0 0 30 290", "select 3 1"},
         {"3:1:10,290,50,290"}, "Idle", 0},
        {"a line of no length is not drawn", 3, true, {{'L', 10, 10}, {'L', 10, 10}, {'L', 20, 10}, {'R', 0, 0}},
         {"down 1 0 3 10 290", "begin 3 10 290", "down 1 0 3 10 290", "down 1 0 3 20 290", "end 3 0 300"},
         {"3:1:10,290,20,290"}, "Idle", 3},
        {"rectangle stays engaged; the right button ends it without a shape", 1, false,
         {{'L', 10, 10}, {'L', 50, 60}, {'L', 70, 70}, {'R', 80, 80}},
         {"down 1 0 1 10 290", "begin 1 10 290", "down 1 0 1 50 240", "down 1 0 1 70 230", "begin 1 70 230",
          "end 1 80 220"},
         {"1:1:10,290,50,240"}, "Idle", 0},
        {"rectangle of two equal clicks", 1, false, {{'L', 10, 10}, {'L', 10, 10}},
         {"down 1 0 1 10 290", "begin 1 10 290", "down 1 0 1 10 290"}, {}, "Engaged", 1},
        {"ellipse needs both axes", 4, false, {{'L', 10, 10}, {'L', 50, 10}, {'L', 10, 10}, {'L', 50, 50}},
         {"down 1 0 4 10 290", "begin 4 10 290", "down 1 0 4 50 290", "down 1 0 4 10 290", "begin 4 10 290",
          "down 1 0 4 50 250"},
         {"20:1:10,290,50,250"}, "Engaged", 4},
        {"circle by centre and rim", 19, false, {{'L', 100, 100}, {'L', 130, 140}, {'L', 5, 5}, {'L', 5, 5}},
         {"down 1 0 19 100 200", "begin 19 100 200", "down 1 0 19 130 160", "down 1 0 19 5 295", "begin 19 5 295",
          "down 1 0 19 5 295"},
         {"19:1:100,200,50"}, "Engaged", 19},
        {"polyline skips a repeated click", 5, false, {{'L', 10, 10}, {'L', 10, 10}, {'L', 50, 10}, {'R', 60, 60}},
         {"down 1 0 5 10 290", "begin 5 10 290", "down 1 0 5 10 290", "down 1 0 5 50 290", "end 5 60 240"},
         {"5:1:10,290;50,290"}, "Idle", 0},
        {"polyline of one vertex is dropped and its id spent", 5, false, {{'L', 10, 10}, {'R', 60, 60}},
         {"down 1 0 5 10 290", "begin 5 10 290", "end 5 60 240"}, {}, "Idle", 0},
        {"smooth curve", 8, true, {{'L', 10, 10}, {'L', 50, 10}, {'L', 50, 50}, {'R', 0, 0}},
         {"down 1 0 8 10 290", "begin 8 10 290", "down 1 0 8 50 290", "down 1 0 8 50 250", "end 8 0 300"},
         {"8:1:10,290;50,290;50,250"}, "Idle", 8},
        {"Escape ends a polygon silently and keeps the tool", 6, false,
         {{'L', 10, 10}, {'L', 50, 10}, {'E'}, {'L', 20, 20}},
         {"down 1 0 6 10 290", "begin 6 10 290", "down 1 0 6 50 290", "down 1 0 6 20 280", "begin 6 20 280"}, {},
         "Pending", 6},
        {"three-point curve is stored by its third click without an event", 10, false,
         {{'L', 10, 10}, {'L', 30, 30}, {'L', 50, 10}, {'L', 70, 70}},
         {"down 1 0 10 10 290", "begin 10 10 290", "down 1 0 10 30 270", "down 1 0 10 50 290",
          "down 1 0 10 70 230", "begin 10 70 230"},
         {"10:1:10,290;30,270;50,290"}, "Pending", 10},
        {"three-point curve ended after two clicks", 10, false, {{'L', 10, 10}, {'L', 30, 30}, {'R', 0, 0}},
         {"down 1 0 10 10 290", "begin 10 10 290", "down 1 0 10 30 270", "end 10 0 300"},
         {"10:1:10,290;30,270"}, "Idle", 0},
        {"a point ends the tool", 17, false, {{'L', 10, 10}, {'L', 20, 20}},
         {"down 1 0 17 10 290", "end 17 10 290", "down 1 0 0 20 280"}, {"17:1:10,290"}, "Idle", 0},
        {"points keep coming with KeepToolMode", 17, true, {{'L', 10, 10}, {'L', 20, 20}},
         {"down 1 0 17 10 290", "end 17 10 290", "down 1 0 17 20 280", "end 17 20 280"},
         {"17:1:10,290", "17:2:20,280"}, "Idle", 17},
        {"the host's text tool does nothing here", 11, false, {{'L', 10, 10}}, {"down 1 0 11 10 290"}, {}, "Idle",
         11},
        {"a right click with nothing drawn is no drawing's end", 3, false, {{'R', 10, 10}},
         {"down 2 0 3 10 290"}, {}, "Idle", 3},
        {"middle button and modifiers", 0, false,
         {{'M', 10, 10, TShiftState() << ssShift}, {'L', 20, 20, TShiftState() << ssCtrl << ssAlt}},
         {"down 4 1 0 10 290", "down 1 6 0 20 280"}, {}, "Idle", 0},
    };
    for (const TToolCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TToolDriver d;
        d.canvas.ToolMode = c.Tool;
        d.canvas.KeepToolMode = c.Keep;
        d.Feed(c.Inputs);
        EXPECT_EQ(d.Events, c.Events);
        EXPECT_EQ(d.Shapes(), c.Shapes);
        EXPECT_EQ(d.State(), c.State);
        EXPECT_EQ(d.canvas.ToolMode, c.ToolAfter);
    }
}

TEST_F(MouseTools, ZoomWindowTakesTheClientAspectAboutTheBoxCentre)
{
    canvas.ToolMode = -3;
    Feed({{'L', 100, 100}});
    EXPECT_EQ(State(), "Pending");
    EXPECT_EQ(Screen->Cursor, crCross);
    Feed({{'L', 200, 200}});
    ExpectWindow(canvas, 83.3333, 216.6667, 100, 200);
    EXPECT_EQ(State(), "Idle");
    EXPECT_EQ(canvas.ToolMode, 0);
    EXPECT_EQ(Screen->Cursor, crDefault);
    // No draw events, only the mouse-downs.
    EXPECT_EQ(Events, (Strings{"down 1 0 -3 100 200", "down 1 0 -3 200 100"}));
}

TEST_F(MouseTools, ZoomWindowOfTwoEqualClicksKeepsTheWindow)
{
    canvas.ToolMode = -3;
    canvas.KeepToolMode = true;
    Feed({{'L', 100, 100}, {'L', 100, 100}});
    ExpectWindow(canvas, 0, 400, 0, 300);
    EXPECT_EQ(State(), "Idle");
    EXPECT_EQ(canvas.ToolMode, -3);
}

TEST_F(MouseTools, WheelZoomsAboutThePointUnderTheMouse)
{
    const TPoint screen = canvas.ClientToScreen(TPoint(100, 150));
    EXPECT_TRUE(canvas.DoMouseWheel({}, 120, screen));
    ExpectWindow(canvas, 10, 370, 15, 285);
    // Backwards: 110 % of the width, (100, 150) still under the same pixel.
    EXPECT_TRUE(canvas.DoMouseWheel({}, -120, screen));
    EXPECT_NEAR(canvas.GetWorldWidth(), 360 * 1.1, 1e-9);
    double x = 0;
    double y = 0;
    canvas.ScreenToWorld(100, 150, x, y);
    EXPECT_NEAR(x, 100, 1e-9);
    EXPECT_NEAR(y, 150, 1e-9);
}

TEST_F(MouseTools, DynamicZoomFollowsTheDragAboutTheWindowCentre)
{
    canvas.ToolMode = -4;
    canvas.MouseDown(mbLeft, {}, 200, 150);
    EXPECT_TRUE(canvas.DragZooming);
    canvas.MouseMove({}, 200, 147); // 3 pixels: too little
    ExpectWindow(canvas, 0, 400, 0, 300);
    canvas.MouseMove({}, 200, 100); // 50 pixels up: 50 % smaller
    ExpectWindow(canvas, 100, 300, 75, 225);
    canvas.MouseMove({}, 200, 120); // 20 pixels down: 20 % larger
    ExpectWindow(canvas, 80, 320, 60, 240);
    canvas.MouseMove({}, 200, 0);   // 120 pixels at once: the smallest scale
    EXPECT_NEAR(canvas.GetWorldWidth(), 24, 1e-9);
    canvas.MouseUp(mbLeft, {}, 200, 0);
    EXPECT_FALSE(canvas.DragZooming);
    canvas.MouseMove({}, 200, 300);
    EXPECT_NEAR(canvas.GetWorldWidth(), 24, 1e-9);
}

TEST_F(MouseTools, MiddleButtonPansSoTheDrawingFollowsTheMouse)
{
    canvas.MouseDown(mbMiddle, {}, 100, 100);
    EXPECT_TRUE(canvas.Panning);
    EXPECT_EQ(Screen->Cursor, crSizeAll);
    canvas.MouseMove({}, 102, 98); // within 2 pixels
    ExpectWindow(canvas, 0, 400, 0, 300);
    canvas.MouseMove({}, 110, 95); // right and up: the window goes left and down
    ExpectWindow(canvas, -10, 390, -5, 295);
    canvas.MouseMove({}, 110, 90);
    ExpectWindow(canvas, -10, 390, -10, 290);
    // The left button's release ends a pan as well.
    canvas.MouseUp(mbLeft, {}, 110, 90);
    EXPECT_FALSE(canvas.Panning);
    EXPECT_EQ(Screen->Cursor, crDefault);
}

TEST_F(MouseTools, RightDragMeasuresFromThePressPoint)
{
    canvas.MouseDown(mbRight, {}, 100, 100);
    EXPECT_TRUE(canvas.Measuring);
    EXPECT_EQ(canvas.MeasureStartX, 100);
    EXPECT_EQ(canvas.MeasureStartY, 200);
    canvas.MouseMove({}, 130, 60); // 30 east, 40 north
    EXPECT_NEAR(canvas.MeasureDistance, 50, 1e-9);
    EXPECT_NEAR(canvas.MeasureBearing, std::atan2(30.0, 40.0) * 180 / M_PI, 1e-9);
    canvas.MouseMove({}, 70, 140); // 30 west, 40 south: bearing beyond 180
    EXPECT_NEAR(canvas.MeasureBearing, 180 + std::atan2(30.0, 40.0) * 180 / M_PI, 1e-9);
    canvas.MouseUp(mbRight, {}, 70, 140);
    EXPECT_FALSE(canvas.Measuring);
}

TEST_F(MouseTools, MouseMoveReportsDistanceAndDirectionFromTheLastPress)
{
    canvas.MouseMove({}, 0, 300); // at the world origin, no press yet: from (0, 0)
    canvas.MouseDown(mbLeft, {}, 10, 10);
    canvas.MouseMove(TShiftState() << ssShift, 13, 6);
    canvas.MouseMove({}, 7, 10);
    ASSERT_EQ(Moves.size(), 3u);
    EXPECT_EQ(Moves[0], "move 0 0 0 0 0");
    std::istringstream second(Moves[1].substr(5));
    double shift, x, y, magnitude, angle;
    second >> shift >> x >> y >> magnitude >> angle;
    EXPECT_EQ(shift, 1);
    EXPECT_NEAR(magnitude, 5, 1e-9);
    EXPECT_NEAR(angle, std::atan2(4.0, 3.0) * 180 / M_PI, 1e-4);
    EXPECT_EQ(Moves[2], "move 0 7 290 3 180");
    EXPECT_EQ(canvas.LastMousePos, TPoint(7, 10));
}

TEST_F(MouseTools, HoverFollowsTheMouseWhileAToolIsEngaged)
{
    canvas.ToolMode = 3;
    Feed({{'L', 10, 10}, {'m', 40, 20}});
    EXPECT_EQ(canvas.HoverX, 40);
    EXPECT_EQ(canvas.HoverY, 280);
    EXPECT_EQ(canvas.AnchorX, 10);
    EXPECT_EQ(Screen->Cursor, crCross);
    Feed({{'R', 40, 20}});
    EXPECT_EQ(Screen->Cursor, crDefault);
}

TEST_F(MouseTools, ClickSelectionWithAndWithoutModifiers)
{
    const long a = canvas.DrawPoint(50, 250, 0);  // pixel (50, 50)
    const long b = canvas.DrawLine(100, 200, 200, 200, 0); // pixels (100, 100)-(200, 100)
    const TShiftState shift = TShiftState() << ssShift;
    const TShiftState ctrl = TShiftState() << ssCtrl;
    Feed({{'L', 50, 50}});
    EXPECT_EQ(canvas.SelectedIds, (std::vector<long>{a}));
    Feed({{'L', 150, 101, shift}, {'L', 150, 99, shift}});
    EXPECT_EQ(canvas.SelectedIds, (std::vector<long>{a, b, b}));
    EXPECT_EQ(canvas.SelectedShapeCount(), 2);
    Feed({{'L', 300, 250, ctrl}}); // empty canvas with Ctrl: the selection stays
    EXPECT_EQ(canvas.SelectedIds, (std::vector<long>{a, b, b}));
    Feed({{'L', 300, 250}}); // a plain click on empty canvas clears it
    EXPECT_TRUE(canvas.SelectedIds.empty());
    EXPECT_EQ(canvas.SelectedShapeCount(), 0);
    EXPECT_EQ(Events[1], "select 17 1");
    EXPECT_EQ(Events[3], "select 3 2");
}

TEST_F(MouseTools, AnEngagedToolNeverSelects)
{
    canvas.DrawPoint(50, 250, 0);
    canvas.ToolMode = 1;
    Feed({{'L', 10, 10}, {'L', 20, 20}}); // a rectangle; the tool stays engaged
    canvas.ToolMode = 0;
    Feed({{'L', 50, 50}});
    EXPECT_TRUE(canvas.SelectedIds.empty());
    EXPECT_EQ(State(), "Engaged");
}

TEST_F(MouseTools, DeleteKeyDeletesTheSelectionOnlyWhenEnabled)
{
    canvas.DrawPoint(50, 250, 0);
    canvas.DrawPoint(150, 250, 0);
    canvas.ShapeSelect(1, false);
    Feed({{'D'}});
    EXPECT_EQ(canvas.Shapes.size(), 2u);
    canvas.DeleteKeyEnabled = true;
    Feed({{'D'}});
    ASSERT_EQ(canvas.Shapes.size(), 1u);
    EXPECT_EQ(canvas.Shapes[0]->Id, 2);
}

TEST_F(MouseTools, EscapeKeepsTheAnchorAndTheSwallowedClick)
{
    canvas.ToolMode = 3;
    Feed({{'L', 10, 10}, {'R', 20, 20}, {'L', 30, 30}, {'E'}});
    EXPECT_EQ(State(), "Idle");
    // Escape with nothing drawn changes nothing.
    canvas.ToolMode = 3;
    Feed({{'L', 40, 40}});
    canvas.IgnoreNextClick = true;
    Feed({{'E'}});
    EXPECT_TRUE(canvas.IgnoreNextClick);
    EXPECT_EQ(canvas.AnchorX, 40);
    EXPECT_EQ(State(), "Idle");
}

TEST_F(MouseTools, PolylineToolWhosePolylineIsGoneStartsAfresh)
{
    // The host switches from the line tool to the polygon tool while a line is pending.
    canvas.ToolMode = 3;
    Feed({{'L', 10, 10}});
    canvas.ToolMode = 6;
    Feed({{'L', 20, 20}, {'L', 60, 20}, {'L', 60, 60}, {'R', 0, 0}});
    EXPECT_EQ(Shapes(), (Strings{"6:1:20,280;60,280;60,240"}));
    EXPECT_EQ(canvas.GetShapeType(1), 6);
}

TEST_F(MouseTools, APolylineFinishedAfterTheIdsRestartedTakesAFreshId)
{
    // The drawing is cleared while a polyline is half drawn; ids start again at 1.
    canvas.ToolMode = 5;
    Feed({{'L', 10, 10}, {'L', 50, 10}});
    canvas.CadClearShapes(-1);
    EXPECT_EQ(canvas.DrawPoint(1, 1, 0), 1);
    EXPECT_EQ(canvas.DrawPoint(2, 2, 0), 2);
    Feed({{'L', 50, 50}, {'R', 0, 0}});
    EXPECT_EQ(Shapes(), (Strings{"17:1:1,1", "17:2:2,2", "5:3:10,290;50,290;50,250"}));
    EXPECT_EQ(canvas.DrawPoint(3, 3, 0), 4);
    canvas.ShapeDelete(1);
    EXPECT_EQ(canvas.Shapes.size(), 3u) << "only the point with id 1 goes";
    EXPECT_EQ(canvas.GetShapeType(3), 5);
}

// ---- Rubber band -------------------------------------------------------------------------------------
struct TBandCase {
    const char* Name;
    int Tool;
    std::vector<TInput> Inputs;
    const char* Op;
    std::vector<int> Args;
    std::vector<TPoint> Points;
};

TEST(RubberBand, EachToolPreviewsItsShapeInXor)
{
    const TBandCase cases[] = {
        {"rectangle", 1, {{'L', 10, 10}, {'m', 50, 60}}, "Rectangle", {10, 10, 50, 60}, {}},
        {"ellipse", 4, {{'L', 10, 10}, {'m', 50, 60}}, "Rectangle", {10, 10, 50, 60}, {}},
        {"zoom window", -3, {{'L', 10, 10}, {'m', 50, 60}}, "Rectangle", {10, 10, 50, 60}, {}},
        {"line", 3, {{'L', 10, 10}, {'L', 30, 10}, {'m', 50, 60}}, "LineTo", {50, 60}, {{30, 10}, {50, 60}}},
        {"polyline", 5, {{'L', 10, 10}, {'L', 30, 10}, {'m', 50, 60}}, "Polyline", {}, {{10, 10}, {30, 10}, {50, 60}}},
        {"polygon closes", 6, {{'L', 10, 10}, {'L', 30, 10}, {'m', 50, 60}}, "Polyline", {},
         {{10, 10}, {30, 10}, {50, 60}, {10, 10}}},
        {"circle", 19, {{'L', 100, 100}, {'m', 130, 140}}, "Ellipse", {50, 50, 150, 150}, {}},
    };
    for (const TBandCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TToolDriver d;
        d.canvas.ToolMode = c.Tool;
        d.Feed(c.Inputs);
        TRecordingCanvas recorder;
        d.canvas.DrawRubberBand(&recorder);
        const std::vector<TCanvasCall> calls = recorder.CallsOf(c.Op);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].Args, c.Args);
        EXPECT_EQ(calls[0].Points, c.Points);
        EXPECT_EQ(calls[0].Pen.Mode, pmXor);
        EXPECT_EQ(calls[0].Pen.Color, clWhite);
        EXPECT_EQ(calls[0].Pen.Width, 1);
        if (c.Op != std::string("LineTo") && c.Op != std::string("Polyline")) {
            EXPECT_EQ(calls[0].Brush.Style, bsClear);
        }
        EXPECT_EQ(recorder.Pen->Mode, pmCopy);
    }
}

TEST(RubberBand, NothingUnlessAToolIsPending)
{
    TToolDriver d;
    d.canvas.ToolMode = 1;
    d.Feed({{'L', 10, 10}, {'L', 50, 50}, {'m', 70, 70}}); // engaged, not pending
    TRecordingCanvas recorder;
    d.canvas.DrawRubberBand(&recorder);
    EXPECT_TRUE(recorder.Calls.empty());
}

TEST_F(MouseTools, DrawnShapesTakeTheCurrentLayerOrDefaultWhenItIsGone)
{
    const int route = canvas.LayerOpen("Quarex_Route");
    canvas.SetLayerPenFg(route, clRed);
    canvas.SetLayerBrushFg(route, clLime);
    canvas.SetLayerBrushStyle(route, bsSolid);
    canvas.ToolMode = 6;
    canvas.KeepToolMode = true;
    Feed({{'L', 10, 10}, {'L', 50, 10}, {'L', 50, 50}, {'R', 0, 0}});
    ASSERT_EQ(canvas.Shapes.size(), 1u);
    EXPECT_EQ(canvas.GetShapeOnLayer(1), route);
    EXPECT_EQ(canvas.GetShapePenFg(1), clRed);
    EXPECT_EQ(canvas.GetShapeBrushFg(1), clLime);
    EXPECT_EQ(canvas.GetShapeBrushStyle(1), bsSolid);
    // A polyline (not a polygon) keeps the base brush.
    // (Each right click that ends a drawing swallows the next left click.)
    canvas.ToolMode = 5;
    Feed({{'L', 0, 0}, {'L', 10, 10}, {'L', 50, 10}, {'R', 0, 0}});
    EXPECT_EQ(canvas.GetShapePenFg(2), clRed);
    EXPECT_EQ(canvas.GetShapeBrushStyle(2), bsClear);

    // The host points CurrentLayer at a layer that does not exist: the polyline and the line both land on
    // "Default", where they are drawn.
    canvas.CurrentLayer = 42;
    Feed({{'L', 0, 0}, {'L', 10, 10}, {'L', 50, 10}, {'R', 0, 0}});
    canvas.CurrentLayer = 42;
    canvas.ToolMode = 3;
    Feed({{'L', 0, 0}, {'L', 10, 10}, {'L', 50, 10}, {'R', 0, 0}});
    EXPECT_EQ(canvas.GetShapeOnLayer(3), 0);
    EXPECT_EQ(canvas.GetShapeOnLayer(4), 0);
    EXPECT_EQ(canvas.CurrentLayer, 0);
}

} // namespace
