// Painting of the sound velocity profile graph: grid, axes, profile, markers and lasso.
#include <cmath>

#include "platform/vcl/SysUtils.h"
#include "survey/uSVPGraph.h"

namespace {

// Grid lines a paint draws at most per axis: a view zoomed far out would otherwise walk millions of steps
// (and never end once the step no longer changes the value).
constexpr int MaxGridLines = 2000;

// Calls draw(value) for floor(low / step) * step and every step after it while the value is at most high.
template <class Draw>
void ForEachGridValue(double low, double high, double step, Draw&& draw)
{
    double value = std::floor(low / step) * step;
    for (int n = 0; n < MaxGridLines && value <= high; ++n) {
        draw(value);
        const double next = value + step;
        if (!(next > value))
            break;
        value = next;
    }
}

void Marker(TCanvas* canvas, int x, int y, TColor fill, TColor outline)
{
    canvas->Brush->Style = bsSolid;
    canvas->Brush->Color = fill;
    canvas->Pen->Color = outline;
    canvas->Ellipse(x - 4, y - 4, x + 5, y + 5);
}

} // namespace

double TfSVPGraph::SpeedGridStep(double span, int pixels)
{
    constexpr double LeastLabelDistance = 50;
    double decade = 0.1;
    for (int n = 0; n < 40; ++n, decade *= 10) {
        for (const double factor : {1.0, 2.0, 5.0}) {
            const double step = decade * factor;
            if (pixels <= 0 || !(span > 0) || step * pixels / span >= LeastLabelDistance)
                return step;
        }
    }
    return decade;
}

void TfSVPGraph::PaintBox1Paint(TObject*)
{
    PaintTo(PaintBox1->Canvas);
}

void TfSVPGraph::PaintTo(TCanvas* c) const
{
    const int w = PaintBox1->Width;
    const int h = PaintBox1->Height;
    c->Brush->Style = bsSolid;
    c->Brush->Color = clWhite;
    c->FillRect(Rect(0, 0, w, h));
    c->Brush->Style = bsClear;
    c->Font->Style = TFontStyles();
    c->Font->Color = clBlack;

    c->Pen->Width = 1;
    c->Pen->Color = clSilver;
    c->Pen->Style = psDot;
    const double svStep = SpeedGridStep(ViewMaxSV - ViewMinSV, w - 80);
    const int svDecimals = svStep < 1 ? 1 : 0;
    ForEachGridValue(ViewMinSV, ViewMaxSV, svStep, [&](double sv) {
        const int x = SVToX(sv);
        if (x < 60 || x > w - 20)
            return;
        c->MoveTo(x, 20);
        c->LineTo(x, h - 40);
        c->TextOut(x - 15, h - 35, FloatToStrF(sv, ffFixed, 18, svDecimals));
    });
    const double span = ViewMaxDepth - ViewMinDepth;
    const double depthStep = span > 500 ? 100 : span > 200 ? 50 : 10;
    ForEachGridValue(ViewMinDepth, ViewMaxDepth, depthStep, [&](double depth) {
        const int y = DepthToY(depth);
        if (y < 20 || y > h - 40)
            return;
        c->MoveTo(60, y);
        c->LineTo(w - 20, y);
        c->TextOut(5, y - 6, FloatToStrF(depth, ffFixed, 18, 0) + "m");
    });

    c->Pen->Style = psSolid;
    c->Pen->Color = clBlack;
    c->MoveTo(60, 20);
    c->LineTo(60, h - 40);
    c->LineTo(w - 20, h - 40);
    c->Font->Style = TFontStyles() << fsBold;
    c->TextOut(w / 2 - 30, h - 18, "SV (m/s)");
    c->Font->Style = TFontStyles();

    if (!ProfilePoints.empty()) {
        c->Pen->Color = clBlue;
        c->MoveTo(SVToX(ProfilePoints[0].SV), DepthToY(ProfilePoints[0].Depth));
        for (size_t i = 1; i < ProfilePoints.size(); ++i)
            c->LineTo(SVToX(ProfilePoints[i].SV), DepthToY(ProfilePoints[i].Depth));
        for (size_t i = 0; i < ProfilePoints.size(); ++i) {
            const TSVPPoint& p = ProfilePoints[i];
            const int x = SVToX(p.SV);
            const int y = DepthToY(p.Depth);
            if (p.Selected)
                Marker(c, x, y, clRed, clMaroon);
            else if (static_cast<int>(i) == DragIndex)
                Marker(c, x, y, clLime, clGreen);
            else if (p.Hits > 0)
                Marker(c, x, y, clBlue, clNavy);
            // A bin without samples (the deepest mean carried down) is no measurement: the line alone.
        }
    }

    if (Lasso.size() >= 2) {
        c->Pen->Color = clRed;
        c->Pen->Style = psDash;
        c->Brush->Style = bsClear;
        std::vector<TPoint> path = Lasso;
        if (LassoActive)
            path.push_back(Lasso.front());
        c->Polyline(path);
        c->Pen->Style = psSolid;
    }
}
