// Paint time of the map canvas with 100,000 and 1,000,000 mixed shapes: full rebuilds of the back buffer with
// the whole drawing in view against their bounds (8 ms for 100,000 shapes, room for a busy machine within a
// frame at 100 Hz; 50 ms for 1,000,000), in rounds with the machine's load; then, once, a rebuild zoomed in
// and the cheap repaint that only copies the buffer. Then a day's track of 10,000,001 vertices alone:
// "Extents", zooms and pans, each against 50 ms.
//
// Run: build/bench_canvas_paint [shapes [bound ms]] [--rounds N]   (more than 5,000,000 shapes: a track of
// that many vertices)   (QT_QPA_PLATFORM=offscreen without a display)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

#include "bench/PeerRounds.h"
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

// The rebuild of `count` shapes with the whole drawing in view, in rounds, against `boundMs`; then, once, a
// rebuild zoomed in and a repaint.
void Measure(int count, double boundMs, int rounds)
{
    TQuarexCanvas canvas(nullptr);
    canvas.SetBounds(0, 0, 1280, 800);
    FillDrawing(canvas, count);
    canvas.GridVisible = true;
    canvas.WorldExtents();
    std::printf("shapes: %d, client 1280 x 800\n", count);
    std::vector<double> medians;
    for (int round = 1; round <= rounds; ++round) {
        const TPaintTimes times = TimePaint(canvas, 15, true);
        std::printf("  round %d: rebuild, whole drawing in view: median %.2f ms, best %.2f ms; %s\n", round,
                    times.Median, times.Best, bench::LoadText().c_str());
        medians.push_back(times.Median);
    }
    const double median = bench::Median(medians);
    std::printf("  median of %d rounds %.2f ms: %.2f of the bound of %.0f ms\n", rounds, median, median / boundMs,
                boundMs);
    canvas.WorldZoom(0, 0.9, 5000, 5000);
    Report("  rebuild, zoomed in to 10 %:", TimePaint(canvas, 15, true));
    Report("  repaint without rebuild:", TimePaint(canvas, 50, false));
}
// A day's track of `vertices` as one polyline (a survey line near 41 N in grid metres, as the long-polyline
// benchmark writes it) with nothing else: the first paint, which makes its levels, then each of "Extents",
// zooms in and out and pans timed from the call to the painted buffer, against the bound of 50 ms.
void MeasureTrack(int vertices, int rounds)
{
    TQuarexCanvas canvas(nullptr);
    canvas.SetBounds(0, 0, 1280, 800);
    TPointPairVector points;
    points.reserve(static_cast<size_t>(vertices));
    for (int i = 0; i < vertices; ++i)
        points.emplace_back(500000 + i * 0.05, 4540000 + (i % 1000) * 0.01);
    canvas.DrawPolyline(points, canvas.LayerOpen("Track"), false);
    points = {};
    canvas.WorldExtents();
    const auto first = std::chrono::steady_clock::now();
    canvas.Paint();
    std::printf("track: %d vertices, client 1280 x 800; first paint %.1f ms\n", vertices,
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - first).count());
    std::vector<double> all;
    for (int round = 1; round <= rounds; ++round) {
        std::vector<double> times;
        const auto timed = [&](auto&& step) {
            const auto start = std::chrono::steady_clock::now();
            step();
            canvas.Paint();
            times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        };
        timed([&] { canvas.WorldExtents(); });
        for (int zoom = 0; zoom < 8; ++zoom)
            timed([&] { canvas.WorldZoom(0, 0.5, 250000 * 0.05 + 500000, 4540005); });
        for (int pan = 0; pan < 4; ++pan)
            timed([&] { canvas.WorldPan(canvas.GetWorldWidth() / 3, 0); });
        for (int zoom = 0; zoom < 8; ++zoom)
            timed([&] { canvas.WorldZoom(0, -1, 250000 * 0.05 + 500000, 4540005); });
        std::sort(times.begin(), times.end());
        std::printf("  round %d: extents, 8 zooms in, 4 pans, 8 zooms out: median %.2f ms, slowest %.2f ms; %s\n",
                    round, times[times.size() / 2], times.back(), bench::LoadText().c_str());
        all.insert(all.end(), times.begin(), times.end());
    }
    std::sort(all.begin(), all.end());
    std::printf("  all rounds: median %.2f ms, slowest %.2f ms: %.2f of the bound of 50 ms\n", all[all.size() / 2],
                all.back(), all.back() / 50);
}
} // namespace

int main(int argc, char** argv)
{
    int rounds = 3;
    const std::vector<double> sizes = bench::CommandLineNumbers(argc, argv, rounds);
    std::printf("before: %s\n", bench::LoadText().c_str());
    if (sizes.empty()) {
        Measure(100000, 8, rounds);
        Measure(1000000, 50, rounds);
        MeasureTrack(10000001, rounds);
    } else if (sizes[0] > 5000000) {
        MeasureTrack(static_cast<int>(sizes[0]), rounds);
    } else {
        Measure(static_cast<int>(sizes[0]), sizes.size() > 1 ? sizes[1] : 8, rounds);
    }
    std::printf("after:  %s\n", bench::LoadText().c_str());
    return 0;
}
