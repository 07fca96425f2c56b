// Editing of shapes through the programming interface: moves, transforms, drawing order, polyline
// vertices; and the small view methods.
#include <algorithm>

#include "canvas/QuarexCanvas.h"
#include "platform/vcl/Application.h"

void TQuarexCanvas::ShapeSelectMoveDelta(double dx, double dy)
{
    for (const auto& shape : Shapes)
        if (shape->Selected)
            shape->Translate(dx, dy);
    Dirty = true;
}

long TQuarexCanvas::ShapeHitTest(double x, double y) const
{
    return GetShapeAt(x, y);
}

void TQuarexCanvas::ShapeToLayer(long id, int layer)
{
    if (TQShape* shape = FindShape(id)) {
        shape->LayerId = layer;
        Dirty = true;
    }
}

namespace {
// The first entry of the list with the id.
auto FindEntry(decltype(TQuarexCanvas::Shapes)& shapes, long id)
{
    return std::find_if(shapes.begin(), shapes.end(), [id](const auto& shape) { return shape->Id == id; });
}
} // namespace

void TQuarexCanvas::ShapeToFront(long id)
{
    const auto entry = FindEntry(Shapes, id);
    if (entry != Shapes.end())
        std::rotate(entry, entry + 1, Shapes.end());
    Dirty = true;
}

void TQuarexCanvas::ShapeToBack(long id)
{
    const auto entry = FindEntry(Shapes, id);
    if (entry != Shapes.end())
        std::rotate(Shapes.begin(), entry, entry + 1);
    Dirty = true;
}

void TQuarexCanvas::ShapeZOrderJump(long id, long to)
{
    if (to > 0)
        ShapeToFront(id);
    else if (to < 0)
        ShapeToBack(id);
}

void TQuarexCanvas::ShapeTranslate(long id, double dx, double dy)
{
    if (TQShape* shape = FindShape(id)) {
        shape->Translate(dx, dy);
        Dirty = true;
    }
}

void TQuarexCanvas::ShapeScale(long id, double cx, double cy, double sx, double sy)
{
    if (TQShape* shape = FindShape(id)) {
        shape->Scale(sx, sy, cx, cy);
        Dirty = true;
    }
}

void TQuarexCanvas::ShapeRotate(long id, double degrees, double cx, double cy)
{
    if (TQShape* shape = FindShape(id)) {
        shape->Rotate(degrees, cx, cy);
        Dirty = true;
    }
}

void TQuarexCanvas::ShapeReflect(long id, int axis, double cx, double cy)
{
    if (TQShape* shape = FindShape(id)) {
        shape->Scale(axis == 0 ? -1 : 1, axis == 1 ? -1 : 1, cx, cy);
        Dirty = true;
    }
}

double TQuarexCanvas::ShapePointGetX(long id, int index) const
{
    const auto* polyline = dynamic_cast<const TQPolyline*>(FindShape(id));
    return polyline ? polyline->GetPointX(index) : 0;
}

double TQuarexCanvas::ShapePointGetY(long id, int index) const
{
    const auto* polyline = dynamic_cast<const TQPolyline*>(FindShape(id));
    return polyline ? polyline->GetPointY(index) : 0;
}

void TQuarexCanvas::ShapePointSet(long id, int index, double x, double y)
{
    if (auto* polyline = dynamic_cast<TQPolyline*>(FindShape(id))) {
        polyline->SetPoint(index, x, y);
        Dirty = true;
    }
}

void TQuarexCanvas::ShapePointInsert(long id, int index, double x, double y)
{
    auto* polyline = dynamic_cast<TQPolyline*>(FindShape(id));
    if (!polyline || index < 0 || index > static_cast<int>(polyline->Points.size()))
        return;
    polyline->Points.insert(polyline->Points.begin() + index, TWorldPoint{x, y});
    polyline->UpdateBounds();
    Dirty = true;
}

void TQuarexCanvas::ShapePointDelete(long id, int index)
{
    auto* polyline = dynamic_cast<TQPolyline*>(FindShape(id));
    if (!polyline || index < 0 || index >= static_cast<int>(polyline->Points.size()))
        return;
    polyline->Points.erase(polyline->Points.begin() + index);
    polyline->UpdateBounds();
    Dirty = true;
}

int TQuarexCanvas::ShapePointCount(long id) const
{
    const auto* polyline = dynamic_cast<const TQPolyline*>(FindShape(id));
    return polyline ? static_cast<int>(polyline->Points.size()) : 0;
}

// ---- View methods ----------------------------------------------------------------------------------
void TQuarexCanvas::Refresh()
{
    Dirty = true;
    Invalidate();
}

bool TQuarexCanvas::MetafileSave(const UnicodeString&)
{
    return false;
}

bool TQuarexCanvas::MetafileToClipboard()
{
    return false;
}

void TQuarexCanvas::PrintView(int, const UnicodeString&) {}

int TQuarexCanvas::ViewDialogShow(int, long)
{
    return 0;
}

void TQuarexCanvas::AboutBox()
{
    Application->MessageBox("Quarex Canvas - Native VCL CAD Component\n"
                            "A native replacement for the ActiveX CAD drawing control of earlier versions.",
                            "", MB_OK);
}
