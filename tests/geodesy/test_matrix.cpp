// Extended-precision matrix arithmetic: inversion, products, sums, transposes.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/geodesy/GeodesyTestSupport.h"
#include "tests/geodesy/MatrixTesting.h"

namespace geodesy_test {

namespace {

constexpr long double kTight = 1e-17L;

struct InversionCase {
    const char* name;
    MatrixRows matrix;
    MatrixRows inverse;
};

void PrintTo(const InversionCase& c, std::ostream* os)
{
    *os << c.name;
}

class MatrixInversion : public ::testing::TestWithParam<InversionCase> {};

TEST_P(MatrixInversion, GivesTheInverseInPlace)
{
    const InversionCase& c = GetParam();
    OwnedMatrix m(c.matrix);
    EXPECT_EQ(MatrixInvert(m.get(), m.rows()), m.get());
    EXPECT_TRUE(MatrixNear(m, c.inverse, kTight));
}

INSTANTIATE_TEST_SUITE_P(
    Table, MatrixInversion,
    ::testing::Values(
        InversionCase{"OneByOne", {{4}}, {{0.25L}}},
        InversionCase{"Symmetric2x2", {{2, 1}, {1, 3}}, {{0.6L, -0.2L}, {-0.2L, 0.4L}}},
        InversionCase{"General3x3",
                      {{1, 2, 0}, {3, 5, 1}, {0, 1, 4}},
                      {{-3.8L, 1.6L, -0.4L}, {2.4L, -0.8L, 0.2L}, {-0.6L, 0.2L, 0.2L}}},
        // A scaled small rotation, as the inverse datum shift inverts it: the inverse is the transpose / k².
        InversionCase{"ScaledRotationAboutZ",
                      {{0.6L * 2, 0.8L * 2, 0}, {-0.8L * 2, 0.6L * 2, 0}, {0, 0, 2}},
                      {{0.6L / 2, -0.8L / 2, 0}, {0.8L / 2, 0.6L / 2, 0}, {0, 0, 0.5L}}}),
    ::testing::PrintToStringParamName());

// A symmetric positive definite matrix, as the normal equations are, times its inverse is the identity.
TEST(MatrixInvert, SymmetricMatrixTimesItsInverseIsIdentity)
{
    const MatrixRows matrix = {{4, 1, 0.5L, 0}, {1, 5, 1, 0.25L}, {0.5L, 1, 6, 1}, {0, 0.25L, 1, 7}};
    OwnedMatrix m(matrix);
    OwnedMatrix inverse(matrix);
    MatrixInvert(inverse.get(), 4);
    OwnedMatrix product(MatrixMultiply(m.get(), 4, 4, inverse.get(), 4, 4), 4, 4);
    EXPECT_TRUE(MatrixNear(product, {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}, kTight));
}

struct SingularCase {
    const char* name;
    MatrixRows matrix;
};

void PrintTo(const SingularCase& c, std::ostream* os)
{
    *os << c.name;
}

class MatrixInvertSingular : public ::testing::TestWithParam<SingularCase> {};

TEST_P(MatrixInvertSingular, RaisesInsteadOfReturningInfinities)
{
    OwnedMatrix m(GetParam().matrix);
    EXPECT_THROW(MatrixInvert(m.get(), m.rows()), ESingularMatrix);
}

constexpr long double kNaN = std::numeric_limits<long double>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Table, MatrixInvertSingular,
    ::testing::Values(SingularCase{"Zero1x1", {{0}}},
                      SingularCase{"DependentRows", {{1, 2}, {2, 4}}},
                      SingularCase{"DependentThirdRow", {{1, 2, 3}, {4, 5, 6}, {5, 7, 9}}},
                      // Non-singular, but the first pivot is zero and rows are never exchanged.
                      SingularCase{"ZeroLeadingPivot", {{0, 1}, {1, 0}}},
                      // Singular to working precision: the second pivot is pure rounding noise.
                      SingularCase{"NearlyDependentRows", {{1, 1}, {1, 1 + 1e-17L}}},
                      SingularCase{"NotANumber", {{kNaN, 1}, {1, 2}}}),
    ::testing::PrintToStringParamName());

TEST(MatrixInvert, SingularMatrixMessageSaysSo)
{
    OwnedMatrix m({{1, 2}, {2, 4}});
    EXPECT_EQ(RaisedMessage([&] { MatrixInvert(m.get(), 2); }),
              "The matrix cannot be inverted: it is singular or nearly singular (pivot 2 of 2 vanishes).");
}

TEST(MatrixMultiply, ShapesAndValues)
{
    OwnedMatrix A7x3({{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 1}, {1, -1, 0}, {2, 0, -1}, {0.5L, 0.25L, 0}});
    OwnedMatrix v({{2}, {3}, {4}});
    OwnedMatrix Av(MatrixMultiply(A7x3.get(), 7, 3, v.get(), 3, 1), 7, 1);
    EXPECT_TRUE(MatrixNear(Av, {{2}, {3}, {4}, {9}, {-1}, {0}, {1.75L}}, 0));

    OwnedMatrix row({{1, 2, 3}});
    OwnedMatrix dot(MatrixMultiply(row.get(), 1, 3, v.get(), 3, 1), 1, 1);
    EXPECT_TRUE(MatrixNear(dot, {{20}}, 0));

    OwnedMatrix A({{1, 2, 3}, {4, 5, 6}});
    OwnedMatrix B({{7, 8}, {9, 10}, {11, 12}});
    OwnedMatrix AB(MatrixMultiply(A.get(), 2, 3, B.get(), 3, 2), 2, 2);
    EXPECT_TRUE(MatrixNear(AB, {{58, 64}, {139, 154}}, 0));
}

// The sum runs in extended precision: 1 + 2^-60 - 1 survives, which a double accumulator would lose.
TEST(MatrixMultiply, SumsWithoutRoundingToDouble)
{
    const long double tiny = std::ldexp(1.0L, -60);
    OwnedMatrix row({{1, tiny, -1}});
    OwnedMatrix ones({{1}, {1}, {1}});
    OwnedMatrix dot(MatrixMultiply(row.get(), 1, 3, ones.get(), 3, 1), 1, 1);
    EXPECT_EQ(dot.at(0, 0), tiny);
}

TEST(MatrixAddSubtract, ElementByElement)
{
    OwnedMatrix A({{1, 2, 3}, {4, 5, 6}});
    OwnedMatrix B({{0.5L, -2, 10}, {1, 1, -6}});
    OwnedMatrix sum(MatrixAdd(A.get(), 2, 3, B.get(), 2, 3), 2, 3);
    OwnedMatrix difference(MatrixSubtract(A.get(), 2, 3, B.get(), 2, 3), 2, 3);
    EXPECT_TRUE(MatrixNear(sum, {{1.5L, 0, 13}, {5, 6, 0}}, 0));
    EXPECT_TRUE(MatrixNear(difference, {{0.5L, 4, -7}, {3, 4, 12}}, 0));
}

TEST(MatrixTranspose, SwapsRowsAndColumns)
{
    OwnedMatrix column({{1}, {2}, {3}});
    OwnedMatrix row(MatrixTranspose(column.get(), 3, 1), 1, 3);
    EXPECT_TRUE(MatrixNear(row, {{1, 2, 3}}, 0));

    OwnedMatrix A({{1, 2, 3}, {4, 5, 6}});
    OwnedMatrix At(MatrixTranspose(A.get(), 2, 3), 3, 2);
    EXPECT_TRUE(MatrixNear(At, {{1, 4}, {2, 5}, {3, 6}}, 0));
}

TEST(MatrixAllocate, StartsAtZeroAndFreesEmptyTables)
{
    OwnedMatrix m(MatrixAllocate(2, 3), 2, 3);
    EXPECT_TRUE(MatrixNear(m, {{0, 0, 0}, {0, 0, 0}}, 0));
    MatrixFree(MatrixAllocate(0, 4), 0);
}

} // namespace

} // namespace geodesy_test
