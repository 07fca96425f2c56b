// The steps that every way of creating a shape on the map canvas shares.
#include "canvas/QuarexCanvas.h"

void TQuarexCanvas::TakeLayerStyle(TQShape& shape, const TQLayer& layer, TLayerStyle style)
{
    shape.PenColor = layer.PenColor;
    if (style == TLayerStyle::PenColor)
        return;
    shape.PenWidth = layer.PenWidth;
    if (style == TLayerStyle::Pen)
        return;
    shape.BrushColor = layer.BrushColor;
    shape.BrushStyle = layer.BrushStyle;
    if (style == TLayerStyle::PenBrushAndPenStyle)
        shape.PenStyle = layer.PenStyle;
}

TQLayer& TQuarexCanvas::CreationLayer(int layer)
{
    if (TQLayer* found = FindLayer(layer))
        return *found;
    return *FindLayer(LayerOpen("Default"));
}

long TQuarexCanvas::AppendNewShape(std::unique_ptr<TQShape> shape)
{
    shape->Id = NextShapeId++;
    const long id = shape->Id;
    Shapes.push_back(std::move(shape));
    ++ShapeCount;
    Dirty = true;
    return id;
}

long TQuarexCanvas::AddCreatedShape(std::unique_ptr<TQShape> shape, int layer, TLayerStyle style)
{
    const TQLayer& target = CreationLayer(layer);
    shape->LayerId = target.Id;
    shape->UpdateBounds();
    TakeLayerStyle(*shape, target, style);
    return AppendNewShape(std::move(shape));
}
