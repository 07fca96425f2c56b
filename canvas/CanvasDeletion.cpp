// Deleting shapes from the map canvas: by layer, by id, the selection; and ending interactive drawing.
#include <algorithm>

#include "canvas/QuarexCanvas.h"

int TQuarexCanvas::DestroyShapesWhere(const std::function<bool(const TQShape&)>& doomed)
{
    // One pass that keeps the survivors in order, so clearing a large track layer stays linear.
    std::vector<long> gone;
    size_t kept = 0;
    for (auto& shape : Shapes) {
        if (doomed(*shape))
            gone.push_back(shape->Id);
        else
            Shapes[kept++] = std::move(shape);
    }
    Shapes.resize(kept);
    if (!gone.empty() && !SelectedIds.empty()) {
        std::sort(gone.begin(), gone.end());
        std::erase_if(SelectedIds, [&](long id) { return std::binary_search(gone.begin(), gone.end(), id); });
    }
    return static_cast<int>(gone.size());
}

void TQuarexCanvas::CadClearShapes(int layer)
{
    if (layer == -1) {
        Shapes.clear();
        SelectedIds.clear();
        NextShapeId = 1;
        ShapeCount = 0;
        Dirty = true;
    } else {
        ReplaceLayerShapes(layer);
    }
    Repaint();
}

void TQuarexCanvas::ReplaceLayerShapes(int layer)
{
    DestroyShapesWhere([layer](const TQShape& shape) { return shape.LayerId == layer; });
    ShapeCount = static_cast<int>(Shapes.size());
    Dirty = true;
}

void TQuarexCanvas::LayerClear(int layer)
{
    CadClearShapes(layer);
}

void TQuarexCanvas::CadClearShapesByLayerName(const UnicodeString& name)
{
    // Shapes on a layer id that matches no layer stay.
    DestroyShapesWhere([this, &name](const TQShape& shape) {
        const TQLayer* layer = FindLayer(shape.LayerId);
        return layer && layer->Name == name;
    });
    ShapeCount = static_cast<int>(Shapes.size());
    Dirty = true;
    Repaint();
}

void TQuarexCanvas::ShapeDelete(long id)
{
    const auto last = std::find_if(Shapes.rbegin(), Shapes.rend(),
                                   [id](const auto& shape) { return shape->Id == id; });
    if (last == Shapes.rend())
        return;
    Shapes.erase(std::next(last).base());
    std::erase(SelectedIds, id);
    ShapeCount = static_cast<int>(Shapes.size());
    Dirty = true;
}

namespace {
bool IsSelected(const TQShape& shape)
{
    return shape.Selected;
}
} // namespace

void TQuarexCanvas::CadClearSelectedShapes()
{
    DestroyShapesWhere(IsSelected);
    SelectedIds.clear();
    ShapeCount = static_cast<int>(Shapes.size());
    Dirty = true;
    Repaint();
}

void TQuarexCanvas::DeleteSelectedShapes()
{
    ShapeCount -= DestroyShapesWhere(IsSelected);
    SelectedIds.clear();
    Dirty = true;
    Invalidate();
}

void TQuarexCanvas::ShapeSelectDelete()
{
    if (Shapes.empty())
        return;
    std::erase_if(Shapes, [](const auto& shape) { return shape->Selected; });
    SelectedIds.clear();
    ShapeCount = static_cast<int>(Shapes.size());
    Dirty = true;
    Invalidate();
}

void TQuarexCanvas::ClearDrawingState()
{
    DrawingActive = false;
    PointPending = false;
    IgnoreNextClick = false;
    PendingPolyline.reset();
    SetScreenCursor(crDefault);
}
