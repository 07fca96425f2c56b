// Least-squares affine and similarity fits: exact recovery, agreement with GDAL, and rejected geometry.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "geodesy/LongDoubleMatrix.h"
#include "geodesy/TransformationFits.h"
#include "platform/vcl/SysUtils.h"
#include "tests/geodesy/FitTesting.h"
#include "tests/geodesy/GeodesyTestSupport.h"
#include "tests/geodesy/GridTesting.h"

namespace geodesy_test {

namespace {

// Offsets (m) of synthetic source points from a site origin: a spread of about a kilometre, as a survey site has.
const long double kSitePoints[][2] = {{10.25L, 20.5L},  {480.75L, 110.25L}, {230.5L, 730.75L},
                                      {-130.125L, 505.5L}, {900.5L, -300.25L}, {610.0L, 950.125L}};

struct AffineCase {
    const char* name;
    long double x0, y0; // site origin of the source points
    long double A0, A1, A2, B0, B1, B2;
};

void PrintTo(const AffineCase& c, std::ostream* os)
{
    *os << c.name;
}

class AffineExactPoints : public ::testing::TestWithParam<AffineCase> {};

// Exact synthetic points at grid coordinates of millions of metres: the parameters come back to 1e-9 relative and
// the residuals are zero. Plain normal equations of such coordinates are off by tenths of a millimetre.
TEST_P(AffineExactPoints, RecoverTheParametersWithZeroResiduals)
{
    const AffineCase& c = GetParam();
    TTableGrid grid;
    for (const auto& p : kSitePoints) {
        const long double x = c.x0 + p[0], y = c.y0 + p[1];
        grid.AddRow({"P", FullText(x), FullText(y), FullText(c.A0 + c.A1 * x + c.A2 * y),
                     FullText(c.B0 + c.B1 * x + c.B2 * y)});
    }
    const AffineFit fit = EstimateAffine(grid);
    const long double expected[] = {c.A0, c.A1, c.A2, c.B0, c.B1, c.B2};
    const long double actual[] = {fit.A0, fit.A1, fit.A2, fit.B0, fit.B1, fit.B2};
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(double(actual[i]), double(expected[i]), 1e-9 * std::fabs(double(expected[i])))
            << "parameter " << i;
    EXPECT_EQ(fit.DegreesOfFreedom, 6);
    ASSERT_EQ(fit.Residuals.size(), 12u);
    for (std::size_t i = 0; i < fit.Residuals.size(); ++i) {
        EXPECT_NEAR(double(fit.Residuals[i]), 0, 1e-9) << "residual " << i;
        EXPECT_NEAR(double(fit.Adjusted[i]), double(StrToFloat(grid.Cell(3 + int(i % 2), 1 + int(i / 2)))), 1e-9);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, AffineExactPoints,
    ::testing::Values(AffineCase{"LocalGrid", 1000, 2000, 511400.5L, 0.99985L, 0.0172L, 4430000.25L, -0.0171L, 1.0002L},
                      AffineCase{"Utm", 500000, 4400000, 100.5L, 1.0001L, 0.0002L, -50.25L, -0.0003L, 0.9998L},
                      AffineCase{"LargeFalseEasting", 9500000, 4400000, -9000123.5L, 1.00002L, -0.00031L,
                                 12000.75L, 0.00029L, 0.99997L}),
    ::testing::PrintToStringParamName());

// GDAL's first-order polynomial is the same least-squares fit: the adjusted coordinates of the control points
// agree with gdaltransform -order 1 (tests/data/geodesy/make-affine-gdaltransform.sh).
TEST(AffineFit, AdjustedCoordinatesAgreeWithGdaltransform)
{
    TTableGrid grid;
    for (const auto& c : ReferenceLines("geodesy/affine-gdaltransform.txt", "control"))
        grid.AddRow({c[0], c[1], c[2], c[3], c[4]});
    const auto adjusted = ReferenceLines("geodesy/affine-gdaltransform.txt", "adjusted");
    ASSERT_EQ(PointCount(grid), 7);
    ASSERT_EQ(adjusted.size(), 7u);

    const AffineFit fit = EstimateAffine(grid);
    for (int point = 0; point < 7; ++point) {
        for (int axis = 0; axis < 2; ++axis) {
            const int i = 2 * point + axis;
            EXPECT_NEAR(double(fit.Adjusted[i]), double(StrToFloat(adjusted[point][1 + axis])), 1e-6)
                << adjusted[point][0] << " axis " << axis;
            // Residual = fitted minus observed.
            EXPECT_NEAR(double(fit.Residuals[i]),
                        double(fit.Adjusted[i] - StrToFloat(grid.Cell(3 + axis, point + 1))), 1e-9);
        }
    }
    // Metre-size misfits: this is a real adjustment, not an exact fit.
    EXPECT_GT(std::fabs(double(fit.Residuals[12])), 1.0);
}

TEST(AffineFit, ThreePointsFitExactlyWithoutDegreesOfFreedom)
{
    const TTableGrid grid({{"A", "0", "0", "10", "20"}, {"B", "1", "0", "12", "21"}, {"C", "0", "1", "9.5", "23"}});
    const AffineFit fit = EstimateAffine(grid);
    EXPECT_EQ(fit.DegreesOfFreedom, 0);
    const long double expected[] = {10, 2, -0.5L, 20, 1, 3};
    const long double actual[] = {fit.A0, fit.A1, fit.A2, fit.B0, fit.B1, fit.B2};
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(double(actual[i]), double(expected[i]), 1e-15) << "parameter " << i;
}

struct SimilarityCase {
    const char* name;
    long double rotationDegrees, scale;
    // What the fit reports: θ in (−90°, 90°] and the scale with the sign that reproduces a and b.
    long double reportedDegrees, reportedScale;
};

void PrintTo(const SimilarityCase& c, std::ostream* os)
{
    *os << c.name;
}

class SimilarityExactPoints : public ::testing::TestWithParam<SimilarityCase> {};

TEST_P(SimilarityExactPoints, RecoverScaleAndRotation)
{
    const SimilarityCase& c = GetParam();
    const long double pi = 3.141592653589793L;
    const long double a = c.scale * std::cos(c.rotationDegrees * pi / 180);
    const long double b = c.scale * std::sin(c.rotationDegrees * pi / 180);
    const long double X0 = 412000.5L, Y0 = 4501000.25L;
    TTableGrid grid;
    for (const auto& p : kSitePoints) {
        const long double x = 2000 + p[0], y = 3000 + p[1];
        grid.AddRow({"P", FullText(x), FullText(y), FullText(X0 + a * x + b * y), FullText(Y0 + a * y - b * x)});
    }
    const SimilarityFit fit = EstimateSimilarity(grid);
    EXPECT_NEAR(double(fit.XOrigin), double(X0), 1e-6);
    EXPECT_NEAR(double(fit.YOrigin), double(Y0), 1e-6);
    EXPECT_NEAR(double(fit.RotationDegrees), double(c.reportedDegrees), 1e-10);
    EXPECT_NEAR(double(fit.Scale), double(c.reportedScale), 1e-12);
    EXPECT_EQ(fit.DegreesOfFreedom, 8);
    for (long double v : fit.Residuals)
        EXPECT_NEAR(double(v), 0, 1e-8);
}

INSTANTIATE_TEST_SUITE_P(Table, SimilarityExactPoints,
                         ::testing::Values(SimilarityCase{"SmallRotation", 0.75L, 1.000025L, 0.75L, 1.000025L},
                                           SimilarityCase{"NegativeRotation", -33.5L, 0.9996L, -33.5L, 0.9996L},
                                           SimilarityCase{"BeyondNinety", 120, 1.5L, -60, -1.5L},
                                           SimilarityCase{"NoRotation", 0, 2, 0, 2}),
                         ::testing::PrintToStringParamName());

// Too few points and points that do not determine the transformation raise a message for the operator; they
// never yield infinities or NaN as parameters.
struct RejectedCase {
    const char* name;
    TTableGrid grid;
    bool affine; // else similarity
    String message;
};

void PrintTo(const RejectedCase& c, std::ostream* os)
{
    *os << c.name;
}

const String kGeometry = ControlPointGeometryMessage;

class RejectedControlPoints : public ::testing::TestWithParam<RejectedCase> {};

TEST_P(RejectedControlPoints, RaiseAClearError)
{
    const RejectedCase& c = GetParam();
    EXPECT_EQ(RaisedMessage([&] {
                  if (c.affine)
                      EstimateAffine(c.grid);
                  else
                      EstimateSimilarity(c.grid);
              }),
              c.message);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RejectedControlPoints,
    ::testing::Values(
        RejectedCase{"AffineTwoPoints",
                     TTableGrid({{"A", "0", "0", "1", "1"}, {"B", "1", "0", "2", "1"}}),
                     true,
                     "Warning: There is no solution; \nThe minimum control points required are 3."},
        RejectedCase{"SimilarityOnePoint", TTableGrid({{"A", "0", "0", "1", "1"}}), false,
                     "Warning: There is no solution; \nThe minimum control points required are 2."},
        RejectedCase{"AffineCollinearSmallNumbers",
                     TTableGrid({{"A", "0", "0", "5", "5"}, {"B", "1", "1", "6", "7"}, {"C", "2", "2", "7", "9"},
                                 {"D", "3", "3", "8", "10"}}),
                     true, kGeometry},
        // Collinear in decimal but not in binary: the normal matrix is singular only to working precision.
        RejectedCase{"AffineCollinearGridCoordinates",
                     TTableGrid({{"A", "500000.1", "4400000.3", "1", "2"},
                                 {"B", "500123.55", "4400068.19", "3", "4"},
                                 {"C", "500247.0", "4400136.08", "5", "7"},
                                 {"D", "500617.35", "4400339.75", "8", "9"}}),
                     true, kGeometry},
        RejectedCase{"AffineCoincidentPoints",
                     TTableGrid({{"A", "7.5", "3.25", "1", "2"}, {"B", "7.5", "3.25", "3", "4"},
                                 {"C", "7.5", "3.25", "5", "6"}}),
                     true, kGeometry},
        RejectedCase{"SimilarityCoincidentPoints",
                     TTableGrid({{"A", "412345.678", "4501234.567", "1", "2"},
                                 {"B", "412345.678", "4501234.567", "3", "4"}}),
                     false, kGeometry}),
    ::testing::PrintToStringParamName());

TEST(AffineFit, CellThatIsNotANumberRaisesConversionError)
{
    const TTableGrid grid({{"A", "0", "0", "1", "1"}, {"B", "1", "0", "2", "1"}, {"C", "0", "1", "x", "1"}});
    EXPECT_THROW(EstimateAffine(grid), EConvertError);
}

// Runs `fit` in a child process whose address space may grow by `capBytes` at most: true when it returned true
// there. A fit that needs more memory fails its allocation instead of taking the machine's.
bool FitsUnderMemoryCap(long capBytes, const std::function<bool()>& fit)
{
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
        long pages = 0;
        std::FILE* statm = std::fopen("/proc/self/statm", "r");
        const bool read = statm && std::fscanf(statm, "%ld", &pages) == 1;
        if (statm)
            std::fclose(statm);
        const rlim_t cap = static_cast<rlim_t>(pages * sysconf(_SC_PAGESIZE) + capBytes);
        const rlimit limit{cap, cap};
        if (!read || setrlimit(RLIMIT_AS, &limit) != 0)
            std::_Exit(2);
        bool ok = false;
        try {
            ok = fit();
        } catch (...) {
        }
        std::_Exit(ok ? 0 : 1);
    }
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A coordinate cell with four decimals, made quickly and with '.' in every locale: the grids below hold 100,000
// cells.
String Cell(long double value)
{
    char text[48];
    const auto end = std::to_chars(text, text + sizeof text, static_cast<double>(value), std::chars_format::fixed, 4);
    return std::string(text, end.ptr);
}

// 20,000 common points (a 1 MB file) fit within 64 MB more memory, each fit: memory grows with the point count
// alone. A weight matrix of 2n x 2n would take 25 GB here.
TEST(Fits, TwentyThousandPointsUnderAMemoryCap)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves terabytes of address space: a cap on it says nothing of the fit";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    GTEST_SKIP() << "AddressSanitizer reserves terabytes of address space: a cap on it says nothing of the fit";
#endif
#endif
    constexpr int points = 20000;
    TTableGrid plane, space;
    for (int i = 0; i < points; ++i) {
        const long double x = 500000 + (i * 7919LL % 10007) * 0.5L, y = 4500000 + (i * 104729LL % 9973) * 0.5L;
        const long double noise = (i % 13 - 6) * 0.001L;
        plane.AddRow({"P", Cell(x), Cell(y), Cell(1000 + 1.0002L * x - 0.0003L * y + noise),
                      Cell(-2000 + 0.0003L * x + 0.9998L * y - noise)});
        const long double z = 4700000 + (i * 15485863LL % 9967) * 0.5L;
        space.AddRow({"H", Cell(x + 1e-3L * y + noise), Cell(y - 1e-3L * x), Cell(z + noise),
                      Cell(x), Cell(y), Cell(z)});
    }
    constexpr long cap = 64L << 20;
    EXPECT_TRUE(FitsUnderMemoryCap(cap, [&] {
        const AffineFit fit = EstimateAffine(plane);
        return std::fabs(fit.A1 - 1.0002L) < 1e-6L && fit.Residuals.size() == 2 * points;
    })) << "affine";
    EXPECT_TRUE(FitsUnderMemoryCap(cap, [&] {
        return EstimateSimilarity(plane).Residuals.size() == 2 * points;
    })) << "similarity";
    EXPECT_TRUE(FitsUnderMemoryCap(cap, [&] {
        const HelmertFit fit = EstimateHelmert(space);
        return std::isfinite(double(fit.Scale)) && fit.StandardDeviations.size() == 3 * points;
    })) << "Helmert";
}

// A grid of more points than a fit takes is refused before a cell is read (the cells here are empty).
TEST(Fits, MoreThanTheMostPointsAreRefusedUnread)
{
    EXPECT_EQ(FitPointsRefusal(MaxFitPoints), "");
    TTableGrid grid;
    grid.SetRowCount(MaxFitPoints + 2);
    const String reason = FitPointsRefusal(MaxFitPoints + 1);
    EXPECT_EQ(reason, "The fit is not started: it takes at most 100000 common points, and the grid holds 100001.");
    const std::function<void()> fits[] = {[&] { EstimateAffine(grid); }, [&] { EstimateSimilarity(grid); },
                                          [&] { EstimateHelmert(grid); }};
    for (const auto& fit : fits) {
        try {
            fit();
            ADD_FAILURE() << "not refused";
        } catch (const EConvertError&) {
            ADD_FAILURE() << "a cell was read";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message, reason);
        }
    }
}

} // namespace

} // namespace geodesy_test
