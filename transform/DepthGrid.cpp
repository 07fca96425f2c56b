/*
 * Turns depth point lines into rows of a four-column string grid, keeping the previous line's
 * number for any field a line does not give.
 */
#include "transform/DepthGrid.h"

#include <algorithm>
#include <array>

#include "platform/vcl/Grids.h"
#include "platform/vcl/StringList.h"
#include "transformcore/CoordinateFields.h"

bool LoadDepthMemoToGrid(const TStrings& pointLines, TStringGrid* grid)
{
    const int lines = pointLines.Count();
    grid->ColCount = 4;
    grid->RowCount = std::max(2, lines + 1);
    // RowCount never falls below 2, so with no lines row 1 stays and is cleared here.
    if (lines == 0)
        for (int c = 0; c < 4; ++c)
            grid->Cells[c][1] = String();
    // These texts carry over from line to line, which is how a missing or unreadable field keeps
    // the previous line's value.
    std::array<String, 5> texts{"0", "0", "0", "0", "0"};
    for (int i = 0; i < lines; ++i) {
        const String line = pointLines.Strings(i);
        const TScannedFields<long double> scan = ScanFields<long double>(line, 5);
        // When the first field is not a number, no field is copied and the whole row repeats the
        // previous line.
        for (int f = scan.FirstIsNumber ? 0 : scan.Count; f < scan.Count; ++f)
            texts[static_cast<std::size_t>(f)] = String(scan.Fields[static_cast<std::size_t>(f)]);
        const int row = i + 1;
        grid->Cells[0][row] = String();
        // E.g. the line "12 30 45 15 3.2" gives "12 30", "45 15" and "3.2" in columns 1 to 3.
        grid->Cells[1][row] = texts[0] + " " + texts[1];
        grid->Cells[2][row] = texts[2] + " " + texts[3];
        grid->Cells[3][row] = texts[4];
    }
    return true;
}
