#include "transformcore/DxfPreview.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

#include "platform/vcl/SysUtils.h"
#include "transformcore/KmzToDxf.h"

namespace {

// Pixel positions beyond this many pixels from the box are all the same to the painter.
constexpr double PixelLimit = 1 << 24;

int ToPixel(double value)
{
    if (!(value > -PixelLimit))
        return static_cast<int>(-PixelLimit);
    if (!(value < PixelLimit))
        return static_cast<int>(PixelLimit);
    return static_cast<int>(value);
}

// The text without the bytes up to 32 (blanks, tabs, line-end leftovers) at either end.
std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ')
        text.remove_prefix(1);
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ')
        text.remove_suffix(1);
    return text;
}

// A trimmed value as a number: [sign] digits [. digits] [e|E [sign] digits], at least one digit before the
// exponent, nothing else; 0 otherwise. A number beyond the range of a double ("1e3080") gives no finite value.
double ValueNumber(std::string_view text)
{
    size_t i = 0;
    const auto digits = [&] {
        const size_t start = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9')
            ++i;
        return i - start;
    };
    const bool negative = !text.empty() && text[0] == '-';
    if (!text.empty() && (text[0] == '+' || negative))
        ++i;
    const size_t first = i;
    size_t mantissa = digits();
    if (i < text.size() && text[i] == '.') {
        ++i;
        mantissa += digits();
    }
    if (mantissa == 0)
        return 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            ++i;
        if (digits() == 0)
            return 0;
    }
    if (i != text.size())
        return 0;
    double value = 0;
    const auto result = std::from_chars(text.data() + first, text.data() + text.size(), value);
    if (result.ec != std::errc())
        return CadNumber(String(text)); // beyond the range of a double: as the wide reading takes it
    return negative ? -value : value;
}

// The value of a coordinate's line; notes the entity as refused when it is no finite number.
double CoordinateNumber(std::string_view text, bool& refused)
{
    const double value = ValueNumber(text);
    if (!std::isfinite(value))
        refused = true;
    return value;
}

// Whether text holds "POLYGON" in any case.
bool NamesPolygon(std::string_view text)
{
    constexpr std::string_view word = "POLYGON";
    for (size_t at = 0; at + word.size() <= text.size(); ++at) {
        size_t k = 0;
        while (k < word.size() && (text[at + k] & ~0x20) == word[k])
            ++k;
        if (k == word.size())
            return true;
    }
    return false;
}

// The entity kinds the preview tells apart.
enum class TEntity { Other, Point, Line, Polyline, Vertex, SeqEnd, EndSec };

TEntity EntityOf(std::string_view name)
{
    if (name == "POINT")
        return TEntity::Point;
    if (name == "LINE")
        return TEntity::Line;
    if (name == "POLYLINE")
        return TEntity::Polyline;
    if (name == "VERTEX")
        return TEntity::Vertex;
    if (name == "SEQEND")
        return TEntity::SeqEnd;
    if (name == "ENDSEC")
        return TEntity::EndSec;
    return TEntity::Other;
}

// Fewer bytes of a drawing than a usual vertex row takes, to reserve room for the rows by the file's size.
constexpr std::uint64_t BytesPerRowAtLeast = 32;

// Lines between two calls of the progress function.
constexpr std::uint64_t ProgressLines = 1 << 16;

// The group codes the preview reads (0, 2, 8, 10, 20, 11, 21) from a trimmed code line; -1 for any other.
int PreviewGroupCode(std::string_view code)
{
    if (code == "0" || code == "2" || code == "8")
        return code[0] - '0';
    if (code.size() == 2 && (code[0] == '1' || code[0] == '2') && (code[1] == '0' || code[1] == '1'))
        return 10 * (code[0] - '0') + (code[1] - '0');
    return -1;
}

// The entities of the ENTITIES section, pair by pair, into the preview's rows. Entities are numbered in file
// order; an entity gives its rows when the next one starts, except a LINE, whose two ends go in at its end.
class TPreviewEntities {
public:
    TPreviewEntities(TCadListWriter& writer, TDxfPreviewRefused& refused) : FWriter(writer), FRefused(refused) {}

