#pragma once
// The pixels of a one-pixel line as Windows draws them, clipped before they are walked so that a line with
// far-away ends costs no more than its visible part.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/vcl/Types.h"

namespace line_raster {

// floor(a / b) for b > 0.
inline int64_t FloorDiv(__int128 a, int64_t b)
{
    return static_cast<int64_t>(a >= 0 ? a / b : -((-a + b - 1) / b));
}

// Calls visit(x, y, i) for every pixel of the line from a to b that lies in clip, leaving out b itself.
// i counts the pixels from a (0 at a), so dash patterns stay fixed to the line wherever it is clipped.
// Pixel i steps one unit along the longer axis; the other coordinate is the exact one rounded, halves up.
template <class Visit>
void ForEachPixel(TPoint a, TPoint b, const TRect& clip, Visit&& visit)
{
    const int64_t dx = int64_t(b.X) - a.X;
    const int64_t dy = int64_t(b.Y) - a.Y;
    const int64_t n = std::max(std::llabs(dx), std::llabs(dy));
    if (n == 0 || clip.Right <= clip.Left || clip.Bottom <= clip.Top)
        return;
    const bool xMajor = std::llabs(dx) >= std::llabs(dy);
    const int64_t majorStart = xMajor ? a.X : a.Y;
    const int64_t majorStep = (xMajor ? dx : dy) > 0 ? 1 : -1;
    const int64_t minorStart = xMajor ? a.Y : a.X;
    const int64_t minorDelta = xMajor ? dy : dx;
    const int64_t clipLow = xMajor ? clip.Left : clip.Top;
    const int64_t clipHigh = (xMajor ? clip.Right : clip.Bottom) - 1;
    const int64_t minorLow = xMajor ? clip.Top : clip.Left;
    const int64_t minorHigh = (xMajor ? clip.Bottom : clip.Right) - 1;

    // Indices whose major coordinate falls inside the clip.
    int64_t first = 0;
    int64_t last = n - 1;
    if (majorStep > 0) {
        first = std::max(first, clipLow - majorStart);
        last = std::min(last, clipHigh - majorStart);
    } else {
        first = std::max(first, majorStart - clipHigh);
        last = std::min(last, majorStart - clipLow);
    }
    if (first > last)
        return;
    // The minor coordinate of pixel i is minorStart + floor((2 i minorDelta + n) / 2n). The quotient is found
    // once in 128 bits and then stepped: the numerator grows by 2 minorDelta per pixel, never by more than the
    // denominator, so one carry keeps the remainder in range.
    const int64_t denominator = 2 * n;
    int64_t quotient = 0;
    int64_t remainder = 0;
    if (first == 0) {
        // The usual start, at a itself: the numerator is n, below 2n, so the quotient is 0 and the remainder
        // n without a division (a 128-bit one costs more than drawing a short line).
        remainder = n;
    } else {
        const __int128 numerator = static_cast<__int128>(2 * first) * minorDelta + n;
        quotient = FloorDiv(numerator, denominator);
        remainder = static_cast<int64_t>(numerator - static_cast<__int128>(quotient) * denominator);
    }
    const int64_t step = 2 * minorDelta;
    for (int64_t i = first; i <= last; ++i) {
        const int64_t major = majorStart + i * majorStep;
        const int64_t minor = minorStart + quotient;
        if (minor >= minorLow && minor <= minorHigh) {
            if (xMajor)
                visit(static_cast<int>(major), static_cast<int>(minor), i);
            else
                visit(static_cast<int>(minor), static_cast<int>(major), i);
        }
        remainder += step;
        if (remainder >= denominator) {
            remainder -= denominator;
            ++quotient;
        } else if (remainder < 0) {
            remainder += denominator;
            --quotient;
        }
    }
}

// The pixels ForEachPixel visits, each set to `value` in the rows of `origin` (`stride` elements apart), for a
// line that lies wholly inside clip; false, with nothing written, for one that does not. The walk steps a
// pointer instead of checking and placing every pixel: most lines of a drawing are short and inside.
template <class Pixel>
bool FillInside(TPoint a, TPoint b, const TRect& clip, Pixel* origin, std::ptrdiff_t stride, Pixel value)
{
    const auto inside = [&](TPoint p) {
        return p.X >= clip.Left && p.X < clip.Right && p.Y >= clip.Top && p.Y < clip.Bottom;
    };
    if (!inside(a) || !inside(b))
        return false;
    // Both ends lie inside the clip, an image's size, so every difference and doubled difference fits in int.
    const int dx = b.X - a.X;
    const int dy = b.Y - a.Y;
    const bool xMajor = std::abs(dx) >= std::abs(dy);
    const int n = xMajor ? std::abs(dx) : std::abs(dy);
    const int minorDelta = xMajor ? dy : dx;
    const std::ptrdiff_t majorStep = xMajor ? (dx > 0 ? 1 : -1) : (dy > 0 ? stride : -stride);
    const std::ptrdiff_t minorUnit = xMajor ? stride : 1;
    // ForEachPixel's remainder r starts at n and moves by 2 minorDelta, carrying when it leaves 0..2n-1. For a
    // falling minor coordinate 2n - 1 - r is walked instead: it rises by -2 minorDelta and carries together.
    const std::ptrdiff_t minorStep = minorDelta >= 0 ? minorUnit : -minorUnit;
    const int denominator = 2 * n;
    const int step = 2 * std::abs(minorDelta);
    int remainder = minorDelta >= 0 ? n : n - 1;
    Pixel* pixel = origin + a.Y * stride + a.X;
    for (int i = 0; i < n; ++i) {
        *pixel = value;
        pixel += majorStep;
        remainder += step;
        if (remainder >= denominator) {
            remainder -= denominator;
            pixel += minorStep;
        }
    }
    return true;
}

} // namespace line_raster
