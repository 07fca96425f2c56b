#pragma once
// Pixel helpers for the graphics tests: a white bitmap and predicates over its pixels.
#include <algorithm>
#include <functional>
#include <vector>

#include "platform/vcl/Graphics.h"

class BitmapTest : public testing::Test {
protected:
    BitmapTest() { Bitmap.SetSize(40, 30); }

    TCanvas& Canvas() { return *Bitmap.Canvas; }
    TColor At(int x, int y) { return Bitmap.Canvas->Pixels[x][y]; }

    // Every pixel of the bitmap, row by row.
    std::vector<TColor> Snapshot()
    {
        std::vector<TColor> pixels;
        for (int y = 0; y < Bitmap.Height; ++y)
            for (int x = 0; x < Bitmap.Width; ++x)
                pixels.push_back(At(x, y));
        return pixels;
    }

    // The pixels whose colour is not `background`, as points.
    std::vector<TPoint> Painted(TColor background = clWhite)
    {
        std::vector<TPoint> points;
        for (int y = 0; y < Bitmap.Height; ++y)
            for (int x = 0; x < Bitmap.Width; ++x)
                if (At(x, y) != background)
                    points.push_back({x, y});
        return points;
    }

    // The bounding rectangle (right and bottom outside) of the pixels that are not `background`.
    TRect PaintedBounds(TColor background = clWhite)
    {
        TRect r{1 << 20, 1 << 20, -(1 << 20), -(1 << 20)};
        for (const TPoint& p : Painted(background)) {
            r.Left = std::min(r.Left, p.X);
            r.Top = std::min(r.Top, p.Y);
            r.Right = std::max(r.Right, p.X + 1);
            r.Bottom = std::max(r.Bottom, p.Y + 1);
        }
        return r;
    }

    // A background of coloured bands, so raster operations show on every channel.
    void PaintBands()
    {
        const TColor colors[] = {clRed, clLime, clBlue, RGB(12, 200, 77), clWhite, clBlack};
        for (int i = 0; i < 6; ++i) {
            Canvas().Brush->Color = colors[i];
            Canvas().FillRect(Rect(0, i * 5, 40, i * 5 + 5));
        }
    }

    TBitmap Bitmap;
};
