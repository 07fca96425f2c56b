#pragma once
// The attributes of a shape that few shapes set and nothing draws, kept out of line: a drawing of millions of
// shapes pays one byte per shape for them.
#include "canvas/ShapeString.h"
#include "platform/vcl/Graphics.h"

struct TShapeExtras {
    TColor BrushBackColor = clWhite; // stored only
    int BrushMode = 0;               // stored only
    int ZOrder = 0;                  // stored only; the canvas's list order is the drawing order
    TShapeString Notes;
    TShapeString Text;               // the free text, unless a text's is its caption
};
