/*
 * Draws the button pictures in code. Paint makes a fresh picture filled with the background
 * colour, so every pixel left undrawn keeps that colour, and then hands its canvas to a
 * captureless drawing function. The public functions pick the size and build that function from
 * Arrow, Sheet or text. Arrow and Sheet set their own pen and brush before each shape, so they can
 * be called in any order.
 */
#include "transform/ButtonGlyphs.h"

#include <array>

#include "platform/vcl/Graphics.h"

namespace {

constexpr TColor Background = clFuchsia;
constexpr TColor ArrowColor = 0x00A05000;  // dark blue
constexpr TColor SheetColor = clWhite;
constexpr TColor OutlineColor = 0x00404040; // dark grey

// A fresh picture of the given size in the background colour, drawn on and then assigned to the glyph.
void Paint(TBitmap* glyph, int width, int height, void (*draw)(TCanvas*, int, int))
{
    TBitmap picture;
    picture.SetSize(width, height);
    TCanvas* canvas = picture.Canvas;
    canvas->Brush->Color = Background;
    canvas->FillRect(TRect(0, 0, width, height));
    draw(canvas, width, height);
    glyph->Assign(picture);
}

// A right-pointing arrow: shaft and head, filled, from x0 to x0 + 12 around the row y.
void Arrow(TCanvas* canvas, int x0, int y, bool right)
{
    // Mirrors each offset for a left arrow: with x0 = 2 the tail is at x(0) = 14 and the tip at
    // x(12) = 2.
    const auto x = [x0, right](int dx) { return right ? x0 + dx : x0 + 12 - dx; };
    // A shaft 4 pixels high from the tail to x(6), then a head from y - 6 to y + 6 that closes at
    // the tip.
    const std::array<TPoint, 7> points{TPoint(x(0), y - 2), TPoint(x(6), y - 2), TPoint(x(6), y - 6),
                                       TPoint(x(12), y),    TPoint(x(6), y + 6), TPoint(x(6), y + 2),
                                       TPoint(x(0), y + 2)};
    canvas->Pen->Color = ArrowColor;
    canvas->Brush->Color = ArrowColor;
    canvas->Polygon(points);
}

void Sheet(TCanvas* canvas, int left, int top, int right, int bottom)
{
    canvas->Pen->Color = OutlineColor;
    canvas->Brush->Color = SheetColor;
    canvas->Rectangle(left, top, right, bottom);
    // Ruled lines on every second row inside the border; for Sheet(1, 1, 10, 12) they fall on rows
    // 4, 6 and 8.
    for (int y = top + 3; y < bottom - 2; y += 2) {
        canvas->MoveTo(left + 2, y);
        canvas->LineTo(right - 2, y);
    }
}

} // namespace

void DrawConversionGlyph(TBitmap* glyph, GlyphArrow direction, bool doubled)
{
    const bool right = direction == GlyphArrow::Right;
    // A grid gets two arrows at rows 7 and 18 in a taller picture, and a point gets one at row 7.
    if (doubled)
        Paint(glyph, 16, 26, right ? [](TCanvas* c, int, int) { Arrow(c, 1, 7, true); Arrow(c, 1, 18, true); }
                                   : [](TCanvas* c, int, int) { Arrow(c, 2, 7, false); Arrow(c, 2, 18, false); });
    else
        Paint(glyph, 16, 16, right ? [](TCanvas* c, int, int) { Arrow(c, 1, 7, true); }
                                   : [](TCanvas* c, int, int) { Arrow(c, 2, 7, false); });
}

void DrawAngleToggleGlyph(TBitmap* glyph)
{
    // The three forms' letters one above the other: D, M, S.
    Paint(glyph, 12, 36, [](TCanvas* canvas, int width, int) {
        canvas->Brush->Style = bsClear;
        canvas->Font->Name = "Tahoma";
        canvas->Font->Size = 8;
        canvas->Font->Style = TFontStyles() << fsBold;
        canvas->Font->Color = ArrowColor;
        int top = 0;
        // Tops 0, 12 and 24 fill the 36-pixel height, and each letter is centred across the width.
        for (const char* letter : {"D", "M", "S"}) {
            canvas->TextOut((width - canvas->TextWidth(letter)) / 2, top, letter);
            top += 12;
        }
    });
}

void DrawCopyGlyph(TBitmap* glyph)
{
    Paint(glyph, 16, 16, [](TCanvas* canvas, int, int) {
        Sheet(canvas, 1, 1, 10, 12);
        // Drawn second, this sheet lies over the lower right of the first.
        Sheet(canvas, 5, 4, 15, 15);
    });
}

void DrawPasteGlyph(TBitmap* glyph)
{
    Paint(glyph, 16, 16, [](TCanvas* canvas, int, int) {
        canvas->Pen->Color = OutlineColor;
        canvas->Brush->Color = 0x00408CC0; // the board, brown
        canvas->Rectangle(1, 2, 13, 15);
        canvas->Brush->Color = OutlineColor;
        canvas->FillRect(TRect(4, 1, 10, 4)); // the clip
        Sheet(canvas, 6, 6, 15, 15);
    });
}
