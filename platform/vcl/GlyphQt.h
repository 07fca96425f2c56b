#pragma once
// Private to the platform layer: the picture of a glyph button.
#include <QAbstractButton>
#include <QIcon>

#include "platform/vcl/Buttons.h"

// The first of `numGlyphs` pictures side by side in the bitmap, its bottom-left colour made transparent;
// an empty icon for an empty bitmap.
QIcon GlyphIcon(const TBitmap& glyph, int numGlyphs);
// Shows the glyph on a button with the layout's placement of picture and text.
void ShowGlyph(QAbstractButton* button, const TBitmap& glyph, int numGlyphs, TButtonLayout layout);
