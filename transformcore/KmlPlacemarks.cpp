/*
 * Turns KML text into placemark rows by plain searches for fixed tags. ReadKmlPlacemarks walks the
 * "<Placemark" ... "</Placemark>" pairs in one pass, and ReadBlock picks each block's name, kind
 * and coordinate text. A single TRowSink, shared by all blocks, cuts the coordinates into tuples,
 * hands each row to the reading's callback and counts RowsFound against MaxRows. A row past that
 * bound makes the whole read return an empty result with TooManyRows; the in-memory overload
 * collects the rows, and the CSV functions join rows into CR LF lines.
 */
#include "transformcore/KmlPlacemarks.h"

#include "exchange/KmlText.h"
#include "platform/vcl/SysUtils.h"

namespace {

constexpr auto npos = std::string_view::npos;

// Every control character and the space count as blank, so CR, LF and tabs separate tuples like
// spaces; the cast keeps bytes at 0x80 and above (parts of UTF-8) from turning negative and
// counting as blank.
bool IsBlank(char c)
{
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
    // Both searches start at the beginning of `text`, so a close tag before the first open tag
    // makes the pair fail even when another close tag follows later.
    const size_t start = text.find(open);
    const size_t end = text.find(close);
    if (start == npos || end == npos || start > end)
        return false;
    inner = text.substr(start + open.size(), end - start - open.size());
    return true;
}

// The trimmed text between "<coordinates>" and the first "</coordinates>" after it.
std::string_view CoordinatesAfterOpen(std::string_view element)
{
    const size_t start = element.find("<coordinates>");
    if (start == npos)
        return {};
    // 13 is the length of "<coordinates>", so `rest` begins just after the tag; a missing end tag
    // gives an empty view, which ReadBlock treats as no coordinates.
    const std::string_view rest = element.substr(start + 13);
    const size_t end = rest.find("</coordinates>");
    return end == npos ? std::string_view() : TrimView(rest.substr(0, end));
}

// Hands the rows of one placemark to the reading.
class TRowSink {
public:
    TRowSink(const TPlacemarkReading& reading, TKmlPlacemarks& result) : FReading(reading), FResult(result) {}

    // One row per tuple "lon,lat[,alt...]" of `coordinates` (a part of `content`); line ends and tabs separate
    // tuples like blanks. False at one row more than the reading takes.
    bool AddTuples(std::string_view content, std::string_view coordinates, const String& kind, const String& name,
                   const String& number)
    {
        // The kind, name and number cells are the same for every tuple of the placemark, so they
        // are set once and only the last three cells are rewritten per row.
        FRow[0] = kind;
        FRow[1] = name;
        FRow[2] = number;
        size_t i = 0;
        while (i < coordinates.size()) {
            while (i < coordinates.size() && IsBlank(coordinates[i]))
                ++i;
            size_t end = i;
            while (end < coordinates.size() && !IsBlank(coordinates[end]))
                ++end;
            const std::string_view word = coordinates.substr(i, end - i);
            i = end;
            if (word.empty())
                continue;
            // A word without a comma, such as a stray number, gives no row and does not count
            // toward MaxRows.
            const size_t first = word.find(',');
            if (first == npos)
                continue;
            // The bound is checked before the row is built, so exactly MaxRows rows may be handed
            // over and the next tuple found ends the read.
            if (FResult.RowsFound == FReading.MaxRows)
                return false;
            const std::string_view rest = word.substr(first + 1);
            const size_t second = rest.find(',');
            FRow[3].assign(TrimView(word.substr(0, first)));
            // With only "lon,lat" the altitude cell is "0"; with four or more fields only the
            // third is kept, e.g. "1,2,3,4" gives 1, 2 and 3.
            if (second == npos) {
                FRow[4].assign(TrimView(rest));
                FRow[5] = "0";
            } else {
                FRow[4].assign(TrimView(rest.substr(0, second)));
                const std::string_view third = rest.substr(second + 1);
                FRow[5].assign(TrimView(third.substr(0, third.find(','))));
            }
            FReading.Row(FRow);
            ++FResult.RowsFound;
            // Every 16384th row reports the current tuple's offset within `content`, which is
            // meaningful only because `coordinates` is a view into `content`.
            if (FReading.Passed && FResult.RowsFound % PassedEvery == 0)
                FReading.Passed(static_cast<size_t>(word.data() - content.data()));
        }
        return true;
    }

private:
    static constexpr size_t PassedEvery = 16384;

