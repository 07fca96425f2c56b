#pragma once
// The main window's string grids and progress bar as the fits and their appliers read and drive them.
#include <vector>

#include "geodesy/GridAppliers.h"
#include "geodesy/PointGrid.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Grids.h"
#include "transform/ConversionGrid.h"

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

// The grid an applier writes: emptied (ClearGrid) at the applier's first change to it. The appliers refuse
// their parameters (a text that is not a number, a transformation without inverse) before they write, so a
// refused apply leaves the user's points in the grid.
class TWrittenPointGrid : public TStringPointGrid {
public:
    explicit TWrittenPointGrid(TStringGrid* grid) : TStringPointGrid(grid), FGrid(grid) {}

    void SetRowCount(int rows) override
    {
        ClearOnce();
        TStringPointGrid::SetRowCount(rows);
    }
    void SetCell(int col, int row, const String& text) override
    {
        ClearOnce();
        TStringPointGrid::SetCell(col, row, text);
    }

private:
    void ClearOnce()
    {
        if (!FCleared)
            ClearGrid(FGrid);
        FCleared = true;
    }

    TStringGrid* FGrid;
    bool FCleared = false;
};

// The cells of a string grid as they stood when it was read: a fit's work on another thread reads these, never
// the grid, whose window may paint meanwhile. Rows and columns as in the grid, row 0 the titles. Made from a copy
// of the grid's texts (TStringGrid::Texts, taken on the window's thread at once), so that the cells are put into
// texts by the work, off the window's thread.
class TFitPoints : public TPointGrid {
public:
    explicit TFitPoints(const TGridCells& texts) : FRows(texts.RowCount()), FCols(texts.ColCount())
    {
        FCells.reserve(static_cast<size_t>(FRows) * static_cast<size_t>(FCols));
        for (int row = 0; row < FRows; ++row)
            for (int col = 0; col < FCols; ++col)
                FCells.push_back(texts.Get(col, row));
    }
    explicit TFitPoints(TStringGrid* grid) : TFitPoints(grid->Texts()) {}

    int RowCount() const override { return FRows; }
    int ColCount() const { return FCols; }
    void SetRowCount(int rows) override
    {
        FCells.resize(static_cast<size_t>(rows) * static_cast<size_t>(FCols));
        FRows = rows;
    }
    String Cell(int col, int row) const override { return At(col, row); }
    void SetCell(int col, int row, const String& text) override { FCells[Index(col, row)] = text; }
    const String& At(int col, int row) const { return FCells[Index(col, row)]; }

private:
    size_t Index(int col, int row) const { return static_cast<size_t>(row) * static_cast<size_t>(FCols) + size_t(col); }

    int FRows;
    int FCols;
    std::vector<String> FCells;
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
