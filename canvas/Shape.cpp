// What every shape shares: its drawing colour, pen and brush, its bounds and the transforms of its points.
#include <algorithm>

#include "canvas/QuarexShapes.h"
#include "canvas/ShapeGeometry.h"

std::string_view TQShape::FreeText() const
{
    if (FFreeTextIsCaption)
        if (const auto* text = dynamic_cast<const TQText*>(this))
            return text->Caption.View();
    return Extras().Text.View();
}

void TQShape::SetFreeText(std::string_view value)
{
    const auto* text = dynamic_cast<const TQText*>(this);
    FFreeTextIsCaption = text && text->Caption == value;
    if (FFreeTextIsCaption) {
        if (FHasExtras)
            EditExtras().Text = std::string_view();
    } else {
        EditExtras().Text = value;
    }
}

TColor TQShape::DrawColor() const
{
    return Selected ? clRed : PenColor;
}

void TQShape::ApplyPen(TCanvas* canvas) const
{
    canvas->Pen->Color = DrawColor();
    canvas->Pen->Width = PenWidth;
    canvas->Pen->Style = psSolid;
}

void TQShape::ApplyBrush(TCanvas* canvas) const
{
    canvas->Brush->Color = BrushColor;
    canvas->Brush->Style = BrushStyle;
}

void TQShape::SetBoxBounds(double x1, double y1, double x2, double y2)
{
    MinX = std::min(x1, x2);
    MaxX = std::max(x1, x2);
    MinY = std::min(y1, y2);
    MaxY = std::max(y1, y2);
}

void TQShape::SetBoundsAround(double x, double y, double half)
{
    MinX = x - half;
    MaxX = x + half;
    MinY = y - half;
    MaxY = y + half;
}

void TQShape::TranslatePoints(TPointRefs points, double dx, double dy)
{
    for (const TPointRef& p : points) {
        p.X += dx;
        p.Y += dy;
    }
    UpdateBounds();
}

void TQShape::ScalePoints(TPointRefs points, double sx, double sy, double cx, double cy)
{
    for (const TPointRef& p : points) {
        p.X = ScaleAbout(p.X, sx, cx);
        p.Y = ScaleAbout(p.Y, sy, cy);
    }
    UpdateBounds();
}

void TQShape::RotatePoints(TPointRefs points, double degrees, double cx, double cy)
{
    for (const TPointRef& p : points)
        RotateAbout(p.X, p.Y, degrees, cx, cy);
    UpdateBounds();
}
