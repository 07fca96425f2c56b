// Mouse tools of the map canvas: drawing, selection, zoom and pan from mouse and keyboard input.
//
// The host picks a tool by writing ToolMode: 0 or -1 select, 1 rectangle, 3 chained lines, 4 ellipse in a box,
// 5 polyline, 6 polygon, 8 smooth curve, 10 three-point curve, 11 the host's text tool (no action here),
// 17 point, 19 circle by centre and rim, -3 zoom window, -4 dynamic zoom. The tool state is
//
//     Idle     DrawingActive false, PointPending false
//     Pending  DrawingActive true,  PointPending true   (anchor set; the rubber band shows)
//     Engaged  DrawingActive true,  PointPending false  (a shape was finished; the next click starts another)
//
// A left click starts (Idle or Engaged -> Pending) or continues the tool; completing a rectangle, ellipse,
// circle or three-point curve goes back to Engaged. Only the right button ends a tool with OnDrawEnd (and the
// next left click is swallowed); Escape ends it silently and keeps ToolMode. A point (17) is finished by its
// one click. While a tool is engaged a left click never selects.
//
// Independent of these: the middle button pans (until the middle or left button is released), tool -4 zooms
// while the left button is dragged, and a right press that ends no drawing measures distance until released.
#include <cmath>

#include "canvas/QuarexCanvas.h"
#include "canvas/ShapeGeometry.h"
#include "canvas/WorldWindowFit.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/HandlerGuard.h"

namespace {
// Button codes of the canvas events: 1 left, 2 right, 4 any other.
short ButtonCode(TMouseButton button)
{
    switch (button) {
    case mbLeft: return 1;
    case mbRight: return 2;
    default: return 4;
    }
}

// Shift codes of the canvas events: the sum of 1 Shift, 2 Ctrl, 4 Alt.
short ShiftCode(TShiftState shift)
{
    return static_cast<short>((shift.Contains(ssShift) ? 1 : 0) + (shift.Contains(ssCtrl) ? 2 : 0) +
                              (shift.Contains(ssAlt) ? 4 : 0));
}

bool IsPolylineTool(int tool)
{
    return tool == 5 || tool == 6 || tool == 8 || tool == 10;
}

// atan2(a, b) in degrees (-180..180); 0 when both are 0.
double DirectionDegrees(double a, double b)
{
    return a == 0 && b == 0 ? 0 : std::atan2(a, b) * 180 / kShapePi;
}

// The dynamic zoom reacts to drags of more than this many pixels, the pan to more than PanThreshold.
constexpr int DragZoomThreshold = 3;
constexpr int PanThreshold = 2;
} // namespace

void TQuarexCanvas::SetScreenCursor(TCursor cursor)
{
    Screen->Cursor = cursor;
}

void TQuarexCanvas::ToolFinished()
{
    if (!KeepToolMode)
        ToolMode = 0;
}

// ---- MouseDown -----------------------------------------------------------------------------------------
void TQuarexCanvas::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TCustomControl::MouseDown(Button, Shift, X, Y);
    double wx = 0;
    double wy = 0;
    ScreenToWorld(X, Y, wx, wy);

    if (Button == mbRight && (PointPending || DrawingActive)) {
        EndDrawingByRightClick(wx, wy);
        return;
    }
    RaiseEvent(OnWorldMouseDown, this, ButtonCode(Button), ShiftCode(Shift), static_cast<short>(ToolMode), wx, wy);

    switch (Button) {
    case mbRight:
        // The measure starts here; the press point is not a tool's reference, so LastDown stays.
        StartDistanceMeasure(wx, wy);
        return;
    case mbLeft:
        if (IgnoreNextClick) {
            // The click that follows the right click which ended a drawing.
            IgnoreNextClick = false;
        } else {
            if (!DrawingActive && !PointPending && (ToolMode == 0 || ToolMode == -1))
                SelectByClick(Shift, wx, wy);
            ToolClick(TPoint(X, Y), wx, wy);
        }
        break;
    default:
        Panning = true;
        DragOrigin = TPoint(X, Y);
        HoverX = wx;
        HoverY = wy;
        SetScreenCursor(crSizeAll);
        break;
    }
    LastDownX = wx;
    LastDownY = wy;
}

void TQuarexCanvas::EndDrawingByRightClick(double wx, double wy)
{
    if (PendingPolyline) {
        if (PendingPolyline->Points.size() >= 2)
            StorePendingPolyline();
        PendingPolyline.reset();
    }
    PointPending = false;
    DrawingActive = false;
    IgnoreNextClick = true;
    RaiseEvent(OnDrawEnd, this, static_cast<short>(ToolMode), wx, wy);
    ToolFinished();
    SetScreenCursor(crDefault);
    Invalidate();
    LastDownX = wx;
    LastDownY = wy;
}

