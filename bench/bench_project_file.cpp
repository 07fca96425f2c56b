// The project file against its bounds, on the same file in the same run: the open of a 200,000-shape drawing
// (a survey-like mix of points, lines, texts, polylines, rectangles and circles on three layers) against
// reading its bytes and inflating them in one zlib call (goal: within 1.5 times), and the save of that drawing and of a day's track
// (one polyline of 3,000,000 vertices) against the open of the same file (goal: within 2 times). Rounds
// alternate the baseline, the open and the save; the medians and their ratios are printed with the machine's
// load. Last, one polyline of 10,000,001 vertices is saved and opened again: whatever is saved opens.
//
// Run: QT_QPA_PLATFORM=offscreen build/bench/bench_project_file [shapes [track vertices [long track]]]
//          [--rounds N]        (a size of 0 leaves that part out)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <vector>

#include <zlib.h>

#include "bench/PeerRounds.h"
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

// A day's track along a survey line near 41 N, in grid metres.
void FillTrack(TQuarexCanvas& canvas, int vertices)
{
    TPointPairVector points;
    points.reserve(static_cast<size_t>(vertices));
    for (int i = 0; i < vertices; ++i)
        points.emplace_back(500000 + i * 0.05, 4540000 + (i % 1000) * 0.01);
    canvas.DrawPolyline(points, canvas.LayerOpen("Track"), false);
}

double SecondsOf(const std::function<bool()>& work, bool& ok)
{
    const auto start = bench::Clock::now();
    ok = work() && ok;
    return bench::SecondsSince(start);
}

// The least any reader of the file must do: read its bytes and inflate them in one call into a text of the
// size it will have (known from the round before).
bool ReadAndInflate(const std::filesystem::path& path, size_t& textBytes)
{
    String bytes;
    if (!ReadFileBytes(path.string(), bytes) || bytes.size() < 4)
        return false;
    String text(textBytes, '\0');
    uLongf size = static_cast<uLongf>(text.size());
    const int status = uncompress(reinterpret_cast<Bytef*>(text.data()), &size,
                                  reinterpret_cast<const Bytef*>(bytes.data() + 4), static_cast<uLong>(bytes.size() - 4));
    return status == Z_OK && size == textBytes;
}

// Alternating rounds of reading and inflating the file, opening it and saving the drawing again.
void Measure(const char* what, TQuarexCanvas& drawing, const std::filesystem::path& path, int rounds)
{
    bool ok = drawing.CadSave(path.string(), -1);
    std::vector<double> baseSeconds, openSeconds, saveSeconds;
    size_t textBytes = 0;
    {
        String bytes, text;
        ok = ok && ReadFileBytes(path.string(), bytes) && UnpackProjectText(bytes, text);
        textBytes = text.size();
    }
    for (int round = 1; round <= rounds && ok; ++round) {
        const double base = SecondsOf([&] { return ReadAndInflate(path, textBytes); }, ok);
        const double open = SecondsOf([&] {
            TQuarexCanvas opened(nullptr);
            return opened.CadLoad(path.string(), -1, -1, 0) && opened.Shapes.size() == drawing.Shapes.size();
        }, ok);
        const double save = SecondsOf([&] { return drawing.CadSave(path.string(), -1); }, ok);
        std::printf("  round %d: read+inflate %.3f s, open %.3f s, save %.3f s; %s\n", round, base, open, save,
                    bench::LoadText().c_str());
        baseSeconds.push_back(base);
        openSeconds.push_back(open);
        saveSeconds.push_back(save);
    }
    const double base = bench::Median(baseSeconds);
    const double open = bench::Median(openSeconds);
    const double save = bench::Median(saveSeconds);
    std::printf("%s: %zu shapes, text %.1f MB, file %.1f MB%s\n", what, drawing.Shapes.size(), textBytes / 1e6,
                ok ? std::filesystem::file_size(path) / 1e6 : 0.0, ok ? "" : "  FAILED");
    std::printf("  median of %d: read+inflate %.3f s, open %.3f s, save %.3f s\n", rounds, base, open, save);
    std::printf("  open / (read+inflate) %.2f (goal 1.5), save / open %.2f (goal 2)\n", open / base, save / open);
}

// A save and an open of one long polyline, once: it opens whole.
void SaveAndReopen(int vertices, const std::filesystem::path& path)
{
    TQuarexCanvas drawing(nullptr);
    FillTrack(drawing, vertices);
    bool saved = true, opened = true;
    const double save = SecondsOf([&] { return drawing.CadSave(path.string(), -1); }, saved);
    TQuarexCanvas reopened(nullptr);
    const double open = SecondsOf([&] {
        const auto* track = reopened.CadLoad(path.string(), -1, -1, 0) && reopened.Shapes.size() == 1
                                ? dynamic_cast<const TQPolyline*>(reopened.Shapes.front().get())
                                : nullptr;
        return track && track->Points.size() == static_cast<size_t>(vertices);
    }, opened);
    std::printf("one polyline of %d vertices: saved %s in %.3f s (%.1f MB), opened %s in %.3f s%s%s\n", vertices,
                saved ? "" : "NOT", save, saved ? std::filesystem::file_size(path) / 1e6 : 0.0, opened ? "" : "NOT",
                open, opened ? "" : ": ", opened ? "" : reopened.LoadFailure.c_str());
}
} // namespace

int main(int argc, char** argv)
{
    int rounds = 3;
    const std::vector<double> sizes = bench::CommandLineNumbers(argc, argv, rounds);
    const auto size = [&sizes](size_t i, int otherwise) {
        return i < sizes.size() ? static_cast<int>(sizes[i]) : otherwise;
    };
    const int shapes = size(0, 200000);
    const int track = size(1, 3000000);
    const int longTrack = size(2, 10000001);
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "bench_project_file.xqm";

    std::printf("before: %s\n", bench::LoadText().c_str());
    if (shapes > 0) {
        TQuarexCanvas drawing(nullptr);
        FillDrawing(drawing, shapes);
        Measure("mixed drawing", drawing, path, rounds);
    }
    if (track > 0) {
        TQuarexCanvas drawing(nullptr);
        FillTrack(drawing, track);
        Measure("day's track", drawing, path, rounds);
    }
    if (longTrack > 0)
        SaveAndReopen(longTrack, path);
    std::filesystem::remove(path);
    std::printf("after:  %s\n", bench::LoadText().c_str());
    return 0;
}
