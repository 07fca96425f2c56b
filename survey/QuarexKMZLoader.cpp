/*
 * Loads placemarks from a KML file, or from the KML inside a KMZ archive, by plain text search.
 * LoadFile checks the path and size, gets the KML text and hands it to ParsePlacemarks.
 * ParsePlacemarks cuts out each Placemark block and reads its name and description; ParseGeometry
 * and ParseCoordinates then turn its Point, LineString and Polygon coordinates into TKMLPoint
 * lists. Placemarks, LastError and CutOff are reset at the start of each load and describe its
 * outcome. OnConvert, when set, fills each point's X and Y from its latitude and longitude as it
 * is read; ReprojectPoints repeats that later, and GetPoints and GetLines flatten the result by
 * geometry type.
 */
#include "survey/QuarexKMZLoader.h"

#include <cerrno>
#include <filesystem>

#include "platform/vcl/SysError.h"
#include "platform/vcl/SysUtils.h"
#include "exchange/KmlText.h"
#include "exchange/KmzArchive.h"

namespace {

// Blanks, TABs, line ends and every other code up to 32 count. The cast keeps bytes of 128 and up,
// such as UTF-8 lead bytes, from reading as negative and being trimmed.
bool IsTrimmed(char c)
{
    return static_cast<unsigned char>(c) <= ' ';
}

// The text without leading and trailing characters whose codes are 32 or less.
std::string_view TrimView(std::string_view text)
{
    while (!text.empty() && IsTrimmed(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsTrimmed(text.back()))
        text.remove_suffix(1);
    return text;
}

// The text after the first `open` up to the first `close` behind it; false when either is missing.
bool FindBetween(std::string_view text, std::string_view open, std::string_view close, std::string_view& inner)
{
    const size_t start = text.find(open);
    if (start == std::string_view::npos)
        return false;
    // `close` is searched only after `open`, so a close tag before the open tag never matches. The
    // inner text ends at the first `close`, so a nested element of the same name cuts it short.
    text.remove_prefix(start + open.size());
    const size_t end = text.find(close);
    if (end == std::string_view::npos)
        return false;
    inner = text.substr(0, end);
    return true;
}

// The trimmed text of the first element written exactly as `open` ... `close`, its entities decoded; "" when
// there is none.
String ElementText(std::string_view block, std::string_view open, std::string_view close)
{
    std::string_view inner;
    return FindBetween(block, open, close, inner) ? XmlUnescaped(TrimView(inner)) : String();
}

// A coordinate number under the program's number format; a text that is not a finite number reads as 0.
double CoordinateNumber(std::string_view text)
{
    double value = 0;
    return TryStrToFloat(String(text), value) ? value : 0;
}

// One geometry element to search for, and the type its coordinates are stored under.
struct TGeometryPass {
    std::string_view Open;
    std::string_view Close;
    TKMLGeometryType Type;
};

// ParseGeometry runs these passes in this order over each placemark. Its geometries are therefore
// stored as all points, then all lines, then all polygons, whatever their order in the file.
constexpr TGeometryPass GeometryPasses[] = {
    {"<Point>", "</Point>", gtPoint},
    {"<LineString>", "</LineString>", gtLineString},
    {"<Polygon>", "</Polygon>", gtPolygon},
};

// "<what> "<file>": <reason>", the reason left out when there is none beyond what says.
String FailureText(const String& what, const String& path, const String& reason)
{
    return what + " \"" + path + "\"" + (reason.empty() ? String() : ": " + reason);
}

} // namespace

bool TQuarexKMZLoader::LoadFile(const String& path, std::atomic<double>* readPart)
{
    Placemarks.clear();
    LastError.clear();
    CutOff = false;
    // A folder is tested first, so it fails with the system's is-a-directory message rather than
    // "File not found".
    if (DirectoryExists(path)) {
        LastError = FailureText("Cannot open file", path, SysErrorMessage(EISDIR));
        return false;
    }
    if (!FileExists(path)) {
        LastError = "File not found: " + path;
        return false;
    }
    String text;
    // The extension alone picks the branch, compared in lower case so ".KMZ" counts too; any other
    // extension is read as plain KML.
    if (LowerCase(ExtractFileExt(path)) == ".kmz") {
        text = ExtractKMZ(path);
        // LastError was cleared above, so any text in it now is ExtractKMZ's failure.
        if (!LastError.empty())
            return false;
    } else {
        // A file that big is no survey drawing; reading it would only exhaust memory.
        std::error_code sizeError;
        const std::uintmax_t size = std::filesystem::file_size(path, sizeError);
        // When the size cannot be read, the limit is not applied and reading goes on. The message
        // gives the limit in whole MiB, rounded down by the shift.
        if (!sizeError && size > MaxKmlBytes) {
            LastError = FailureText("KML file too large", path,
                                    std::to_string(size) + " bytes, more than " + std::to_string(MaxKmlBytes >> 20) +
                                        " MiB");
            return false;
        }
        String bytes;
        // A read failure throws FileOpenError instead of setting LastError and returning false.
        if (!ReadFileBytes(path, bytes))
            throw FileOpenError(path);
        text = KmlText(bytes);
    }
    // ParsePlacemarks resets the state again and sets a bare LastError on failure.
    if (ParsePlacemarks(text, readPart))
        return true;
    // The bare message gains the file name, for example No placemark found "a.kml". There is no
    // colon, since the reason is empty.
    LastError = FailureText(LastError, path, {});
    return false;
}

String TQuarexKMZLoader::ExtractKMZ(const String& path)
{
    // The archive read is held to the same byte limit as a plain KML file.
    const TKmzDocument document = ReadKmzDocument(path, MaxKmlBytes);
    switch (document.Status) {
    case TKmzStatus::Ok:
        return KmlText(document.Bytes);
    case TKmzStatus::CannotOpen:
        LastError = FailureText("Failed to copy KMZ file", path, document.Reason);
        break;
    case TKmzStatus::NoKml:
        LastError = FailureText("No KML file found in KMZ archive", path, document.Reason);
        break;
    case TKmzStatus::Unreadable:
        LastError = FailureText("Failed to read extracted KML file", path, document.Reason);
        break;
    }
    // Every failing status leaves an empty text and a set LastError, which LoadFile tests.
    return {};
}

bool TQuarexKMZLoader::ParsePlacemarks(const String& text, std::atomic<double>* readPart)
{
    Placemarks.clear();
    LastError.clear();
    CutOff = false;
    if (text.empty()) {
        LastError = "Empty KML content";
        return false;
    }
    // A start tag may carry attributes (<Placemark id="p1">), as most exporters write it.
    static constexpr std::string_view Open = "<Placemark";
    static constexpr std::string_view Close = "</Placemark>";
    size_t found = 0;
    std::string_view rest = text;
    for (;;) {
        const size_t start = rest.find(Open);
        if (start == std::string_view::npos)
            break;
        rest.remove_prefix(start + Open.size());
        // The name must be followed by '>' or a character of code 32 or less. So "<PlacemarkX>" is
        // passed over while "<Placemark id="p1">" is taken. A "<Placemark" at the very end of the
        // text reads '\0' and ends the scan as cut off.
        const char next = rest.empty() ? '\0' : rest.front();
        if (next != '>' && !IsTrimmed(next))
            continue; // another element's name that begins so
        const size_t tagEnd = rest.find('>');
        if (tagEnd == std::string_view::npos) {
            CutOff = true; // inside the start tag
            break;
        }
        // A '/' just before '>' marks a start tag that closes itself, as in "<Placemark id="p1"
        // />". It is counted in `found` but has no block.
        const bool empty = tagEnd > 0 && rest[tagEnd - 1] == '/';
        rest.remove_prefix(tagEnd + 1);
        ++found;
        if (empty)
            continue; // <Placemark/>: nothing inside
        // The block ends at the first "</Placemark>" after the start tag. With none, the rest of
        // the text is not searched and the load counts as cut off.
        const size_t end = rest.find(Close);
        if (end == std::string_view::npos) {
            CutOff = true;
            break;
        }
        const std::string_view block = rest.substr(0, end);
        rest.remove_prefix(end + Close.size());

        TKMLPlacemark placemark;
        placemark.Name = ElementText(block, "<name>", "</name>");
        placemark.Description = ElementText(block, "<description>", "</description>");
        ParseGeometry(block, placemark);
        // A placemark with no geometry that yielded points is dropped, though it still counts in
        // `found`.
        if (!placemark.Geometries.empty())
            Placemarks.push_back(std::move(placemark));
        // Progress is the share of the text consumed so far: with 250 of 1000 characters left it
        // is 0.75. It moves only after each whole placemark.
        if (readPart)
            readPart->store(static_cast<double>(text.size() - rest.size()) / static_cast<double>(text.size()),
                            std::memory_order_relaxed);
    }
    // The message picks the first cause that applies: no start tag at all, then a block cut off,
    // then placemarks with no usable coordinates. Placemarks read before a cut-off still make the
    // load succeed.
    if (Placemarks.empty()) {
        if (found == 0)
            LastError = "No placemark found";
        else if (CutOff)
            LastError = "Placemark without end tag";
        else
            LastError = "No placemark with coordinates found";
    }
    return !Placemarks.empty();
}

void TQuarexKMZLoader::ParseGeometry(std::string_view block, TKMLPlacemark& placemark)
{
    for (const TGeometryPass& pass : GeometryPasses) {
        std::string_view rest = block;
        for (;;) {
            const size_t start = rest.find(pass.Open);
            if (start == std::string_view::npos)
                break;
            rest.remove_prefix(start + pass.Open.size());
            const size_t end = rest.find(pass.Close);
            // An element with no end tag ends this pass; the later passes still search the whole
            // block.
            if (end == std::string_view::npos)
                break;
            const std::string_view inner = rest.substr(0, end);
            rest.remove_prefix(end + pass.Close.size());

            std::string_view coordinates;
            // Only the first <coordinates> inside each element is read, so for a polygon with
            // several rings only the first ring in the text is kept.
            if (!FindBetween(inner, "<coordinates>", "</coordinates>", coordinates))
                continue;
            TKMLGeometry geometry;
            geometry.Type = pass.Type;
            ParseCoordinates(coordinates, geometry.Points);
            if (!geometry.Points.empty())
                placemark.Geometries.push_back(std::move(geometry));
        }
    }
}

void TQuarexKMZLoader::ParseCoordinates(std::string_view text, std::vector<TKMLPoint>& points)
{
    // Line ends and TABs separate tuples as blanks do; a lone CR stays part of its token.
    String blanked;
    blanked.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            blanked += ' ';
            ++i;
        } else {
            blanked += text[i] == '\n' || text[i] == '\t' ? ' ' : text[i];
        }
    }
    std::string_view rest = TrimView(blanked);
    while (!rest.empty()) {
        // Tokens run between single blanks; trimming the rest removes runs of blanks, so no empty
        // token is produced.
        const size_t blank = rest.find(' ');
        const std::string_view token = TrimView(rest.substr(0, blank));
        rest = blank == std::string_view::npos ? std::string_view() : TrimView(rest.substr(blank + 1));

        const size_t comma = token.find(',');
        // A token without a comma, such as a stray number, is dropped.
        if (comma == std::string_view::npos)
            continue;
        const std::string_view lonText = token.substr(0, comma);
        std::string_view latText = token.substr(comma + 1);
        std::string_view altText = "0";
        // With only "lon,lat" the altitude text stays "0". For example, "12.5,45.2,3" gives Lon
        // 12.5, Lat 45.2, Alt 3.
        if (const size_t second = latText.find(','); second != std::string_view::npos) {
            altText = latText.substr(second + 1);  // further commas stay in it and make it no number
            latText = latText.substr(0, second);
        }
        TKMLPoint point;
        point.Lat = CoordinateNumber(latText);
        point.Lon = CoordinateNumber(lonText);
        point.Alt = CoordinateNumber(altText);
        // A point that reads as (0, 0) is left out, including one whose latitude and longitude are
        // both not numbers.
        if (point.Lat == 0 && point.Lon == 0)
            continue;
        // Without OnConvert, X and Y are left as the point was built.
        if (OnConvert)
            OnConvert(point.Lat, point.Lon, point.X, point.Y);
        points.push_back(point);
    }
}

