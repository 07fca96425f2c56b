#pragma once
// Plane geometry shared by the shapes. World units throughout; angles in degrees, counter-clockwise.
#include "canvas/WorldTransform.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Types.h"

// pi as the shapes' transforms use it.
constexpr double kShapePi = 3.141592653589793;

// Distance from (x, y) to the segment (x1, y1)-(x2, y2): the closest point is P1 + t (P2 - P1) with
// t = ((x - x1)(x2 - x1) + (y - y1)(y2 - y1)) / L^2 clamped to [0, 1]; a segment of zero length is its first
// point.
double DistanceToSegment(double x, double y, double x1, double y1, double x2, double y2);

// Rotates (x, y) about (cx, cy) by degrees counter-clockwise:
// x' = cx + cos t (x - cx) - sin t (y - cy), y' = cy + sin t (x - cx) + cos t (y - cy), t = degrees * pi / 180.
void RotateAbout(double& x, double& y, double degrees, double cx, double cy);

// One coordinate scaled about c: c + (p - c) * s.
inline double ScaleAbout(double p, double s, double c)
{
    return c + (p - c) * s;
}

// The pixel box of two opposite world corners: (min px, min py)-(max px, max py). False when a corner
// cannot be converted.
bool CornerPixelBox(const TWorldTransform& transform, double x1, double y1, double x2, double y2, TRect& box);

// Perceived brightness 0..255 of a colour, in integer arithmetic: (299 R + 587 G + 114 B) / 1000.
int ColorLuma(TColor color);
