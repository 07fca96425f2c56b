#include "transform/ConversionGrid.h"

#include <algorithm>
#include <sstream>

#include "platform/vcl/Graphics.h"
#include "platform/vcl/SysUtils.h"
#include "transform/ShownAngles.h"

namespace {

// The room a cell keeps beside its text: its margins and the grid line.
constexpr int CellTextRoom = 12;

} // namespace

TStringGrid* CreateConversionGrid(TComponent* owner)
{
    auto* grid = new TStringGrid(owner);
    grid->Align = alClient;
    grid->FixedCols = 0;
    grid->FixedRows = 1;
    grid->ColCount = 4;
    grid->RowCount = 10;
    // The grid is not placed yet; the tab's show and resize handlers fit the columns once it is.
    grid->DefaultColWidth = (grid->Width - 10) / grid->ColCount;
    grid->DefaultRowHeight = 17;
    grid->Options = grid->Options.Get() << goFixedVertLine << goFixedHorzLine << goVertLine << goHorzLine
                                        << goRowSizing << goColSizing << goRowMoving << goColMoving;
    return grid;
}

void FitGridColumns(TStringGrid* grid)
{
    if (grid->ColCount > 0)
        grid->DefaultColWidth = (grid->Width - 10) / grid->ColCount;
}

void FitColumnsToTexts(TStringGrid* grid, int lastRow)
{
    TBitmap measure;
    measure.Canvas->Font->Assign(*grid->Font);
    const int rows = std::min(lastRow + 1, grid->RowCount.Get());
    for (int c = 0; c < grid->ColCount; ++c) {
        int widest = 0;
        for (int r = 0; r < rows; ++r)
            widest = std::max(widest, measure.Canvas->TextWidth(grid->Cells[c][r]));
        grid->ColWidths[c] = widest + CellTextRoom;
    }
}

int SetGridHeader(TStringGrid* grid, const String& titleText)
{
    std::istringstream titles(titleText);
    String title;
    for (int c = 0; c < grid->ColCount && titles >> title; ++c)
        grid->Cells[c][0] = title;
    return 0;
}

void ClearGrid(TStringGrid* grid)
{
    // Shrinking first drops the texts of every row from 9 on at once, so a grid of many points clears quickly.
    grid->RowCount = 9;
    ForgetShownAngles(grid);
    for (int r = 1; r < grid->RowCount; ++r)
        for (int c = 0; c < grid->ColCount; ++c)
            grid->Cells[c][r] = String();
}

bool HoldsAPoint(TStringGrid* grid)
{
    for (int r = 1; r < grid->RowCount; ++r)
        for (int c = 1; c < std::min(4, grid->ColCount.Get()); ++c)
            if (!Trim(grid->Cells[c][r]).empty())
                return true;
    return false;
}
