#include "geodesy/GridAppliers.h"

#include <cmath>

#include "geodesy/Angles.h"
#include "geodesy/EngineSettings.h"
#include "geodesy/NumberText.h"
#include "platform/vcl/SysUtils.h"

namespace {

constexpr int kForward = 12;
constexpr int kInverse = 21;

// A plane transformation with its constant terms: X = c0 + c1·x + c2·y, Y = d0 + d1·x + d2·y.
struct PlaneMap {
    long double c0, c1, c2, d0, d1, d2;
};

// The exact inverse of a plane map; raises `message` when its determinant vanishes.
PlaneMap Inverse(const PlaneMap& f, const char* message)
{
    const long double w = f.c1 * f.d2 - f.c2 * f.d1;
    // A determinant lost in the rounding of its two products counts as zero.
    if (!(std::fabs(w) > 1e-15L * (std::fabs(f.c1 * f.d2) + std::fabs(f.c2 * f.d1))))
        throw Exception(message);
    return {(f.c2 * f.d0 - f.d2 * f.c0) / w, f.d2 / w, -f.c2 / w, (f.d1 * f.c0 - f.c1 * f.d0) / w, -f.d1 / w,
            f.c1 / w};
}

void SetProgressRange(TGridProgress* progress, int max)
{
    if (progress)
        progress->SetRange(0, max);
}

void SetProgressPosition(TGridProgress* progress, int position)
{
    if (progress)
        progress->SetPosition(position);
}

// Maps every point row of `from` into `to`, which gets the row count of `from`.
void MapRows(const PlaneMap& f, TGridProgress* progress, const TPointGrid& from, TPointGrid& to)
{
    to.SetRowCount(from.RowCount());
    SetProgressRange(progress, from.RowCount());
    for (int r = 1; r < from.RowCount(); ++r) {
        const long double x = StrToFloat(from.Cell(1, r));
        const long double y = StrToFloat(from.Cell(2, r));
        to.SetCell(0, r, from.Cell(0, r));
        to.SetCell(1, r, FixedText(f.c1 * x + f.c0 + f.c2 * y, DistanceDecimals()));
        to.SetCell(2, r, FixedText(f.d1 * x + f.d0 + f.d2 * y, DistanceDecimals()));
        to.SetCell(3, r, from.Cell(3, r));
        SetProgressPosition(progress, r);
    }
}

void Apply(int direction, const PlaneMap& f, const char* notInvertible, TGridProgress* progress,
           TPointGrid& oldGrid, TPointGrid& newGrid)
{
    if (direction == kForward)
        MapRows(f, progress, oldGrid, newGrid);
    else if (direction == kInverse)
        MapRows(Inverse(f, notInvertible), progress, newGrid, oldGrid);
    SetProgressPosition(progress, 0);
}

} // namespace

void ApplyAffineToGrid(int direction, TGridProgress* progress, TPointGrid& oldGrid, TPointGrid& newGrid,
                       const String& A0, const String& A1, const String& A2, const String& B0, const String& B1,
                       const String& B2)
{
    const PlaneMap f{StrToFloat(A0), StrToFloat(A1), StrToFloat(A2),
                     StrToFloat(B0), StrToFloat(B1), StrToFloat(B2)};
    Apply(direction, f, "The affine transformation cannot be inverted: its determinant A1·B2 − A2·B1 is zero.",
          progress, oldGrid, newGrid);
}

void ApplySimilarityToGrid(int direction, TGridProgress* progress, TPointGrid& oldGrid, TPointGrid& newGrid,
                           const String& xOrigin, const String& yOrigin, const String& rotation,
                           const String& scale)
{
    const long double x0 = StrToFloat(xOrigin);
    const long double y0 = StrToFloat(yOrigin);
    const long double theta = StrToFloat(rotation) * EnginePi / 180;
    const long double m = StrToFloat(scale);
    const long double a = m * std::cos(theta);
    const long double b = m * std::sin(theta);
    Apply(direction, {x0, a, b, y0, -b, a}, "The similarity transformation cannot be inverted: its scale is zero.",
          progress, oldGrid, newGrid);
}
