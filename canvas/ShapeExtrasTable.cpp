// A shape's attributes kept out of line (ShapeExtras.h), in one table for all shapes, and the shape's copy
// and end that carry them.
#include "canvas/QuarexShapes.h"
#include "canvas/ShapeExtras.h"
#include "canvas/SideTable.h"

namespace {

// Shapes are made on the heap and never move, so the shape's address names its extras.
using TExtrasTable = TSideTable<TQShape, TShapeExtras>;

} // namespace

TQShape::TQShape(const TQShape& other)
{
    *this = other;
}

TQShape& TQShape::operator=(const TQShape& other)
{
    if (this == &other)
        return *this;
    MinX = other.MinX;
    MinY = other.MinY;
    MaxX = other.MaxX;
    MaxY = other.MaxY;
    Id = other.Id;
    PenColor = other.PenColor;
    BrushColor = other.BrushColor;
    LayerId = other.LayerId;
    Kind = other.Kind;
    BrushStyle = other.BrushStyle;
    Selected = other.Selected;
    Visible = other.Visible;
    Bold = other.Bold;
    Italic = other.Italic;
    OnLightBackground = other.OnLightBackground;
    FFreeTextIsCaption = other.FFreeTextIsCaption;
    PenWidth = other.PenWidth;
    PenStyle = other.PenStyle;
    if (other.FHasExtras)
        EditExtras() = other.Extras();
    else
        ForgetExtras();
    return *this;
}

TQShape::~TQShape()
{
    ForgetExtras();
}

const TShapeExtras& TQShape::Extras() const
{
    static const TShapeExtras defaults;
    if (!FHasExtras)
        return defaults;
    TExtrasTable& table = TExtrasTable::Instance();
    const std::lock_guard guard(table.Lock);
    return table.Values.at(this);
}

TShapeExtras& TQShape::EditExtras()
{
    TExtrasTable& table = TExtrasTable::Instance();
    const std::lock_guard guard(table.Lock);
    FHasExtras = true;
    return table.Values[this];
}

void TQShape::ForgetExtras() noexcept
{
    if (!FHasExtras)
        return;
    TExtrasTable& table = TExtrasTable::Instance();
    const std::lock_guard guard(table.Lock);
    table.Values.erase(this);
    FHasExtras = false;
}
