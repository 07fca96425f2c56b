// The DXF export of the map canvas: the drawing as an AutoCAD R12 ASCII DXF file.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>
#include <string_view>
#include <span>
#include <unordered_set>
#include <vector>

#include "canvas/DxfUnicode.h"
#include "canvas/QuarexCanvas.h"
#include "platform/vcl/SysUtils.h"

namespace {
// The text of a DXF file, built one group (a code line and a value line, each ending in CR LF) at a time.
class TDxfText {
public:
    void Group(int code, std::string_view value)
    {
        Text += std::to_string(code);
        Text += "\r\n";
        // R12 has no code page of its own for texts and layer names: what is beyond ASCII goes as escapes.
        std::string escaped;
        if (std::any_of(value.begin(), value.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; })) {
            escaped = EscapeUnicode(std::string(value));
            value = escaped;
        }
        // A line break inside a value would end the value early and shift every following group.
        for (char c : value)
            Text += c == '\r' || c == '\n' ? ' ' : c;
        Text += "\r\n";
    }
    // A computed number: fixed-point with six decimals and '.', independent of the locale.
    void Real(int code, double value)
    {
        char digits[400]; // room for the 309 integer digits of the largest double
        const auto result = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 6);
        Group(code, std::string_view(digits, result.ptr - digits));
    }
    // The x and y groups 10 and 20 (or 11 and 21 with offset 1), and the z group fixed at 0.
    void Point(double x, double y, int offset = 0)
    {
        Real(10 + offset, x);
        Real(20 + offset, y);
        Group(30 + offset, "0.0");
    }
    String Text;
};

void WriteHeader(TDxfText& dxf, const TQuarexCanvas& canvas)
{
    dxf.Group(0, "SECTION");
    dxf.Group(2, "HEADER");
    dxf.Group(9, "$ACADVER");
    dxf.Group(1, "AC1009");
    dxf.Group(9, "$INSBASE");
    dxf.Group(10, "0.0");
    dxf.Group(20, "0.0");
    dxf.Group(30, "0.0");
    dxf.Group(9, "$EXTMIN");
    dxf.Point(canvas.WorldLeft, canvas.WorldBottom);
    dxf.Group(9, "$EXTMAX");
    dxf.Point(canvas.WorldRight, canvas.WorldTop);
    dxf.Group(0, "ENDSEC");
}

// Every layer id the shapes use, hidden shapes included, in order of first use. The count in the table
// includes ids that have no layer record, which get no entry.
void WriteLayerTable(TDxfText& dxf, const TQuarexCanvas& canvas)
{
    std::vector<int> ids;
    std::unordered_set<int> seen;
    for (const auto& shape : canvas.Shapes)
        if (seen.insert(shape->LayerId).second)
            ids.push_back(shape->LayerId);

    dxf.Group(0, "SECTION");
    dxf.Group(2, "TABLES");
    dxf.Group(0, "TABLE");
    dxf.Group(2, "LAYER");
    dxf.Group(70, std::to_string(ids.size()));
    for (int id : ids) {
        const TQLayer* layer = canvas.FindLayer(id);
        if (!layer)
            continue;
        dxf.Group(0, "LAYER");
        dxf.Group(2, layer->Name);
        dxf.Group(70, "0");
        dxf.Group(62, "7");
        dxf.Group(6, "CONTINUOUS");
    }
    dxf.Group(0, "ENDTAB");
    dxf.Group(0, "ENDSEC");
}

void WriteCircle(TDxfText& dxf, std::string_view layer, double cx, double cy, double radius)
{
    dxf.Group(0, "CIRCLE");
    dxf.Group(8, layer);
    dxf.Point(cx, cy);
    dxf.Real(40, radius);
}