    // One group-code/value pair, the value trimmed; `line` is the number of the value's line.
    void Pair(int code, std::string_view value, std::uint64_t line)
    {
        switch (code) {
        case 0:
            NextEntity(EntityOf(value));
            break;
        case 8:
            if (FInPolyline && NamesPolygon(value))
                FPolylineKind = ckPolygon;
            break;
        case 10:
        case 20:
        case 11:
        case 21:
            Coordinate(code, value, line);
            break;
        default:
            break;
        }
        if (FEntity == TEntity::Line && !FInPolyline)
            LineEnd(code);
    }

    // The file ended: the pending entity gives its rows as it would before an ENDSEC, for a drawing that
    // leaves the section's end out.
    void End() { NextEntity(TEntity::EndSec); }

    // Rows given so far.
    std::uint64_t Rows() const { return FRows; }

private:
    void Append(double x, double y, TCadKind kind, int id)
    {
        FWriter.Append(x, y, kind, id);
        ++FRows;
    }

    // A LINE's start waits for its end so that the two go in or stay out together.
    void AppendLineStart()
    {
        if (FLineStartWaiting && !FEntityRefused)
            Append(FStartX, FStartY, ckLine, FCounter);
        FLineStartWaiting = false;
    }

    // The pending entity gives its rows, or is counted as refused; then `next` starts.
    void NextEntity(TEntity next)
    {
        AppendLineStart();
        const bool givesRows = FInPolyline ? FEntity == TEntity::Vertex
                                           : FEntity == TEntity::Point || FEntity == TEntity::Line;
        if (givesRows && FEntityRefused) {
            if (FRefused.Entities++ == 0)
                FRefused.FirstLine = FRefusedLine;
        } else if (FEntity == TEntity::Point && !FInPolyline) {
            Append(FX, FY, ckPoint, FCounter++);
        } else if (FEntity == TEntity::Vertex && FInPolyline) {
            Append(FX, FY, FPolylineKind, FPolylineNumber);
        }
        FEntityRefused = false;
        if (next == TEntity::SeqEnd) {
            ++FCounter;
            FInPolyline = false;
        }
        FEntity = next;
        FX = FY = 0;
        if (next == TEntity::Polyline) {
            FPolylineNumber = FCounter;
            FPolylineKind = ckLine;
            FInPolyline = true;
        }
    }

    // Codes 10 and 20 are the entity's position; 11 and 21 a LINE's end and nothing else.
    void Coordinate(int code, std::string_view value, std::uint64_t line)
    {
        if ((code == 11 || code == 21) && !(FEntity == TEntity::Line && !FInPolyline))
            return;
        const bool before = FEntityRefused;
        (code == 10 || code == 11 ? FX : FY) = CoordinateNumber(value, FEntityRefused);
        if (FEntityRefused && !before)
            FRefusedLine = line;
    }

    // A LINE's start is taken at its code 20; codes 11 and 21 give its end.
    void LineEnd(int code)
    {
        if (code == 20) {
            AppendLineStart();
            FStartX = FX;
            FStartY = FY;
            FLineStartWaiting = true;
        } else if (code == 21) {
            AppendLineStart();
            if (!FEntityRefused)
                Append(FX, FY, ckLine, FCounter);
            ++FCounter;
        }
    }

    TCadListWriter& FWriter;
    TDxfPreviewRefused& FRefused;
    std::uint64_t FRows = 0;
    TEntity FEntity = TEntity::Other;
    double FX = 0, FY = 0;
    int FCounter = 0;
    bool FInPolyline = false;
    int FPolylineNumber = 0;
    TCadKind FPolylineKind = ckLine;
    // A coordinate of the current entity is no finite number: the entity leaves no row.
    bool FEntityRefused = false;
    std::uint64_t FRefusedLine = 0;
    bool FLineStartWaiting = false;
    double FStartX = 0, FStartY = 0;
};

} // namespace


TCadListWriter::TCadListWriter(TCadCoordinateList* x, TCadCoordinateList* y, TCadKindList* kind, TCadIdList* id,
                               double& minX, double& maxX, double& minY, double& maxY)
    : FX(x), FY(y), FKind(kind), FId(id), FMinX(minX), FMaxX(maxX), FMinY(minY), FMaxY(maxY)
{
    FX->Clear();
    FY->Clear();
    FKind->Clear();
    FId->Clear();
}

