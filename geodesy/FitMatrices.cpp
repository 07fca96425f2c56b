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

// A new rows x cols matrix whose rows `fill` writes, point by point in grid order; `fill(m, point, gridRow)`.
// The whole matrix is released when a cell fails to convert.
template <class Fill>
LongDoubleMatrix BuildPerPoint(const TPointGrid& grid, int rowsPerPoint, int cols, Fill fill)
{
    const int rows = rowsPerPoint * PointCount(grid);
    LongDoubleMatrix m = MatrixAllocate(rows, cols);
    try {
        for (int point = 0; point < PointCount(grid); ++point)
            fill(m, point, point + 1);
    } catch (...) {
        MatrixFree(m, rows);
        throw;
    }
    return m;
}

// A new size x size identity matrix.
LongDoubleMatrix Identity(int size)
{
    LongDoubleMatrix m = MatrixAllocate(size, size);
    for (int i = 0; i < size; ++i)
        m[i][i] = 1;
    return m;
}

// Per point the values of `count` consecutive columns from `firstCol`, as one column vector.
LongDoubleMatrix ColumnsAsVector(const TPointGrid& grid, int firstCol, int count)
{
    return BuildPerPoint(grid, count, 1, [&](LongDoubleMatrix m, int point, int row) {
        for (int i = 0; i < count; ++i)
            m[count * point + i][0] = CellValue(grid, firstCol + i, row);
    });
}

} // namespace

LongDoubleMatrix AffineDesignMatrix(const TPointGrid& grid)
{
    return BuildPerPoint(grid, 2, 6, [&](LongDoubleMatrix m, int point, int row) {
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

LongDoubleMatrix IdentityWeights(const TPointGrid& grid)
{
    return Identity(2 * PointCount(grid));
}

LongDoubleMatrix SimilarityWeights(const TPointGrid& grid)
{
    return IdentityWeights(grid);
}

LongDoubleMatrix ControlPointObservations(const TPointGrid& grid)
{
    return ColumnsAsVector(grid, 3, 2);
}

LongDoubleMatrix ControlPointObservations2(const TPointGrid& grid)
{
    return ControlPointObservations(grid);
}

LongDoubleMatrix SimilarityObservations(const TPointGrid& grid)
{
    return ControlPointObservations(grid);
}

LongDoubleMatrix SimilarityDesignMatrix(const TPointGrid& grid)
{
    return BuildPerPoint(grid, 2, 4, [&](LongDoubleMatrix m, int point, int row) {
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

LongDoubleMatrix HelmertWeights(const TPointGrid& grid)
{
    return Identity(3 * PointCount(grid));
}

LongDoubleMatrix HelmertWgsVector(const TPointGrid& grid)
{
    return ColumnsAsVector(grid, 1, 3);
}

LongDoubleMatrix HelmertWgsVector2(const TPointGrid& grid)
{
    return HelmertWgsVector(grid);
}

LongDoubleMatrix HelmertJacobian(const TPointGrid& grid, long double lambda, long double omega, long double phi,
                                 long double kappa)
{
    const Matrix3 rotation = CoordinateFrameRotation(omega, phi, kappa);
    const std::array<Matrix3, 3> derivatives = {CoordinateFrameRotationByRx(omega, phi, kappa),
                                                CoordinateFrameRotationByRy(omega, phi, kappa),
                                                CoordinateFrameRotationByRz(omega, phi, kappa)};
    return BuildPerPoint(grid, 3, 7, [&](LongDoubleMatrix m, int point, int row) {
        const std::array<long double, 3> local = {CellValue(grid, 4, row), CellValue(grid, 5, row),
                                                  CellValue(grid, 6, row)};
        const std::array<long double, 3> scaleColumn = Rotate(rotation, local);
        for (int axis = 0; axis < 3; ++axis) {
            long double* r = m[3 * point + axis];
            r[0] = scaleColumn[axis];
            r[4 + axis] = 1;
        }
        for (int angle = 0; angle < 3; ++angle) {
            const std::array<long double, 3> column = Rotate(derivatives[angle], local);
            for (int axis = 0; axis < 3; ++axis)
                m[3 * point + axis][1 + angle] = lambda * column[axis];
        }
    });
}
