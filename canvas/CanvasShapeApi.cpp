// Creation methods of the map canvas: every shape kind the host, the project reader and the mouse tools
// make. Each sets the shape's own fields; AddCreatedShape does the rest.
#include "canvas/QuarexCanvas.h"

long TQuarexCanvas::DrawLine(double x1, double y1, double x2, double y2, int layer)
{
    auto line = std::make_unique<TQLine>();
    line->X1 = x1;
    line->Y1 = y1;
    line->X2 = x2;
    line->Y2 = y2;
    return AddCreatedShape(std::move(line), layer, TLayerStyle::Pen);
}

long TQuarexCanvas::DrawCircle(double cx, double cy, double radius, int layer)
{
    auto circle = std::make_unique<TQCircle>();
    circle->CX = cx;
    circle->CY = cy;
    circle->Radius = radius;
    return AddCreatedShape(std::move(circle), layer, TLayerStyle::PenAndBrush);
}

long TQuarexCanvas::DrawRectangle(double x1, double y1, double x2, double y2, int layer)
{
    auto rectangle = std::make_unique<TQRectangle>();
    rectangle->X1 = x1;
    rectangle->Y1 = y1;
    rectangle->X2 = x2;
    rectangle->Y2 = y2;
    return AddCreatedShape(std::move(rectangle), layer, TLayerStyle::PenAndBrush);
}

long TQuarexCanvas::DrawPoint(double x, double y, int layer)
{
    auto point = std::make_unique<TQPoint>();
    point->X = x;
    point->Y = y;
    return AddCreatedShape(std::move(point), layer, TLayerStyle::Pen);
}

long TQuarexCanvas::DrawTwoPointEllipse(double x1, double y1, double x2, double y2, int layer)
{
    auto ellipse = std::make_unique<TQEllipse>();
    ellipse->X1 = x1;
    ellipse->Y1 = y1;
    ellipse->X2 = x2;
    ellipse->Y2 = y2;
    return AddCreatedShape(std::move(ellipse), layer, TLayerStyle::Pen);
}

long TQuarexCanvas::DrawThreePointArc(double x1, double y1, double x2, double y2, double x3, double y3, int layer)
{
    auto arc = std::make_unique<TQArc>();
    arc->X1 = x1;
    arc->Y1 = y1;
    arc->X2 = x2;
    arc->Y2 = y2;
    arc->X3 = x3;
    arc->Y3 = y3;
    return AddCreatedShape(std::move(arc), layer, TLayerStyle::Pen);
}

long TQuarexCanvas::TextAdd(int layer, const UnicodeString& text, double x, double y, int fontIndex)
{
    auto created = std::make_unique<TQText>();
    TQText& label = *created;
    label.X = x;
    label.Y = y;
    label.Caption = text;
    label.SetFreeText(text);
    label.FontIndex = fontIndex;
    // The bounds follow the default Arial 10 until the text is next moved, scaled or rotated.
    const long id = AddCreatedShape(std::move(created), layer, TLayerStyle::PenColor);
    label.Align = DefaultTextAlign;
    label.Justify = DefaultTextJustify;
    if (fontIndex >= 0 && fontIndex < static_cast<int>(Fonts.size())) {
        const TQFont& font = Fonts[static_cast<size_t>(fontIndex)];
        label.FontName = font.Name;
        label.Height = font.Size;
        label.Bold = font.Bold;
        label.Italic = font.Italic;
    }
    return id;
}

long TQuarexCanvas::DrawPolyline(const TPointPairVector& points, int layer, bool closed)
{
    if (points.size() < 2)
        return -1;
    TWorldPoints vertices;
    vertices.reserve(points.size());
    for (const auto& [x, y] : points)
        vertices.push_back({x, y});
    return AddPolyline(std::move(vertices), layer, closed);
}

long TQuarexCanvas::AddPolyline(TWorldPoints&& points, int layer, bool closed)
{
    if (points.size() < 2)
        return -1;
    auto polyline = std::make_unique<TQPolyline>();
    polyline->Kind = closed ? 6 : 5;
    polyline->Closed = closed;
    polyline->Points = std::move(points);
    return AddCreatedShape(std::move(polyline), layer, TLayerStyle::PenBrushAndPenStyle);
}

long TQuarexCanvas::ShapeAdd(int, int)
{
    return -1;
}
