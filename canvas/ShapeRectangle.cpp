// Rectangles and the cells of XYZ grids.
#include <algorithm>

#include "canvas/QuarexShapes.h"
#include "canvas/ShapeGeometry.h"

// A grid cell (pen width 0, solid brush, not selected, not rounded) is a plain fill without outline;
// anything else is outlined with the pen over the brush, with corners of CornerRadius world units when
// Rounded.
void TQRectangle::Draw(TCanvas* canvas, double left, double right, double top, double bottom, int width,
                       int height) const
{
    if (!Visible)
        return;
    const auto transform = TWorldTransform::FromWindow(left, right, top, bottom, width, height);
    TRect box;
    if (!CornerPixelBox(transform, X1, Y1, X2, Y2, box))
        return;
    if (PenWidth == 0 && BrushStyle == bsSolid && !Selected && !Rounded) {
        canvas->Brush->Color = BrushColor;
        canvas->Brush->Style = bsSolid;
        canvas->FillRect(box);
        return;
    }
    ApplyPen(canvas);
    ApplyBrush(canvas);
    if (!Rounded) {
        canvas->Rectangle(box);
        return;
    }
    int corner = 0;
    if (!TruncToPixel(CornerRadius * std::min(transform.ScaleX, transform.ScaleY), corner))
        corner = 0;
    canvas->RoundRect(box.Left, box.Top, box.Right, box.Bottom, corner, corner);
}

// The interior counts, with tol around it.
bool TQRectangle::HitTest(double x, double y, double tol) const
{
    return Visible && std::min(X1, X2) - tol <= x && x <= std::max(X1, X2) + tol && std::min(Y1, Y2) - tol <= y &&
           y <= std::max(Y1, Y2) + tol;
}

void TQRectangle::UpdateBounds()
{
    SetBoxBounds(X1, Y1, X2, Y2);
}

void TQRectangle::Translate(double dx, double dy)
{
    TranslatePoints({{X1, Y1}, {X2, Y2}}, dx, dy);
}

void TQRectangle::Scale(double sx, double sy, double cx, double cy)
{
    ScalePoints({{X1, Y1}, {X2, Y2}}, sx, sy, cx, cy);
}

// A rectangle stays axis-parallel: rotation leaves it as it is.
void TQRectangle::Rotate(double, double, double)
{
    UpdateBounds();
}
