#pragma once
// The placemarks of a KML text as the tab "KMZ DXF Tools" lists them: one row per coordinate tuple of every
// point, line string and polygon placemark (kind, name, feature number, longitude, latitude, altitude), found
// by a plain search for fixed tags, not by parsing XML. One pass over the text; no copy of it per placemark.
#include <array>
#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/vcl/Types.h"

// "Type", "Name", "FeatureID", "Longitude", "Latitude", "Altitude": the texts as the file writes them, the name
// as XML means it.
using TPlacemarkRow = std::array<String, 6>;

struct TKmlPlacemarks {
    // The rows, when they were asked for in memory.
    std::vector<TPlacemarkRow> Rows;
    // Rows found.
    size_t RowsFound = 0;
    // Placemarks in which a point, line string or polygon element was found, with coordinates or without.
    int Points = 0;
    int Lines = 0;
    int Polygons = 0;
    // Placemarks read whole, their end tag found.
    int Placemarks = 0;
    // The text ends inside a placemark (a file cut short): that last one is not read.
    bool CutOff = false;
    // The text holds more than the rows asked for: nothing of it is kept.
    bool TooManyRows = false;
};

// Most rows the tab lists: the grid holds a row of coordinates in about half its text, so the file is the
// larger; what bounds the rows is the time to list and draw them.
inline constexpr size_t MaxKmzGridRows = 500000;

// Where a read puts its rows as it finds them, so that a long line string is never held twice.
struct TPlacemarkReading {
    // Each row found; the row is made anew for the next one.
    std::function<void(const TPlacemarkRow&)> Row;
    // Now and then: the text before this offset will not be read again, so its room may be given back.
    std::function<void(size_t offset)> Passed;
    // A name's line ends read as CR LF (as KmlText makes them in a whole file's text).
    bool CrLfNames = false;
    size_t MaxRows = MaxKmzGridRows;
};

// Searches `content` for "<Placemark" ... "</Placemark>" blocks. In each, the first <name> is the name, the
// first <LineString> makes a line, a <Polygon> after it a polygon (its outer ring's coordinates only), and a
// <Point> counts only when neither was found. Tags match exactly (case, no attributes); a name's entities
// are decoded (XmlUnescaped). A text of more than MaxRows rows stops at the row after them and gives only
// TooManyRows: the rows handed over until then are no whole drawing.
TKmlPlacemarks ReadKmlPlacemarks(std::string_view content, const TPlacemarkReading& reading);
// The same with the rows in Rows.
TKmlPlacemarks ReadKmlPlacemarks(std::string_view content, size_t maxRows = MaxKmzGridRows);

// The CSV of placemark rows: the header "Type,Name,FeatureID,Longitude,Latitude,Altitude" and one line per
// row, CR LF after each. A cell holding a comma, a double quote, CR or LF is quoted, its quotes doubled.
inline constexpr std::string_view PlacemarkCsvHeader = "Type,Name,FeatureID,Longitude,Latitude,Altitude\r\n";
void AppendPlacemarkCsvLine(String& csv, const TPlacemarkRow& row);
String PlacemarkCsv(const std::vector<TPlacemarkRow>& rows);
