#pragma once
// The pictures of the conversion tabs' small buttons, drawn in code: arrows for the conversions, a degree sign
// for the angle toggles, two sheets for copy and a clipboard for paste. Each picture's bottom-left pixel is the
// background colour, which the buttons show as transparent.
class TBitmap;

enum class GlyphArrow { Right, Left };

// One arrow for a point conversion, a doubled arrow for a grid conversion.
void DrawConversionGlyph(TBitmap* glyph, GlyphArrow direction, bool doubled);
void DrawAngleToggleGlyph(TBitmap* glyph);
void DrawCopyGlyph(TBitmap* glyph);
void DrawPasteGlyph(TBitmap* glyph);
