#pragma once
// Shapes drawn onto a recording canvas or a bitmap through a 1:1 world window (one world unit per pixel).
#include <memory>

#include "canvas/QuarexShapes.h"
#include "platform/vcl/RecordingCanvas.h"

// A window of Size x Size world units shown in Size x Size pixels: pixel (trunc(x), trunc(Size - y)).
struct OneToOneWindow {
    int Size = 100;
    void Draw(const TQShape& shape, TCanvas& canvas) const
    {
        shape.Draw(&canvas, 0, Size, Size, 0, Size, Size);
    }
};

// The shape's calls on a fresh recording canvas, drawn through a 100 x 100 one-to-one window.
inline std::vector<TCanvasCall> RecordDraw(const TQShape& shape)
{
    TRecordingCanvas canvas;
    OneToOneWindow{}.Draw(shape, canvas);
    return canvas.Calls;
}

template <class Shape>
std::unique_ptr<Shape> MakeShape(auto&& setUp)
{
    auto shape = std::make_unique<Shape>();
    setUp(*shape);
    shape->UpdateBounds();
    return shape;
}
