// DXF entities LINE and CIRCLE as canvas lines and circles; ARC and ELLIPSE as polylines of 20 and 36 chords.
#include <cmath>

#include "canvas/DxfReader.h"
#include "canvas/DxfValues.h"

namespace {
constexpr double Pi = 3.141592653589793;
constexpr int ArcChords = 20;
constexpr int EllipseChords = 36;
} // namespace

void TDxfReader::ReadLinePairs(TQLine& line, TDxfEntityStyle& style)
{
    ReadEntityPairs(style, [&](int code, std::string_view value) {
        switch (code) {
        case 10: line.X1 = DxfReal(value); break;
        case 20: line.Y1 = DxfReal(value); break;
        case 11: line.X2 = DxfReal(value); break;
        case 21: line.Y2 = DxfReal(value); break;
        default: break;
        }
    });
}

void TDxfReader::ReadLine()
{
    TDxfEntityStyle style;
    auto line = std::make_unique<TQLine>();
    ReadLinePairs(*line, style);
    AddEntityShape(std::move(line), style);
}

void TDxfReader::ReadCircle()
{
    TDxfEntityStyle style;
    auto circle = std::make_unique<TQCircle>();
    ReadEntityPairs(style, [&](int code, std::string_view value) {
        switch (code) {
        case 10: circle->CX = DxfReal(value); break;
        case 20: circle->CY = DxfReal(value); break;
        case 40: circle->Radius = DxfReal(value); break;
        default: break;
        }
    });
    AddEntityShape(std::move(circle), style);
}

// 21 vertices from the start angle over the sweep (end - start, plus 360 once when negative), degrees
// counter-clockwise from +x; the polyline stays open even over a whole circle.
void TDxfReader::ReadArc()
{
    TDxfEntityStyle style;
    double cx = 0, cy = 0, radius = 0, start = 0, end = 360;
    ReadEntityPairs(style, [&](int code, std::string_view value) {
        switch (code) {
        case 10: cx = DxfReal(value); break;
        case 20: cy = DxfReal(value); break;
        case 40: radius = DxfReal(value); break;
        case 50: start = DxfReal(value); break;
        case 51: end = DxfReal(value); break;
        default: break;
        }
    });
    auto arc = NewPolyline(style, false);
    double sweep = end - start;
    if (sweep < 0)
        sweep += 360;
    for (int i = 0; i <= ArcChords; ++i) {
        const double a = (i * sweep / ArcChords + start) * Pi / 180;
        arc->AddPoint(cx + radius * std::cos(a), cy + radius * std::sin(a));
    }
    AddShape(std::move(arc));
}

// 37 vertices from the start to the end parameter (radians, not normalised, so an end below the start runs
// clockwise) of the ellipse about the centre with the major axis (mx, my) and minor/major ratio; closed when
// the parameters span 2 pi less 0.01 or more.
void TDxfReader::ReadEllipse()
{
    TDxfEntityStyle style;
    double cx = 0, cy = 0, mx = 0, my = 0, ratio = 1, start = 0, end = 2 * Pi;
    ReadEntityPairs(style, [&](int code, std::string_view value) {
        switch (code) {
        case 10: cx = DxfReal(value); break;
        case 20: cy = DxfReal(value); break;
        case 11: mx = DxfReal(value); break;
        case 21: my = DxfReal(value); break;
        case 40: ratio = DxfReal(value); break;
        case 41: start = DxfReal(value); break;
        case 42: end = DxfReal(value); break;
        default: break;
        }
    });
    const bool closed = std::fabs(end - start) >= 2 * Pi - 0.01;
    auto ellipse = NewPolyline(style, closed);
    const double major = std::sqrt(mx * mx + my * my);
    const double rotation = std::atan2(my, mx);
    const double c = std::cos(rotation), s = std::sin(rotation);
    for (int i = 0; i <= EllipseChords; ++i) {
        const double t = start + (end - start) * i / EllipseChords;
        const double u = major * std::cos(t);
        const double v = major * ratio * std::sin(t);
        ellipse->AddPoint(cx + u * c - v * s, cy + u * s + v * c);
    }
    AddShape(std::move(ellipse));
}
