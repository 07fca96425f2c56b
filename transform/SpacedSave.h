#pragma once
// The spaced copy of a projected grid: after the full file, a second file that keeps only the points lying at
// least `spacing` apart along the rows, measured from the last point kept (so a slow drift still yields one
// point per spacing travelled). The first point is always kept, and so is the last row when it holds an easting.
// Rows without an easting or northing are never kept in between.
//
// Lines: ID, easting, northing and elevation as the cells hold them, TAB-separated, CR LF after each, in the
// file named like the full file with its extension replaced by ".spaced.<spacing with one decimal>m.txt"
// (points.txt at 25 m: points.spaced.25.0m.txt), overwritten without a question.
#include <vector>

#include "platform/vcl/Types.h"

class TStringGrid;

// The spaced file's name for the full file's name and the spacing.
String SpacedFileName(const String& fileName, double spacing);

// What a spaced save did, for the window to show.
struct TSpacedSave {
    std::vector<String> Lines; // the kept lines as written, without line ends
    String Message;            // "Saved <n> points (reduced from <rows>) to:\n<file>", or why nothing was saved
};

// Writes the spaced copy of `grid` (points in rows 1 and up, E and N in columns 1 and 2) next to the full file
// `fileName`. A grid without points writes nothing and has no message; a spacing of 0 or less writes nothing,
// with the message "Spacing must be greater than 0". An easting or northing that is not a number raises
// EConvertError before anything is written; a file that cannot be written raises EFCreateError and leaves an
// existing file as it was.
TSpacedSave SaveSpacedGrid(double spacing, TStringGrid* grid, const String& fileName);
