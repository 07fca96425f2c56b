// Paint time of the map canvas with 100,000 mixed shapes: full rebuilds of the back buffer with the whole
// drawing in view and zoomed in, and the cheap repaint that only copies the buffer.
//
// Run: build/bench_canvas_paint [shapes]    (QT_QPA_PLATFORM=offscreen without a display)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

#include "canvas/QuarexCanvas.h"

namespace {
template <class Shape>
void Append(TQuarexCanvas& canvas, std::unique_ptr<Shape> shape, int layer)
{
    shape->LayerId = layer;
    shape->UpdateBounds();
    shape->Id = canvas.NextShapeId++;
    canvas.Shapes.push_back(std::move(shape));
}

// A survey-like drawing over 0..10000 world units: soundings (points), track lines, depth texts, grid
// cells, circles and polylines, on three layers.
void FillDrawing(TQuarexCanvas& canvas, int count)
{
    std::mt19937 random(12345);
    std::uniform_real_distribution<double> coordinate(0, 10000);
    std::uniform_real_distribution<double> offset(-50, 50);
    const int tracks = canvas.LayerOpen("Tracks");
    const int soundings = canvas.LayerOpen("Soundings");
    for (int i = 0; i < count; ++i) {
        const double x = coordinate(random);
        const double y = coordinate(random);
        switch (i % 10) {
        case 0:
        case 1:
        case 2:
        case 3: {
            auto point = std::make_unique<TQPoint>();
            point->X = x;
            point->Y = y;
            Append(canvas, std::move(point), soundings);
            break;
        }
        case 4:
        case 5:
            canvas.DrawLine(x, y, x + offset(random), y + offset(random), tracks);
            break;
        case 6: {
            auto text = std::make_unique<TQText>();
            text->X = x;
            text->Y = y;
            text->Caption = "12.3";
            Append(canvas, std::move(text), soundings);
            break;
        }
        case 7: {
            auto cell = std::make_unique<TQRectangle>();
            cell->X1 = x;
            cell->Y1 = y;
            cell->X2 = x + 10;
            cell->Y2 = y + 10;
            cell->PenWidth = 0;
            cell->BrushStyle = bsSolid;
            cell->BrushColor = 0x80C0FF;
            Append(canvas, std::move(cell), 0);
            break;
        }
        case 8: {
            auto circle = std::make_unique<TQCircle>();
            circle->CX = x;
            circle->CY = y;
            circle->Radius = 20;
            Append(canvas, std::move(circle), 0);
            break;
        }
        default: {
            auto polyline = std::make_unique<TQPolyline>();
            for (int v = 0; v < 8; ++v)
                polyline->AddPoint(x + offset(random), y + offset(random));
            Append(canvas, std::move(polyline), tracks);
            break;
        }
        }
    }
}

struct TPaintTimes {
    double Median = 0;
    double Best = 0;
};

// Milliseconds of each of `repeats` paints, each a rebuild when `rebuild` is set: the median, and the best,
// which is what the machine does when nothing else runs on it.
TPaintTimes TimePaint(TQuarexCanvas& canvas, int repeats, bool rebuild)
{
    canvas.Paint(); // warm-up: fonts, buffer allocation
    std::vector<double> times;
    for (int i = 0; i < repeats; ++i) {
        canvas.Dirty = rebuild;
        const auto start = std::chrono::steady_clock::now();
        canvas.Paint();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times.front()};
}

void Report(const char* what, TPaintTimes times)
{
    std::printf("%-34s median %8.2f ms, best %8.2f ms\n", what, times.Median, times.Best);
}
} // namespace

int main(int argc, char** argv)
{
    const int count = argc > 1 ? std::atoi(argv[1]) : 100000;
    TQuarexCanvas canvas(nullptr);
    canvas.SetBounds(0, 0, 1280, 800);
    FillDrawing(canvas, count);
    canvas.GridVisible = true;

    canvas.WorldExtents();
    std::printf("shapes: %d, client 1280 x 800\n", count);
    Report("rebuild, whole drawing in view:", TimePaint(canvas, 15, true));
    canvas.WorldZoom(0, 0.9, 5000, 5000);
    Report("rebuild, zoomed in to 10 %:", TimePaint(canvas, 15, true));
    Report("repaint without rebuild:", TimePaint(canvas, 50, false));
    return 0;
}