// A POLYLINE header, the vertices and the SEQEND that closes the sequence.
void WritePolyline(TDxfText& dxf, std::string_view layer, bool closed, std::span<const TWorldPoint> vertices)
{
    dxf.Group(0, "POLYLINE");
    dxf.Group(8, layer);
    dxf.Group(66, "1");
    dxf.Group(70, closed ? "1" : "0");
    for (const TWorldPoint& v : vertices) {
        dxf.Group(0, "VERTEX");
        dxf.Group(8, layer);
        dxf.Point(v.X, v.Y);
    }
    dxf.Group(0, "SEQEND");
    dxf.Group(8, layer);
}

// The entity of one visible shape on the layer named `layer`; nothing for the kinds R12 export leaves out
// (smooth curves, three-point arcs) and for a shape whose class does not match its kind.
void WriteEntity(TDxfText& dxf, const TQShape& shape, std::string_view layer)
{
    const int kind = shape.Kind;
    if (const auto* l = dynamic_cast<const TQLine*>(&shape); l && kind == 3) {
        dxf.Group(0, "LINE");
        dxf.Group(8, layer);
        dxf.Point(l->X1, l->Y1);
        dxf.Point(l->X2, l->Y2, 1);
    } else if (const auto* c = dynamic_cast<const TQCircle*>(&shape); c && kind == 19) {
        WriteCircle(dxf, layer, c->CX, c->CY, c->Radius);
    } else if (const auto* p = dynamic_cast<const TQPoint*>(&shape); p && kind == 17) {
        dxf.Group(0, "POINT");
        dxf.Group(8, layer);
        dxf.Point(p->X, p->Y);
    } else if (const auto* t = dynamic_cast<const TQText*>(&shape); t && kind == 11) {
        dxf.Group(0, "TEXT");
        dxf.Group(8, layer);
        dxf.Point(t->X, t->Y);
        dxf.Real(40, t->Height > 0 ? double(t->Height) : 2.5);
        dxf.Group(1, t->Caption.View());
        if (t->Angle != 0)
            dxf.Real(50, t->Angle);
    } else if (const auto* r = dynamic_cast<const TQRectangle*>(&shape); r && kind == 1) {
        const TWorldPoint corners[] = {{r->X1, r->Y1}, {r->X2, r->Y1}, {r->X2, r->Y2}, {r->X1, r->Y2}};
        WritePolyline(dxf, layer, true, corners);
    } else if (const auto* e = dynamic_cast<const TQEllipse*>(&shape); e && kind == 20) {
        // R12 has no ellipse: the circle with the mean of the two half-axes as radius.
        const double a = std::fabs(e->X2 - e->X1) / 2;
        const double b = std::fabs(e->Y2 - e->Y1) / 2;
        WriteCircle(dxf, layer, (e->X1 + e->X2) / 2, (e->Y1 + e->Y2) / 2, (a + b) / 2);
    } else if (const auto* pl = dynamic_cast<const TQPolyline*>(&shape);
               pl && (kind == 5 || kind == 6) && !pl->Points.empty()) {
        // The Closed flag, not the kind, tells a polygon from an open polyline.
        WritePolyline(dxf, layer, pl->Closed, pl->Points);
    }
}

void WriteEntities(TDxfText& dxf, const TQuarexCanvas& canvas)
{
    dxf.Group(0, "SECTION");
    dxf.Group(2, "ENTITIES");
    for (const auto& shape : canvas.Shapes) {
        if (!shape->Visible)
            continue;
        const TQLayer* layer = canvas.FindLayer(shape->LayerId);
        WriteEntity(dxf, *shape, layer ? std::string_view(layer->Name) : std::string_view("0"));
    }
    dxf.Group(0, "ENDSEC");
}
} // namespace

bool TQuarexCanvas::DXFSave(const UnicodeString& fileName) const
{
    try {
        TDxfText dxf;
        WriteHeader(dxf, *this);
        WriteLayerTable(dxf, *this);
        WriteEntities(dxf, *this);
        dxf.Group(0, "EOF");
        return WriteFileAtomically(fileName, dxf.Text);
    } catch (const std::exception&) {
        return false; // out of memory for the text
    }
}
