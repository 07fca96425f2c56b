/*
 * Builds the whole DXF drawing as one string from placemark rows. PlacemarkRowsDxf walks the rows
 * in order and gathers consecutive feature rows that share a feature number into one pending
 * TFeature, projecting each row through the caller's projector. Each time the number changes, and
 * once more at the end, it hands the finished feature to WriteFeature. WriteFeature writes the
 * entities through Group and Vertex, which put every code and value on its own CR LF line. The
 * code page is chosen from every label before the header is built, because $DWGCODEPAGE stands in
 * the header ahead of all entities.
 */
#include "transformcore/KmzToDxf.h"

#include <charconv>

#include "canvas/DxfCodePage.h"
#include "platform/vcl/SysUtils.h"
#include "transformcore/TypedNumbers.h"

namespace {

// The feature being gathered. Kind and Name come from its latest row, and each vertex is one row's
// easting, northing and altitude whose projection succeeded.
struct TFeature {
    String Kind;
    String Name;
    std::vector<std::array<double, 3>> Vertices;
};

void Group(String& dxf, const char* code, const String& value)
{
    dxf += code;
    dxf += "\r\n";
    dxf += value;
    dxf += "\r\n";
}

void Vertex(String& dxf, const std::array<double, 3>& v)
{
    Group(dxf, "10", DxfCoordinate(v[0]));
    Group(dxf, "20", DxfCoordinate(v[1]));
    Group(dxf, "30", DxfCoordinate(v[2]));
}

// A feature with no vertex writes nothing and counts nothing. A POINT writes only its first
// vertex, even when several rows share its number, and a label stands at the first vertex.
void WriteFeature(String& dxf, const TFeature& feature, int codePage, TDxfFeatureCounts& counts)
{
    if (feature.Vertices.empty())
        return;
    if (feature.Kind == "POINT") {
        Group(dxf, "0", "POINT");
        Group(dxf, "8", "POINTS");
        Vertex(dxf, feature.Vertices.front());
        ++counts.Points;
    } else {
        const bool polygon = feature.Kind == "POLYGON";
        const String layer = polygon ? "POLYGONS" : "LINES";
        Group(dxf, "0", "POLYLINE");
        Group(dxf, "8", layer);
        Group(dxf, "66", "1");
        // Flag 1 marks the polyline closed, so a polygon's last vertex joins its first without
        // being repeated.
        Group(dxf, "70", polygon ? "1" : "0");
        for (const auto& v : feature.Vertices) {
            Group(dxf, "0", "VERTEX");
            Group(dxf, "8", layer);
            Vertex(dxf, v);
        }
        Group(dxf, "0", "SEQEND");
        Group(dxf, "8", layer);
        ++(polygon ? counts.Polygons : counts.Lines);
    }
    if (!feature.Name.empty()) {
        Group(dxf, "0", "TEXT");
        Group(dxf, "8", "LABELS");
        Vertex(dxf, feature.Vertices.front());
        Group(dxf, "40", "2.0");
        Group(dxf, "1", DxfTextValue(feature.Name, codePage));
    }
}

} // namespace

bool IsFeatureKind(const String& kind)
{
    const String trimmed = Trim(kind);
    return trimmed == "POINT" || trimmed == "LINE" || trimmed == "POLYGON";
}

String DxfCoordinate(double value)
{
    // 400 bytes hold the fixed form of any finite double: about 309 integer digits, a sign and
    // three decimals.
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 3);
    String text(buffer, result.ptr);
    // Negative values that round to zero lose their sign, so that for example -0.0004 writes
    // "0.000" rather than "-0.000".
    return text == "-0.000" ? String("0.000") : text;
}

String DxfTextValue(const String& text, int codePage)
{
    String plain = text;
    // Only bytes below a blank and DEL are replaced; bytes of 0x80 and above are left for
    // EncodeInCodePage.
    for (char& c : plain)
        if (static_cast<unsigned char>(c) < ' ' || c == '\x7F')
            c = ' ';
    return EncodeInCodePage(plain, codePage);
}

TPlacemarkPosition PlacemarkPosition(const TPlacemarkRow& row, int gridRow)
{
    // For grid row 3 the faults read "Row 3, Longitude ...", and likewise for the other two
    // columns.
    const String at = "Row " + IntToStr(gridRow) + ", ";
    return {TypedNumber(at + "Longitude", row[3]), TypedNumber(at + "Latitude", row[4]),
            TypedNumber(at + "Altitude", row[5])};
}

void RequirePlacemarkNumbers(const std::vector<TPlacemarkRow>& rows)
{
    for (size_t i = 0; i < rows.size(); ++i)
        if (IsFeatureKind(rows[i][0]))
            PlacemarkPosition(rows[i], static_cast<int>(i) + 1);
}

String PlacemarkRowsDxf(const std::vector<TPlacemarkRow>& rows, const TGridProjector& project,
                        TDxfFeatureCounts& counts)
{
    // The labels decide the drawing's code page before any of them is written.
    std::vector<std::string> labels;
    for (const TPlacemarkRow& row : rows)
        if (IsFeatureKind(row[0]))
            labels.push_back(Trim(row[1]));
    const int codePage = DrawingCodePage(labels);
    String dxf = "0\r\nSECTION\r\n2\r\nHEADER\r\n9\r\n$ACADVER\r\n1\r\nAC1009\r\n9\r\n$DWGCODEPAGE\r\n3\r\n" +
                 CodePageName(codePage) +
                 "\r\n0\r\nENDSEC\r\n"
                 "0\r\nSECTION\r\n2\r\nTABLES\r\n0\r\nENDSEC\r\n"
                 "0\r\nSECTION\r\n2\r\nENTITIES\r\n";
    // Counts start from zero on every call and only WriteFeature raises them.
    counts = {};
    TFeature pending;
    int lastNumber = -1;
    for (size_t i = 0; i < rows.size(); ++i) {
        const TPlacemarkRow& row = rows[i];
        // A number that is not an integer reads as -1, so such rows group with each other.
        const int number = StrToIntDef(row[2], -1);
        // With numbers 5, 5, 6, rows one and two form one feature and row three writes it out. A
        // row of another kind still ends the pending feature when its number differs, but it
        // leaves lastNumber unchanged.
        if (number != lastNumber) {
            WriteFeature(dxf, pending, codePage, counts);
            pending.Vertices.clear();
        }
        if (!IsFeatureKind(row[0]))
            continue;
        lastNumber = number;
        pending.Kind = Trim(row[0]);
        pending.Name = Trim(row[1]);
        const TPlacemarkPosition position = PlacemarkPosition(row, static_cast<int>(i) + 1);
        if (const auto grid = project(position.Latitude, position.Longitude))
            pending.Vertices.push_back({grid->first, grid->second, position.Altitude});
    }
    // Writes the last feature, which no change of number ends.
    WriteFeature(dxf, pending, codePage, counts);
    dxf += "0\r\nENDSEC\r\n0\r\nEOF\r\n";
    return dxf;
}
