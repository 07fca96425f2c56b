// Plane geometry shared by the shapes.
#include "canvas/ShapeGeometry.h"

#include <algorithm>
#include <cmath>

#include "canvas/WorldTransform.h"

double DistanceToSegment(double x, double y, double x1, double y1, double x2, double y2)
{
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    const double lengthSquared = dx * dx + dy * dy;
    double t = 0;
    if (lengthSquared != 0)
        t = std::clamp(((x - x1) * dx + (y - y1) * dy) / lengthSquared, 0.0, 1.0);
    return std::hypot(x - (x1 + t * dx), y - (y1 + t * dy));
}

void RotateAbout(double& x, double& y, double degrees, double cx, double cy)
{
    const double theta = degrees * kShapePi / 180;
    const double c = std::cos(theta);
    const double s = std::sin(theta);
    const double rx = x - cx;
    const double ry = y - cy;
    x = cx + c * rx - s * ry;
    y = cy + s * rx + c * ry;
}

bool CornerPixelBox(const TWorldTransform& transform, double x1, double y1, double x2, double y2, TRect& box)
{
    TPoint a, b;
    if (!transform.TryToPixel(x1, y1, a) || !transform.TryToPixel(x2, y2, b))
        return false;
    box = {std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y)};
    return true;
}

int ColorLuma(TColor color)
{
    const TColor rgb = ColorToRGB(color);
    return (299 * GetRValue(rgb) + 587 * GetGValue(rgb) + 114 * GetBValue(rgb)) / 1000;
}