    const TPlacemarkReading& FReading;
    TKmlPlacemarks& FResult;
    TPlacemarkRow FRow;
};

// False when the rows went over the reading's bound.
bool ReadBlock(std::string_view content, std::string_view block, const TPlacemarkReading& reading,
               TKmlPlacemarks& result, TRowSink& rows, int& feature)
{
    std::string_view inner;
    String name;
    // Only the first name element of the block is taken, wherever it stands in the block.
    if (Between(block, "<name>", "</name>", inner))
        name = XmlUnescaped(reading.CrLfNames ? std::string_view(CrLfLineEnds(TrimView(inner))) : TrimView(inner));
    String kind;
    std::string_view coordinates;
    // When a block holds both a line string and a polygon, both counters rise and the kind becomes
    // POLYGON; the line's coordinates stay unless the polygon yields a ring of its own.
    if (Between(block, "<LineString>", "</LineString>", inner)) {
        kind = "LINE";
        coordinates = CoordinatesAfterOpen(inner);
        ++result.Lines;
    }
    if (Between(block, "<Polygon>", "</Polygon>", inner)) {
        kind = "POLYGON";
        std::string_view ring;
        if (inner.find("<outerBoundaryIs>") != npos && Between(inner, "<coordinates>", "</coordinates>", ring))
            coordinates = TrimView(ring);
        ++result.Polygons;
    }
    // A point is looked for only when neither a line string nor a polygon was found, so otherwise
    // it is not counted.
    if (kind.empty() && Between(block, "<Point>", "</Point>", inner)) {
        kind = "POINT";
        coordinates = CoordinatesAfterOpen(inner);
        ++result.Points;
    }
    // Placemarks with no known kind or no coordinate text still count in Placemarks but take no
    // feature number.
    if (kind.empty() || coordinates.empty())
        return true;
    // Feature numbers start at 1 and rise by one for each placemark that reaches AddTuples, even
    // when none of its words holds a comma.
    ++feature;
    return rows.AddTuples(content, coordinates, kind, name, IntToStr(feature));
}

String CsvCell(const String& cell)
{
    // Only a comma, double quote, CR or LF forces quoting; e.g. a name a"b is written as "a""b"
    // inside quotes.
    if (cell.find_first_of(",\"\r\n") == String::npos)
        return cell;
    return "\"" + StringReplace(cell, "\"", "\"\"") + "\"";
}

} // namespace

TKmlPlacemarks ReadKmlPlacemarks(std::string_view content, const TPlacemarkReading& reading)
{
    static constexpr std::string_view Open = "<Placemark";
    static constexpr std::string_view Close = "</Placemark>";
    TKmlPlacemarks result;
    TRowSink rows(reading, result);
    int feature = 0;
    size_t rest = 0;
    size_t open = content.find(Open);
    size_t close = content.find(Close);
    // A close tag found before the next open tag is passed over without reading a block.
    while (open != npos && close != npos) {
        const size_t after = close + Close.size();
        if (open < close) {
            // The block runs from its open tag to the end of its close tag, so ReadBlock sees only
            // this placemark's text.
            if (!ReadBlock(content, content.substr(open, after - open), reading, result, rows, feature)) {
                // Rows already handed to the reading's callback stay with the caller; only the
                // returned counts are cleared.
                result = TKmlPlacemarks();
                result.TooManyRows = true;
                return result;
            }
            ++result.Placemarks;
        }
        rest = after;
        // Each search goes on from where it stands, so the whole read is one pass over the text.
        if (open < rest)
            open = content.find(Open, rest);
        // The close search always restarts after the block just passed, so no close tag is used
        // twice.
        close = content.find(Close, rest);
    }
    // A start tag left with no end tag after it.
    result.CutOff = open != npos;
    return result;
}

TKmlPlacemarks ReadKmlPlacemarks(std::string_view content, size_t maxRows)
{
    std::vector<TPlacemarkRow> found;
    TPlacemarkReading reading;
    // The callback copies each row, since the sink reuses its one row for the next tuple.
    reading.Row = [&](const TPlacemarkRow& row) { found.push_back(row); };
    reading.MaxRows = maxRows;
    TKmlPlacemarks result = ReadKmlPlacemarks(content, reading);
    // Rows gathered before the bound was passed are dropped, leaving a result that only says
    // TooManyRows.
    if (!result.TooManyRows)
        result.Rows = std::move(found);
    return result;
}

void AppendPlacemarkCsvLine(String& csv, const TPlacemarkRow& row)
{
    // Cells are joined by commas with no spaces, and each cell is quoted only when it needs to be.
    for (size_t i = 0; i < row.size(); ++i) {
        if (i)
            csv += ',';
        csv += CsvCell(row[i]);
    }
    csv += "\r\n";
}

String PlacemarkCsv(const std::vector<TPlacemarkRow>& rows)
{
    // The header already ends in CR LF, so an empty list gives just that line.
    String csv(PlacemarkCsvHeader);
    for (const TPlacemarkRow& row : rows)
        AppendPlacemarkCsvLine(csv, row);
    return csv;
}
