#pragma once
// Test helpers for LongDoubleMatrix: build one from a table, own it, compare it with a table.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <vector>

#include "geodesy/LongDoubleMatrix.h"

using MatrixRows = std::vector<std::vector<long double>>;

// Owns a matrix together with its shape and frees it with MatrixFree.
class OwnedMatrix {
public:
    OwnedMatrix(LongDoubleMatrix m, int rows, int cols) : m_(m), rows_(rows), cols_(cols) {}
    explicit OwnedMatrix(const MatrixRows& rows)
        : OwnedMatrix(MatrixAllocate(int(rows.size()), rows.empty() ? 0 : int(rows[0].size())), int(rows.size()),
                      rows.empty() ? 0 : int(rows[0].size()))
    {
        for (int i = 0; i < rows_; ++i)
            for (int j = 0; j < cols_; ++j)
                m_[i][j] = rows[i][j];
    }
    OwnedMatrix(const OwnedMatrix&) = delete;
    OwnedMatrix& operator=(const OwnedMatrix&) = delete;
    ~OwnedMatrix() { MatrixFree(m_, rows_); }

    LongDoubleMatrix get() const { return m_; }
    int rows() const { return rows_; }
    int cols() const { return cols_; }
    long double at(int i, int j) const { return m_[i][j]; }

private:
    LongDoubleMatrix m_;
    int rows_;
    int cols_;
};

// Every element within `tolerance` of the table (absolute), and the shape equal to the table's.
inline ::testing::AssertionResult MatrixNear(const OwnedMatrix& m, const MatrixRows& expected,
                                             long double tolerance)
{
    if (m.rows() != int(expected.size()) || (m.rows() > 0 && m.cols() != int(expected[0].size())))
        return ::testing::AssertionFailure() << "shape " << m.rows() << " x " << m.cols();
    for (int i = 0; i < m.rows(); ++i)
        for (int j = 0; j < m.cols(); ++j)
            if (!(std::fabs(m.at(i, j) - expected[i][j]) <= tolerance))
                return ::testing::AssertionFailure()
                       << "element [" << i << "][" << j << "] is " << double(m.at(i, j)) << ", expected "
                       << double(expected[i][j]);
    return ::testing::AssertionSuccess();
}
