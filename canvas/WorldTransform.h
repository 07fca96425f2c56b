#pragma once
// World to pixel: the one conversion that every drawing of the map canvas goes through.
//
// World coordinates are doubles with y pointing up (easting, northing); pixels are ints of the client area
// with y pointing down. A world window (left, right, top, bottom) shown in width x height pixels maps a world
// point to px = trunc((x - left) * sx), py = trunc((top - y) * sy) with sx = width / (right - left) and
// sy = height / (top - bottom), truncating toward zero.
//
// Unsafe input never reaches an int conversion. A coordinate that is NaN, infinite or beyond
// +-kPixelLimit pixels cannot be converted: the Try forms report it so that a shape needing it is skipped,
// the clamped forms give the nearest limit (NaN gives 0) for callers that must return a pixel. An empty
// window has infinite (or NaN) scales, so nothing converts and nothing is drawn; an inverted window
// (right < left or top < bottom) mirrors the drawing, as the formula says.
#include "platform/vcl/Types.h"

// The largest pixel coordinate a conversion gives: far beyond any screen, and small enough that a pixel
// plus or minus another such value (marker sizes, radii, offsets) still fits in an int.
constexpr int kPixelLimit = 1 << 29;

// Every shape of a rebuild goes through these, so they are inline: a call each cost more than the arithmetic.

// Truncates v toward zero into out; false, and out untouched, when v is NaN or beyond +-kPixelLimit.
inline bool TruncToPixel(double v, int& out)
{
    if (!(v >= -kPixelLimit && v <= kPixelLimit)) // NaN fails every comparison
        return false;
    out = static_cast<int>(v);
    return true;
}

// v truncated toward zero and clamped to +-kPixelLimit; NaN gives 0.
inline int ClampToPixel(double v)
{
    if (v != v)
        return 0;
    if (v <= -kPixelLimit)
        return -kPixelLimit;
    if (v >= kPixelLimit)
        return kPixelLimit;
    return static_cast<int>(v);
}

struct TWorldTransform {
    double Left = 0;
    double Top = 0;
    double ScaleX = 1; // pixels per world unit along x
    double ScaleY = 1; // pixels per world unit along y (down the screen as world y decreases)

    static TWorldTransform FromWindow(double left, double right, double top, double bottom, int width, int height)
    {
        return {left, top, width / (right - left), height / (top - bottom)};
    }
    // The pixel of a world point; false when either coordinate cannot be converted.
    bool TryToPixel(double x, double y, TPoint& pixel) const
    {
        TPoint p;
        if (!TruncToPixel((x - Left) * ScaleX, p.X) || !TruncToPixel((Top - y) * ScaleY, p.Y))
            return false;
        pixel = p;
        return true;
    }
    // The pixel of a world point, each coordinate clamped as ClampToPixel does.
    TPoint ToPixelClamped(double x, double y) const
    {
        return {ClampToPixel((x - Left) * ScaleX), ClampToPixel((Top - y) * ScaleY)};
    }
};

// The clamped pixel of (x, y) in the given window and client size.
inline TPoint WorldToPixel(double x, double y, double left, double right, double top, double bottom, int width,
                           int height)
{
    return TWorldTransform::FromWindow(left, right, top, bottom, width, height).ToPixelClamped(x, y);
}
