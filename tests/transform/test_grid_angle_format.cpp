// The angle-form toggle of the geographic grids and the renumbering of point IDs.
#include <gtest/gtest.h>

#include "tests/transform/TransformTesting.h"
#include "transform/ConversionGrid.h"
#include "transform/GridAngleFormat.h"
#include "transform/PointNumbering.h"
#include "transform/ShownAngles.h"

namespace transform_test {

namespace {

using Column = std::vector<String>;

class GridAngleFormat : public ZentovaWindows {
protected:
    void SetUp() override
    {
        ZentovaWindows::SetUp();
        Grid = CreateConversionGrid(Host);
        FormUnits->UDeg->Text = "4";
        FormUnits->UMin->Text = "6";
        FormUnits->USec->Text = "4";
    }

    // Fills rows 1 and up with (latitude, longitude) pairs; ID and height cells get texts of their own.
    void Fill(const std::vector<std::pair<String, String>>& points)
    {
        for (size_t i = 0; i < points.size(); ++i) {
            const int r = static_cast<int>(i) + 1;
            Grid->Cells[0][r] = "P" + std::to_string(r);
            Grid->Cells[1][r] = points[i].first;
            Grid->Cells[2][r] = points[i].second;
            Grid->Cells[3][r] = "12.500";
        }
    }

    Column Cells(int col) const
    {
        Column cells;
        for (int r = 1; r < Grid->RowCount; ++r)
            cells.push_back(Grid->Cells[col][r]);
        return cells;
    }

