// String grids: the cell table, column moves with their data, and sizes.
#include <gtest/gtest.h>

#include "platform/vcl/GridCells.h"

namespace {

// A 3 x 3 table whose cells read "c,r".
TGridCells NumberedCells()
{
    TGridCells cells;
    cells.SetColCount(3);
    cells.SetRowCount(3);
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            cells.Ref(c, r) = std::to_string(c) + "," + std::to_string(r);
    return cells;
}

std::vector<String> Row(const TGridCells& cells, int r)
{
    std::vector<String> row;
    for (int c = 0; c < cells.ColCount(); ++c)
        row.push_back(cells.Get(c, r));
    return row;
}

TEST(GridCells, ColumnMoveTakesTheWholeColumnTitleIncluded)
{
    struct Case {
        int From, To;
        std::vector<String> Titles;
    };
    const Case cases[] = {
        {0, 2, {"1,0", "2,0", "0,0"}},
        {2, 0, {"2,0", "0,0", "1,0"}},
        {1, 2, {"0,0", "2,0", "1,0"}},
        {1, 1, {"0,0", "1,0", "2,0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.From) + " -> " + std::to_string(c.To));
        TGridCells cells = NumberedCells();
        cells.MoveColumn(c.From, c.To);
        EXPECT_EQ(Row(cells, 0), c.Titles);
        // Every row went with its column.
        for (int col = 0; col < 3; ++col)
            EXPECT_EQ(cells.Get(col, 2), c.Titles[static_cast<size_t>(col)].substr(0, 2) + "2");
    }
}

TEST(GridCells, MovesOutsideTheTableAreRefused)
{
    TGridCells cells = NumberedCells();
    EXPECT_THROW(cells.MoveColumn(0, 3), EInvalidGridOperation);
    EXPECT_THROW(cells.MoveRow(-1, 0), EInvalidGridOperation);
    EXPECT_EQ(Row(cells, 0), (std::vector<String>{"0,0", "1,0", "2,0"}));
}

TEST(GridCells, RowMoveKeepsEveryColumn)
{
    TGridCells cells = NumberedCells();
    cells.MoveRow(2, 1);
    EXPECT_EQ(Row(cells, 1), (std::vector<String>{"0,2", "1,2", "2,2"}));
    EXPECT_EQ(Row(cells, 2), (std::vector<String>{"0,1", "1,1", "2,1"}));
}

TEST(GridCells, RowsAndColumnsAddedAfterAShrinkAreEmpty)
{
    TGridCells cells = NumberedCells();
    cells.SetRowCount(2);
    cells.SetColCount(2);
    cells.SetRowCount(3);
    cells.SetColCount(3);
    EXPECT_EQ(Row(cells, 2), (std::vector<String>{"", "", ""}));
    EXPECT_EQ(Row(cells, 0), (std::vector<String>{"0,0", "1,0", ""}));
}

TEST(GridCells, CellsOutsideTheTableAreKeptUntilAShrinkDropsThem)
{
    TGridCells cells = NumberedCells();
    cells.Ref(0, 5) = "beyond";
    EXPECT_EQ(cells.Get(0, 5), "beyond");
    EXPECT_EQ(cells.Get(7, 7), "");
    cells.SetRowCount(6);
    EXPECT_EQ(cells.Get(0, 5), "beyond");
    cells.SetRowCount(2);
    cells.SetRowCount(6);
    EXPECT_EQ(cells.Get(0, 5), "");
    EXPECT_THROW(cells.Ref(-1, 0), EInvalidGridOperation);
    EXPECT_THROW(cells.Get(0, -1), EInvalidGridOperation);
}

} // namespace
