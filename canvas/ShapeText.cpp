// Text shapes: a caption of a fixed point size at a world anchor.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "canvas/QuarexShapes.h"
#include "canvas/ShapeGeometry.h"

namespace {

// Characters of a UTF-8 caption: every byte that does not continue a sequence.
int CharacterCount(std::string_view text)
{
    return static_cast<int>(std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// trunc(height) points, 10 when height is not above 0 (NaN included), then held to 4..72.
int FontPoints(double height)
{
    if (!(height > 0))
        return 10;
    return static_cast<int>(std::clamp(std::trunc(height), 4.0, 72.0));
}

// trunc(angle * 10) tenths of a degree, with whole turns dropped so that any angle fits; 0 when not finite.
int OrientationTenths(double angle)
{
    const double tenths = std::fmod(angle * 10, 3600.0);
    return std::isfinite(tenths) ? static_cast<int>(tenths) : 0;
}

// A colour whose mean of red, green and blue (integer division) is above 200 would vanish on a light chart,
// so an unselected text draws such a colour black there.
bool IsPale(TColor color)
{
    const TColor rgb = ColorToRGB(color);
    return (GetRValue(rgb) + GetGValue(rgb) + GetBValue(rgb)) / 3 > 200;
}

} // namespace

// The caption keeps its point size at every zoom. It is not drawn when its anchor lies more than 500 pixels
// left or right of the client area or 100 above or below it. Align and Justify shift it by its whole or half
// width and height (halves truncated).
void TQText::Draw(TCanvas* canvas, double left, double right, double top, double bottom, int width,
                  int height) const
{
    if (!Visible || Caption.empty())
        return;
    TPoint p;
    if (!TWorldTransform::FromWindow(left, right, top, bottom, width, height).TryToPixel(X, Y, p))
        return;
    if (p.X < -500 || p.X > int64_t(width) + 500 || p.Y < -100 || p.Y > int64_t(height) + 100)
        return;
    canvas->Font->Name = FontName;
    canvas->Font->Size = FontPoints(Height);
    canvas->Font->Color = !Selected && IsPale(PenColor) && OnLightBackground ? clBlack : DrawColor();
    TFontStyles style = canvas->Font->Style;
    style = Bold ? style << fsBold : style >> fsBold;
    style = Italic ? style << fsItalic : style >> fsItalic;
    canvas->Font->Style = style;
    canvas->Brush->Style = bsClear;
    canvas->Font->Orientation = OrientationTenths(Angle);
    // Measured only when the alignment needs it: measuring a text costs as much as drawing it.
    const int w = Align == 1 || Align == 2 ? canvas->TextWidth(Caption) : 0;
    const int h = Justify == 1 || Justify == 2 ? canvas->TextHeight(Caption) : 0;
    const int dx = Align == 1 ? -(w / 2) : Align == 2 ? -w : 0;
    const int dy = Justify == 1 ? -(h / 2) : Justify == 2 ? -h : 0;
    canvas->TextOut(p.X + dx, p.Y + dy, Caption);
}

// A box right of and around the anchor that grows with the caption length, in units of tol.
bool TQText::HitTest(double x, double y, double tol) const
{
    const int length = CharacterCount(Caption.View());
    return Visible && X <= x && x <= X + 0.8 * tol * length + 2 * tol && Y - 3 * tol <= y && y <= Y + tol;
}

// Height is taken as world units here, with 0.6 of it per character.
void TQText::UpdateBounds()
{
    const double h = Height;
    MinX = X - h;
    MaxX = X + CharacterCount(Caption.View()) * h * 0.6 + h;
    MinY = Y - h;
    MaxY = Y + h;
}

void TQText::Translate(double dx, double dy)
{
    TranslatePoints({{X, Y}}, dx, dy);
}

// The anchor moves; the point size stays.
void TQText::Scale(double sx, double sy, double cx, double cy)
{
    ScalePoints({{X, Y}}, sx, sy, cx, cy);
}

// The text turns about its own anchor, wherever the centre of rotation is.
void TQText::Rotate(double degrees, double, double)
{
    Angle = Angle + degrees;
    UpdateBounds();
}
