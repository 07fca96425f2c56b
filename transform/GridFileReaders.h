#pragma once
// The readers that fill a grid of the main window from a coordinate text file, one point per line.
//
// A line ends at LF, CR LF or a CR alone. Each line is read whole, its commas and TABs taken as blanks. The
// ECEF, projected and geographic readers read a line as every other reader of coordinate files does
// (ReadCoordinateLine, CoordinateLines.h): a line that is no point takes no row, and is named with its reason
// unless it is blank or holds no number at all (a title). A line's fields are its first field (any text: the
// point ID, or a number) followed by the numbers after it; counting stops at the first field that is not a
// decimal number ('.' decimal point, optional sign and exponent; "12m", "nan" or "1e999" are no numbers) or at
// the most fields of the reader's forms, and fields beyond are ignored. A line of numbers only is read without
// an ID whenever its count allows it. An ID is kept whole, however long.
//
// | reader                 | cols | fields of a line                                   | cells written          |
// |------------------------|------|----------------------------------------------------|------------------------|
// | LoadEcefFile           | 4    | ID X Y Z                                           | 0-3                    |
// |                        |      | X Y Z                                              | 1-3                    |
// | LoadProjectedFile      | 4    | ID E N H                                           | 0-3                    |
// |                        |      | E N H                                              | 1-3                    |
// |                        |      | ID E N (ID not a number)                           | 0-2                    |
// |                        |      | E N                                                | 1-2                    |
// | LoadGeographicFile     | 4    | ID, lat d m s, lon d m s, H / ID, lat d m, lon d m, H / ID, lat, lon, H | 0-3 |
// |                        |      | (an angle may end with its hemisphere letter)      |                        |
// |                        |      | the same without ID / lat lon (decimal degrees)    | 1-3 / 1-2              |
// | LoadControlPointFile   | 5    | ID x y X Y                                         | 0-4                    |
// | LoadHelmertControlFile | 7    | ID Xwgs Ywgs Zwgs Xloc Yloc Zloc                   | 0-6                    |
//
// Cell texts: every field as the file writes it, so a loaded point keeps every digit of its file whatever the
// precision window says (the window formats only what the program computes). An angle cell holds the angle's
// numbers, single blanks between, and its hemisphere letter glued to the last ("41 0 36N"). Minutes or seconds
// outside [0, 60) make no angle: such a geographic line is refused by its number.
//
// A reader sets the grid's column count, then one row per accepted line after the title row (row 0, never
// written); cells a line form does not write keep their text, so callers clear the grid first (ClearGrid).
// A file that cannot be opened leaves the grid untouched. The readers show nothing: what they found is in
// their result, for the window to say.
#include <cstdio>
#include <vector>

#include "platform/vcl/Types.h"
#include "transformcore/CoordinateLines.h"
#include "transformcore/LoadCounts.h"

class TGridCells;
class TStringGrid;

// What one load did; its counts' Points are the lines that became rows.
struct TGridLoad : TLoadCounts {
    bool Opened = false; // false: the file could not be opened, and Error says why
    String Error;
    // What the reader warns about, each once: refused lines (the first ones with their reasons), lines that
    // look like decimal commas, values that cannot be angles in a geographic file.
    std::vector<String> Warnings;
};

TGridLoad LoadEcefFile(const String& fileName, TStringGrid* grid);
TGridLoad LoadProjectedFile(const String& fileName, TStringGrid* grid);
// Also warns "The coordinates seems are not geographical. ..." naming the first line whose latitude lies
// beyond 90 or longitude beyond 180 degrees; the points stay loaded.
TGridLoad LoadGeographicFile(const String& fileName, TStringGrid* grid);
// The same for the grids whose conversion takes the height part (to ECEF, between datums): a point without a
// height takes no row and is refused with NoHeightReason.
TGridLoad LoadGeographicFileWithHeights(const String& fileName, TStringGrid* grid);
// The fit tabs want at least three points.
TGridLoad LoadControlPointFile(const String& fileName, TStringGrid* grid);
TGridLoad LoadHelmertControlFile(const String& fileName, TStringGrid* grid);

// Writes an accepted line into `row`: the ID (when the line has one), the coordinates and the height, elevation
// or Z (when it has one), as the line writes them; other cells keep their text. The large files' preview shows
// its rows so too.
void PutLineCells(const TCoordinateLine& line, TGridCells& cells, int row);

// The preview of a coordinate file too large for a grid: its first `rows` points, from the start of the open
// `file`, into rows 1 to `rows` of `cells` (PutLineCells), as its direct conversion takes them: a line that
// reads two ways settled by the file's other lines when they settle it (the whole file is read for them only
// when such a line comes before the last row), a line without a height passed over when `heightNeeded`.
// Returns the rows written.
int PreviewCoordinateFile(std::FILE* file, const TLineForms& forms, bool heightNeeded, TGridCells& cells, int rows);

// True when the file can be opened for reading; false with errno saying why (EISDIR for a folder).
bool CanReadFile(const String& fileName);
