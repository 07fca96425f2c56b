#pragma once
// Building blocks of the canvas control tests: shapes placed straight into a canvas's list, as the
// project reader does, so the tests do not depend on the creation methods; and a check of the world window.
#include <gtest/gtest.h>

#include <memory>

#include "canvas/QuarexCanvas.h"

// Appends a shape with the next id after setting its kind and layer and computing its bounds.
template <class Shape>
Shape* AppendShape(TQuarexCanvas& canvas, std::unique_ptr<Shape> shape, int kind, int layer)
{
    shape->Kind = kind;
    shape->LayerId = layer;
    shape->UpdateBounds();
    shape->Id = canvas.NextShapeId++;
    Shape* raw = shape.get();
    canvas.Shapes.push_back(std::move(shape));
    canvas.Dirty = true;
    return raw;
}

// A point marker with the defaults (Size 3, pen width 1: an 8 x 8 square).
inline TQPoint* AppendPoint(TQuarexCanvas& canvas, double x, double y, int layer = 0)
{
    auto point = std::make_unique<TQPoint>();
    point->X = x;
    point->Y = y;
    return AppendShape(canvas, std::move(point), 17, layer);
}

inline TQText* AppendText(TQuarexCanvas& canvas, double x, double y, const String& caption, int layer = 0)
{
    auto text = std::make_unique<TQText>();
    text->X = x;
    text->Y = y;
    text->Caption = caption;
    return AppendShape(canvas, std::move(text), 11, layer);
}

// The world window is left..right by bottom..top, to 1e-4 world units.
inline void ExpectWindow(const TQuarexCanvas& canvas, double left, double right, double bottom, double top)
{
    EXPECT_NEAR(canvas.WorldLeft, left, 1e-4);
    EXPECT_NEAR(canvas.WorldRight, right, 1e-4);
    EXPECT_NEAR(canvas.WorldBottom, bottom, 1e-4);
    EXPECT_NEAR(canvas.WorldTop, top, 1e-4);
}
