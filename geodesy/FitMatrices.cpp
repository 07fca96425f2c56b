#include "geodesy/FitMatrices.h"

#include <array>

#include "geodesy/CoordinateFrameRotation.h"
#include "platform/vcl/SysUtils.h"

namespace {

// A cell as a number (StrToFloat, the program's decimal separator); EConvertError when it is not one.
long double CellValue(const TPointGrid& grid, int col, int row)
{
    return StrToFloat(grid.Cell(col, row));
}

// A rows x cols table whose rows `fill` writes, point by point in grid order; `fill(m, point, gridRow)`.
template <class Fill>
TFitRows BuildPerPoint(const TPointGrid& grid, int rowsPerPoint, int cols, Fill fill)
{
    TFitRows m(rowsPerPoint * PointCount(grid), cols);
    for (int point = 0; point < PointCount(grid); ++point)
        fill(m, point, point + 1);
    return m;
}

// Per point the values of `count` consecutive columns from `firstCol`, as `count` rows of one column or, with
// `asRow`, as one row of `count` columns.
TFitRows ColumnsOf(const TPointGrid& grid, int firstCol, int count, bool asRow)
{
    return BuildPerPoint(grid, asRow ? 1 : count, asRow ? count : 1, [&](TFitRows& m, int point, int row) {
        // A column's rows follow each other in the block as a row's values do.
        long double* values = m[asRow ? point : count * point];
        for (int i = 0; i < count; ++i)
            values[i] = CellValue(grid, firstCol + i, row);
    });
}

} // namespace

TFitRows AffineDesignMatrix(const TPointGrid& grid)
{
    return BuildPerPoint(grid, 2, 6, [&](TFitRows& m, int point, int row) {
        long double* rx = m[2 * point];
        long double* ry = m[2 * point + 1];
        rx[0] = 1;
        rx[1] = CellValue(grid, 1, row);
        rx[2] = CellValue(grid, 2, row);
        ry[3] = 1;
        ry[4] = rx[1];
        ry[5] = rx[2];
    });
}

TFitRows ControlPointObservations(const TPointGrid& grid)
{
    return ColumnsOf(grid, 3, 2, false);
}

TFitRows SimilarityDesignMatrix(const TPointGrid& grid)
{
    return BuildPerPoint(grid, 2, 4, [&](TFitRows& m, int point, int row) {
        const long double x = CellValue(grid, 1, row);
        const long double y = CellValue(grid, 2, row);
        long double* rx = m[2 * point];
        long double* ry = m[2 * point + 1];
        rx[0] = 1;
        rx[2] = x;
        rx[3] = y;
        ry[1] = 1;
        ry[2] = y;
        ry[3] = -x;
    });
}

TFitRows HelmertWgsVector(const TPointGrid& grid)
{
    return ColumnsOf(grid, 1, 3, false);
}

TFitRows HelmertLocalPoints(const TPointGrid& grid)
{
    return ColumnsOf(grid, 4, 3, true);
}

TFitRows HelmertJacobian(const TFitRows& local, long double lambda, long double omega, long double phi,
                         long double kappa)
{
    TFitRows m(3 * local.Rows(), 7);
    FillHelmertJacobian(m, local, lambda, omega, phi, kappa);
    return m;
}

void FillHelmertJacobian(TFitRows& m, const TFitRows& local, long double lambda, long double omega, long double phi,
                         long double kappa)
{
    const Matrix3 rotation = CoordinateFrameRotation(omega, phi, kappa);
    const std::array<Matrix3, 3> derivatives = {CoordinateFrameRotationByRx(omega, phi, kappa),
                                                CoordinateFrameRotationByRy(omega, phi, kappa),
                                                CoordinateFrameRotationByRz(omega, phi, kappa)};
    for (int point = 0; point < local.Rows(); ++point) {
        const std::array<long double, 3> xyz = {local[point][0], local[point][1], local[point][2]};
        const std::array<long double, 3> scaleColumn = Rotate(rotation, xyz);
        for (int axis = 0; axis < 3; ++axis) {
            long double* r = m[3 * point + axis];
            r[0] = scaleColumn[axis];
            for (int shift = 0; shift < 3; ++shift)
                r[4 + shift] = shift == axis ? 1 : 0;
        }
        for (int angle = 0; angle < 3; ++angle) {
            const std::array<long double, 3> column = Rotate(derivatives[angle], xyz);
            for (int axis = 0; axis < 3; ++axis)
                m[3 * point + axis][1 + angle] = lambda * column[axis];
        }
    }
}
