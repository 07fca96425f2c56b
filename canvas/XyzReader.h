#pragma once
// The steps of the canvas's XYZ point file import (TQuarexCanvas::XYZLoad): reading the points, telling a
// regular grid from scattered points, and the colour ramp of the z values.
#include <cstddef>
#include <istream>
#include <vector>

#include "platform/vcl/Graphics.h"

// The points of one file in file order; the three lists always have one length.
struct TXyzPoints {
    std::vector<double> X;
    std::vector<double> Y;
    std::vector<double> Z;
};

// Bounds on outside input. A longer line cannot be a point of three numbers worth keeping and is skipped
// whole; a file with more points would need gigabytes of shapes and is refused.
inline constexpr size_t MaxXyzLineLength = 4096;
inline constexpr size_t MaxXyzPoints = 5'000'000;

// Appends the points of `in` to `points`. A line ends at LF, CR or CR LF. Skipped: empty lines, lines whose
// first character is '#' or ';' (no blanks passed over first), lines longer than MaxXyzLineLength, and lines
// from which three numbers x, y, z cannot be read in turn (commas count as blanks; '.' is the decimal point
// whatever the locale; text after the third number is ignored, also when glued to it: "1 2 5E" is z 5). False
// when the file holds more than `maxPoints` points (the points read so far stay in `points`).
bool ReadXyzPoints(std::istream& in, TXyzPoints& points, size_t maxPoints = MaxXyzPoints);

// Whether the points lie on a regular grid, judged on the first 1000 points only: the smallest positive
// x and y differences (over 1e-9, world units) between each point and its next 49 become the spacings, and
// at least 80 % of the differences to the next 9 points, over the first 100 or so tested, must lie within
// 0.1 of a whole multiple of the spacing. Needs more than 10 points and a spacing in both directions. When
// true, cellWidth and cellHeight are the x and y spacings; otherwise they are left alone.
bool XyzPointsFormGrid(const TXyzPoints& points, double& cellWidth, double& cellHeight);

// The colour (0x00BBGGRR) of `value` on the ramp red, yellow, green, cyan, blue from `min` to `max`, with the
// ramp's ends beyond the range; a range of 0 or less counts as 1 from `min`. Each channel is truncated, not
// rounded (a quarter of the way between red and yellow has green 127). A NaN value gives red.
TColor DepthRampColor(double value, double min, double max);
