/*
 * Keeps the waterfall's depth history and draws it in one pass. Each call shifts the history one
 * place, appends the new depth, fits a depth range, stores each sample's pixel row and then paints
 * background, water columns, seabed marks, the profile line, the dotted grid and the newest
 * depth's box, in that order. The shared history is changed by every draw, so a call is both an
 * append and a repaint.
 */
#include "surveycore/EchogramHistory.h"

#include <algorithm>
#include <cmath>

#include "platform/vcl/SysUtils.h"

TEchogramHistory EchogramHistory;

namespace {

constexpr TColor WaterfallBackground = static_cast<TColor>(0xFFF8F0);
constexpr TColor WaterColumn = static_cast<TColor>(0xFFB464);
constexpr TColor Seabed = static_cast<TColor>(0x0000FF);
constexpr TColor GridLine = static_cast<TColor>(0x808080);
constexpr TColor DepthBox = static_cast<TColor>(0x00FFFF);
// Grid lines drawn at most; the step gives about four to ten.
constexpr int MaxGridLines = 100;

// A computed pixel coordinate as an int: truncated toward zero, and kept where an int can hold it however deep
// a depth lies beyond the range.
int Pixel(double value)
{
    // Clamping before the cast keeps a far-out depth from overflowing the int conversion; 1e6
    // pixels lies beyond any surface.
    return static_cast<int>(std::trunc(std::clamp(value, -1e6, 1e6)));
}

// A round step for about four grid lines over `span`: 1, 2, 2.5, 5 or 10 times a power of ten.
double GridStep(double span)
{
    // Span 7.3 gives r 1.825, m 1 and q 1.825, so the step is 2. The span is always positive here,
    // because the caller replaces a non-positive span with 1 before this runs.
    const double r = span / 4;
    const double m = std::pow(10.0, std::floor(std::log10(r)));
    const double q = r / m;
    if (q <= 1)
        return m;
    if (q <= 2)
        return m * 2;
    if (q <= 2.5)
        return m * 2.5;
    if (q <= 5)
        return m * 5;
    return m * 10;
}

} // namespace

