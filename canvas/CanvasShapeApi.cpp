// Creation methods of the map canvas beyond the line: every shape kind the host and the mouse tools make.
#include "canvas/QuarexCanvas.h"

namespace {
// The outline a new shape takes from its layer.
void TakePen(TQShape& shape, const TQLayer& layer)
{
    shape.PenColor = layer.PenColor;
    shape.PenWidth = layer.PenWidth;
}

// The outline and fill a new filled shape takes from its layer.
void TakePenAndBrush(TQShape& shape, const TQLayer& layer)
{
    TakePen(shape, layer);
    shape.BrushColor = layer.BrushColor;
    shape.BrushStyle = layer.BrushStyle;
}
} // namespace

long TQuarexCanvas::DrawCircle(double cx, double cy, double radius, int layer)
{
    const TQLayer& target = CreationLayer(layer);
    auto circle = std::make_unique<TQCircle>();
    circle->CX = cx;
    circle->CY = cy;
    circle->Radius = radius;
    circle->LayerId = target.Id;
    circle->UpdateBounds();
    TakePenAndBrush(*circle, target);
    return AppendNewShape(std::move(circle));
}

long TQuarexCanvas::DrawRectangle(double x1, double y1, double x2, double y2, int layer)
{
    const TQLayer& target = CreationLayer(layer);
    auto rectangle = std::make_unique<TQRectangle>();
    rectangle->X1 = x1;
    rectangle->Y1 = y1;
    rectangle->X2 = x2;
    rectangle->Y2 = y2;
    rectangle->LayerId = target.Id;
    rectangle->UpdateBounds();
    TakePenAndBrush(*rectangle, target);
    return AppendNewShape(std::move(rectangle));
}

long TQuarexCanvas::DrawPoint(double x, double y, int layer)
{
    const TQLayer& target = CreationLayer(layer);
    auto point = std::make_unique<TQPoint>();
    point->X = x;
    point->Y = y;
    point->LayerId = target.Id;
    point->UpdateBounds();
    TakePen(*point, target);
    return AppendNewShape(std::move(point));
}

long TQuarexCanvas::DrawTwoPointEllipse(double x1, double y1, double x2, double y2, int layer)
{
    const TQLayer& target = CreationLayer(layer);
    auto ellipse = std::make_unique<TQEllipse>();
    ellipse->X1 = x1;
    ellipse->Y1 = y1;
    ellipse->X2 = x2;
    ellipse->Y2 = y2;
    ellipse->LayerId = target.Id;
    ellipse->UpdateBounds();
    TakePen(*ellipse, target);
    return AppendNewShape(std::move(ellipse));
}

long TQuarexCanvas::DrawThreePointArc(double x1, double y1, double x2, double y2, double x3, double y3, int layer)
{
    const TQLayer& target = CreationLayer(layer);
    auto arc = std::make_unique<TQArc>();
    arc->X1 = x1;
    arc->Y1 = y1;
    arc->X2 = x2;
    arc->Y2 = y2;
    arc->X3 = x3;
    arc->Y3 = y3;
    arc->LayerId = target.Id;
    arc->UpdateBounds();
    TakePen(*arc, target);
    return AppendNewShape(std::move(arc));
}

long TQuarexCanvas::TextAdd(int layer, const UnicodeString& text, double x, double y, int fontIndex)
{
    const TQLayer& target = CreationLayer(layer);
    auto label = std::make_unique<TQText>();
    label->X = x;
    label->Y = y;
    label->Caption = text;
    label->Text = text;
    label->FontIndex = fontIndex;
    label->LayerId = target.Id;
    // The bounds follow the default Arial 10 until the text is next moved, scaled or rotated.
    label->UpdateBounds();
    label->PenColor = target.PenColor;
    label->Align = DefaultTextAlign;
    label->Justify = DefaultTextJustify;
    if (fontIndex >= 0 && fontIndex < static_cast<int>(Fonts.size())) {
        const TQFont& font = Fonts[static_cast<size_t>(fontIndex)];
        label->FontName = font.Name;
        label->Height = font.Size;
        label->Bold = font.Bold;
        label->Italic = font.Italic;
    }
    return AppendNewShape(std::move(label));
}

long TQuarexCanvas::DrawPolyline(const TPointPairVector& points, int layer, bool closed)
{
    if (points.size() < 2)
        return -1;
    const TQLayer& target = CreationLayer(layer);
    auto polyline = std::make_unique<TQPolyline>();
    polyline->Kind = closed ? 6 : 5;
    polyline->Closed = closed;
    polyline->LayerId = target.Id;
    for (const auto& [x, y] : points)
        polyline->AddPoint(x, y);
    TakePenAndBrush(*polyline, target);
    polyline->PenStyle = target.PenStyle;
    return AppendNewShape(std::move(polyline));
}

long TQuarexCanvas::ShapeAdd(int, int)
{
    return -1;
}
