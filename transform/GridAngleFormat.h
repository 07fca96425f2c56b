#pragma once
// The angle-form toggle of the geographic grids: a double-click shows every latitude (column 1) and longitude
// (column 2) in the next form of D -> DM -> DMS -> D, D texts with 9 decimals whatever the precision window
// holds, DM and DMS texts as FormatDms writes them. The form of the whole grid is judged from row 1 alone;
// every cell is shown from its own point (ShownAngles.h): the toggle changes how a point is shown, never the
// point, and a toggle back to the form the cell was loaded in shows its text as it was. Cells that hold no
// angle are left as they are, so the empty rows below the points stay empty and a text the program refuses is
// never turned into some other angle. IDs (column 0) and heights (column 3) are not touched.
class TStringGrid;

// Nothing changes when the grid has no point row or when neither angle cell of row 1 holds a number.
void ToggleGridAngleFormat(TStringGrid* grid);
