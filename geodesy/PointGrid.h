#pragma once
// What the fits and the grid appliers read and write of a point grid (a string grid of the windows).
//
// Row 0 is the header; rows 1 .. RowCount()-1 hold one point each, every row after the header counting as a
// point. Column 0 holds the point's name and is never read as a number. The windows adapt their string grids
// to this interface; cells are addressed column first, as the grids' Cells[col][row].
#include "platform/vcl/Types.h"

class TPointGrid {
public:
    virtual ~TPointGrid() = default;

    virtual int RowCount() const = 0;
    // Rows added by a larger count are empty; a smaller count drops the rows beyond it.
    virtual void SetRowCount(int rows) = 0;
    virtual String Cell(int col, int row) const = 0;
    virtual void SetCell(int col, int row, const String& text) = 0;
};

// Number of points of a grid: every row after the header.
inline int PointCount(const TPointGrid& grid)
{
    return grid.RowCount() - 1;
}
