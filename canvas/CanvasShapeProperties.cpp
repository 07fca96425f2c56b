// Shape properties of the map canvas's programming interface. An id that matches no shape (or a shape of
// another kind, for the properties of one kind) gives the fixed default and makes a setter do nothing.
#include "canvas/QuarexCanvas.h"

short TQuarexCanvas::GetShapeType(long id) const
{
    const TQShape* shape = FindShape(id);
    return shape ? static_cast<short>(shape->Kind) : 0;
}

int TQuarexCanvas::GetShapePenWidth(long id) const
{
    const TQShape* shape = FindShape(id);
    return shape ? shape->PenWidth : 1;
}

void TQuarexCanvas::SetShapePenWidth(long id, int value)
{
    if (TQShape* shape = FindShape(id)) {
        shape->PenWidth = value;
        Dirty = true;
    }
}

TColor TQuarexCanvas::GetShapePenFg(long id) const
{
    const TQShape* shape = FindShape(id);
    return shape ? shape->PenColor : clBlack;
}

void TQuarexCanvas::SetShapePenFg(long id, TColor value)
{
    if (TQShape* shape = FindShape(id)) {
        shape->PenColor = value;
        Dirty = true;
    }
}

int TQuarexCanvas::GetShapePenStyle(long id) const
{
    const TQShape* shape = FindShape(id);
    return shape ? shape->PenStyle : 0;
}

void TQuarexCanvas::SetShapePenStyle(long id, int value)
{
    if (TQShape* shape = FindShape(id)) {
        shape->PenStyle = value;
        Dirty = true;
    }
}

TColor TQuarexCanvas::GetShapeBrushFg(long id) const
{
    const TQShape* shape = FindShape(id);
    return shape ? shape->BrushColor : clWhite;
}

void TQuarexCanvas::SetShapeBrushFg(long id, TColor value)
{
    if (TQShape* shape = FindShape(id)) {
        shape->BrushColor = value;
        Dirty = true;
    }
}

int TQuarexCanvas::GetShapeBrushStyle(long id) const
{
    const TQShape* shape = FindShape(id);
    return shape ? shape->BrushStyle : 0;
}

void TQuarexCanvas::SetShapeBrushStyle(long id, int value)
{
    if (TQShape* shape = FindShape(id)) {
        shape->BrushStyle = static_cast<TBrushStyle>(value & 0xFF);
        Dirty = true;
    }
}

int TQuarexCanvas::GetShapeBrushMode(long id) const
{
    const TQShape* shape = FindShape(id);
    return shape ? shape->BrushMode : 0;
}

void TQuarexCanvas::SetShapeBrushMode(long id, int value)
{
    if (TQShape* shape = FindShape(id)) {
        shape->BrushMode = value;
        Dirty = true;
    }
}

int TQuarexCanvas::GetShapeOnLayer(long id) const
{
    const TQShape* shape = FindShape(id);
    return shape ? shape->LayerId : -1;
}

bool TQuarexCanvas::GetShapeIsSelected(long id) const
{
    const TQShape* shape = FindShape(id);
    return shape && shape->Selected;
}

UnicodeString TQuarexCanvas::GetShapeText(long id) const
{
    const TQShape* shape = FindShape(id);
    return shape ? shape->Text : UnicodeString();
}

void TQuarexCanvas::SetShapeText(long id, const UnicodeString& value)
{
    if (TQShape* shape = FindShape(id)) {
        shape->Text = value;
        Dirty = true;
    }
}

UnicodeString TQuarexCanvas::GetShapeNotes(long id) const
{
    const TQShape* shape = FindShape(id);
    return shape ? shape->Notes : UnicodeString();
}

void TQuarexCanvas::SetShapeNotes(long id, const UnicodeString& value)
{
    // Notes are not drawn, so the back buffer stays valid.
    if (TQShape* shape = FindShape(id))
        shape->Notes = value;
}

long TQuarexCanvas::GetShapeZOrder(long id) const
{
    const TQShape* shape = FindShape(id);
    return shape ? shape->ZOrder : 0;
}

void TQuarexCanvas::SetShapeZOrder(long id, long value)
{
    if (TQShape* shape = FindShape(id)) {
        shape->ZOrder = static_cast<int>(value);
        Dirty = true;
    }
}

int TQuarexCanvas::GetShapeTextAlign(long id) const
{
    const TQText* text = dynamic_cast<TQText*>(FindShape(id));
    return text ? text->Align : 0;
}

void TQuarexCanvas::SetShapeTextAlign(long id, int value)
{
    if (TQText* text = dynamic_cast<TQText*>(FindShape(id))) {
        text->Align = value;
        Dirty = true;
    }
}

int TQuarexCanvas::GetShapeTextJustify(long id) const
{
    const TQText* text = dynamic_cast<TQText*>(FindShape(id));
    return text ? text->Justify : 0;
}

void TQuarexCanvas::SetShapeTextJustify(long id, int value)
{
    if (TQText* text = dynamic_cast<TQText*>(FindShape(id))) {
        text->Justify = value;
        Dirty = true;
    }
}

int TQuarexCanvas::GetShapePointSize(long id) const
{
    const TQPoint* point = dynamic_cast<TQPoint*>(FindShape(id));
    return point ? point->Size : 0;
}

void TQuarexCanvas::SetShapePointSize(long id, int value)
{
    if (TQPoint* point = dynamic_cast<TQPoint*>(FindShape(id))) {
        point->Size = value;
        Dirty = true;
    }
}
