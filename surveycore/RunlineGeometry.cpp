/*
 * Builds run lines from a route polyline in two ways: short cross lines at fixed stations along
 * each segment, or copies of the whole route shifted to both sides. The parallel copies move each
 * vertex along a normal averaged from its two segments. Both builders stop at maxLines and set
 * Capped when more lines were due.
 */
#include "surveycore/RunlineGeometry.h"

#include <cmath>

namespace {

// A segment this short gives a (0, 0) normal, and the cross lines skip segments shorter than it.
constexpr double ShortSegment = 0.001;

struct TNormal {
    double X = 0;
    double Y = 0;
};

// The unit normal of A → B turned 90° counter-clockwise; (0, 0) for a segment of 0.001 or less.
TNormal SegmentNormal(const std::pair<double, double>& a, const std::pair<double, double>& b)
{
    const double dx = b.first - a.first;
    const double dy = b.second - a.second;
    const double l = std::sqrt(dx * dx + dy * dy);
    if (l <= ShortSegment)
        return {};
    return {-dy / l, dx / l};
}

// Needs at least two points. At a corner the mean of the two normals is rescaled to length 1: (0,
// 1) and (-1, 0) give (-0.5, 0.5), then (-0.707, 0.707). A mean of length 0.001 or less, as at a
// full reversal, stays unscaled.
std::vector<TNormal> VertexNormals(const TPointPairVector& route)
{
    const std::size_t n = route.size();
    std::vector<TNormal> segment(n - 1);
    for (std::size_t i = 0; i + 1 < n; ++i)
        segment[i] = SegmentNormal(route[i], route[i + 1]);
    std::vector<TNormal> vertex(n);
    vertex[0] = segment[0];
    vertex[n - 1] = segment[n - 2];
    for (std::size_t i = 1; i + 1 < n; ++i) {
        TNormal m{(segment[i - 1].X + segment[i].X) / 2, (segment[i - 1].Y + segment[i].Y) / 2};
        const double l = std::sqrt(m.X * m.X + m.Y * m.Y);
        if (l > ShortSegment)
            m = {m.X / l, m.Y / l};
        vertex[i] = m;
    }
    return vertex;
}

TPointPairVector Offset(const TPointPairVector& route, const std::vector<TNormal>& normals, double o)
{
    TPointPairVector line;
    line.reserve(route.size());
    for (std::size_t i = 0; i < route.size(); ++i)
        line.emplace_back(route[i].first + o * normals[i].X, route[i].second + o * normals[i].Y);
    return line;
}

} // namespace

TRunlines PerpendicularRunlines(const TPointPairVector& route, double spacing, double length, std::size_t maxLines)
{
    TRunlines result;
    for (std::size_t i = 0; i + 1 < route.size(); ++i) {
        const auto& a = route[i];
        const auto& b = route[i + 1];
        const double dx = b.first - a.first;
        const double dy = b.second - a.second;
        const double l = std::sqrt(dx * dx + dy * dy);
        if (l < ShortSegment)
            continue;
        const double nx = -dy / l;
        const double ny = dx / l;
        // Stations restart at 0 on each segment: a 10 m segment with spacing 4 gives stations at
        // 0, 4 and 8, each line reaching `length` to either side.
        for (double d = 0; d <= l; d += spacing) {
            if (result.Lines.size() >= maxLines) {
                result.Capped = true;
                return result;
            }
            const double cx = a.first + dx * d / l;
            const double cy = a.second + dy * d / l;
            result.Lines.push_back({{cx + length * nx, cy + length * ny}, {cx - length * nx, cy - length * ny}});
        }
    }
    return result;
}

long double ParallelRunlineCount(double length, double spacing)
{
    return std::trunc(static_cast<long double>(length) / static_cast<long double>(spacing));
}

TRunlines ParallelRunlines(const TPointPairVector& route, double spacing, double length, std::size_t maxLines)
{
    TRunlines result;
    if (route.size() < 2)
        return result;
    const long double count = ParallelRunlineCount(length, spacing);
    // Each offset is drawn on both sides, so maxLines = 9 allows 4 pairs. A count of 6 then gives
    // 8 lines and sets Capped, while a count of exactly 4 gives 8 lines without it.
    const std::size_t pairs = maxLines / 2;
    std::size_t made = 0;
    if (!(count > 0))
        made = 0;  // also a count that is not a number
    else if (count < static_cast<long double>(pairs))
        made = static_cast<std::size_t>(count);
    else {
        made = pairs;
        result.Capped = count > static_cast<long double>(pairs);
    }
    const auto normals = VertexNormals(route);
    for (std::size_t k = 1; k <= made; ++k) {
        const double o = static_cast<double>(k) * spacing;
        result.Lines.push_back(Offset(route, normals, o));
        result.Lines.push_back(Offset(route, normals, -o));
    }
    return result;
}