void DrawEchogramOn(TCanvas& canvas, int width, int height, TEchogramHistory& history, double newDepth,
                    double defaultTop, double defaultBottom, int count)
{
    // The sample count comes from the settings file unchecked; the history holds EchogramCapacity.
    const int n = std::clamp(count, 1, EchogramCapacity);
    double* const depth = history.Depth;
    double* const row = history.Row;
    // Drops the oldest of the first n samples; entries at n and beyond are left as they are.
    std::copy(depth + 1, depth + n, depth);
    std::copy(row + 1, row + n, row);
    depth[n - 1] = newDepth;

    int valid = 0;
    double minimum = 1e30;
    double maximum = -1e30;
    for (int i = 0; i < n; ++i) {
        // Only positive depths count, both for the range and in the drawing.
        if (depth[i] > 0) {
            ++valid;
            minimum = std::min(minimum, depth[i]);
            maximum = std::max(maximum, depth[i]);
        }
    }
    double top = defaultTop;
    double bottom = defaultBottom;
    // Needs at least four positive samples with some spread. With a minimum of 4 and a maximum of
    // 6 the margin is max(0.2, 0.3) = 0.3, so the range is 3.7 to 6.3; top never goes above the
    // surface at 0.
    if (valid > 3 && maximum > minimum) {
        const double margin = std::max((maximum - minimum) * 0.1, 0.3);
        top = std::max(minimum - margin, 0.0);
        bottom = maximum + margin;
    }
    double span = bottom - top;
    // Guards against defaults that are equal or inverted, and so against a division by zero below.
    if (span <= 0)
        span = 1.0;
    const int w = width;
    const int h = height;
    for (int i = 0; i < n; ++i)
        row[i] = depth[i] > 0 ? std::trunc((depth[i] - top) * h / span) : 0;

    canvas.Brush->Style = bsSolid;
    canvas.Brush->Color = WaterfallBackground;
    canvas.Pen->Style = psSolid;
    canvas.FillRect(TRect(0, 0, w, h));

    // Columns are at least one pixel wide.
    const double column = std::max(static_cast<double>(w) / n, 1.0);
    for (int i = 0; i < n; ++i) {
        if (depth[i] <= 0)
            continue;
        const int x0 = Pixel(i * column);
        const int x1 = Pixel((i + 1) * column);
        // Clamped into the surface, so a depth outside the range fills the column to the top or
        // bottom edge.
        const int y = std::clamp(Pixel(row[i]), 0, h);
        canvas.Brush->Color = WaterColumn;
        canvas.Pen->Color = WaterColumn;
        canvas.Pen->Width = 1;
        canvas.FillRect(TRect(x0, 0, x1, y));
        canvas.Pen->Color = Seabed;
        canvas.Pen->Width = 3;
        canvas.MoveTo(x0, y);
        canvas.LineTo(x1, y);
    }

    canvas.Pen->Color = clBlack;
    canvas.Pen->Width = 2;
    // Joins the centres of neighbouring columns only where both have a depth, so a missing sample
    // breaks the line.
    for (int k = 1; k < n; ++k) {
        if (depth[k - 1] > 0 && depth[k] > 0) {
            canvas.MoveTo(Pixel((k - 0.5) * column), Pixel(row[k - 1]));
            canvas.LineTo(Pixel((k + 0.5) * column), Pixel(row[k]));
        }
    }

    canvas.Pen->Color = GridLine;
    canvas.Pen->Style = psDot;
    canvas.Pen->Width = 1;
    canvas.Brush->Style = bsClear;
    canvas.Font->Color = clBlack;
    canvas.Font->Style = TFontStyles() << fsBold;
    canvas.Font->Size = 9;
    const double step = GridStep(span);
    // A step of 0.05 labels with 2 decimals, 0.5 with 1 and 2 with none.
    const int decimals = step < 0.1 ? 2 : step < 1 ? 1 : 0;
    // This is the first multiple of the step at or below the top of the picture: with top 3.7 and
    // step 0.5 it is 4.0.
    const double first = std::ceil(top / step) * step;
    // Counted from the first line, so a step too small to change a deep value still ends.
    for (int k = 0; k < MaxGridLines; ++k) {
        const double v = first + k * step;
        // Written as !(v <= bottom) so that a NaN also ends the loop.
        if (!(v <= bottom))
            break;
        const int y = Pixel((v - top) * h / span);
        if (y < 0 || y > h)
            continue;
        canvas.MoveTo(0, y);
        canvas.LineTo(w, y);
        canvas.TextOut(3, y + 2, FloatToStrF(v, ffFixed, 10, decimals) + "m");
    }

    if (newDepth > 0) {
        const int p = Pixel(row[n - 1]);
        // The leader runs from the newest depth down to the box only when that row leaves room
        // above the box, whose top is at h - 26.
        if (p > 5 && p < h - 30) {
            canvas.Pen->Style = psSolid;
            canvas.Pen->Color = clBlack;
            canvas.Pen->Width = 1;
            canvas.MoveTo(w - 40, p);
            canvas.LineTo(w - 40, h - 28);
        }
        canvas.Brush->Style = bsSolid;
        canvas.Brush->Color = DepthBox;
        // The value box sits in the bottom-right corner and is 76 by 24 pixels.
        canvas.FillRect(TRect(w - 78, h - 26, w - 2, h - 2));
        canvas.Brush->Style = bsClear;
        canvas.Font->Color = clBlack;
        canvas.Font->Style = TFontStyles() << fsBold;
        canvas.Font->Size = 12;
        canvas.TextOut(w - 75, h - 24, FloatToStrF(newDepth, ffFixed, 10, 1) + "m");
    }
    // Resets the font style so that later drawing on this canvas is not bold.
    canvas.Font->Style = TFontStyles();
}
