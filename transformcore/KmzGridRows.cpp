#include "transformcore/KmzGridRows.h"

#include <algorithm>

#include "platform/vcl/SysUtils.h"

TKmlPlacemarks ReadPlacemarkRows(std::string_view content, TPlacemarkReading reading, TGridCells& cells)
{
    int row = 0;
    reading.Row = [&](const TPlacemarkRow& texts) {
        ++row;
        for (int c = 0; c < 6; ++c)
            cells.Set(c, row, texts[static_cast<size_t>(c)]);
    };
    const TKmlPlacemarks result = ReadKmlPlacemarks(content, reading);
    // Rows written beyond the table are kept when it grows over them.
    cells.SetRowCount(std::max(2, row + 1));
    return result;
}

void GetPlacemarkRow(const TGridCells& cells, int row, TPlacemarkRow& texts)
{
    for (int c = 0; c < 6; ++c)
        texts[static_cast<size_t>(c)] = cells.Get(c, row);
}

bool WritePlacemarkCsv(const TGridCells& cells, const String& path)
{
    // Written in pieces of this size: the CSV of half a million rows is never held whole.
    constexpr size_t PieceBytes = 64 << 10;
    return WriteFileAtomically(path, [&cells](const TWritePiece& write) {
        String piece(PlacemarkCsvHeader);
        TPlacemarkRow row;
        for (int r = 1; r < cells.RowCount(); ++r) {
            GetPlacemarkRow(cells, r, row);
            AppendPlacemarkCsvLine(piece, row);
            if (piece.size() >= PieceBytes) {
                if (!write(piece))
                    return false;
                piece.clear();
            }
        }
        return write(piece);
    });
}