    TStringGrid* Grid = nullptr;
};

// D -> DM -> DMS -> D; back in D every cell shows its text as loaded; empty rows stay empty.
TEST_F(GridAngleFormat, ThreeTogglesComeBackToTheTextsOfTheFile)
{
    Fill({{"40.5125", "-3.25"}, {"-0.5", "29.000001"}});
    struct Step {
        Column latitudes, longitudes;
    };
    const Step steps[] = {
        {{"40  30.750000", "-0  30.000000", "", "", "", "", "", "", ""},
         {"-3  15.000000", "29  0.000060", "", "", "", "", "", "", ""}},
        {{"40  30  45.0000", "-0  30  0.0000", "", "", "", "", "", "", ""},
         {"-3  15  0.0000", "29  0  0.0036", "", "", "", "", "", "", ""}},
        {{"40.5125", "-0.5", "", "", "", "", "", "", ""}, {"-3.25", "29.000001", "", "", "", "", "", "", ""}},
    };
    for (const Step& step : steps) {
        ToggleGridAngleFormat(Grid);
        EXPECT_EQ(Cells(1), step.latitudes);
        EXPECT_EQ(Cells(2), step.longitudes);
    }
    EXPECT_EQ(Cells(0), (Column{"P1", "P2", "", "", "", "", "", "", ""}));
    EXPECT_EQ(Cells(3), (Column{"12.500", "12.500", "", "", "", "", "", "", ""}));
}

// The target form comes from row 1 alone; each row is converted from its own numbers.
TEST_F(GridAngleFormat, FormIsJudgedFromRowOne)
{
    Fill({{"46 25 30.255", "30.5"}, {"10.5", "20  30"}, {"north", "7"}});
    ToggleGridAngleFormat(Grid);
    EXPECT_EQ(Cells(1)[0], "46.425070833");
    EXPECT_EQ(Cells(2)[0], "30.5"); // in D already: as loaded
    EXPECT_EQ(Cells(1)[1], "10.5");
    EXPECT_EQ(Cells(2)[1], "20.500000000");
    EXPECT_EQ(Cells(1)[2], "north"); // no number: left as it is
    EXPECT_EQ(Cells(2)[2], "7");

    // More than three numbers are no angle: the cell stays as it is, never read as some other angle.
    Grid->RowCount = 2;
    Fill({{"10 30 0 99", "5"}});
    ToggleGridAngleFormat(Grid);
    EXPECT_EQ(Cells(1), (Column{"10 30 0 99"}));
    EXPECT_EQ(Cells(2), (Column{"5  0.000000"}));
}

// Rounding carries into the next unit, so every text the toggle writes reads back; hemisphere letters are read
// as their side, and a text that is no angle is never turned into one.
TEST_F(GridAngleFormat, RoundingCarriesAndHemispheresKeepTheirSide)
{
    Grid->RowCount = 4;
    Fill({{"40 59 59.99999", "29 0 36E"}, {"40 59 59.99999 S", "29 0 36W"}, {"41 60 0", "29 0 36N"}});
    ToggleGridAngleFormat(Grid);
    EXPECT_EQ(Cells(1), (Column{"40.999999997", "-40.999999997", "41 60 0"}));
    EXPECT_EQ(Cells(2), (Column{"29.010000000", "-29.010000000", "29 0 36N"}));
    ToggleGridAngleFormat(Grid);
    EXPECT_EQ(Cells(1), (Column{"41  0.000000", "-41  0.000000", "41 60 0"}));
    ToggleGridAngleFormat(Grid); // back in DMS: as loaded
    EXPECT_EQ(Cells(1), (Column{"40 59 59.99999", "40 59 59.99999 S", "41 60 0"}));
}

// A toggle shows a point, never changes it: behind the coarse text the cell keeps its point, which moves with
// its column; a cell written anew, or a cleared grid, is its own point again.
TEST_F(GridAngleFormat, CellsKeepTheirPointsBehindTheTextsShown)
{
    FormUnits->UMin->Text = "2";
    FormUnits->USec->Text = "0";
    Fill({{"39.737410169", "29.123456789"}, {"-0.000100001", "0.5"}});
    ToggleGridAngleFormat(Grid);
    ToggleGridAngleFormat(Grid);
    EXPECT_EQ(Cells(1)[0], "39  44  15");
    EXPECT_EQ(Cells(1)[1], "-0  0  0");
    EXPECT_EQ(PointText(Grid, 1, 1), "39.737410169");
    EXPECT_EQ(PointText(Grid, 1, 2), "-0.000100001");
    EXPECT_EQ(PointText(Grid, 3, 1), "12.500");

    Grid->OnColumnMoved = [this](TObject*, int from, int to) { MoveShownAngles(Grid, from, to); }; // as the window
    Grid->MoveColumn(1, 3); // the latitude now stands in column 3
    EXPECT_EQ(PointText(Grid, 3, 1), "39.737410169");
    EXPECT_EQ(PointText(Grid, 1, 1), "29.123456789");
    EXPECT_EQ(PointText(Grid, 2, 1), "12.500");
    Grid->MoveColumn(3, 1);

    Grid->Cells[2][1] = "29  7  25"; // written anew: the text is the point
    EXPECT_EQ(PointText(Grid, 2, 1), "29  7  25");
    ClearGrid(Grid);
    Grid->Cells[1][1] = "39  44  15";
    EXPECT_EQ(PointText(Grid, 1, 1), "39  44  15");
}

TEST_F(GridAngleFormat, GridsWithoutAnglesInRowOneAreNotChanged)
{
    Fill({{"", ""}, {"40.5", "29"}});
    const Column latitudes = Cells(1);
    ToggleGridAngleFormat(Grid);
    EXPECT_EQ(Cells(1), latitudes);
    EXPECT_EQ(Cells(2)[1], "29");

    Grid->RowCount = 1;
    Grid->Cells[1][0] = "Latitude";
    ToggleGridAngleFormat(Grid);
    EXPECT_EQ(Grid->RowCount, 1);
    EXPECT_EQ(Grid->Cells[1][0], "Latitude");
}

TEST_F(GridAngleFormat, RenumberingWritesRowNumbers)
{
    Fill({{"1", "2"}, {"3", "4"}});
    Grid->Cells[0][1] = "P17";
    RenumberPointIds(Grid);
    EXPECT_EQ(Cells(0), (Column{"1", "2", "3", "4", "5", "6", "7", "8", "9"}));
    EXPECT_EQ(Cells(1)[0], "1");
    EXPECT_TRUE(Answerer::Requests().empty()) << "the window asks, not the renumbering";

    Grid->RowCount = 1;
    Grid->Cells[0][0] = "No";
    RenumberPointIds(Grid);
    EXPECT_EQ(Grid->Cells[0][0], "No");
}

} // namespace

} // namespace transform_test
