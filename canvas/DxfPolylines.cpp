// DXF entities LWPOLYLINE and POLYLINE (with its VERTEX records) as canvas polylines through their vertices.
// Bulges, widths and the 3-D and mesh flags are not read: every segment is straight.
#include <vector>

#include "canvas/DxfReader.h"
#include "canvas/DxfValues.h"

void TDxfReader::AddPolyline(const TDxfEntityStyle& style, bool closed, const std::vector<TWorldPoint>& vertices)
{
    if (vertices.size() < 2)
        return;
    auto polyline = NewPolyline(style, closed);
    // All at once: adding vertex by vertex would go over the bounds again at each one.
    polyline->Points.assign(vertices.begin(), vertices.end());
    polyline->UpdateBounds();
    AddShape(std::move(polyline));
}

// A vertex is a code 10 followed, after any other codes, by a code 20; the vertex count (90) is not compared.
void TDxfReader::ReadLwPolyline()
{
    TDxfEntityStyle style;
    bool closed = false;
    std::vector<TWorldPoint>& vertices = Vertices;
    vertices.clear();
    double pendingX = 0;
    bool pending = false;
    ReadEntityPairs(style, [&](int code, std::string_view value) {
        if (code == 70) {
            closed = DxfInteger(value) & 1;
        } else if (code == 10) {
            pendingX = DxfReal(value);
            pending = true;
        } else if (code == 20 && pending) {
            vertices.push_back({pendingX, DxfReal(value)});
            pending = false;
        }
    });
    AddPolyline(style, closed, vertices);
}

// Reads the header, then VERTEX records up to the first record of another type (normally SEQEND), which is
// left to the entity dispatch. A vertex without coordinates is the origin.
bool TDxfReader::ReadPolyline(std::string_view& nextType)
{
    TDxfEntityStyle style;
    bool closed = false;
    std::vector<TWorldPoint>& vertices = Vertices;
    vertices.clear();
    ReadEntityPairs(style, [&](int code, std::string_view value) {
        if (code == 70)
            closed = DxfInteger(value) & 1;
    });
    bool more = false;
    while ((more = File.ReadTrimmedLine(nextType)) && nextType == "VERTEX") {
        TWorldPoint vertex;
        int code = 0;
        std::string_view value;
        while (File.ReadPair(code, value)) {
            if (code == 10)
                vertex.X = DxfReal(value);
            else if (code == 20)
                vertex.Y = DxfReal(value);
        }
        vertices.push_back(vertex);
    }
    AddPolyline(style, closed, vertices);
    return more;
}
