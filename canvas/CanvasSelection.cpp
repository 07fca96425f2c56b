// Selection on the map canvas: by id, by layer, inside a polygon; and reading back the drawn route.
//
// Each shape's Selected flag (drawn red) and the list SelectedIds are kept side by side: the list is in
// order of selection, may repeat an id and may keep ids of deleted shapes. Methods that leave Dirty alone
// still set SelectionChanged, so the highlight appears and disappears at the next paint.
#include <algorithm>

#include "canvas/QuarexCanvas.h"

void TQuarexCanvas::SelectShape(TQShape& shape)
{
    shape.Selected = true;
    SelectedIds.push_back(shape.Id);
    SelectionChanged = true;
}

void TQuarexCanvas::ClearSelection()
{
    for (const auto& shape : Shapes)
        shape->Selected = false;
    SelectedIds.clear();
    SelectionChanged = true;
}

void TQuarexCanvas::ShapeSelect(long id, bool add)
{
    if (!add)
        ClearSelection();
    if (TQShape* shape = FindShape(id))
        SelectShape(*shape);
    Dirty = true;
}

void TQuarexCanvas::ShapeDeselect(long id)
{
    if (TQShape* shape = FindShape(id))
        shape->Selected = false;
    std::erase(SelectedIds, id);
    Dirty = true;
}

void TQuarexCanvas::CadSelectShapes()
{
    for (const auto& shape : Shapes)
        SelectShape(*shape);
    Dirty = true;
}

void TQuarexCanvas::CadDeselectShapes()
{
    ClearSelection();
    Dirty = true;
}

namespace {
bool Listed(const std::vector<long>& layers, int layer)
{
    return std::find(layers.begin(), layers.end(), layer) != layers.end();
}
} // namespace

void TQuarexCanvas::SelectShapesOnLayers(const std::vector<long>& layers)
{
    ClearSelection();
    for (const auto& shape : Shapes)
        if (Listed(layers, shape->LayerId))
            SelectShape(*shape);
    Invalidate();
}

int TQuarexCanvas::SelectedShapeCount() const
{
    return static_cast<int>(
        std::count_if(Shapes.begin(), Shapes.end(), [](const auto& shape) { return shape->Selected; }));
}

std::optional<std::vector<int32_t>> TQuarexCanvas::GetShapeSelectNumbers() const
{
    if (SelectedIds.empty())
        return std::nullopt;
    return std::vector<int32_t>(SelectedIds.begin(), SelectedIds.end());
}

bool TQuarexCanvas::PointInPolygon(double x, double y, const std::vector<TWorldPoint>& polygon)
{
    bool inside = false;
    const size_t n = polygon.size();
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const TWorldPoint& a = polygon[i];
        const TWorldPoint& b = polygon[j];
        // The edge straddles the horizontal through y (so b.Y != a.Y) and crosses it right of x.
        if ((a.Y > y) != (b.Y > y) && x < a.X + (b.X - a.X) * (y - a.Y) / (b.Y - a.Y))
            inside = !inside;
    }
    return inside;
}

