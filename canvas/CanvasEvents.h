#pragma once
// Events of the map canvas. Each is raised only when set.
//
// Codes: Button 1 left, 2 right, 4 any other; Shift the sum of 1 Shift, 2 Ctrl, 4 Alt; Action and the
// ShapeType of the draw events are the canvas's ToolMode, the ShapeType of a selection is the shape's Kind.
// X and Y are world coordinates (y up); Magnitude is the world distance from the last mouse-down and Angle
// its direction in degrees counter-clockwise from +x (-180..180).
#include <functional>

#include "platform/vcl/Object.h"

using TQShapeSelectedEvent = std::function<void(TObject* Sender, short ShapeType, long ShapeNumber)>;
using TQWorldMouseMoveEvent =
    std::function<void(TObject* Sender, short Shift, double X, double Y, double Magnitude, double Angle)>;
using TQWorldMouseDownEvent =
    std::function<void(TObject* Sender, short Button, short Shift, short Action, double X, double Y)>;
using TQDrawBeginEvent = std::function<void(TObject* Sender, short ShapeType, double X, double Y)>;
