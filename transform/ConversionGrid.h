#pragma once
// The string grids of the main window: the conversion grids it builds at run time (input and output points of
// the conversion tabs) and the helpers that every grid of the window shares.
//
// Row 0 of every grid is its title row, rows 1 and up hold one point each, column 0 the point ID; there is no
// fixed column. A title text is a text of titles separated by blanks (GridTitles.h).
#include "platform/vcl/Grids.h"

// Background colours of the three kinds of conversion grid.
inline constexpr TColor GeographicGridColor = 12648447; // light yellow (255, 255, 192)
inline constexpr TColor EcefGridColor = 16768456;       // light blue (200, 221, 255)
inline constexpr TColor ProjectedGridColor = 12648384;  // light green (192, 255, 192)

// A new conversion grid owned by `owner`, not yet placed: fills its parent, one title row and nine empty rows,
// four columns, rows and columns may be sized and moved by the user, cells cannot be typed into.
TStringGrid* CreateConversionGrid(TComponent* owner);

// Shares the grid's width among its columns: DefaultColWidth := (Width - 10) div ColCount.
void FitGridColumns(TStringGrid* grid);

// Sizes each column to the widest of its texts in the grid's font, from the title row down to row
// `lastRow`, plus the room the cell keeps around its text, so that no title or value shows cut.
void FitColumnsToTexts(TStringGrid* grid, int lastRow);

// Writes the titles of a title text into row 0 from column 0 on, as many as the grid has columns; the columns
// beyond the titles keep their titles. An empty text writes nothing. Returns 0.
int SetGridHeader(TStringGrid* grid, const String& titleText);

// Empties every cell below the title row and leaves 9 rows (the title row and 8 empty ones); the titles, the
// column count and the column widths stay.
void ClearGrid(TStringGrid* grid);

// What a conversion or a transformation of a grid without a point says.
inline const char* const NothingToConvert = "Nothing to convert: the grid holds no point.";

// True when a row below the title holds a value in a point column (1 to 3); rows without one are the grid's
// spare rows, not points.
bool HoldsAPoint(TStringGrid* grid);
