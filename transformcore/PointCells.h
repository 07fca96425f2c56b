#pragma once
// A point grid's cells held to the rule of every typed number before a fit, an apply or a save reads them: a
// cell that holds no number is refused with its row, its column's title and why, never with a message that
// names neither.
#include "geodesy/PointGrid.h"
#include "platform/vcl/SysUtils.h"

// The number in the cell; ETypedNumber `Row <row>, <title> "<text>" <fault>` when it holds none. The title is
// the column's in row 0, "column <col>" where that is empty.
double CellNumber(const TPointGrid& grid, int col, int row);

// Every point row's cells of the columns `firstCol` to `lastCol`, as CellNumber reads them.
void RequireNumberCells(const TPointGrid& grid, int firstCol, int lastCol);
