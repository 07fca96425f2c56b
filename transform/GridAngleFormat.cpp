/*
 * Switches a grid's latitude and longitude columns (1 and 2) to the next angle form, chosen from
 * row 1 and applied to every data row.
 */
#include "transform/GridAngleFormat.h"

#include "geodesy/Dms.h"
#include "platform/vcl/Grids.h"
#include "transform/ShownAngles.h"

namespace {

// Decimals of the decimal degrees the toggle writes.
constexpr int ToggleDegreeDecimals = 9;

} // namespace

void ToggleGridAngleFormat(TStringGrid* grid)
{
    const int rows = grid->RowCount;
    if (rows < 2)
        return;
    // When row 1's pair yields no next form, the grid is left untouched.
    const std::optional<AngleForm> form = NextPairForm(grid->Cells[1][1], grid->Cells[2][1]);
    if (!form)
        return;
    TGridCells& cells = grid->Texts();
    for (int r = 1; r < rows; ++r) {
        for (int c = 1; c <= 2; ++c) {
            cells.Set(c, r, ToggledAngleText(grid, c, r, cells.Get(c, r),
                                             c == 1 ? AngleAxis::Latitude : AngleAxis::Longitude, *form,
                                             ToggleDegreeDecimals));
        }
    }
}
