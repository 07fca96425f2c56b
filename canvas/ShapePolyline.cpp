// Polylines, polygons, smooth curves and three-point arcs through vertices.
#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <vector>

#include "canvas/PolylineDetail.h"
#include "canvas/QuarexShapes.h"
#include "canvas/ShapeGeometry.h"

namespace {

// Vertices of a polyline converted to pixels without a heap block.
constexpr size_t FewVertices = 32;

struct TPixelF {
    double X, Y;
};

TPixelF operator+(TPixelF a, TPixelF b) { return {a.X + b.X, a.Y + b.Y}; }
TPixelF operator-(TPixelF a, TPixelF b) { return {a.X - b.X, a.Y - b.Y}; }
TPixelF operator*(TPixelF a, double k) { return {a.X * k, a.Y * k}; }

// Truncation toward zero. The points come from pixels within the pixel limit and from their reflections
// and thirds, so they stay far inside int.
TPoint Trunc(TPixelF p)
{
    return {static_cast<int>(p.X), static_cast<int>(p.Y)};
}

TPixelF AsDouble(TPoint p)
{
    return {double(p.X), double(p.Y)};
}

} // namespace

// The bounds grow by the new vertex alone: readers add a day's track one vertex at a time, and a rescan per
// vertex made opening it quadratic.
void TQPolyline::AddPoint(double x, double y)
{
    FDetail.reset();
    Points.push_back({x, y});
    if (Points.size() == 1) {
        MinX = MaxX = x;
        MinY = MaxY = y;
        return;
    }
    MinX = std::min(MinX, x);
    MaxX = std::max(MaxX, x);
    MinY = std::min(MinY, y);
    MaxY = std::max(MaxY, y);
}

double TQPolyline::GetPointX(int i) const
{
    return i >= 0 && i < static_cast<int>(Points.size()) ? Points[static_cast<size_t>(i)].X : 0;
}

double TQPolyline::GetPointY(int i) const
{
    return i >= 0 && i < static_cast<int>(Points.size()) ? Points[static_cast<size_t>(i)].Y : 0;
}

void TQPolyline::SetPoint(int i, double x, double y)
{
    if (i < 0 || i >= static_cast<int>(Points.size()))
        return;
    Points[static_cast<size_t>(i)] = {x, y};
    UpdateBounds();
}

