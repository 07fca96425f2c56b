// Point markers.
#include <algorithm>
#include <cstdint>

#include "canvas/QuarexShapes.h"
#include "canvas/ShapeGeometry.h"
#include "canvas/WorldTransform.h"

// m = Size + PenWidth pixels: up to 2 one pixel (a 2 x 2 dot at 2), 3 or 4 a filled 2m square, above 4 a
// filled circle in the 2m box. The defaults (3 and 1) give an 8 x 8 square.
void TQPoint::Draw(TCanvas* canvas, double left, double right, double top, double bottom, int width,
                   int height) const
{
    if (!Visible)
        return;
    TPoint p;
    if (!TWorldTransform::FromWindow(left, right, top, bottom, width, height).TryToPixel(X, Y, p))
        return;
    const TColor color = DrawColor();
    // Computed wide and held to the pixel limit, so a corrupt size cannot overflow the box.
    const int m = static_cast<int>(std::clamp<int64_t>(int64_t(Size) + PenWidth, -kPixelLimit, kPixelLimit));
    if (m <= 2) {
        canvas->Pixels[p.X][p.Y] = color;
        if (m == 2) {
            canvas->Pixels[p.X + 1][p.Y] = color;
            canvas->Pixels[p.X][p.Y + 1] = color;
            canvas->Pixels[p.X + 1][p.Y + 1] = color;
        }
    } else if (m <= 4) {
        canvas->Brush->Color = color;
        canvas->Brush->Style = bsSolid;
        canvas->Pen->Style = psClear;
        canvas->FillRect(Rect(p.X - m, p.Y - m, p.X + m, p.Y + m));
        canvas->Pen->Style = psSolid;
    } else {
        canvas->Pen->Color = color;
        canvas->Brush->Color = color;
        canvas->Brush->Style = bsSolid;
        canvas->Ellipse(p.X - m, p.Y - m, p.X + m, p.Y + m);
    }
}

bool TQPoint::HitTest(double x, double y, double tol) const
{
    return Visible && (x - X) * (x - X) + (y - Y) * (y - Y) <= tol * tol;
}

// Size is taken as world units here.
void TQPoint::UpdateBounds()
{
    SetBoundsAround(X, Y, Size);
}

void TQPoint::Translate(double dx, double dy)
{
    TranslatePoints({{X, Y}}, dx, dy);
}

void TQPoint::Scale(double sx, double sy, double cx, double cy)
{
    ScalePoints({{X, Y}}, sx, sy, cx, cy);
}

void TQPoint::Rotate(double degrees, double cx, double cy)
{
    RotatePoints({{X, Y}}, degrees, cx, cy);
}
