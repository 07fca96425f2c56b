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
    X1 += dx;
    Y1 += dy;
    X2 += dx;
    Y2 += dy;
    UpdateBounds();
}

void TQLine::Scale(double sx, double sy, double cx, double cy)
{
    X1 = ScaleAbout(X1, sx, cx);
    Y1 = ScaleAbout(Y1, sy, cy);
    X2 = ScaleAbout(X2, sx, cx);
    Y2 = ScaleAbout(Y2, sy, cy);
    UpdateBounds();
}

void TQLine::Rotate(double degrees, double cx, double cy)
{
    RotateAbout(X1, Y1, degrees, cx, cy);
    RotateAbout(X2, Y2, degrees, cx, cy);
    UpdateBounds();
}
