#pragma once
// The rows of the tab "KMZ DXF Tools" in the texts of its grid: row 0 the titles, then one row per coordinate
// tuple (kind, name, feature number, longitude, latitude, altitude), and the CSV file written from them.
#include <string_view>

#include "platform/vcl/GridCells.h"
#include "platform/vcl/Types.h"
#include "transformcore/KmlPlacemarks.h"

// Reads the placemarks of `content` straight into rows 1... of `cells` (row 0 is left as it is) and makes
// the row count one more than the rows, 2 at least: an empty row stays under the titles. `reading` gives
// the bound and what else it asks for; its Row is this function's. With TooManyRows the cells hold part of
// the rows and are of no use.
TKmlPlacemarks ReadPlacemarkRows(std::string_view content, TPlacemarkReading reading, TGridCells& cells);

// Row `row` of the cells.
void GetPlacemarkRow(const TGridCells& cells, int row, TPlacemarkRow& texts);

// Writes the CSV of rows 1... of the cells into `path` as it reads them, replacing the file whole or not at
// all. False when it cannot, errno then saying why.
bool WritePlacemarkCsv(const TGridCells& cells, const String& path);
