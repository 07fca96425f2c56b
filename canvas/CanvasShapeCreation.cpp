// Shape creation of the map canvas.
#include "canvas/QuarexCanvas.h"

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

long TQuarexCanvas::DrawLine(double x1, double y1, double x2, double y2, int layer)
{
    const TQLayer& target = CreationLayer(layer);
    auto line = std::make_unique<TQLine>();
    line->X1 = x1;
    line->Y1 = y1;
    line->X2 = x2;
    line->Y2 = y2;
    line->Kind = 3;
    line->LayerId = target.Id;
    line->UpdateBounds();
    line->PenColor = target.PenColor;
    line->PenWidth = target.PenWidth;
    return AppendNewShape(std::move(line));
}