namespace {
using TPolygon = std::vector<TWorldPoint>;

bool AnyVertexInside(const TQPolyline& polyline, const TPolygon& polygon)
{
    return std::any_of(polyline.Points.begin(), polyline.Points.end(), [&](const TWorldPoint& p) {
        return TQuarexCanvas::PointInPolygon(p.X, p.Y, polygon);
    });
}

bool BoundsCentreInside(const TQShape& shape, const TPolygon& polygon)
{
    return TQuarexCanvas::PointInPolygon((shape.MinX + shape.MaxX) / 2, (shape.MinY + shape.MaxY) / 2, polygon);
}

// The test of the layer-restricted polygon selection: lines by their ends, polylines by their vertices,
// points by themselves, everything else by the centre of its bounds.
bool CaughtByCentre(const TQShape& shape, const TPolygon& polygon)
{
    if (const auto* line = dynamic_cast<const TQLine*>(&shape))
        return TQuarexCanvas::PointInPolygon(line->X1, line->Y1, polygon) ||
               TQuarexCanvas::PointInPolygon(line->X2, line->Y2, polygon);
    if (const auto* polyline = dynamic_cast<const TQPolyline*>(&shape))
        return AnyVertexInside(*polyline, polygon);
    if (const auto* point = dynamic_cast<const TQPoint*>(&shape))
        return TQuarexCanvas::PointInPolygon(point->X, point->Y, polygon);
    return BoundsCentreInside(shape, polygon);
}

// The test of the all-layer polygon selection: each class by its characteristic points.
bool CaughtByPoints(const TQShape& shape, const TPolygon& polygon)
{
    const auto inside = [&](double x, double y) { return TQuarexCanvas::PointInPolygon(x, y, polygon); };
    if (const auto* point = dynamic_cast<const TQPoint*>(&shape))
        return inside(point->X, point->Y);
    if (const auto* line = dynamic_cast<const TQLine*>(&shape))
        return inside(line->X1, line->Y1) || inside(line->X2, line->Y2);
    if (const auto* polyline = dynamic_cast<const TQPolyline*>(&shape))
        return AnyVertexInside(*polyline, polygon);
    if (const auto* r = dynamic_cast<const TQRectangle*>(&shape))
        return inside(r->X1, r->Y1) || inside(r->X2, r->Y2) || inside(r->X1, r->Y2) || inside(r->X2, r->Y1) ||
               inside((r->X1 + r->X2) / 2, (r->Y1 + r->Y2) / 2);
    if (const auto* circle = dynamic_cast<const TQCircle*>(&shape))
        return inside(circle->CX, circle->CY);
    if (const auto* ellipse = dynamic_cast<const TQEllipse*>(&shape))
        return inside((ellipse->X1 + ellipse->X2) / 2, (ellipse->Y1 + ellipse->Y2) / 2);
    if (const auto* text = dynamic_cast<const TQText*>(&shape))
        return inside(text->X, text->Y);
    if (const auto* arc = dynamic_cast<const TQArc*>(&shape))
        return inside(arc->X1, arc->Y1) || inside(arc->X3, arc->Y3) || inside(arc->X2, arc->Y2);
    return false;
}
} // namespace

void TQuarexCanvas::SelectShapesInPolygon(const std::vector<TWorldPoint>& polygon, const std::vector<long>& layers)
{
    ClearSelection();
    if (polygon.size() < 3 || layers.empty())
        return;
    for (const auto& shape : Shapes)
        if (Listed(layers, shape->LayerId) && CaughtByCentre(*shape, polygon))
            SelectShape(*shape);
    Invalidate();
}

void TQuarexCanvas::SelectAllShapesInPolygon(const std::vector<TWorldPoint>& polygon)
{
    ClearSelection();
    if (polygon.size() < 3)
        return;
    // The polygon the operator drew lies on this layer; it must not select itself.
    const int selectionLayer = LayerFindByName("Quarex_SelectPoly");
    for (const auto& shape : Shapes)
        if (shape->LayerId != selectionLayer && CaughtByPoints(*shape, polygon))
            SelectShape(*shape);
    Invalidate();
}

TPointPairVector TQuarexCanvas::GetLastPolylinePoints() const
{
    const int routeLayer = LayerFindByName("Quarex_Route");
    const int selectionLayer = LayerFindByName("Quarex_SelectPoly");
    const bool anyLayer = routeLayer == -1 && selectionLayer == -1;
    TPointPairVector points;
    for (auto it = Shapes.rbegin(); it != Shapes.rend(); ++it) {
        const auto* polyline = dynamic_cast<const TQPolyline*>(it->get());
        if (!polyline || polyline->Points.size() < 2)
            continue;
        if (!anyLayer && polyline->LayerId != routeLayer && polyline->LayerId != selectionLayer)
            continue;
        for (const TWorldPoint& p : polyline->Points)
            points.emplace_back(p.X, p.Y);
        break;
    }
    return points;
}
