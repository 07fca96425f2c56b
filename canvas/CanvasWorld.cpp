// World window of the map canvas and the world/pixel transforms.
#include <algorithm>

#include "canvas/QuarexCanvas.h"
#include "canvas/WorldTransform.h"
#include "canvas/WorldWindowFit.h"

void TQuarexCanvas::WorldToScreen(double x, double y, int& px, int& py) const
{
    const TPoint pixel = ScreenTransform().ToPixelClamped(x, y);
    px = pixel.X;
    py = pixel.Y;
}

TWorldTransform TQuarexCanvas::ScreenTransform() const
{
    // An exactly empty span maps as if it were one world unit wide.
    const double right = WorldRight - WorldLeft == 0 ? WorldLeft + 1 : WorldRight;
    const double bottom = WorldTop - WorldBottom == 0 ? WorldTop - 1 : WorldBottom;
    return TWorldTransform::FromWindow(WorldLeft, right, WorldTop, bottom, ClientWidth, ClientHeight);
}

void TQuarexCanvas::ScreenToWorld(int px, int py, double& x, double& y) const
{
    const int width = ClientWidth;
    const int height = ClientHeight;
    x = WorldLeft + px * ((WorldRight - WorldLeft) / (width > 0 ? width : 1));
    y = WorldTop - py * ((WorldTop - WorldBottom) / (height > 0 ? height : 1));
}

double TQuarexCanvas::GetWorldWidth() const { return WorldRight - WorldLeft; }
double TQuarexCanvas::GetWorldHeight() const { return WorldTop - WorldBottom; }

int TQuarexCanvas::WorldToAbsX(double x) const
{
    int px = 0;
    int py = 0;
    WorldToScreen(x, 0, px, py);
    return px;
}

int TQuarexCanvas::WorldToAbsY(double y) const
{
    int px = 0;
    int py = 0;
    WorldToScreen(0, y, px, py);
    return py;
}

void TQuarexCanvas::WorldSet(double left, double top, double right, double bottom)
{
    WorldLeft = left;
    WorldTop = top;
    WorldRight = right;
    WorldBottom = bottom;
    Dirty = true;
    Invalidate();
}

void TQuarexCanvas::WorldPan(double dx, double dy)
{
    WorldLeft += dx;
    WorldRight += dx;
    WorldBottom += dy;
    WorldTop += dy;
    Dirty = true;
    Invalidate();
}

namespace {
// Width over height of the client, a height of 0 or less counting as 1. A client without width (a collapsed
// panel) has no shape to fit to: `own`, the proportions of the box being fitted, is kept, so that the window
// stays finite and the next size change fits it.
double ClientAspect(int width, int height, double own)
{
    if (width <= 0)
        return own;
    return static_cast<double>(width) / (height > 0 ? height : 1);
}
} // namespace

void TQuarexCanvas::WorldZoom(int, double factor, double x, double y)
{
    double scale = 1 - factor;
    if (scale <= 0)
        scale = 0.1;
    else if (scale > 10)
        scale = 10;
    double width = GetWorldWidth();
    double height = GetWorldHeight();
    if (width <= 0)
        width = 1;
    if (height <= 0)
        height = 1;
    const double newWidth = width * scale;
    const double newHeight = newWidth / ClientAspect(ClientWidth, ClientHeight, width / height);
    const double fx = (x - WorldLeft) / width;
    const double fy = (y - WorldBottom) / height;
    WorldLeft = x - newWidth * fx;
    WorldRight = x + newWidth * (1 - fx);
    WorldBottom = y - newHeight * fy;
    WorldTop = y + newHeight * (1 - fy);
    Dirty = true;
    Invalidate();
}

void TQuarexCanvas::WorldExtents()
{
    constexpr double Far = 1e15; // boxes beyond this are broken data, not drawing
    bool any = false;
    TWorldBox box{0, 0, 0, 0};
    for (const auto& shape : Shapes) {
        // Written as what a sound box is, so that a box with a NaN (which fails every comparison) is skipped.
        const bool sound = shape->MinX >= -Far && shape->MaxX <= Far && shape->MinY >= -Far &&
                           shape->MaxY <= Far && shape->MinX <= shape->MaxX && shape->MinY <= shape->MaxY;
        if (!shape->Visible || !sound)
            continue;
        if (!any) {
            box = {shape->MinX, shape->MaxX, shape->MinY, shape->MaxY};
            any = true;
            continue;
        }
        box.Left = std::min(box.Left, shape->MinX);
        box.Right = std::max(box.Right, shape->MaxX);
        box.Bottom = std::min(box.Bottom, shape->MinY);
        box.Top = std::max(box.Top, shape->MaxY);
    }
    TWorldBox window{0, 1000, 0, 1000};
    if (any && box.Left < box.Right && box.Bottom < box.Top) {
        const double marginX = (box.Right - box.Left) * 0.05;
        const double marginY = (box.Top - box.Bottom) * 0.05;
        const TWorldBox grown{box.Left - marginX, box.Right + marginX, box.Bottom - marginY, box.Top + marginY};
        window = FitToAspect(grown, ClientAspect(ClientWidth, ClientHeight,
                                                 (grown.Right - grown.Left) / (grown.Top - grown.Bottom)));
    }
    WorldLeft = window.Left;
    WorldRight = window.Right;
    WorldBottom = window.Bottom;
    WorldTop = window.Top;
    Dirty = true;
    Invalidate();
}

void TQuarexCanvas::Resize()
{
    TCustomControl::Resize();
    const int width = ClientWidth;
    const int height = ClientHeight;
    if (width > 0 && height > 0) {
        const TWorldBox window =
            FitToAspect({WorldLeft, WorldRight, WorldBottom, WorldTop}, static_cast<double>(width) / height);
        WorldLeft = window.Left;
        WorldRight = window.Right;
        WorldBottom = window.Bottom;
        WorldTop = window.Top;
    }
    Dirty = true;
}
