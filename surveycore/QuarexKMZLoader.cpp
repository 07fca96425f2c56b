#include "surveycore/QuarexKMZLoader.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>

#include "platform/os/UsableCores.h"
#include "platform/vcl/LeadingNumber.h"
#include "platform/vcl/SysError.h"
#include "platform/vcl/SysUtils.h"
#include "exchange/KmlText.h"
#include "exchange/KmzArchive.h"

namespace {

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

// A coordinate number: the whole text one decimal number with '.', whatever the program's number format (see
// ReadWholeNumber); false for anything else, which is no coordinate to draw.
bool CoordinateNumber(std::string_view text, double& value)
{
    return ReadWholeNumber(text, value);
}

bool IsTupleSeparator(char c)
{
    return c == ' ' || c == '\n' || c == '\t';
}

struct TGeometryPass {
    std::string_view Open;
    std::string_view Close;
    TKMLGeometryType Type;
};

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

// Calls `tuple` with each tuple of a coordinates text, in order. Blanks, line ends and TABs separate tuples; a
// CR before a LF is trimmed off its tuple, a lone CR stays part of it.
template <typename Tuple>
void ForEachTuple(std::string_view text, Tuple&& tuple)
{
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && IsTupleSeparator(text[i]))
            ++i;
        const size_t start = i;
        while (i < text.size() && !IsTupleSeparator(text[i]))
            ++i;
        if (i > start)
            tuple(TrimView(text.substr(start, i - start)));
    }
}

// How many tuples of the text hold a comma: no more points than that can be read from it.
size_t MostPoints(std::string_view text)
{
    size_t count = 0;
    ForEachTuple(text, [&](std::string_view token) { count += token.find(',') != std::string_view::npos; });
    return count;
}

// The points of a coordinates text, in order, written from `out` on (room for MostPoints of them); gives how
// many were written. The first tuple that is not two or three numbers is kept in `refused`, and no point is
// made up for it.
size_t ReadPoints(std::string_view text, TKMLPoint* out, std::string_view& refused)
{
    TKMLPoint* const first = out;
    ForEachTuple(text, [&](std::string_view token) {
        const size_t comma = token.find(',');
        const std::string_view lonText = token.substr(0, comma);
        std::string_view latText = comma == std::string_view::npos ? std::string_view() : token.substr(comma + 1);
        std::string_view altText = "0";
        if (const size_t second = latText.find(','); second != std::string_view::npos) {
            altText = latText.substr(second + 1);  // further commas stay in it and make it no number
            latText = latText.substr(0, second);
        }
        TKMLPoint point;
        if (!CoordinateNumber(latText, point.Lat) || !CoordinateNumber(lonText, point.Lon) ||
            !CoordinateNumber(altText, point.Alt)) {
            if (refused.empty())
                refused = token;
            return;
        }
        if (point.Lat != 0 || point.Lon != 0)
            *out++ = point;
    });
    return static_cast<size_t>(out - first);
}

// Coordinates texts longer than this are read by the usable cores at once, in pieces cut at separators.
constexpr size_t PiecewiseTupleBytes = size_t{1} << 20;

std::vector<std::string_view> TuplePieces(std::string_view text)
{
    std::vector<std::string_view> pieces;
    while (text.size() > PiecewiseTupleBytes) {
        size_t cut = PiecewiseTupleBytes;
        while (cut < text.size() && !IsTupleSeparator(text[cut]))
            ++cut;
        pieces.push_back(text.substr(0, cut));
        text.remove_prefix(cut);
    }
    pieces.push_back(text);
    return pieces;
}

// The points of a coordinates text added to points, each converted when `convert` is set. A long text is cut
// into pieces between tuples that the usable cores read and convert in turn, each into its own part of
// `points`; the parts are then closed up in order.
std::string_view ReadAndConvert(std::string_view text, TKMLPoints& points, const TKMLConvertEvent& convert)
{
    const std::vector<std::string_view> pieces = TuplePieces(text);
    std::vector<size_t> room(pieces.size()), read(pieces.size());
    std::vector<std::string_view> refused(pieces.size());
    std::atomic<size_t> next{0};
    const auto eachPiece = [&](const auto& work) {
        next = 0;
        if (pieces.size() == 1)
            work(0);
        else
            RunOnUsableCores([&] {
                for (size_t k = next++; k < pieces.size(); k = next++)
                    work(k);
            });
    };
    eachPiece([&](size_t k) { room[k] = MostPoints(pieces[k]); });
    const size_t first = points.size();
    std::vector<size_t> start(pieces.size());
    size_t total = first;
    for (size_t k = 0; k < pieces.size(); ++k) {
        start[k] = total;
        total += room[k];
    }
    points.resize(total);
    eachPiece([&](size_t k) {
        TKMLPoint* const out = points.data() + start[k];
        read[k] = ReadPoints(pieces[k], out, refused[k]);
        if (convert)
            for (size_t i = 0; i < read[k]; ++i)
                convert(out[i].Lat, out[i].Lon, out[i].X, out[i].Y);
    });
    size_t end = first;
    for (size_t k = 0; k < pieces.size(); ++k) {
        if (end != start[k])
            std::copy(points.begin() + static_cast<std::ptrdiff_t>(start[k]),
                      points.begin() + static_cast<std::ptrdiff_t>(start[k] + read[k]),
                      points.begin() + static_cast<std::ptrdiff_t>(end));
        end += read[k];
    }
    points.resize(end);
    for (const std::string_view tuple : refused)
        if (!tuple.empty())
            return tuple;
    return {};
}

} // namespace

