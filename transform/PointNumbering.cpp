#include "transform/PointNumbering.h"

#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Grids.h"

void RenumberPointIds(TStringGrid* grid)
{
    for (int r = 1; r < grid->RowCount; ++r)
        grid->Cells[0][r] = IntToStr(r);
}

void RenumberPointIdsAsked(TStringGrid* grid)
{
    if (MessageDlg("Do you really want to renumarate the point numbers?", mtWarning, mbYesNo, 0) == mrYes)
        RenumberPointIds(grid);
}
