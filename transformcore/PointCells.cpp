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
    for (int row = 1; row < grid.RowCount(); ++row)
        for (int col = firstCol; col <= lastCol; ++col)
            CellNumber(grid, col, row);
}
