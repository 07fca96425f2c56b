// Three-point arcs, shown as their two chords.
#include <algorithm>

#include "canvas/QuarexShapes.h"
#include "canvas/ShapeGeometry.h"

void TQArc::Draw(TCanvas* canvas, double left, double right, double top, double bottom, int width,
                 int height) const
{
    if (!Visible)
        return;
    const auto transform = TWorldTransform::FromWindow(left, right, top, bottom, width, height);
    TPoint p1, p2, p3;
    if (!transform.TryToPixel(X1, Y1, p1) || !transform.TryToPixel(X2, Y2, p2) || !transform.TryToPixel(X3, Y3, p3))
        return;
    ApplyPen(canvas);
    canvas->MoveTo(p1.X, p1.Y);
    canvas->LineTo(p2.X, p2.Y);
    canvas->LineTo(p3.X, p3.Y);
}

// Anywhere in the bounding box grown by tol.
bool TQArc::HitTest(double x, double y, double tol) const
{
    return Visible && MinX - tol <= x && x <= MaxX + tol && MinY - tol <= y && y <= MaxY + tol;
}

void TQArc::UpdateBounds()
{
    MinX = std::min({X1, X2, X3});
    MaxX = std::max({X1, X2, X3});
    MinY = std::min({Y1, Y2, Y3});
    MaxY = std::max({Y1, Y2, Y3});
}

void TQArc::Translate(double dx, double dy)
{
    TranslatePoints({{X1, Y1}, {X2, Y2}, {X3, Y3}}, dx, dy);
}

void TQArc::Scale(double sx, double sy, double cx, double cy)
{
    ScalePoints({{X1, Y1}, {X2, Y2}, {X3, Y3}}, sx, sy, cx, cy);
}

void TQArc::Rotate(double degrees, double cx, double cy)
{
    RotatePoints({{X1, Y1}, {X2, Y2}, {X3, Y3}}, degrees, cx, cy);
}
