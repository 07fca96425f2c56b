#include "transform/KmzGridRows.h"

#include <algorithm>
#include <cerrno>

#include "platform/vcl/ReplacingFile.h"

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
    int error = 0;
    {
        TReplacingFile file(path);
        bool written = file.IsOpen();
        String piece(PlacemarkCsvHeader);
        TPlacemarkRow row;
        for (int r = 1; written && r < cells.RowCount(); ++r) {
            GetPlacemarkRow(cells, r, row);
            AppendPlacemarkCsvLine(piece, row);
            if (piece.size() >= PieceBytes) {
                written = file.Write(piece.data(), piece.size());
                piece.clear();
            }
        }
        if (written && file.Write(piece.data(), piece.size()) && file.Commit())
            return true;
        error = errno;
    }
    // The temporary file's removal must not change the reason.
    errno = error;
    return false;
}
