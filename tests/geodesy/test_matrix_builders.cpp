// Design and observation matrices of the fits, and the Jacobian of the seven-parameter model.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "geodesy/CoordinateFrameRotation.h"
#include "geodesy/FitMatrices.h"
#include "tests/geodesy/GridTesting.h"
#include "tests/geodesy/MatrixTesting.h"

namespace {

// The table as a matrix the comparisons take.
OwnedMatrix Owned(const TFitRows& rows)
{
    MatrixRows values(size_t(rows.Rows()), std::vector<long double>(size_t(rows.Cols())));
    for (int i = 0; i < rows.Rows(); ++i)
        for (int j = 0; j < rows.Cols(); ++j)
            values[size_t(i)][size_t(j)] = rows[i][j];
    return OwnedMatrix(values);
}

TTableGrid ThreeAffinePoints()
{
    return TTableGrid({{"P1", "10", "20", "110", "220"}, {"P2", "30.5", "-4", "130", "196"},
                       {"P3", "0", "7.25", "100", "207"}});
}

TEST(AffineMatrices, DesignAndObservationsPerPointInGridOrder)
{
    const TTableGrid grid = ThreeAffinePoints();
    const OwnedMatrix A = Owned(AffineDesignMatrix(grid));
    EXPECT_TRUE(MatrixNear(A,
                           {{1, 10, 20, 0, 0, 0},
                            {0, 0, 0, 1, 10, 20},
                            {1, 30.5L, -4, 0, 0, 0},
                            {0, 0, 0, 1, 30.5L, -4},
                            {1, 0, 7.25L, 0, 0, 0},
                            {0, 0, 0, 1, 0, 7.25L}},
                           0));
    const MatrixRows observations = {{110}, {220}, {130}, {196}, {100}, {207}};
    EXPECT_TRUE(MatrixNear(Owned(ControlPointObservations(grid)), observations, 0));
}

TEST(SimilarityMatrices, DesignRowsOfOnePoint)
{
    const TTableGrid grid({{"P", "2", "3", "0", "0"}});
    const OwnedMatrix A = Owned(SimilarityDesignMatrix(grid));
    EXPECT_TRUE(MatrixNear(A, {{1, 0, 2, 3}, {0, 1, 3, -2}}, 0));
}

TEST(HelmertMatrices, WgsVectorFromTheFirstThreeColumnsLocalPointsFromTheNext)
{
    const TTableGrid grid(
        {{"A", "4000000.5", "1000000", "4800000", "1", "2", "3"}, {"B", "-1", "-2", "-3", "4", "5", "6"}});
    EXPECT_TRUE(MatrixNear(Owned(HelmertWgsVector(grid)), {{4000000.5L}, {1000000}, {4800000}, {-1}, {-2}, {-3}}, 0));
    EXPECT_TRUE(MatrixNear(Owned(HelmertLocalPoints(grid)), {{1, 2, 3}, {4, 5, 6}}, 0));
}

TEST(HelmertJacobian, OnePointAtUnitScaleAndZeroAngles)
{
    const TTableGrid grid({{"P", "0", "0", "0", "1", "2", "3"}});
    const OwnedMatrix J = Owned(HelmertJacobian(HelmertLocalPoints(grid), 1, 0, 0, 0));
    EXPECT_TRUE(MatrixNear(J, {{1, 0, -3, 2, 1, 0, 0}, {2, 3, 0, -1, 0, 1, 0}, {3, -2, 1, 0, 0, 0, 1}}, 0));

    // The scale multiplies the angle columns only.
    const OwnedMatrix J2 = Owned(HelmertJacobian(HelmertLocalPoints(grid), 2, 0, 0, 0));
    EXPECT_TRUE(MatrixNear(J2, {{1, 0, -6, 4, 1, 0, 0}, {2, 6, 0, -2, 0, 1, 0}, {3, -4, 2, 0, 0, 0, 1}}, 0));
}

// At non-zero angles every column is the derivative of the model λ·M·X + T, checked against central differences.
TEST(HelmertJacobian, ColumnsAreTheModelsDerivativesAtAnyAngle)
{
    const std::array<long double, 3> local = {4027893.6L, 307045.9L, 4919474.9L};
    const TTableGrid grid({{"P", "0", "0", "0", "4027893.6", "307045.9", "4919474.9"}});
    const std::array<long double, 7> at = {1.000012L, 0.01L, -0.02L, 0.03L, 10, 20, 30};
    auto model = [&](std::array<long double, 7> p) {
        const auto rotated = Rotate(CoordinateFrameRotation(p[1], p[2], p[3]), local);
        return std::array<long double, 3>{p[0] * rotated[0] + p[4], p[0] * rotated[1] + p[5],
                                          p[0] * rotated[2] + p[6]};
    };
    const OwnedMatrix J = Owned(HelmertJacobian(HelmertLocalPoints(grid), at[0], at[1], at[2], at[3]));
    for (int col = 0; col < 7; ++col) {
        const long double h = 1e-7L;
        auto plus = at, minus = at;
        plus[col] += h;
        minus[col] -= h;
        const auto up = model(plus), down = model(minus);
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_NEAR(double(J.at(axis, col)), double((up[axis] - down[axis]) / (2 * h)), 1e-3)
                << "column " << col << ", axis " << axis;
    }
}

TEST(FitMatrices, CellThatIsNotANumberRaisesConversionError)
{
    const TTableGrid grid({{"P1", "1", "2", "3", "4"}, {"P2", "1", "abc", "3", "4"}});
    EXPECT_THROW(AffineDesignMatrix(grid), EConvertError);
    EXPECT_THROW(ControlPointObservations(TTableGrid({{"P1", "1", "2", "", "4"}})), EConvertError);
}

} // namespace
