/*
 * Saves a grid as text: the whole file is built in memory, one line per row from row 0, cells
 * joined by the chosen separator, then written in one call.
 */
#include "transform/GridTextFiles.h"

#include "platform/vcl/Grids.h"
#include "platform/vcl/SysUtils.h"
#include "transform/ShownAngles.h"

void SaveGridAsText(TStringGrid* grid, const String& fileName, int separatorCode)
{
    const char separator = separatorCode == CommaSeparatorCode ? ',' : separatorCode == BlankSeparatorCode ? ' ' : '\t';
    const int rows = grid->RowCount;
    const int cols = grid->ColCount;
    String text;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            if (c > 0)
                text += separator;
            text += SavedCellText(grid, c, r);
        }
        // The last row gets its CR LF too, so the file always ends with a line end.
        text += "\r\n";
    }
    if (!WriteFileAtomically(fileName, text))
        throw FileCreateError(fileName);
}