void TQuarexCanvas::SelectByClick(TShiftState Shift, double wx, double wy)
{
    const long id = GetShapeAt(wx, wy);
    if (!Shift.Contains(ssShift) && !Shift.Contains(ssCtrl))
        ClearSelection();
    if (TQShape* shape = id >= 0 ? FindShape(id) : nullptr) {
        SelectShape(*shape);
        RaiseEvent(OnShapeNumberSelected, this, static_cast<short>(shape->Kind), static_cast<long>(shape->Id));
    }
    Dirty = true;
    Invalidate();
}

void TQuarexCanvas::StartTool(double wx, double wy)
{
    PointPending = true;
    DrawingActive = true;
    AnchorX = HoverX = wx;
    AnchorY = HoverY = wy;
    SetScreenCursor(crCross);
    RaiseEvent(OnDrawBegin, this, static_cast<short>(ToolMode), wx, wy);
}

void TQuarexCanvas::StartPendingPolyline(double wx, double wy)
{
    auto polyline = std::make_unique<TQPolyline>();
    polyline->Closed = ToolMode == 6;
    polyline->Kind = ToolMode;
    // On a layer that does not exist the finished polyline would never be drawn; like the shapes of the
    // other tools it goes to "Default" then.
    const TQLayer& layer = CreationLayer(CurrentLayer);
    polyline->LayerId = layer.Id;
    polyline->Id = NextShapeId++;
    // Only the polygon is filled.
    TakeLayerStyle(*polyline, layer, ToolMode == 6 ? TLayerStyle::PenAndBrush : TLayerStyle::Pen);
    polyline->AddPoint(wx, wy);
    PendingPolyline = std::move(polyline);
}

void TQuarexCanvas::StorePendingPolyline()
{
    // Clearing or replacing the drawing while the polyline was clicked restarted the ids: its own id may be
    // given again (or already be), so it takes a fresh one and ids stay unique.
    if (PendingPolyline->Id >= NextShapeId || FindShape(PendingPolyline->Id))
        PendingPolyline->Id = NextShapeId++;
    PendingPolyline->UpdateBounds();
    Shapes.push_back(std::move(PendingPolyline));
    ++ShapeCount;
    Dirty = true;
}

void TQuarexCanvas::ResetAnchor()
{
    PointPending = false;
    AnchorX = AnchorY = HoverX = HoverY = 0;
}

void TQuarexCanvas::ToolClick(TPoint pixel, double wx, double wy)
{
    const bool sameAsAnchor = wx == AnchorX && wy == AnchorY;
    // A polyline tool whose polyline is gone (the host switched tools mid-drawing) starts afresh.
    const bool continuing = PointPending && (!IsPolylineTool(ToolMode) || PendingPolyline);
    switch (ToolMode) {
    case 1:
    case 4:
    case 19:
        if (!continuing) {
            StartTool(wx, wy);
            break;
        }
        if (ToolMode == 1 && (wx != AnchorX || wy != AnchorY))
            DrawRectangle(AnchorX, AnchorY, wx, wy, CurrentLayer);
        else if (ToolMode == 4 && wx != AnchorX && wy != AnchorY)
            DrawTwoPointEllipse(AnchorX, AnchorY, wx, wy, CurrentLayer);
        else if (ToolMode == 19 && std::hypot(wx - AnchorX, wy - AnchorY) > 0)
            DrawCircle(AnchorX, AnchorY, std::hypot(wx - AnchorX, wy - AnchorY), CurrentLayer);
        ResetAnchor();
        Invalidate();
        break;
    case 3:
        if (!continuing) {
            StartTool(wx, wy);
        } else if (!sameAsAnchor) {
            DrawLine(AnchorX, AnchorY, wx, wy, CurrentLayer);
            AnchorX = wx;
            AnchorY = wy;
            Invalidate();
        }
        break;
    case 5:
    case 6:
    case 8:
        if (!continuing) {
            StartPendingPolyline(wx, wy);
            StartTool(wx, wy);
        } else if (!sameAsAnchor) {
            PendingPolyline->AddPoint(wx, wy);
            AnchorX = wx;
            AnchorY = wy;
            Dirty = true;
            Invalidate();
        }
        break;
    case 10:
        if (!continuing) {
            StartPendingPolyline(wx, wy);
            StartTool(wx, wy);
        } else if (PendingPolyline->Points.size() < 2) {
            PendingPolyline->AddPoint(wx, wy);
            AnchorX = wx;
            AnchorY = wy;
            Invalidate();
        } else {
            PendingPolyline->AddPoint(wx, wy);
            StorePendingPolyline();
            ResetAnchor();
            Invalidate();
        }
        break;
    case 17:
        DrawPoint(wx, wy, CurrentLayer);
        RaiseEvent(OnDrawEnd, this, static_cast<short>(17), wx, wy);
        ToolFinished();
        Invalidate();
        break;
    case -3:
        if (!PointPending) {
            PointPending = true;
            DrawingActive = true;
            AnchorX = HoverX = wx;
            AnchorY = HoverY = wy;
            SetScreenCursor(crCross);
            break;
        }
        ZoomToBox(AnchorX, AnchorY, wx, wy);
        PointPending = false;
        DrawingActive = false;
        SetScreenCursor(crDefault);
        ToolFinished();
        Invalidate();
        break;
    case -4:
        DragZooming = true;
        DragOrigin = pixel;
        break;
    default:
        break;
    }
}

