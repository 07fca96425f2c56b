#pragma once
// A long polyline drawn at any scale without converting all its vertices: levels of fewer vertices made once,
// each within a known world distance of the polyline, and the boxes of runs of consecutive vertices. A draw
// takes the coarsest level whose distance stays within half a pixel, converts only the runs whose box comes
// near the window, and gives consecutive vertices that fall on one pixel once; so a day's track of millions
// of vertices zooms and pans at the cost of what shows, and draws within a pixel of the full polyline.
//
// A level keeps a vertex when it lies further than the level's step from the vertex kept before it, and the
// last vertex always: every left-out vertex, and every chord through it, lies within the step of the level's
// polyline, so a level built from another adds its step to that one's distance.
#include <cstddef>
#include <span>
#include <vector>

#include "canvas/WorldTransform.h"

struct TWorldPoint;

class TPolylineDetail {
public:
    // Polylines of fewer vertices are converted whole: their draw costs less than a look at their levels.
    static constexpr std::size_t MinVertices = 4096;

    explicit TPolylineDetail(std::span<const TWorldPoint> points);

    // Whether the detail was made from these vertices (their memory and count, first and last vertex).
    bool Matches(std::span<const TWorldPoint> points) const;
    // False when a vertex is not finite: such a polyline is drawn the way it always was.
    bool Usable() const { return FUsable; }

    // The pixel runs to draw for the window (left, right, top, bottom) of `transform`, with `margin` pixels
    // about it for the pen: `pixels` in order, each run ending at the index in `ends`. Runs of one pixel give
    // it twice, as the full polyline draws it. `points` are the vertices the detail was made from.
    void Runs(std::span<const TWorldPoint> points, const TWorldTransform& transform, double left, double right,
              double top, double bottom, int margin, std::vector<TPoint>& pixels,
              std::vector<std::size_t>& ends) const;

    // The world distance within which the level drawn at `transform` lies of the polyline: 0 for the full one.
    double DistanceAt(const TWorldTransform& transform) const;

private:
    struct TBox {
        double MinX, MinY, MaxX, MaxY;
    };
    struct TLevel {
        double Distance = 0;             // of the polyline, world units
        std::vector<TWorldPoint> Points; // empty for the full polyline, whose vertices are the caller's
        std::vector<TBox> Boxes;         // of vertices [i * RunLength, (i + 1) * RunLength], the last shorter
    };
    const TLevel& LevelAt(const TWorldTransform& transform) const;

    const TWorldPoint* FData = nullptr;
    std::size_t FSize = 0;
    double FFirstX = 0, FFirstY = 0, FLastX = 0, FLastY = 0;
    bool FUsable = false;
    std::vector<TLevel> FLevels; // the full polyline first, then ever fewer vertices
};
