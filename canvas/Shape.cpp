// What every shape shares: its drawing colour, pen and brush.
#include <algorithm>

#include "canvas/QuarexShapes.h"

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
