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

// The value that `read` gives of the shape with the id; `missing` when there is none.
template <class T, class Read>
T ShapeValue(const TQuarexCanvas& canvas, long id, Read read, T missing)
{
    const TQShape* shape = canvas.FindShape(id);
    return shape ? static_cast<T>(read(*shape)) : missing;
}

// Gives the shape with the id to `write` and sets Dirty; nothing when there is no such shape.
template <class Write>
void EditShape(TQuarexCanvas& canvas, long id, Write write)
{
    if (TQShape* shape = canvas.FindShape(id)) {
        write(*shape);
        canvas.Dirty = true;
    }
}
} // namespace

short TQuarexCanvas::GetShapeType(long id) const
{
    return ShapeValue<short>(*this, id, [](const TQShape& shape) { return shape.Kind; }, 0);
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

int TQuarexCanvas::GetShapeBrushMode(long id) const
{
    return ShapeValue<int>(*this, id, [](const TQShape& shape) { return shape.Extras().BrushMode; }, 0);
}
void TQuarexCanvas::SetShapeBrushMode(long id, int value)
{
    EditShape(*this, id, [&](TQShape& shape) { shape.EditExtras().BrushMode = value; });
}

int TQuarexCanvas::GetShapeOnLayer(long id) const { return ShapeField(*this, id, &TQShape::LayerId, -1); }

bool TQuarexCanvas::GetShapeIsSelected(long id) const
{
    return ShapeValue<bool>(*this, id, [](const TQShape& shape) { return shape.Selected; }, false);
}

UnicodeString TQuarexCanvas::GetShapeText(long id) const
{
    return ShapeValue<UnicodeString>(*this, id, [](const TQShape& shape) { return shape.FreeText(); }, {});
}
void TQuarexCanvas::SetShapeText(long id, const UnicodeString& value)
{
    EditShape(*this, id, [&](TQShape& shape) { shape.SetFreeText(value); });
}

UnicodeString TQuarexCanvas::GetShapeNotes(long id) const
{
    return ShapeValue<UnicodeString>(*this, id, [](const TQShape& shape) { return shape.Extras().Notes.View(); }, {});
}
void TQuarexCanvas::SetShapeNotes(long id, const UnicodeString& value)
{
    // Notes are not drawn, so the back buffer stays valid.
    if (TQShape* shape = FindShape(id))
        shape->EditExtras().Notes = value;
}

long TQuarexCanvas::GetShapeZOrder(long id) const
{
    return ShapeValue<long>(*this, id, [](const TQShape& shape) { return shape.Extras().ZOrder; }, 0);
}
void TQuarexCanvas::SetShapeZOrder(long id, long value)
{
    EditShape(*this, id, [&](TQShape& shape) { shape.EditExtras().ZOrder = static_cast<int>(value); });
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
