#include "transformcore/PointCells.h"

#include "transformcore/TypedNumbers.h"

double CellNumber(const TPointGrid& grid, int col, int row)
{
    String title = Trim(grid.Cell(col, 0));
    if (title.empty())
        title = "column " + IntToStr(col);
    return TypedNumber("Row " + IntToStr(row) + ", " + title, grid.Cell(col, row));
}

void RequireNumberCells(const TPointGrid& grid, int firstCol, int lastCol)
{
    // A fit reads some hundred thousand cells: each is read once, and its row and title are put into words only
    // when it is refused.
    for (int row = 1; row < grid.RowCount(); ++row)
        for (int col = firstCol; col <= lastCol; ++col)
            if (!NumberFault(grid.Cell(col, row)).empty())
                CellNumber(grid, col, row);
}
