// Ellipses given by their box.
#include <algorithm>
#include <cmath>

#include "canvas/QuarexShapes.h"
#include "canvas/ShapeGeometry.h"

void TQEllipse::Draw(TCanvas* canvas, double left, double right, double top, double bottom, int width,
                     int height) const
{
    if (!Visible)
        return;
    TRect box;
    if (!CornerPixelBox(TWorldTransform::FromWindow(left, right, top, bottom, width, height), X1, Y1, X2, Y2, box))
        return;
    ApplyPen(canvas);
    ApplyBrush(canvas);
    canvas->Ellipse(box);
}

// Near the outline only: |((x - cx) / a)^2 + ((y - cy) / b)^2 - 1| <= tol / min(a, b) with the half-axes a
// and b; an ellipse without width or height is never hit.
bool TQEllipse::HitTest(double x, double y, double tol) const
{
    const double a = std::abs(X2 - X1) / 2;
    const double b = std::abs(Y2 - Y1) / 2;
    if (!Visible || a == 0 || b == 0)
        return false;
    const double u = (x - (X1 + X2) / 2) / a;
    const double v = (y - (Y1 + Y2) / 2) / b;
    return std::abs(u * u + v * v - 1) <= tol / std::min(a, b);
}

void TQEllipse::UpdateBounds()
{
    SetBoxBounds(X1, Y1, X2, Y2);
}

void TQEllipse::Translate(double dx, double dy)
{
    TranslatePoints({{X1, Y1}, {X2, Y2}}, dx, dy);
}

void TQEllipse::Scale(double sx, double sy, double cx, double cy)
{
    ScalePoints({{X1, Y1}, {X2, Y2}}, sx, sy, cx, cy);
}

// The box stays axis-parallel: rotation leaves the ellipse as it is.
void TQEllipse::Rotate(double, double, double)
{
    UpdateBounds();
}
