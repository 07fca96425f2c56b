// Construction, colours and look-up of the map canvas.
#include "canvas/QuarexCanvas.h"

#include <cstdlib>

#include "canvas/ShapeGeometry.h"

TQuarexCanvas::TQuarexCanvas(TComponent* AOwner)
    : TCustomControl(AOwner), BackBuffer(std::make_unique<TBitmap>())
{
    BackBuffer->PixelFormat = pf32bit;
    SetBounds(Left, Top, 400, 300);
    // Sizing may already have fitted the window to the client; a new canvas shows 0..1000 square.
    WorldLeft = 0;
    WorldRight = 1000;
    WorldTop = 1000;
    WorldBottom = 0;
    LayerOpen("Default");
    Fonts.push_back(TQFont{});
}

TQuarexCanvas::~TQuarexCanvas() = default;

void TQuarexCanvas::SetBackColor(TColor color)
{
    if (color == BackColor)
        return;
    BackColor = color;
    Dirty = true;
    Repaint();
}

namespace {
struct TColorBytes {
    int R, G, B;
};

TColorBytes BytesOf(TColor color)
{
    const TColor rgb = ColorToRGB(color);
    return {GetRValue(rgb), GetGValue(rgb), GetBValue(rgb)};
}

} // namespace

TColor TQuarexCanvas::GetContrastColor(TColor color) const
{
    const TColorBytes c = BytesOf(color);
    const TColorBytes back = BytesOf(BackColor);
    const int lumaColor = ColorLuma(color);
    const int lumaBack = ColorLuma(BackColor);
    if (lumaColor < 50 && lumaBack < 50)
        return clWhite;
    if (lumaColor > 200 && lumaBack > 200)
        return clBlack;
    if (std::abs(c.R - back.R) + std::abs(c.G - back.G) + std::abs(c.B - back.B) < 60)
        return lumaBack > 128 ? clBlack : clWhite;
    return color;
}

TQLayer* TQuarexCanvas::FindLayer(int id) const
{
    for (const auto& layer : Layers)
        if (layer->Id == id)
            return layer.get();
    return nullptr;
}

TQShape* TQuarexCanvas::FindShape(long id) const
{
    // Ids are unique; the shape a caller has just added is the last, so the search runs from the end.
    for (auto it = Shapes.rbegin(); it != Shapes.rend(); ++it)
        if ((*it)->Id == id)
            return it->get();
    return nullptr;
}

long TQuarexCanvas::GetShapeAt(double x, double y) const
{
    const int width = ClientWidth;
    const double tolerance = GetWorldWidth() / (width > 0 ? width : 1) * 5;
    for (auto it = Shapes.rbegin(); it != Shapes.rend(); ++it)
        if ((*it)->Visible && (*it)->HitTest(x, y, tolerance))
            return (*it)->Id;
    return -1;
}