// Kind 8 is a Catmull-Rom spline of tension 0.5 drawn as one cubic Bezier per segment (the ends take the
// reflected neighbour); kind 10 with three vertices is the quadratic curve with the middle vertex as control
// point, which passes near, not through, it; a closed polyline of more than two vertices is a polygon; all
// else is an open polyline. A polyline with a vertex that cannot be converted to pixels is not drawn.
void TQPolyline::Draw(TCanvas* canvas, double left, double right, double top, double bottom, int width,
                      int height) const
{
    const size_t n = Points.size();
    if (!Visible || n < 2)
        return;
    const auto transform = TWorldTransform::FromWindow(left, right, top, bottom, width, height);
    // A long open polyline draws from its levels when its whole box converts, as every vertex then does.
    TPoint corner;
    if (n >= TPolylineDetail::MinVertices && Kind != 8 && !(Kind == 10 && n == 3) && !(Closed && n > 2) &&
        transform.TryToPixel(MinX, MinY, corner) && transform.TryToPixel(MaxX, MaxY, corner)) {
        if (!FDetail || !FDetail->Matches(Points))
            FDetail = std::make_shared<const TPolylineDetail>(Points);
        if (FDetail->Usable()) {
            std::vector<TPoint> pixels;
            std::vector<size_t> ends;
            FDetail->Runs(Points, transform, left, right, top, bottom, PenWidth, pixels, ends);
            ApplyPen(canvas);
            ApplyBrush(canvas);
            size_t start = 0;
            for (const size_t end : ends) {
                canvas->Polyline(std::span<const TPoint>(pixels).subspan(start, end - start));
                start = end;
            }
            return;
        }
    }
    // The few vertices of most polylines are converted on the stack: a rebuild draws them by the ten
    // thousand, and a heap block each would cost more than the drawing.
    std::array<TPoint, FewVertices> few;
    std::vector<TPoint> many;
    if (n > few.size())
        many.resize(n);
    const std::span<TPoint> pixels = n > few.size() ? std::span<TPoint>(many) : std::span<TPoint>(few.data(), n);
    for (size_t i = 0; i < n; ++i)
        if (!transform.TryToPixel(Points[i].X, Points[i].Y, pixels[i]))
            return;
    ApplyPen(canvas);
    ApplyBrush(canvas);
    if (Kind == 8) {
        for (size_t i = 0; i + 1 < n; ++i) {
            const TPixelF p0 = AsDouble(pixels[i]);
            const TPixelF p1 = AsDouble(pixels[i + 1]);
            const TPixelF previous = i == 0 ? p0 * 2 - p1 : AsDouble(pixels[i - 1]);
            const TPixelF next = i + 2 < n ? AsDouble(pixels[i + 2]) : p1 * 2 - p0;
            const TPixelF c1 = p0 + (p1 - previous) * (0.5 / 3);
            const TPixelF c2 = p1 - (next - p0) * (0.5 / 3);
            const TPoint curve[] = {Trunc(p0), Trunc(c1), Trunc(c2), Trunc(p1)};
            canvas->PolyBezier(curve);
        }
    } else if (Kind == 10 && n == 3) {
        const TPixelF p0 = AsDouble(pixels[0]);
        const TPixelF p1 = AsDouble(pixels[1]);
        const TPixelF p2 = AsDouble(pixels[2]);
        const TPoint curve[] = {pixels[0], Trunc(p0 + (p1 - p0) * (2.0 / 3)), Trunc(p2 + (p1 - p2) * (2.0 / 3)),
                                pixels[2]};
        canvas->PolyBezier(curve);
    } else if (Closed && n > 2) {
        canvas->Polygon(pixels);
    } else {
        canvas->Polyline(pixels);
    }
}

// The straight chords between consecutive vertices, whatever the kind: no closing edge, no curve bulge;
// chords of zero length are skipped.
bool TQPolyline::HitTest(double x, double y, double tol) const
{
    if (!Visible)
        return false;
    for (size_t i = 1; i < Points.size(); ++i) {
        const TWorldPoint& a = Points[i - 1];
        const TWorldPoint& b = Points[i];
        if (a == b)
            continue;
        if (DistanceToSegment(x, y, a.X, a.Y, b.X, b.Y) <= tol)
            return true;
    }
    return false;
}

// Unchanged while there are no vertices.
void TQPolyline::UpdateBounds()
{
    FDetail.reset();
    if (Points.empty())
        return;
    const auto [minX, maxX] = std::minmax_element(Points.begin(), Points.end(),
                                                  [](const TWorldPoint& a, const TWorldPoint& b) { return a.X < b.X; });
    const auto [minY, maxY] = std::minmax_element(Points.begin(), Points.end(),
                                                  [](const TWorldPoint& a, const TWorldPoint& b) { return a.Y < b.Y; });
    MinX = minX->X;
    MaxX = maxX->X;
    MinY = minY->Y;
    MaxY = maxY->Y;
}

void TQPolyline::Translate(double dx, double dy)
{
    for (TWorldPoint& p : Points) {
        p.X += dx;
        p.Y += dy;
    }
    UpdateBounds();
}

void TQPolyline::Scale(double sx, double sy, double cx, double cy)
{
    for (TWorldPoint& p : Points) {
        p.X = ScaleAbout(p.X, sx, cx);
        p.Y = ScaleAbout(p.Y, sy, cy);
    }
    UpdateBounds();
}

void TQPolyline::Rotate(double degrees, double cx, double cy)
{
    for (TWorldPoint& p : Points)
        RotateAbout(p.X, p.Y, degrees, cx, cy);
    UpdateBounds();
}
