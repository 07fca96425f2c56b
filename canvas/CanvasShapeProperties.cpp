// Shape properties of the map canvas's programming interface. An id that matches no shape (or a shape of
// another kind, for the properties of one kind) gives the fixed default and makes a setter do nothing.
#include <type_traits>

#include "canvas/QuarexCanvas.h"

namespace {
// The shape with the id when it is of class S (any shape for TQShape); null otherwise.
template <class S>
S* ShapeOf(const TQuarexCanvas& canvas, long id)
{
    return dynamic_cast<S*>(canvas.FindShape(id));
}

template <class S, class T>
T ShapeField(const TQuarexCanvas& canvas, long id, T S::*field, std::type_identity_t<T> missing)
{
    const S* shape = ShapeOf<S>(canvas, id);
    return shape ? shape->*field : missing;
}

// Stores the value and sets Dirty when the shape exists and is of class S.
template <class S, class T>
void SetShapeField(TQuarexCanvas& canvas, long id, T S::*field, std::type_identity_t<T> value)
{
    if (S* shape = ShapeOf<S>(canvas, id)) {
        shape->*field = value;
        canvas.Dirty = true;
    }
}
} // namespace

short TQuarexCanvas::GetShapeType(long id) const
{
    return static_cast<short>(ShapeField(*this, id, &TQShape::Kind, 0));
}

int TQuarexCanvas::GetShapePenWidth(long id) const { return ShapeField(*this, id, &TQShape::PenWidth, 1); }
void TQuarexCanvas::SetShapePenWidth(long id, int value) { SetShapeField(*this, id, &TQShape::PenWidth, value); }

TColor TQuarexCanvas::GetShapePenFg(long id) const { return ShapeField(*this, id, &TQShape::PenColor, clBlack); }
void TQuarexCanvas::SetShapePenFg(long id, TColor value) { SetShapeField(*this, id, &TQShape::PenColor, value); }

int TQuarexCanvas::GetShapePenStyle(long id) const { return ShapeField(*this, id, &TQShape::PenStyle, 0); }
void TQuarexCanvas::SetShapePenStyle(long id, int value) { SetShapeField(*this, id, &TQShape::PenStyle, value); }

TColor TQuarexCanvas::GetShapeBrushFg(long id) const
{
    return ShapeField(*this, id, &TQShape::BrushColor, clWhite);
}
void TQuarexCanvas::SetShapeBrushFg(long id, TColor value)
{
    SetShapeField(*this, id, &TQShape::BrushColor, value);
}

int TQuarexCanvas::GetShapeBrushStyle(long id) const
{
    return ShapeField(*this, id, &TQShape::BrushStyle, bsSolid);
}
void TQuarexCanvas::SetShapeBrushStyle(long id, int value)
{
    SetShapeField(*this, id, &TQShape::BrushStyle, static_cast<TBrushStyle>(value & 0xFF));
}

int TQuarexCanvas::GetShapeBrushMode(long id) const { return ShapeField(*this, id, &TQShape::BrushMode, 0); }
void TQuarexCanvas::SetShapeBrushMode(long id, int value) { SetShapeField(*this, id, &TQShape::BrushMode, value); }

int TQuarexCanvas::GetShapeOnLayer(long id) const { return ShapeField(*this, id, &TQShape::LayerId, -1); }

bool TQuarexCanvas::GetShapeIsSelected(long id) const { return ShapeField(*this, id, &TQShape::Selected, false); }

UnicodeString TQuarexCanvas::GetShapeText(long id) const { return ShapeField(*this, id, &TQShape::Text, {}); }
void TQuarexCanvas::SetShapeText(long id, const UnicodeString& value)
{
    SetShapeField(*this, id, &TQShape::Text, value);
}

UnicodeString TQuarexCanvas::GetShapeNotes(long id) const { return ShapeField(*this, id, &TQShape::Notes, {}); }
void TQuarexCanvas::SetShapeNotes(long id, const UnicodeString& value)
{
    // Notes are not drawn, so the back buffer stays valid.
    if (TQShape* shape = FindShape(id))
        shape->Notes = value;
}

long TQuarexCanvas::GetShapeZOrder(long id) const { return ShapeField(*this, id, &TQShape::ZOrder, 0); }
void TQuarexCanvas::SetShapeZOrder(long id, long value)
{
    SetShapeField(*this, id, &TQShape::ZOrder, static_cast<int>(value));
}

int TQuarexCanvas::GetShapeTextAlign(long id) const { return ShapeField(*this, id, &TQText::Align, 0); }
void TQuarexCanvas::SetShapeTextAlign(long id, int value) { SetShapeField(*this, id, &TQText::Align, value); }

int TQuarexCanvas::GetShapeTextJustify(long id) const { return ShapeField(*this, id, &TQText::Justify, 0); }
void TQuarexCanvas::SetShapeTextJustify(long id, int value) { SetShapeField(*this, id, &TQText::Justify, value); }

int TQuarexCanvas::GetShapePointSize(long id) const { return ShapeField(*this, id, &TQPoint::Size, 0); }
void TQuarexCanvas::SetShapePointSize(long id, int value)
{
    SetShapeField(*this, id, &TQPoint::Size, value);
    // The bounds follow the size, so that the view fit and hit tests see the marker as drawn.
    if (TQPoint* point = ShapeOf<TQPoint>(*this, id))
        point->UpdateBounds();
}
