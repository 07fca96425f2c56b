// World to pixel conversion.
#include "canvas/WorldTransform.h"

bool TruncToPixel(double v, int& out)
{
    if (!(v >= -kPixelLimit && v <= kPixelLimit)) // NaN fails every comparison
        return false;
    out = static_cast<int>(v);
    return true;
}

int ClampToPixel(double v)
{
    if (v != v)
        return 0;
    if (v <= -kPixelLimit)
        return -kPixelLimit;
    if (v >= kPixelLimit)
        return kPixelLimit;
    return static_cast<int>(v);
}

TWorldTransform TWorldTransform::FromWindow(double left, double right, double top, double bottom, int width,
                                            int height)
{
    return {left, top, width / (right - left), height / (top - bottom)};
}

bool TWorldTransform::TryToPixel(double x, double y, TPoint& pixel) const
{
    TPoint p;
    if (!TruncToPixel((x - Left) * ScaleX, p.X) || !TruncToPixel((Top - y) * ScaleY, p.Y))
        return false;
    pixel = p;
    return true;
}

TPoint TWorldTransform::ToPixelClamped(double x, double y) const
{
    return {ClampToPixel((x - Left) * ScaleX), ClampToPixel((Top - y) * ScaleY)};
}

TPoint WorldToPixel(double x, double y, double left, double right, double top, double bottom, int width, int height)
{
    return TWorldTransform::FromWindow(left, right, top, bottom, width, height).ToPixelClamped(x, y);
}
