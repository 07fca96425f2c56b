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
    TShapeString Text;               // the free text of a shape that is no text shape
};

// The link of one shape to its extras, which lie in a table beside the shapes under the link's own address: a
// copy of the shape copies them, the end of the shape drops them.
class TShapeExtrasLink {
public:
    TShapeExtrasLink() = default;
    TShapeExtrasLink(const TShapeExtrasLink& other);
    TShapeExtrasLink& operator=(const TShapeExtrasLink& other);
    ~TShapeExtrasLink();

    // The shape's extras; the defaults when it has none.
    const TShapeExtras& Get() const;
    // The shape's extras, made when it has none.
    TShapeExtras& Edit();

private:
    bool FLinked = false;
};
