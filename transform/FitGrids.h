#pragma once
// The main window's string grids and progress bar as the fits and their appliers read and drive them.
#include "geodesy/GridAppliers.h"
#include "geodesy/PointGrid.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Grids.h"

// A string grid as a point grid: row 0 the titles, every further row one point, Cells[col][row].
class TStringPointGrid : public TPointGrid {
public:
    explicit TStringPointGrid(TStringGrid* grid) : FGrid(grid) {}

    int RowCount() const override { return FGrid->RowCount; }
    void SetRowCount(int rows) override { FGrid->RowCount = rows; }
    String Cell(int col, int row) const override { return FGrid->Cells[col][row]; }
    void SetCell(int col, int row, const String& text) override { FGrid->Cells[col][row] = text; }

private:
    TStringGrid* FGrid;
};

// A progress bar as the appliers drive it: Min, Max and Position.
class TProgressBarProgress : public TGridProgress {
public:
    explicit TProgressBarProgress(TProgressBar* bar) : FBar(bar) {}

    void SetRange(int min, int max) override
    {
        FBar->Min = min;
        FBar->Max = max;
    }
    void SetPosition(int position) override { FBar->Position = position; }

private:
    TProgressBar* FBar;
};