void TQuarexCanvas::ZoomToBox(double x1, double y1, double x2, double y2)
{
    const TWorldBox box{std::min(x1, x2), std::max(x1, x2), std::min(y1, y2), std::max(y1, y2)};
    // A box this small is a double click, not a window to zoom to.
    constexpr double MinimumSpan = 0.001;
    if (!(box.Right - box.Left > MinimumSpan && box.Top - box.Bottom > MinimumSpan))
        return;
    const int height = ClientHeight;
    const TWorldBox window = FitToAspect(box, static_cast<double>(ClientWidth) / (height > 0 ? height : 1));
    WorldSet(window.Left, window.Top, window.Right, window.Bottom);
}

// ---- MouseMove, MouseUp ------------------------------------------------------------------------------------
void TQuarexCanvas::MouseMove(TShiftState Shift, int X, int Y)
{
    TCustomControl::MouseMove(Shift, X, Y);
    double wx = 0;
    double wy = 0;
    ScreenToWorld(X, Y, wx, wy);
    const double dx = wx - LastDownX;
    const double dy = wy - LastDownY;
    RaiseEvent(OnWorldMouseMove, this, ShiftCode(Shift), wx, wy, std::sqrt(dx * dx + dy * dy),
               DirectionDegrees(dy, dx));

    if (Panning) {
        if (std::abs(X - DragOrigin.X) > PanThreshold || std::abs(Y - DragOrigin.Y) > PanThreshold) {
            double ox = 0;
            double oy = 0;
            ScreenToWorld(DragOrigin.X, DragOrigin.Y, ox, oy);
            // The drawing follows the mouse.
            WorldPan(ox - wx, oy - wy);
            DragOrigin = TPoint(X, Y);
        }
    } else if (DragZooming) {
        // Up zooms in, down zooms out, by one percent per pixel about the window's centre.
        const int d = DragOrigin.Y - Y;
        if (d < -DragZoomThreshold || d > DragZoomThreshold) {
            WorldZoom(0, d * 0.01, (WorldLeft + WorldRight) / 2, (WorldTop + WorldBottom) / 2);
            DragOrigin = TPoint(X, Y);
        }
    } else if (DrawingActive) {
        HoverX = wx;
        HoverY = wy;
        Invalidate();
    } else if (Measuring) {
        const double mx = wx - MeasureStartX;
        const double my = wy - MeasureStartY;
        // Clockwise from grid north, 0..360.
        double bearing = DirectionDegrees(mx, my);
        if (bearing < 0)
            bearing += 360;
        UpdateDistanceMeasure(wx, wy, std::sqrt(mx * mx + my * my), bearing);
        Invalidate();
    }
    LastMousePos = TPoint(X, Y);
}

void TQuarexCanvas::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TCustomControl::MouseUp(Button, Shift, X, Y);
    switch (Button) {
    case mbRight:
        if (Measuring)
            EndDistanceMeasure();
        break;
    case mbLeft:
        if (Panning) {
            Panning = false;
            SetScreenCursor(crDefault);
        } else {
            DragZooming = false;
        }
        break;
    default:
        if (Panning) {
            Panning = false;
            SetScreenCursor(crDefault);
        }
        break;
    }
}

// ---- Keys, double click, wheel -------------------------------------------------------------------------
void TQuarexCanvas::KeyDown(WORD& Key, TShiftState Shift)
{
    TCustomControl::KeyDown(Key, Shift);
    if (Key == VK_DELETE && DeleteKeyEnabled) {
        ShapeSelectDelete();
    } else if (Key == VK_ESCAPE && (PointPending || DrawingActive)) {
        // Ends the drawing silently: ToolMode, the anchor and IgnoreNextClick stay.
        PendingPolyline.reset();
        PointPending = false;
        DrawingActive = false;
        SetScreenCursor(crDefault);
        Invalidate();
    }
}

void TQuarexCanvas::DblClick()
{
    TCustomControl::DblClick();
}

bool TQuarexCanvas::DoMouseWheel(TShiftState, int WheelDelta, TPoint MousePos)
{
    const TPoint client = ScreenToClient(MousePos);
    double wx = 0;
    double wy = 0;
    ScreenToWorld(client.X, client.Y, wx, wy);
    WorldZoom(0, WheelDelta > 0 ? 0.1 : -0.1, wx, wy);
    return true;
}