// Recomputes X and Y of every stored point from its latitude and longitude with the current
// OnConvert; nothing happens without one.
void TQuarexKMZLoader::ReprojectPoints()
{
    if (!OnConvert)
        return;
    for (TKMLPlacemark& placemark : Placemarks)
        for (TKMLGeometry& geometry : placemark.Geometries)
            for (TKMLPoint& point : geometry.Points)
                OnConvert(point.Lat, point.Lon, point.X, point.Y);
}

// The points of all Point geometries, in placemark order, flattened into one list.
std::vector<TKMLPoint> TQuarexKMZLoader::GetPoints() const
{
    std::vector<TKMLPoint> points;
    for (const TKMLPlacemark& placemark : Placemarks)
        for (const TKMLGeometry& geometry : placemark.Geometries)
            if (geometry.Type == gtPoint)
                points.insert(points.end(), geometry.Points.begin(), geometry.Points.end());
    return points;
}

// Each LineString and Polygon with at least two points becomes its own copied point list. A
// polygon's points are kept as read, with no closing point added.
std::vector<std::vector<TKMLPoint>> TQuarexKMZLoader::GetLines() const
{
    std::vector<std::vector<TKMLPoint>> lines;
    for (const TKMLPlacemark& placemark : Placemarks)
        for (const TKMLGeometry& geometry : placemark.Geometries)
            if ((geometry.Type == gtLineString || geometry.Type == gtPolygon) && geometry.Points.size() >= 2)
                lines.push_back(geometry.Points);
    return lines;
}
