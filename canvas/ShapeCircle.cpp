// Circles of a world radius.
#include <cmath>

#include "canvas/QuarexShapes.h"
#include "canvas/ShapeGeometry.h"
#include "canvas/WorldTransform.h"

// The radius becomes trunc(Radius * sx) pixels across and trunc(Radius * sy) down, so a circle shows as an
// ellipse when the window is not square in world units.
void TQCircle::Draw(TCanvas* canvas, double left, double right, double top, double bottom, int width,
                    int height) const
{
    if (!Visible)
        return;
    const auto transform = TWorldTransform::FromWindow(left, right, top, bottom, width, height);
    TPoint centre;
    int rx = 0, ry = 0;
    if (!transform.TryToPixel(CX, CY, centre) || !TruncToPixel(Radius * transform.ScaleX, rx) ||
        !TruncToPixel(Radius * transform.ScaleY, ry))
        return;
    ApplyPen(canvas);
    ApplyBrush(canvas);
    canvas->Ellipse(centre.X - rx, centre.Y - ry, centre.X + rx, centre.Y + ry);
}

// Only the ring counts: the interior is not a hit.
bool TQCircle::HitTest(double x, double y, double tol) const
{
    return Visible && std::abs(std::hypot(x - CX, y - CY) - Radius) <= tol;
}

void TQCircle::UpdateBounds()
{
    SetBoundsAround(CX, CY, Radius);
}

void TQCircle::Translate(double dx, double dy)
{
    TranslatePoints({{CX, CY}}, dx, dy);
}

// The radius takes the mean of the two factors.
void TQCircle::Scale(double sx, double sy, double cx, double cy)
{
    Radius *= (sx + sy) / 2;
    ScalePoints({{CX, CY}}, sx, sy, cx, cy);
}

void TQCircle::Rotate(double degrees, double cx, double cy)
{
    RotatePoints({{CX, CY}}, degrees, cx, cy);
}
