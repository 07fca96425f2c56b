// Straight lines.
#include "canvas/QuarexShapes.h"
#include "canvas/ShapeGeometry.h"
#include "canvas/WorldTransform.h"

void TQLine::Draw(TCanvas* canvas, double left, double right, double top, double bottom, int width,
                  int height) const
{
    if (!Visible)
        return;
    const auto transform = TWorldTransform::FromWindow(left, right, top, bottom, width, height);
    TPoint p1, p2;
    if (!transform.TryToPixel(X1, Y1, p1) || !transform.TryToPixel(X2, Y2, p2))
        return;
    ApplyPen(canvas);
    canvas->MoveTo(p1.X, p1.Y);
    canvas->LineTo(p2.X, p2.Y);
}

bool TQLine::HitTest(double x, double y, double tol) const
{
    return Visible && DistanceToSegment(x, y, X1, Y1, X2, Y2) <= tol;
}

void TQLine::UpdateBounds()
{
    SetBoxBounds(X1, Y1, X2, Y2);
}

void TQLine::Translate(double dx, double dy)
{
    TranslatePoints({{X1, Y1}, {X2, Y2}}, dx, dy);
}

void TQLine::Scale(double sx, double sy, double cx, double cy)
{
    ScalePoints({{X1, Y1}, {X2, Y2}}, sx, sy, cx, cy);
}

void TQLine::Rotate(double degrees, double cx, double cy)
{
    RotatePoints({{X1, Y1}, {X2, Y2}}, degrees, cx, cy);
}
