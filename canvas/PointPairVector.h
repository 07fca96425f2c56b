#pragma once
// A list of world points as (x, y) pairs of doubles: the vertices that the host hands to DrawPolyline and
// gets back from GetLastPolylinePoints (routes and selection polygons).
#include <utility>
#include <vector>

using TPointPairVector = std::vector<std::pair<double, double>>;
