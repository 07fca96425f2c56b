#pragma once
// Renumbering the points of a conversion grid: the IDs in column 0 become 1, 2, 3 ... by row, empty rows
// included.
class TStringGrid;

// Writes the row number into column 0 of every row from 1 on.
void RenumberPointIds(TStringGrid* grid);