void TCadListWriter::Append(double x, double y, TCadKind kind, int id)
{
    FKind->Append(kind);
    FId->Append(id);
    AppendPoint(x, y);
}

void TCadListWriter::Append(double x, double y, const String& kind, const String& id)
{
    FKind->Add(kind);
    FId->Add(id);
    AppendPoint(x, y);
}

void TCadListWriter::Reserve(size_t rows)
{
    FX->Reserve(rows);
    FY->Reserve(rows);
    FKind->Reserve(rows);
    FId->Reserve(rows);
}

void TCadListWriter::AppendPoint(double x, double y)
{
    FX->Append(x);
    FY->Append(y);
    if (FFirst) {
        FMinX = FMaxX = x;
        FMinY = FMaxY = y;
        FFirst = false;
        return;
    }
    FMinX = std::min(FMinX, x);
    FMaxX = std::max(FMaxX, x);
    FMinY = std::min(FMinY, y);
    FMaxY = std::max(FMaxY, y);
}

TDxfPreviewEnd ReadDxfPreview(TDxfFile& file, TCadListWriter& writer, TDxfPreviewRefused& refused,
                              const TDxfPreviewProgress& progress)
{
    refused = {};
    file.Rewind();
    if (file.IsBinary())
        return TDxfPreviewEnd::Binary;
    // A vertex row takes some 40 to 100 bytes of a drawing; the room is only address space until it is used.
    writer.Reserve(static_cast<size_t>(file.Size() / BytesPerRowAtLeast));
    TPreviewEntities entities(writer, refused);
    bool sectionFound = false;
    bool inEntities = false;
    std::string_view codeLine, value;
    std::uint64_t nextProgress = ProgressLines;
    // A group code whose value line never came: the file is cut short within the pair.
    bool pairCut = false;
    while (file.ReadLine(codeLine)) {
        // The code is read before the value line, which may move the buffer under it.
        const std::string_view codeText = Trimmed(codeLine);
        const int code = PreviewGroupCode(codeText);
        if (!file.ReadLine(value)) {
            pairCut = !codeText.empty();
            break;
        }
        if (file.LongLineNumber() != 0)
            return TDxfPreviewEnd::LineTooLong;
        if (progress && file.LineNumber() >= nextProgress) {
            progress(file.Position());
            nextProgress = file.LineNumber() + ProgressLines;
        }
        if (code < 0)
            continue;
        value = Trimmed(value);
        if (code == 2 && value == "ENTITIES") {
            inEntities = sectionFound = true;
            continue;
        }
        if (!inEntities)
            continue;
        entities.Pair(code, value, file.LineNumber());
        if (code == 0 && value == "ENDSEC")
            inEntities = false;
    }
    if (file.LongLineNumber() != 0)
        return TDxfPreviewEnd::LineTooLong;
    if (file.ReadError() != 0)
        return TDxfPreviewEnd::ReadFailed;
    // Cut within the entities, the last entity may lack a coordinate: rather no preview than a wrong vertex.
    if (pairCut && inEntities)
        return TDxfPreviewEnd::CutShort;
    entities.End();
    if (entities.Rows() > 0)
        return TDxfPreviewEnd::Read;
    if (file.LineNumber() == 0)
        return TDxfPreviewEnd::Empty;
    return sectionFound ? TDxfPreviewEnd::NoVertex : TDxfPreviewEnd::NoEntities;
}

TCadView::TCadView(double minX, double maxX, double minY, double maxY, double zoom, double panX, double panY,
                   int width, int height)
    : W(width), H(height)
{
    double dx = maxX - minX;
    double dy = maxY - minY;
    if (!(dx >= 0.001))
        dx = 1.0;
    if (!(dy >= 0.001))
        dy = 1.0;
    const double sx = (W - 40) / (dx + 2 * 0.1 * dx);
    const double sy = (H - 40) / (dy + 2 * 0.1 * dy);
    Scale = (sx < sy ? sx : sy) * zoom;
    Cx = (minX + maxX) / 2 + panX;
    Cy = (minY + maxY) / 2 + panY;
}

int TCadView::Column(double x) const
{
    return ToPixel(W / 2 + (x - Cx) * Scale);
}

int TCadView::Row(double y) const
{
    return ToPixel(H / 2 - (y - Cy) * Scale);
}
