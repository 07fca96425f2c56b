/*
 * Builds and maps the DXF preview. TCadListWriter appends vertices to four parallel lists and
 * widens the caller's extents. ReadDxfPreview walks group-code/value pairs and feeds vertices to
 * the writer. TCadView turns the extents, zoom and pan into a pixel mapping, and CadNumber and
 * CadEntityNumber read the list texts back.
 */
#include "transform/DxfPreview.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/vcl/SysUtils.h"
#include "transform/KmzToDxf.h"

namespace {

// Pixel positions beyond this many pixels from the box are all the same to the painter.
constexpr double PixelLimit = 1 << 24;

// NaN fails both tests and becomes -PixelLimit; any other value beyond the limit is held to the
// nearer bound.
int ToPixel(double value)
{
    if (!(value > -PixelLimit))
        return static_cast<int>(-PixelLimit);
    if (!(value < PixelLimit))
        return static_cast<int>(PixelLimit);
    return static_cast<int>(value);
}

double DxfNumber(const String& text)
{
    long double value = 0;
    // A text that TryStrToFloat rejects becomes 0.
    return TryStrToFloat(text, value) ? static_cast<double>(value) : 0;
}

} // namespace

// The extents are written only by Append, so when nothing is appended they keep the values the
// caller gave them.
TCadListWriter::TCadListWriter(TStringList* x, TStringList* y, TStringList* kind, TStringList* id, double& minX,
                               double& maxX, double& minY, double& maxY)
    : FX(x), FY(y), FKind(kind), FId(id), FMinX(minX), FMaxX(maxX), FMinY(minY), FMaxY(maxY)
{
    FX->Clear();
    FY->Clear();
    FKind->Clear();
    FId->Clear();
}

void TCadListWriter::Append(double x, double y, const String& kind, const String& id)
{
    FX->Add(DxfCoordinate(x));
    FY->Add(DxfCoordinate(y));
    FKind->Add(kind);
    FId->Add(id);
    // The first vertex replaces whatever the extents held, so they start from a real point rather
    // than from the caller's initial values.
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

void ReadDxfPreview(const TStrings& lines, TCadListWriter& writer)
{
    bool inEntities = false;
    String entity;
    double x = 0, y = 0;
    int counter = 0;
    bool inPolyline = false;
    int polylineNumber = 0;
    String polylineKind;

    // Runs when the next code 0 starts another entity. A POINT takes the next number, and a VERTEX
    // takes the number of its polyline. A POINT inside a polyline, or a VERTEX outside one, adds
    // nothing.
    const auto completeEntity = [&] {
        if (entity == "POINT" && !inPolyline)
            writer.Append(x, y, "POINT", IntToStr(counter++));
        else if (entity == "VERTEX" && inPolyline)
            writer.Append(x, y, polylineKind, IntToStr(polylineNumber));
    };
    const auto nextEntity = [&](const String& value) {
        completeEntity();
        // SEQEND closes the polyline and uses up its number. E.g. POINT, LINE, POLYLINE with three
        // vertices and SEQEND are numbered 0, 1, 2 and 2 again, and the next entity gets 3.
        if (value == "SEQEND") {
            ++counter;
            inPolyline = false;
        }
        entity = value;
        x = y = 0;
        if (value == "POLYLINE") {
            polylineNumber = counter;
            polylineKind = "LINE";
            inPolyline = true;
        }
    };

    // An odd trailing line has no value to pair with and is dropped.
    const int count = lines.Count() / 2 * 2;
    for (int i = 0; i < count; i += 2) {
        const String code = Trim(lines[i]);
        const String value = Trim(lines[i + 1]);
        if (code == "2" && value == "ENTITIES") {
            inEntities = true;
            continue;
        }
        if (!inEntities)
            continue;
        if (code == "0" && value == "ENDSEC") {
            // ENDSEC flushes the last entity of the section, which would otherwise never be
            // completed.
            nextEntity(value);
            inEntities = false;
            continue;
        }
        if (code == "0")
            nextEntity(value);
        else if (code == "10")
            x = DxfNumber(value);
        else if (code == "20")
            y = DxfNumber(value);
        else if (code == "8" && inPolyline && UpperCase(value).find("POLYGON") != String::npos)
            polylineKind = "POLYGON";
        // A LINE appends its start at code 20 without taking a number, then its end after code 21,
        // when the number is used up; codes 10 and 20 have already set x and y above.
        if (entity == "LINE" && !inPolyline) {
            if (code == "20") {
                writer.Append(x, y, "LINE", IntToStr(counter));
            } else if (code == "11") {
                x = DxfNumber(value);
            } else if (code == "21") {
                y = DxfNumber(value);
                writer.Append(x, y, "LINE", IntToStr(counter++));
            }
        }
    }
}

TCadView::TCadView(double minX, double maxX, double minY, double maxY, double zoom, double panX, double panY,
                   int width, int height)
    : W(width), H(height)
{
    double dx = maxX - minX;
    double dy = maxY - minY;
    // A span under 0.001, or NaN, becomes 1, so the scale stays finite for a single point.
    if (!(dx >= 0.001))
        dx = 1.0;
    if (!(dy >= 0.001))
        dy = 1.0;
    // The span plus a tenth on each side is fitted into the box less 40 pixels; e.g. W = 440 and
    // dx = 100 give 400 / 120 ≈ 3.33 pixels per unit before zoom.
    const double sx = (W - 40) / (dx + 2 * 0.1 * dx);
    const double sy = (H - 40) / (dy + 2 * 0.1 * dy);
    // The smaller scale wins, so both axes fit and the picture keeps its proportions.
    Scale = (sx < sy ? sx : sy) * zoom;
    Cx = (minX + maxX) / 2 + panX;
    Cy = (minY + maxY) / 2 + panY;
}

int TCadView::Column(double x) const
{
    // W / 2 is integer division, so an odd width puts the centre half a pixel left.
    return ToPixel(W / 2 + (x - Cx) * Scale);
}

int TCadView::Row(double y) const
{
    // Subtracting turns the world's upward y into downward rows.
    return ToPixel(H / 2 - (y - Cy) * Scale);
}

double CadNumber(const String& text)
{
    double value = 0;
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    // A strict whole-text parse is tried first; anything it rejects falls back to TryStrToFloat,
    // and otherwise to 0.
    return result.ec == std::errc() && result.ptr == end && std::isfinite(value) ? value : DxfNumber(text);
}

int CadEntityNumber(const String& text)
{
    // Any text StrToIntDef cannot read as an integer gives -1.
    return StrToIntDef(text, -1);
}
