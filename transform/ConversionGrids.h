#pragma once
// The string grids of Zentova's main window: the factory of the conversion grids and the helpers that write
// their titles and fit their columns.
#include "platform/vcl/Grids.h"

// A conversion grid owned by `owner`, not yet placed: a title row and nine empty rows of four columns, rows
// and columns movable and sizable, not editable, its own colour shown under any style.
TStringGrid* CreateConversionGrid(TComponent* owner);

// Writes the blank-separated titles of `titleText` (at most 12, each cut to 11 characters) into row 0 from
// column 0 on, as many as the grid has columns; further columns keep their titles. Returns 0.
int SetGridHeader(TStringGrid* grid, const String& titleText);

// Shares the grid's width, less 10 pixels, evenly among its columns.
void FitGridColumns(TStringGrid* grid);
