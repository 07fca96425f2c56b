#pragma once
// The depth records' point lines (DepthRecords.h) shown in the TM tab's grid.
class TStrings;
class TStringGrid;

// Fills the grid from point lines (DepthPointLine), the first line in row 1: 4 columns, a title row and one row per
// line (at least one row, left empty when there is no line). Column 0 is emptied, columns 1 and 2 take the
// latitude and longitude as degrees and minutes, column 3 the value, each with every digit the line writes
// (the precision window does not round what a record gave). A number that does not scan keeps the one of the
// line before (0 on the first line). Returns true.
bool LoadDepthMemoToGrid(const TStrings& lines, TStringGrid* grid);
