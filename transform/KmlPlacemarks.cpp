/*
 * Reads placemarks out of KML text into rows of six cells (kind, name, feature number, longitude,
 * latitude, altitude), and writes such rows as CSV. ReadKmlPlacemarks pairs each "<Placemark" with
 * the next "</Placemark>" in one pass and hands each block to ReadBlock. ReadBlock chooses the
 * geometry, numbers the feature and lets AddTuples split its coordinates into rows. The row limit
 * is checked after each placemark, and passing it empties the result.
 */
#include "transform/KmlPlacemarks.h"

#include "exchange/KmlText.h"
#include "platform/vcl/SysUtils.h"

namespace {

constexpr auto npos = std::string_view::npos;

bool IsBlank(char c)
{
    // Spaces and control characters count as blank; the cast keeps bytes above 127, as in UTF-8,
    // from reading as negative and so as blank.
    return static_cast<unsigned char>(c) <= ' ';
}

std::string_view TrimView(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// The text between the first `open` and the first `close`, when both are found and `open` comes first.
bool Between(std::string_view text, std::string_view open, std::string_view close, std::string_view& inner)
{
    const size_t start = text.find(open);
    const size_t end = text.find(close);
    if (start == npos || end == npos || start > end)
        return false;
    // For "<name>A</name>" with open "<name>": start 0, end 7, so inner is substr(6, 1), "A".
    inner = text.substr(start + open.size(), end - start - open.size());
    return true;
}

// The trimmed text between "<coordinates>" and the first "</coordinates>" after it.
std::string_view CoordinatesAfterOpen(std::string_view element)
{
    const size_t start = element.find("<coordinates>");
    if (start == npos)
        return {};
    // 13 is the length of "<coordinates>", so rest begins just after the tag.
    const std::string_view rest = element.substr(start + 13);
    const size_t end = rest.find("</coordinates>");
    return end == npos ? std::string_view() : TrimView(rest.substr(0, end));
}

// One row per tuple "lon,lat[,alt...]"; line ends and tabs separate tuples like blanks. Stops at one row
// more than maxRows.
void AddTuples(std::string_view coordinates, const String& kind, const String& name, const String& number,
               std::vector<TPlacemarkRow>& rows, size_t maxRows)
{
    size_t i = 0;
    // The "<=" lets one row past maxRows be added, so the caller can tell an overflow apart from
    // exactly maxRows rows.
    while (i < coordinates.size() && rows.size() <= maxRows) {
        while (i < coordinates.size() && IsBlank(coordinates[i]))
            ++i;
        size_t end = i;
        while (end < coordinates.size() && !IsBlank(coordinates[end]))
            ++end;
        const std::string_view word = coordinates.substr(i, end - i);
        i = end;
        if (word.empty())
            continue;
        const size_t first = word.find(',');
        // A word with no comma gives no row.
        if (first == npos)
            continue;
        const std::string_view rest = word.substr(first + 1);
        const size_t second = rest.find(',');
        TPlacemarkRow& row = rows.emplace_back();
        row[0] = kind;
        row[1] = name;
        row[2] = number;
        row[3] = String(TrimView(word.substr(0, first)));
        // "10.5,-3.2" gives longitude "10.5", latitude "-3.2" and altitude "0"; "1,2,3,4" gives
        // "1", "2" and "3", and drops the rest.
        if (second == npos) {
            row[4] = String(TrimView(rest));
            row[5] = "0";
        } else {
            row[4] = String(TrimView(rest.substr(0, second)));
            const std::string_view third = rest.substr(second + 1);
            row[5] = String(TrimView(third.substr(0, third.find(','))));
        }
    }
}

void ReadBlock(std::string_view block, TKmlPlacemarks& result, int& feature, size_t maxRows)
{
    std::string_view inner;
    const String name = Between(block, "<name>", "</name>", inner) ? XmlUnescaped(TrimView(inner)) : String();
    String kind;
    std::string_view coordinates;
    if (Between(block, "<LineString>", "</LineString>", inner)) {
        kind = "LINE";
        coordinates = CoordinatesAfterOpen(inner);
        ++result.Lines;
    }
    // A block with both a LineString and a Polygon counts as both, but its rows take the Polygon's
    // kind, and its coordinates too when the ring is found.
    if (Between(block, "<Polygon>", "</Polygon>", inner)) {
        kind = "POLYGON";
        std::string_view ring;
        // Only the first coordinates element in the polygon is taken, once "<outerBoundaryIs>"
        // appears anywhere in it.
        if (inner.find("<outerBoundaryIs>") != npos && Between(inner, "<coordinates>", "</coordinates>", ring))
            coordinates = TrimView(ring);
        ++result.Polygons;
    }
    if (kind.empty() && Between(block, "<Point>", "</Point>", inner)) {
        kind = "POINT";
        coordinates = CoordinatesAfterOpen(inner);
        ++result.Points;
    }
    if (kind.empty() || coordinates.empty())
        return;
    // Feature numbers start at 1 and count only blocks that gave a kind and coordinates.
    ++feature;
    AddTuples(coordinates, kind, name, IntToStr(feature), result.Rows, maxRows);
}

String CsvCell(const String& cell)
{
    // A cell with a comma, quote or line break is quoted with its quotes doubled: a"b becomes
    // "a""b".
    if (cell.find_first_of(",\"\r\n") == String::npos)
        return cell;
    return "\"" + StringReplace(cell, "\"", "\"\"") + "\"";
}

} // namespace

TKmlPlacemarks ReadKmlPlacemarks(std::string_view content, size_t maxRows)
{
    static constexpr std::string_view Open = "<Placemark";
    static constexpr std::string_view Close = "</Placemark>";
    TKmlPlacemarks result;
    int feature = 0;
    size_t rest = 0;
    size_t open = content.find(Open);
    size_t close = content.find(Close);
    while (open != npos && close != npos) {
        const size_t after = close + Close.size();
        // An end tag before the next start tag is passed over; no block is read for it.
        if (open < close) {
            ReadBlock(content.substr(open, after - open), result, feature, maxRows);
            ++result.Placemarks;
            // On overflow no partial rows are kept: every count and row is dropped and only
            // TooManyRows is set.
            if (result.Rows.size() > maxRows) {
                result = TKmlPlacemarks();
                result.TooManyRows = true;
                return result;
            }
        }
        rest = after;
        // Each search goes on from where it stands, so the whole read is one pass over the text.
        if (open < rest)
            open = content.find(Open, rest);
        close = content.find(Close, rest);
    }
    // A start tag left with no end tag after it.
    result.CutOff = open != npos;
    return result;
}

String PlacemarkCsv(const std::vector<TPlacemarkRow>& rows)
{
    // The header follows the six cells of each row in order.
    String csv = "Type,Name,FeatureID,Longitude,Latitude,Altitude\r\n";
    for (const TPlacemarkRow& row : rows) {
        for (size_t i = 0; i < row.size(); ++i) {
            if (i)
                csv += ',';
            csv += CsvCell(row[i]);
        }
        csv += "\r\n";
    }
    return csv;
}
