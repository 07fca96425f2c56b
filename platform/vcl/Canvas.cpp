// The parts of a canvas that every surface shares.
#include "platform/vcl/Graphics.h"

TCanvasPixels::Pixel::operator TColor() const
{
    return FCanvas->GetPixel(FX, FY);
}

TCanvasPixels::Pixel& TCanvasPixels::Pixel::operator=(TColor color)
{
    FCanvas->SetPixel(FX, FY, color);
    return *this;
}

TCanvas::TCanvas() = default;

void TCanvas::MoveTo(int x, int y)
{
    PenPos = {x, y};
}

void TCanvas::Lock()
{
    ++LockCount;
}

void TCanvas::Unlock()
{
    if (LockCount > 0)
        --LockCount;
}
