// Seven-parameter (Helmert) least-squares fit: recovery of PROJ's parameters, the datum shift's direction and
// rotation convention, and rejected point geometry.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "geodesy/Helmert.h"
#include "geodesy/NumberText.h"
#include "geodesy/TransformationFits.h"
#include "platform/vcl/SysUtils.h"
#include "tests/geodesy/FitTesting.h"
#include "tests/geodesy/GeodesyTestSupport.h"
#include "tests/geodesy/GridTesting.h"

namespace geodesy_test {

namespace {

constexpr const char* kReference = "geodesy/helmert-cct.txt";

// The tolerances the estimate must meet on exact points.
constexpr double kTranslationTolerance = 1e-3; // m
constexpr double kRotationTolerance = 1e-4;    // arc-seconds
constexpr double kScaleTolerance = 1e-3;       // ppm

// Seven parameters in the units of a datum definition: ppm, rx, ry, rz ("), dx, dy, dz (m).
using DatumParameters = std::array<long double, 7>;

DatumParameters ParametersOf(const HelmertFit& fit)
{
    const auto seconds = fit.RotationSeconds();
    return {fit.ScaleDifferencePpm(), seconds[0], seconds[1], seconds[2],
            fit.Translation[0],       fit.Translation[1], fit.Translation[2]};
}

void ExpectParameters(const DatumParameters& actual, const DatumParameters& expected)
{
    EXPECT_NEAR(double(actual[0]), double(expected[0]), kScaleTolerance) << "scale difference";
    for (int i = 1; i < 4; ++i)
        EXPECT_NEAR(double(actual[i]), double(expected[i]), kRotationTolerance) << "rotation " << i;
    for (int i = 4; i < 7; ++i)
        EXPECT_NEAR(double(actual[i]), double(expected[i]), kTranslationTolerance) << "translation " << i;
}

// The points of the reference file: name, WGS-84 X Y Z, local X Y Z.
TTableGrid ReferenceGrid()
{
    TTableGrid grid;
    for (const auto& p : ReferenceLines(kReference, "point"))
        grid.AddRow({p[0], p[1], p[2], p[3], p[4], p[5], p[6]});
    return grid;
}

DatumParameters ReferenceParameters()
{
    const auto lines = ReferenceLines(kReference, "parameters");
    DatumParameters p{};
    if (lines.size() == 1 && lines[0].size() == 7)
        for (int i = 0; i < 7; ++i)
            p[i] = StrToFloat(lines[0][i]);
    else
        ADD_FAILURE() << "no parameters line in " << kReference;
    return p;
}

// The WGS-84 point of the datum shift "local to WGS-84" with these parameters.
std::array<long double, 3> ShiftToWgs(const TPointGrid& grid, int row, const DatumParameters& p)
{
    String input = grid.Cell(4, row) + " " + grid.Cell(5, row) + " " + grid.Cell(6, row);
    for (long double value : p)
        input += " " + FullText(value);
    std::array<long double, 3> out{};
    EXPECT_TRUE(ReadAllNumbers(HelmertTransform("WGS", input), out, NumberWidth::Extended));
    return out;
}

// Points made by PROJ's exact coordinate-frame transformation (tests/data/geodesy/make-helmert-cct.sh).
TEST(HelmertFit, RecoversProjParameters)
{
    const TTableGrid grid = ReferenceGrid();
    ASSERT_EQ(PointCount(grid), 6);
    const HelmertFit fit = EstimateHelmert(grid);
    ExpectParameters(ParametersOf(fit), ReferenceParameters());
    EXPECT_EQ(fit.DegreesOfFreedom, 11);
    for (std::size_t i = 0; i < fit.Residuals.size(); ++i)
        EXPECT_NEAR(double(fit.Residuals[i]), 0, 1e-5) << "residual " << i;
}

// The fitted parameters are those of the datum shift in its "WGS" direction: fed to HelmertTransform with the
// local coordinates they give the WGS-84 coordinates back.
TEST(HelmertFit, ParametersDriveTheDatumShiftToWgs84)
{
    const TTableGrid grid = ReferenceGrid();
    const DatumParameters fitted = ParametersOf(EstimateHelmert(grid));
    for (int row = 1; row < grid.RowCount(); ++row) {
        const auto wgs = ShiftToWgs(grid, row, fitted);
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_NEAR(double(wgs[axis]), double(StrToFloat(grid.Cell(1 + axis, row))), 1e-3)
                << grid.Cell(0, row) << " axis " << axis;
    }
}

struct ShiftCase {
    const char* name;
    DatumParameters parameters;
};

void PrintTo(const ShiftCase& c, std::ostream* os)
{
    *os << c.name;
}

class HelmertFitOfDatumShift : public ::testing::TestWithParam<ShiftCase> {};

// WGS-84 points made from the reference's local points by the engine's own datum shift.
TEST_P(HelmertFitOfDatumShift, RecoversItsParameters)
{
    const TTableGrid reference = ReferenceGrid();
    TTableGrid grid;
    for (int row = 1; row < reference.RowCount(); ++row) {
        const auto wgs = ShiftToWgs(reference, row, GetParam().parameters);
        grid.AddRow({reference.Cell(0, row), FullText(wgs[0]), FullText(wgs[1]), FullText(wgs[2]),
                     reference.Cell(4, row), reference.Cell(5, row), reference.Cell(6, row)});
    }
    ExpectParameters(ParametersOf(EstimateHelmert(grid)), GetParam().parameters);
}

INSTANTIATE_TEST_SUITE_P(
    Table, HelmertFitOfDatumShift,
    ::testing::Values(ShiftCase{"Identity", {0, 0, 0, 0, 0, 0, 0}},
                      ShiftCase{"ShiftOnly", {0, 0, 0, 0, 100, -50, 20}},
                      ShiftCase{"ScaleOnly", {5, 0, 0, 0, 0, 0, 0}},
                      ShiftCase{"RotationAboutZOnly", {0, 0, 0, 1, 0, 0, 0}},
                      ShiftCase{"LargeRotations", {-7.5L, 9.8L, -12.25L, 10.5L, 575.2L, -84.6L, 412.3L}}),
    ::testing::PrintToStringParamName());

TEST(HelmertFit, TooFewPointsRaise)
{
    const TTableGrid grid = ReferenceGrid();
    TTableGrid two;
    for (int row = 1; row <= 2; ++row)
        two.AddRow({grid.Cell(0, row), grid.Cell(1, row), grid.Cell(2, row), grid.Cell(3, row), grid.Cell(4, row),
                    grid.Cell(5, row), grid.Cell(6, row)});
    EXPECT_EQ(RaisedMessage([&] { EstimateHelmert(two); }),
              "Warning: There is no solution; \nThe minimum control points required are 3.");
}

// Points on one line leave the rotation about that line open.
TEST(HelmertFit, CollinearPointsRaise)
{
    TTableGrid grid;
    for (int i = 0; i < 4; ++i) {
        const long double local[3] = {4200000.125L + 1234.5L * i, 2700000.25L + 678.25L * i,
                                      3900000.5L - 910.75L * i};
        grid.AddRow({"L" + std::to_string(i), FullText(local[0] + 10), FullText(local[1] - 20),
                     FullText(local[2] + 30), FullText(local[0]), FullText(local[1]), FullText(local[2])});
    }
    EXPECT_EQ(RaisedMessage<ESingularMatrix>([&] { EstimateHelmert(grid); }), ControlPointGeometryMessage);
}

} // namespace

} // namespace geodesy_test
