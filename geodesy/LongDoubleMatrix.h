#pragma once
// Extended-precision matrices of the geodetic engine: the inverse rotation of the seven-parameter datum shift
// and the least-squares fits of the transformation tools.
//
// A LongDoubleMatrix is a bare table of row pointers: r pointers, each to its own array of c elements in the
// x87 80-bit format. It carries no dimensions; every function takes the counts from its caller, who keeps them
// for the matrix's whole life. A column vector is r x 1, a row vector 1 x c.
//
// Ownership: whoever receives a new matrix (from MatrixAllocate, the arithmetic below or the fit builders)
// owns it and releases it with MatrixFree and its row count. No function keeps a reference to its arguments.
// Allocation failures raise std::bad_alloc and leave nothing allocated behind.
//
// The functions do not check dimensions: the callers pass consistent ones, as stated per function.
#include "platform/vcl/SysUtils.h"

using LongDoubleMatrix = long double**;

// Raised by MatrixInvert for a matrix it cannot invert; the fits turn it into a message about the points.
class ESingularMatrix : public Exception {
    using Exception::Exception;
};

// A new rows x cols matrix with every element 0.
LongDoubleMatrix MatrixAllocate(int rows, int cols);

// Releases rows 0 .. rows-1 of m, then the row table. A row count of 0 releases only the table; a null m is
// ignored.
void MatrixFree(LongDoubleMatrix m, int rows);

// Replaces the n x n matrix m by its inverse, in place, and returns m.
//
// Gauss-Jordan elimination on the diagonal, in order, without row exchanges and without work space beyond the
// diagonal's original values. It is meant for the symmetric positive definite normal matrices of the fits and
// for the near-identity rotation matrix of the datum shift, where no exchange is needed.
//
// Raises ESingularMatrix, leaving m in an unspecified state, when a pivot is zero or has lost all but the last
// few bits of its row's original diagonal element to cancellation (a singular or numerically singular
// matrix), or when the result is not finite. Because rows are never exchanged, a non-singular matrix whose
// leading principal minor vanishes, such as [[0, 1], [1, 0]], raises as well.
LongDoubleMatrix MatrixInvert(LongDoubleMatrix m, int n);

// A new rowsA x colsB matrix A·B. Needs colsA = rowsB; the inner sum runs over rowsB in order, in extended
// precision without intermediate rounding.
LongDoubleMatrix MatrixMultiply(LongDoubleMatrix A, int rowsA, int colsA, LongDoubleMatrix B, int rowsB,
                                int colsB);

// A new matrix A + B (rowsA x colsA); both operands have the same shape.
LongDoubleMatrix MatrixAdd(LongDoubleMatrix A, int rowsA, int colsA, LongDoubleMatrix B, int rowsB, int colsB);

// A new matrix A - B (rowsA x colsA); both operands have the same shape.
LongDoubleMatrix MatrixSubtract(LongDoubleMatrix A, int rowsA, int colsA, LongDoubleMatrix B, int rowsB,
                                int colsB);

// A new cols x rows matrix, the transpose of the rows x cols matrix A.
LongDoubleMatrix MatrixTranspose(LongDoubleMatrix A, int rows, int cols);

// Owns a matrix and its row count for the length of a scope, so that a failure on the way releases it too.
class ScopedMatrix {
public:
    ScopedMatrix(LongDoubleMatrix m, int rows) : m_(m), rows_(rows) {}
    ~ScopedMatrix() { MatrixFree(m_, rows_); }
    ScopedMatrix(const ScopedMatrix&) = delete;
    ScopedMatrix& operator=(const ScopedMatrix&) = delete;

    LongDoubleMatrix get() const { return m_; }
    long double* operator[](int row) const { return m_[row]; }

private:
    LongDoubleMatrix m_;
    int rows_;
};
