#pragma once
// Survey run lines around a route, as plain geometry on world points: lines across the route at a fixed
// spacing, or lines beside it at multiples of the spacing. No canvas here; the run-line window draws them.
#include <cstddef>
#include <vector>

#include "canvas/PointPairVector.h"

// The most lines one generation makes. A tiny spacing against a long route would otherwise make millions of
// shapes, and the window regenerates on every keystroke.
constexpr std::size_t MaxRunlines = 10000;

struct TRunlines {
    std::vector<TPointPairVector> Lines;  // in drawing order
    bool Capped = false;                  // stopped at the limit before all lines were made
};

// Two-vertex lines across each segment of `route` (segments shorter than 0.001 get none), at d = 0, spacing,
// 2 × spacing, … while d ≤ the segment's length (d by repeated addition), each from the centre + length ×
// the segment's left normal to the centre − length × normal. Segment by segment, each in increasing d.
TRunlines PerpendicularRunlines(const TPointPairVector& route, double spacing, double length,
                                std::size_t maxLines = MaxRunlines);

// How many lines lie on each side in parallel mode: length / spacing, the quotient formed in 80-bit extended
// precision and truncated toward zero (length 1, spacing 0.1 gives 9). Returned unbounded, as a long double.
long double ParallelRunlineCount(double length, double spacing);

// For k = 1 … count, the route moved by k × spacing to the left, then to the right, along each vertex's
// normal (a segment's unit normal at the ends, the normalised mean of the two segment normals inside; a mean
// of length 0.001 or less is used as it is). At most maxLines lines, whole pairs only.
TRunlines ParallelRunlines(const TPointPairVector& route, double spacing, double length,
                           std::size_t maxLines = MaxRunlines);
