#pragma once
// The spaced copy of a projected grid: after the full file, a second file that keeps only the points lying at
// least `spacing` apart along the rows, measured from the last point kept (so a slow drift still yields one
// point per spacing travelled). The first point is always kept, and so is the last row when it holds an easting.
// Rows without an easting or northing are never kept in between.
//
// Lines: ID, easting, northing and elevation as the cells hold them, TAB-separated, CR LF after each, in the
// file named like the full file with its extension replaced by ".spaced.<spacing with one decimal>m.txt"
// (points.txt at 25 m: points.spaced.25.0m.txt), overwritten without a question. The kept lines are gathered in
// `lines` (the main window's hidden line buffer), emptied first, and left there.
#include "platform/vcl/Types.h"

class TStringGrid;
class TMemo;
class TSaveDialog;

// The spaced file's name for the full file's name and the spacing.
String SpacedFileName(const String& fileName, double spacing);

// Writes the spaced copy of `grid` (points in rows 1 and up, E and N in columns 1 and 2) next to the file just
// chosen in `dialog`, then reports "Saved <n> points (reduced from <rows>) to:\n<file>". A grid without points
// writes nothing and says nothing; a spacing of 0 or less says "Spacing must be greater than 0". An easting or
// northing that is not a number raises EConvertError before anything is written; a file that cannot be
// written raises EFCreateError and leaves an existing file as it was.
void SaveSpacedGrid(double spacing, TStringGrid* grid, TMemo* lines, TSaveDialog* dialog);
