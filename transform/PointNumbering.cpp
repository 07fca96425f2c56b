/*
 * Numbers rows from 1 into column 0, leaving row 0 untouched.
 */
#include "transform/PointNumbering.h"

#include "platform/vcl/Grids.h"

void RenumberPointIds(TStringGrid* grid)
{
    for (int r = 1; r < grid->RowCount; ++r)
        grid->Cells[0][r] = IntToStr(r);
}
