#include "canvas/PolylineDetail.h"

#include <algorithm>
#include <cmath>

#include "canvas/QuarexShapes.h"

namespace {

// Vertices per box: few enough that a box in view converts little beyond the window, many enough that the
// boxes of ten million vertices are looked over in a fraction of a millisecond.
constexpr std::size_t RunLength = 256;

// The first level's step is the polyline's extent over this; each next level's is four times the last.
constexpr double FirstStepDivisor = 1 << 18;

// A level is kept when it has at most this share of the vertices of the level it is made from.
constexpr double KeptShare = 0.5;

template <class Box>
std::vector<Box> BoxesOf(std::span<const TWorldPoint> points)
{
    std::vector<Box> boxes;
    if (points.size() < 2)
        return boxes;
    boxes.reserve((points.size() - 2) / RunLength + 1);
    for (std::size_t start = 0; start + 1 < points.size(); start += RunLength) {
        const std::size_t end = std::min(start + RunLength, points.size() - 1);
        Box box{points[start].X, points[start].Y, points[start].X, points[start].Y};
        for (std::size_t i = start + 1; i <= end; ++i) {
            box.MinX = std::min(box.MinX, points[i].X);
            box.MaxX = std::max(box.MaxX, points[i].X);
            box.MinY = std::min(box.MinY, points[i].Y);
            box.MaxY = std::max(box.MaxY, points[i].Y);
        }
        boxes.push_back(box);
    }
    return boxes;
}

// The vertices further than `step` from the one kept before, the first and the last always; nothing when they
// would be more than `most`, so that a step too small for the polyline costs neither memory nor a full pass.
std::vector<TWorldPoint> Thinned(std::span<const TWorldPoint> points, double step, std::size_t most)
{
    std::vector<TWorldPoint> kept;
    const double limit = step * step;
    kept.push_back(points.front());
    for (std::size_t i = 1; i + 1 < points.size(); ++i) {
        const double dx = points[i].X - kept.back().X;
        const double dy = points[i].Y - kept.back().Y;
        if (dx * dx + dy * dy > limit) {
            if (kept.size() + 1 >= most)
                return {};
            kept.push_back(points[i]);
        }
    }
    kept.push_back(points.back());
    kept.shrink_to_fit();
    return kept;
}

} // namespace

TPolylineDetail::TPolylineDetail(std::span<const TWorldPoint> points)
    : FData(points.data()), FSize(points.size())
{
    if (points.size() < 2)
        return;
    FFirstX = points.front().X;
    FFirstY = points.front().Y;
    FLastX = points.back().X;
    FLastY = points.back().Y;
    FUsable = std::all_of(points.begin(), points.end(),
                          [](const TWorldPoint& p) { return std::isfinite(p.X) && std::isfinite(p.Y); });
    if (!FUsable)
        return;
    TLevel full;
    full.Boxes = BoxesOf<TBox>(points);
    double minX = full.Boxes.front().MinX, maxX = full.Boxes.front().MaxX;
    double minY = full.Boxes.front().MinY, maxY = full.Boxes.front().MaxY;
    for (const TBox& box : full.Boxes) {
        minX = std::min(minX, box.MinX);
        maxX = std::max(maxX, box.MaxX);
        minY = std::min(minY, box.MinY);
        maxY = std::max(maxY, box.MaxY);
    }
    FLevels.push_back(std::move(full));
    const double extent = std::max(maxX - minX, maxY - minY);
    // Each level from the last one kept, so its distance is that one's and its own step.
    std::span<const TWorldPoint> source = points;
    double sourceDistance = 0;
    for (double step = extent / FirstStepDivisor; step > 0 && step < extent && source.size() > RunLength;
         step *= 4) {
        std::vector<TWorldPoint> thinned =
            Thinned(source, step, static_cast<std::size_t>(KeptShare * static_cast<double>(source.size())));
        if (thinned.empty())
            continue;
        TLevel level;
        level.Distance = sourceDistance + step;
        level.Points = std::move(thinned);
        level.Boxes = BoxesOf<TBox>(level.Points);
        FLevels.push_back(std::move(level));
        source = FLevels.back().Points;
        sourceDistance = FLevels.back().Distance;
    }
}

bool TPolylineDetail::Matches(std::span<const TWorldPoint> points) const
{
    return points.data() == FData && points.size() == FSize && FSize >= 2 && points.front().X == FFirstX &&
           points.front().Y == FFirstY && points.back().X == FLastX && points.back().Y == FLastY;
}

const TPolylineDetail::TLevel& TPolylineDetail::LevelAt(const TWorldTransform& transform) const
{
    // Half a pixel in world units along the coarser axis.
    const double halfPixel = 0.5 / std::min(std::fabs(transform.ScaleX), std::fabs(transform.ScaleY));
    const TLevel* chosen = &FLevels.front();
    for (const TLevel& level : FLevels)
        if (level.Distance <= halfPixel)
            chosen = &level;
    return *chosen;
}

double TPolylineDetail::DistanceAt(const TWorldTransform& transform) const
{
    return FLevels.empty() ? 0 : LevelAt(transform).Distance;
}

void TPolylineDetail::Runs(std::span<const TWorldPoint> points, const TWorldTransform& transform, double left,
                           double right, double top, double bottom, int margin, std::vector<TPoint>& pixels,
                           std::vector<std::size_t>& ends) const
{
    pixels.clear();
    ends.clear();
    if (FLevels.empty())
        return;
    const TLevel& level = LevelAt(transform);
    const std::span<const TWorldPoint> vertices = level.Points.empty() ? points : std::span(level.Points);
    // A run whose box lies beyond the window by more than the pen and the level's distance draws nothing in it.
    const double marginX = (margin + 1) / std::fabs(transform.ScaleX) + level.Distance;
    const double marginY = (margin + 1) / std::fabs(transform.ScaleY) + level.Distance;
    const double lowX = std::min(left, right) - marginX, highX = std::max(left, right) + marginX;
    const double lowY = std::min(top, bottom) - marginY, highY = std::max(top, bottom) + marginY;
    std::size_t runStart = 0;
    const auto endRun = [&] {
        if (pixels.size() == runStart)
            return;
        if (pixels.size() == runStart + 1)
            pixels.push_back(pixels.back());
        ends.push_back(pixels.size());
        runStart = pixels.size();
    };
    bool inView = false;
    for (std::size_t box = 0; box < level.Boxes.size(); ++box) {
        const TBox& b = level.Boxes[box];
        if (b.MaxX < lowX || b.MinX > highX || b.MaxY < lowY || b.MinY > highY) {
            endRun();
            inView = false;
            continue;
        }
        // The box's first vertex is the last of the box before it, already given when that one was in view.
        const std::size_t start = box * RunLength + (inView ? 1 : 0);
        const std::size_t end = std::min(box * RunLength + RunLength, vertices.size() - 1);
        for (std::size_t i = start; i <= end; ++i) {
            const TPoint pixel = transform.ToPixelClamped(vertices[i].X, vertices[i].Y);
            if (pixels.size() > runStart && pixels.back() == pixel)
                continue;
            pixels.push_back(pixel);
        }
        inView = true;
    }
    endRun();
}
