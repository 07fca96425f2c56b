#include "geodesy/LongDoubleMatrix.h"

#include <cmath>
#include <new>
#include <string>
#include <vector>

namespace {

// A pivot smaller than this fraction of its row's original diagonal element has lost to cancellation all but
// the last few of the 64 significant bits: the matrix is singular to working precision (collinear or
// coincident control points give pivots near 1e-19 of the diagonal). The diagonal is the scale that matters
// for the normal matrices, whose columns differ in size by many orders (a column of ones beside coordinates
// of millions of metres).
constexpr long double kPivotTolerance = 1e-15L;

} // namespace

LongDoubleMatrix MatrixAllocate(int rows, int cols)
{
    LongDoubleMatrix m = new long double*[rows > 0 ? rows : 0];
    int made = 0;
    try {
        for (; made < rows; ++made)
            m[made] = new long double[cols > 0 ? cols : 0]();
    } catch (const std::bad_alloc&) {
        MatrixFree(m, made);
        throw;
    }
    return m;
}

void MatrixFree(LongDoubleMatrix m, int rows)
{
    if (!m)
        return;
    for (int i = 0; i < rows; ++i)
        delete[] m[i];
    delete[] m;
}

LongDoubleMatrix MatrixInvert(LongDoubleMatrix a, int n)
{
    std::vector<long double> diagonal(n > 0 ? n : 0);
    for (int i = 0; i < n; ++i)
        diagonal[i] = std::fabs(a[i][i]);

    for (int i = 0; i < n; ++i) {
        // Written so that a NaN pivot fails as well.
        if (!(std::fabs(a[i][i]) > kPivotTolerance * diagonal[i]))
            throw ESingularMatrix("The matrix cannot be inverted: it is singular or nearly singular (pivot " +
                                  std::to_string(i + 1) + " of " + std::to_string(n) + " vanishes).");
        a[i][i] = -1.0L / a[i][i];
        for (int j = 0; j < n; ++j)
            if (j != i)
                a[j][i] = a[i][i] * a[j][i];
        for (int j = 0; j < n; ++j) {
            if (j == i)
                continue;
            for (int k = 0; k < n; ++k)
                if (k != i)
                    a[j][k] = a[j][i] * a[i][k] + a[j][k];
        }
        for (int k = 0; k < n; ++k)
            if (k != i)
                a[i][k] = a[i][i] * a[i][k];
    }

    for (int j = 0; j < n; ++j)
        for (int k = 0; k < n; ++k) {
            a[j][k] = -a[j][k];
            if (!std::isfinite(a[j][k]))
                throw ESingularMatrix("The matrix cannot be inverted: its inverse is not finite.");
        }
    return a;
}

LongDoubleMatrix MatrixMultiply(LongDoubleMatrix A, int rowsA, int /*colsA*/, LongDoubleMatrix B, int rowsB,
                                int colsB)
{
    LongDoubleMatrix C = MatrixAllocate(rowsA, colsB);
    for (int j = 0; j < rowsA; ++j)
        for (int k = 0; k < colsB; ++k) {
            long double sum = 0.0L;
            for (int l = 0; l < rowsB; ++l)
                sum += A[j][l] * B[l][k];
            C[j][k] = sum;
        }
    return C;
}

namespace {

// A new rows x cols matrix holding op(A[j][k], B[j][k]) element by element.
template <class Op>
LongDoubleMatrix ElementWise(LongDoubleMatrix A, int rows, int cols, LongDoubleMatrix B, Op op)
{
    LongDoubleMatrix C = MatrixAllocate(rows, cols);
    for (int j = 0; j < rows; ++j)
        for (int k = 0; k < cols; ++k)
            C[j][k] = op(A[j][k], B[j][k]);
    return C;
}

} // namespace

LongDoubleMatrix MatrixAdd(LongDoubleMatrix A, int rowsA, int colsA, LongDoubleMatrix B, int /*rowsB*/,
                           int /*colsB*/)
{
    return ElementWise(A, rowsA, colsA, B, [](long double x, long double y) { return x + y; });
}

LongDoubleMatrix MatrixSubtract(LongDoubleMatrix A, int rowsA, int colsA, LongDoubleMatrix B, int /*rowsB*/,
                                int /*colsB*/)
{
    return ElementWise(A, rowsA, colsA, B, [](long double x, long double y) { return x - y; });
}

LongDoubleMatrix MatrixTranspose(LongDoubleMatrix A, int rows, int cols)
{
    LongDoubleMatrix C = MatrixAllocate(cols, rows);
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < cols; ++j)
            C[j][i] = A[i][j];
    return C;
}