bool TQuarexKMZLoader::LoadFile(const String& path, std::atomic<double>* readPart)
{
    Placemarks.clear();
    LastError.clear();
    CutOff = false;
    if (DirectoryExists(path)) {
        LastError = FailureText("Cannot open file", path, SysErrorMessage(EISDIR));
        return false;
    }
    if (!FileExists(path)) {
        LastError = "File not found: " + path;
        return false;
    }
    String text;
    if (LowerCase(ExtractFileExt(path)) == ".kmz") {
        text = ExtractKMZ(path);
        if (!LastError.empty())
            return false;
    } else {
        // A file that big is no survey drawing; reading it would only exhaust memory.
        std::error_code sizeError;
        const std::uintmax_t size = std::filesystem::file_size(path, sizeError);
        if (!sizeError && size > MaxKmlBytes) {
            LastError = FailureText("KML file too large", path,
                                    std::to_string(size) + " bytes, more than " + std::to_string(MaxKmlBytes >> 20) +
                                        " MiB");
            return false;
        }
        String bytes;
        if (!ReadFileBytes(path, bytes, MaxKmlBytes))
            throw FileOpenError(path);
        text = KmlText(bytes);
    }
    if (ParsePlacemarks(text, readPart))
        return true;
    LastError = FRefusal.empty() ? FailureText(LastError, path, {}) : FailureText("Refused KML file", path, FRefusal);
    return false;
}

String TQuarexKMZLoader::ExtractKMZ(const String& path)
{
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
    return {};
}

bool TQuarexKMZLoader::ParsePlacemarks(const String& text, std::atomic<double>* readPart)
{
    Placemarks.clear();
    LastError.clear();
    FRefusal.clear();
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
        const char next = rest.empty() ? '\0' : rest.front();
        if (next != '>' && !IsTrimmed(next))
            continue; // another element's name that begins so
        const size_t tagEnd = rest.find('>');
        if (tagEnd == std::string_view::npos) {
            CutOff = true; // inside the start tag
            break;
        }
        const bool empty = tagEnd > 0 && rest[tagEnd - 1] == '/';
        rest.remove_prefix(tagEnd + 1);
        ++found;
        if (empty)
            continue; // <Placemark/>: nothing inside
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
        if (const std::string_view refused = ParseGeometry(block, placemark); !refused.empty()) {
            // The whole file is refused: a drawing with a tuple left out is not the file's.
            const auto line = 1 + std::count(std::string_view(text).begin(),
                                             std::string_view(text).begin() + (refused.data() - text.data()), '\n');
            FRefusal = "line " + std::to_string(line) + ": the coordinates \"" + String(refused) +
                       "\" are not a longitude, a latitude and an altitude that are numbers.";
            LastError = FRefusal;
            Placemarks.clear();
            CutOff = false;
            return false;
        }
        if (!placemark.Geometries.empty())
            Placemarks.push_back(std::move(placemark));
        if (readPart)
            readPart->store(static_cast<double>(text.size() - rest.size()) / static_cast<double>(text.size()),
                            std::memory_order_relaxed);
    }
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

std::string_view TQuarexKMZLoader::ParseGeometry(std::string_view block, TKMLPlacemark& placemark)
{
    for (const TGeometryPass& pass : GeometryPasses) {
        std::string_view rest = block;
        for (;;) {
            const size_t start = rest.find(pass.Open);
            if (start == std::string_view::npos)
                break;
            rest.remove_prefix(start + pass.Open.size());
            const size_t end = rest.find(pass.Close);
            if (end == std::string_view::npos)
                break;
            const std::string_view inner = rest.substr(0, end);
            rest.remove_prefix(end + pass.Close.size());

            std::string_view coordinates;
            if (!FindBetween(inner, "<coordinates>", "</coordinates>", coordinates))
                continue;
            TKMLGeometry geometry;
            geometry.Type = pass.Type;
            if (const std::string_view refused = ReadAndConvert(coordinates, geometry.Points, OnConvert);
                !refused.empty())
                return refused;
            if (!geometry.Points.empty())
                placemark.Geometries.push_back(std::move(geometry));
        }
    }
    return {};
}

void TQuarexKMZLoader::ReprojectPoints()
{
    if (!OnConvert)
        return;
    for (TKMLPlacemark& placemark : Placemarks)
        for (TKMLGeometry& geometry : placemark.Geometries)
            for (TKMLPoint& point : geometry.Points)
                OnConvert(point.Lat, point.Lon, point.X, point.Y);
}

std::vector<TKMLPoint> TQuarexKMZLoader::GetPoints() const
{
    std::vector<TKMLPoint> points;
    for (const TKMLPlacemark& placemark : Placemarks)
        for (const TKMLGeometry& geometry : placemark.Geometries)
            if (geometry.Type == gtPoint)
                points.insert(points.end(), geometry.Points.begin(), geometry.Points.end());
    return points;
}

std::vector<std::vector<TKMLPoint>> TQuarexKMZLoader::GetLines() const
{
    std::vector<std::vector<TKMLPoint>> lines;
    for (const TKMLPlacemark& placemark : Placemarks)
        for (const TKMLGeometry& geometry : placemark.Geometries)
            if ((geometry.Type == gtLineString || geometry.Type == gtPolygon) && geometry.Points.size() >= 2)
                lines.emplace_back(geometry.Points.begin(), geometry.Points.end());
    return lines;
}
