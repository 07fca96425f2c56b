// Grid appliers of the fitted 2-D transformations: both directions, number texts, progress and failures.
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "geodesy/EngineSettings.h"
#include "geodesy/GridAppliers.h"
#include "platform/vcl/SysUtils.h"
#include "tests/geodesy/GeodesyTestSupport.h"
#include "tests/geodesy/GridTesting.h"

namespace geodesy_test {

namespace {

// The direction codes the appliers take: with kForward they read the first grid and write the
// second; with kInverse they read the second and write the first. Any other value writes no rows.
constexpr int kForward = 12;
constexpr int kInverse = 21;

// A point grid "No X(E) Y(N)" plus the further value column.
TTableGrid PointGrid(std::initializer_list<std::vector<String>> rows)
{
    // Each given row lands from row 1 on, so two data rows give a RowCount of 3. A grid built from
    // no rows has a RowCount of 1, as the unknown-direction test shows.
    return TTableGrid(rows, 4);
}

std::vector<String> Row(const TPointGrid& grid, int row)
{
    // Copies the four cells of one row so that a whole row can be compared in one assertion.
    return {grid.Cell(0, row), grid.Cell(1, row), grid.Cell(2, row), grid.Cell(3, row)};
}

// Records what an applier does with its progress bar.
class RecordingProgress : public TGridProgress {
public:
    void SetRange(int min, int max) override
    {
        // Keeps the calls in the order they arrive, so a test can check the exact sequence of
        // range and position calls.
        calls.push_back("range " + std::to_string(min) + " " + std::to_string(max));
    }
    void SetPosition(int position) override { calls.push_back("position " + std::to_string(position)); }
    std::vector<String> calls;
};

// Installs the given metre decimals for one test and restores the defaults afterwards.
class DistanceDecimals {
public:
    explicit DistanceDecimals(std::function<int()> decimals)
    {
        // Starts from the default settings so that only the metre decimals differ during the test.
        EngineSettings settings = ZentovaEngineSettings();
        settings.UDist = std::move(decimals);
        InstallEngineSettings(settings);
    }
    // Reinstalls the defaults when the object leaves scope, even after a failed assertion. Later
    // tests then see the default three decimals again.
    ~DistanceDecimals() { InstallEngineSettings(ZentovaEngineSettings()); }
};

void ApplyShift(int direction, TGridProgress* progress, TPointGrid& oldGrid, TPointGrid& newGrid)
{
    // The parameters are read in the order A0 A1 A2 B0 B1 B2, so this is x' = 10 + x, y' = 20 + y.
    // For example, (5, 5) becomes (15, 25), and (-7.5, 0.0004) becomes (2.5, 20.0004), which is
    // written as "20.000".
    ApplyAffineToGrid(direction, progress, oldGrid, newGrid, "10", "1", "0", "20", "0", "1");
}

TEST(ApplyAffineToGrid, ShiftForwardAndBack)
{
    TTableGrid oldGrid = PointGrid({{"P1", "5", "5", "H"}, {"P2", "-7.5", "0.0004", "12.5"}});
    TTableGrid newGrid = PointGrid({});
    ApplyShift(kForward, nullptr, oldGrid, newGrid);
    ASSERT_EQ(newGrid.RowCount(), 3);
    // Coordinates are rewritten with three decimals, while the fourth cell is copied as it stands
    // ("12.5" stays "12.5").
    EXPECT_EQ(Row(newGrid, 1), (std::vector<String>{"P1", "15.000", "25.000", "H"}));
    EXPECT_EQ(Row(newGrid, 2), (std::vector<String>{"P2", "2.500", "20.000", "12.5"}));

    TTableGrid back = PointGrid({});
    TTableGrid targets = PointGrid({{"P1", "15", "25", "H"}});
    // The argument order stays (old, new) in both directions; the inverse fills back from targets.
    ApplyShift(kInverse, nullptr, back, targets);
    ASSERT_EQ(back.RowCount(), 2);
    EXPECT_EQ(Row(back, 1), (std::vector<String>{"P1", "5.000", "5.000", "H"}));
}

// A general affine map with rotation, shear and different scales: inverse then forward gives the start back.
TEST(ApplyAffineToGrid, InverseThenForwardReturnsTheStart)
{
    const char* p[] = {"512000.25", "0.99985", "0.0172", "4430000.5", "-0.0171", "1.0002"};
    // Nine decimals keep the written cells well under the 1e-8 tolerance used below. The default
    // three decimals would round the cells to millimetres.
    DistanceDecimals nine([] { return 9; });
    TTableGrid oldGrid = PointGrid({});
    TTableGrid newGrid = PointGrid({{"A", "513004.125", "4432017.875", "1"}, {"B", "512210.309", "4432878.09", ""}});
    // The inverse fills oldGrid from newGrid, and the forward pass then maps it into again.
    ApplyAffineToGrid(kInverse, nullptr, oldGrid, newGrid, p[0], p[1], p[2], p[3], p[4], p[5]);
    TTableGrid again = PointGrid({});
    ApplyAffineToGrid(kForward, nullptr, oldGrid, again, p[0], p[1], p[2], p[3], p[4], p[5]);
    for (int row = 1; row <= 2; ++row) {
        EXPECT_EQ(again.Cell(0, row), newGrid.Cell(0, row));
        EXPECT_EQ(again.Cell(3, row), newGrid.Cell(3, row));
        for (int col = 1; col <= 2; ++col)
            EXPECT_NEAR(double(StrToFloat(again.Cell(col, row))), double(StrToFloat(newGrid.Cell(col, row))), 1e-8);
    }
}

struct SimilarityCase {
    const char* name;
    const char* rotation;
    const char* scale;
    std::vector<String> source; // old grid row
    std::vector<String> target; // new grid row
};

// PrintToStringParamName prints through this function, so each instance is named after its case,
// such as "Ninety".
void PrintTo(const SimilarityCase& c, std::ostream* os)
{
    *os << c.name;
}

class ApplySimilarity : public ::testing::TestWithParam<SimilarityCase> {};

// Both directions at every rotation, ±90° included, where dividing by m·cos θ would blow up.
TEST_P(ApplySimilarity, MapsBothWays)
{
    const SimilarityCase& c = GetParam();
    TTableGrid oldGrid = PointGrid({c.source});
    TTableGrid newGrid = PointGrid({});
    // The tables fit x' = 100 + m(x cos θ + y sin θ) and y' = 200 + m(y cos θ − x sin θ). For
    // Thirty, with m = 2 and the point (2, 1), this gives 100 + 2·2.232 = 104.464 and 200 +
    // 2·(−0.134) = 199.732.
    ApplySimilarityToGrid(kForward, nullptr, oldGrid, newGrid, "100", "200", c.rotation, c.scale);
    EXPECT_EQ(Row(newGrid, 1), c.target);

    TTableGrid back = PointGrid({});
    TTableGrid targets = PointGrid({c.target});
    ApplySimilarityToGrid(kInverse, nullptr, back, targets, "100", "200", c.rotation, c.scale);
    EXPECT_EQ(Row(back, 1), c.source);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ApplySimilarity,
    ::testing::Values(
        SimilarityCase{"Ninety", "90", "1", {"Q", "1234.500", "2345.250", "x"}, {"Q", "2445.250", "-1034.500", "x"}},
        SimilarityCase{"MinusNinety", "-90", "2", {"Q", "3.000", "-4.000", ""}, {"Q", "108.000", "206.000", ""}},
        SimilarityCase{"Zero", "0", "0.5", {"Q", "10.000", "20.000", "7"}, {"Q", "105.000", "210.000", "7"}},
        SimilarityCase{"OneEighty", "180", "1", {"Q", "1.000", "2.000", "7"}, {"Q", "99.000", "198.000", "7"}},
        SimilarityCase{"Thirty", "30", "2", {"Q", "2.000", "1.000", "7"}, {"Q", "104.464", "199.732", "7"}}),
    ::testing::PrintToStringParamName());

TEST(ApplySimilarityToGrid, NinetyDegreesAtTheOrigin)
{
    TTableGrid oldGrid = PointGrid({{"P", "1", "0", ""}});
    TTableGrid newGrid = PointGrid({});
    ApplySimilarityToGrid(kForward, nullptr, oldGrid, newGrid, "0", "0", "90", "1");
    // cos 90° is not exactly zero in floating point; the leftover value must still print as
    // "0.000".
    EXPECT_EQ(newGrid.Cell(1, 1), "0.000");
    EXPECT_EQ(newGrid.Cell(2, 1), "-1.000");
}

TEST(GridAppliers, WriteTheMetreDecimalsOfThePrecisionSettings)
{
    TTableGrid oldGrid = PointGrid({{"P", "1234.56789", "-0.0004", ""}});
    TTableGrid newGrid = PointGrid({});
    ApplyAffineToGrid(kForward, nullptr, oldGrid, newGrid, "0", "1", "0", "0", "0", "1");
    // The default is three decimals, so 1234.56789 rounds to 1234.568.
    EXPECT_EQ(newGrid.Cell(1, 1), "1234.568");
    {
        DistanceDecimals five([] { return 5; });
        ApplyAffineToGrid(kForward, nullptr, oldGrid, newGrid, "0", "1", "0", "0", "0", "1");
        EXPECT_EQ(newGrid.Cell(1, 1), "1234.56789");
        // The sign and the trailing zeros are kept when five decimals are set.
        EXPECT_EQ(newGrid.Cell(2, 1), "-0.00040");
    }
    // The inner scope has already restored the defaults. This setting makes the decimals function
    // itself throw, and the applier lets that EConvertError pass through.
    DistanceDecimals refused([]() -> int { throw EConvertError("Units: Distance \"three\" is not a number."); });
    EXPECT_THROW(ApplyAffineToGrid(kForward, nullptr, oldGrid, newGrid, "0", "1", "0", "0", "0", "1"),
                 EConvertError);
}

// The written grid takes the row count of the grid read, also when that is smaller.
TEST(GridAppliers, WrittenGridTakesTheRowCountOfTheGridRead)
{
    TTableGrid oldGrid = PointGrid({{"P", "1", "2", ""}});
    TTableGrid newGrid = PointGrid({{"a"}, {"b"}, {"c"}});
    ApplySimilarityToGrid(kForward, nullptr, oldGrid, newGrid, "0", "0", "0", "1");
    // Before the call, newGrid held four rows (three given rows plus row 0). After it, newGrid
    // matches oldGrid's two rows, so rows left from before are dropped.
    EXPECT_EQ(newGrid.RowCount(), 2);
}

TEST(GridAppliers, ProgressRunsOverTheRowsAndEndsAtZero)
{
    TTableGrid oldGrid = PointGrid({{"P1", "1", "2", ""}, {"P2", "3", "4", ""}});
    TTableGrid newGrid = PointGrid({});
    RecordingProgress progress;
    ApplyShift(kForward, &progress, oldGrid, newGrid);
    // The range ends at the read grid's RowCount (3 for two points). The position is set after
    // each written row and reset to 0 at the end.
    EXPECT_EQ(progress.calls, (std::vector<String>{"range 0 3", "position 1", "position 2", "position 0"}));
}

// Any other direction reads the parameters, writes nothing and resets the progress.
TEST(GridAppliers, UnknownDirectionOnlyResetsTheProgress)
{
    TTableGrid oldGrid = PointGrid({{"P1", "1", "2", ""}});
    TTableGrid newGrid = PointGrid({});
    RecordingProgress progress;
    ApplyShift(13, &progress, oldGrid, newGrid);
    // Only the initial row remains, so no point was written.
    EXPECT_EQ(newGrid.RowCount(), 1);
    EXPECT_EQ(progress.calls, (std::vector<String>{"position 0"}));
    // An empty A0 still raises EConvertError, which shows that the parameters are parsed before
    // the direction is checked.
    EXPECT_THROW(ApplyAffineToGrid(13, &progress, oldGrid, newGrid, "", "1", "0", "20", "0", "1"), EConvertError);
}

// Transformations without an inverse raise before the grid is touched, instead of writing infinities.
TEST(GridAppliers, InverseOfASingularTransformationRaises)
{
    TTableGrid oldGrid = PointGrid({{"keep", "1", "1", ""}});
    TTableGrid newGrid = PointGrid({{"P", "1", "2", ""}});
    EXPECT_EQ(RaisedMessage([&] {
                  // The determinant is 2·2 − 4·1 = 0.
                  ApplyAffineToGrid(kInverse, nullptr, oldGrid, newGrid, "10", "2", "4", "20", "1", "2");
              }),
              "The affine transformation cannot be inverted: its determinant A1·B2 − A2·B1 is zero.");
    // The grid the inverse would write still holds its old cell, so the check runs before any
    // writing.
    EXPECT_EQ(oldGrid.Cell(0, 1), "keep");
    EXPECT_EQ(RaisedMessage([&] { ApplySimilarityToGrid(kInverse, nullptr, oldGrid, newGrid, "0", "0", "45", "0"); }),
              "The similarity transformation cannot be inverted: its scale is zero.");
    EXPECT_EQ(oldGrid.Cell(0, 1), "keep");
}

// A cell that is not a number stops the applier at its row; the rows before it stay written.
TEST(GridAppliers, BadCellStopsAtItsRow)
{
    TTableGrid oldGrid = PointGrid({{"P1", "1", "2", ""}, {"P2", "", "4", ""}, {"P3", "5", "6", ""}});
    TTableGrid newGrid = PointGrid({});
    // The empty X cell of P2 raises EConvertError after P1 has been written.
    EXPECT_THROW(ApplyShift(kForward, nullptr, oldGrid, newGrid), EConvertError);
    EXPECT_EQ(Row(newGrid, 1), (std::vector<String>{"P1", "11.000", "22.000", ""}));
    // The failing row gets nothing, not even its name.
    EXPECT_EQ(newGrid.Cell(0, 2), "");
}

} // namespace

} // namespace geodesy_test
