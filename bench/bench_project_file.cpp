// Save and load times of a project file with 200,000 shapes (a survey-like mix of points, lines, texts,
// polylines, rectangles and circles on three layers), and the file and text sizes.
//
// Run: build/bench_project_file [shapes]    (QT_QPA_PLATFORM=offscreen without a display)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>

#include "canvas/ProjectStream.h"
#include "canvas/QuarexCanvas.h"
#include "platform/vcl/SysUtils.h"

namespace {
void FillDrawing(TQuarexCanvas& canvas, int count)
{
    std::mt19937 random(4242);
    std::uniform_real_distribution<double> easting(500000, 510000);
    std::uniform_real_distribution<double> northing(4500000, 4510000);
    std::uniform_real_distribution<double> offset(-25, 25);
    const int soundings = canvas.LayerOpen("Soundings");
    const int tracks = canvas.LayerOpen("Track lines");
    const int vessel = canvas.LayerOpen("~~Quarex Vessel");
    canvas.SetLayerPenFg(tracks, clBlue);
    for (int i = 0; i < count; ++i) {
        const double x = easting(random);
        const double y = northing(random);
        switch (i % 10) {
        case 0:
        case 1:
        case 2:
        case 3: canvas.DrawPoint(x, y, soundings); break;
        case 4:
        case 5: canvas.DrawLine(x, y, x + offset(random), y + offset(random), tracks); break;
        case 6: canvas.TextAdd(soundings, FloatToStrF(offset(random) + 30, ffFixed, 10, 1), x, y, 0); break;
        case 7: {
            TPointPairVector points;
            for (int k = 0; k < 8; ++k)
                points.emplace_back(x + k * 3.0, y + offset(random));
            canvas.DrawPolyline(points, tracks, i % 20 == 7);
            break;
        }
        case 8: canvas.DrawRectangle(x, y, x + 5, y + 5, soundings); break;
        default: canvas.DrawCircle(x, y, 2.5, vessel); break;
        }
    }
}

double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
} // namespace

int main(int argc, char** argv)
{
    const int count = argc > 1 ? std::atoi(argv[1]) : 200000;
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "bench_project_file.xqm";

    TQuarexCanvas canvas(nullptr);
    FillDrawing(canvas, count);

    auto start = std::chrono::steady_clock::now();
    if (!canvas.CadSave(path.string(), -1)) {
        std::fprintf(stderr, "save failed: %s\n", path.c_str());
        return 1;
    }
    const double saveSeconds = SecondsSince(start);

    String bytes, text;
    ReadFileBytes(path.string(), bytes);
    UnpackProjectText(bytes, text);

    TQuarexCanvas loaded(nullptr);
    start = std::chrono::steady_clock::now();
    const bool read = loaded.CadLoad(path.string(), -1, -1, 0);
    const double loadSeconds = SecondsSince(start);
    start = std::chrono::steady_clock::now();
    loaded.CadLoad(path.string(), -1, -1, 2);
    const double addSeconds = SecondsSince(start);
    std::filesystem::remove(path);
    if (!read || loaded.Shapes.size() != 2 * canvas.Shapes.size()) {
        std::fprintf(stderr, "load failed or lost shapes\n");
        return 1;
    }

    std::printf("shapes            %zu\n", canvas.Shapes.size());
    std::printf("text              %.1f MB\n", text.size() / 1e6);
    std::printf("file              %.1f MB\n", bytes.size() / 1e6);
    std::printf("save              %.3f s\n", saveSeconds);
    std::printf("load, replace     %.3f s\n", loadSeconds);
    std::printf("load, add         %.3f s (onto the same drawing)\n", addSeconds);
    return 0;
}
