// DXF entities SOLID and TRACE as closed outlines, POINT as point markers, SPLINE as its control polygon.
#include <vector>

#include "canvas/DxfReader.h"
#include "canvas/DxfValues.h"

// The outline runs first, second, fourth, third corner (the DXF corner order), the third left out when it
// repeats the fourth (a triangle); corners the file does not give stay at the origin.
void TDxfReader::ReadSolid()
{
    TDxfEntityStyle style;
    TWorldPoint corners[4];
    ReadEntityPairs(style, [&](int code, std::string_view value) {
        if (code >= 10 && code <= 13)
            corners[code - 10].X = DxfReal(value);
        else if (code >= 20 && code <= 23)
            corners[code - 20].Y = DxfReal(value);
    });
    auto outline = NewPolyline(style, true);
    outline->AddPoint(corners[0].X, corners[0].Y);
    outline->AddPoint(corners[1].X, corners[1].Y);
    outline->AddPoint(corners[3].X, corners[3].Y);
    if (!(corners[2] == corners[3]))
        outline->AddPoint(corners[2].X, corners[2].Y);
    AddShape(std::move(outline));
}

// A marker with the import layer's pen colour and width, whatever colour the entity gives.
void TDxfReader::ReadPoint()
{
    TDxfEntityStyle style;
    double x = 0, y = 0;
    int code = 0;
    std::string_view value;
    while (File.ReadPair(code, value)) {
        if (code == 8)
            style.LayerName = value;
        else if (code == 10)
            x = DxfReal(value);
        else if (code == 20)
            y = DxfReal(value);
    }
    Canvas.DrawPoint(x, y, TargetLayer(style));
    ++ShapesAdded;
}

// The n-th code 10 pairs with the n-th code 20; a spline with unequal counts is dropped. Knots, weights,
// degree and fit points are not read: the control points are joined by straight segments.
void TDxfReader::ReadSpline()
{
    TDxfEntityStyle style;
    bool closed = false;
    std::vector<double> xs, ys;
    ReadEntityPairs(style, [&](int code, std::string_view value) {
        if (code == 70)
            closed = DxfInteger(value) & 1;
        else if (code == 10)
            xs.push_back(DxfReal(value));
        else if (code == 20)
            ys.push_back(DxfReal(value));
    });
    if (xs.size() != ys.size())
        return;
    std::vector<TWorldPoint> vertices(xs.size());
    for (size_t i = 0; i < xs.size(); ++i)
        vertices[i] = {xs[i], ys[i]};
    AddPolyline(style, closed, vertices);
}
