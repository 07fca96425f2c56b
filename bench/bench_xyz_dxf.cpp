// Load time of XYZ point files (a gridded survey and scattered soundings, 1,000,000 points each by default)
// and the time and size of the R12 DXF export of the scattered drawing.
//
// Run: build/bench_xyz_dxf [points]    (QT_QPA_PLATFORM=offscreen without a display)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>

#include "canvas/QuarexCanvas.h"
#include "platform/vcl/SysUtils.h"

namespace {
double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// `count` lines "easting northing depth": a 1 m grid 500 columns wide, or random positions in 10 km. (A first
// row of 1000 or more would be judged scattered: the grid test sees only the first 1000 points.)
String PointFile(int count, bool grid)
{
    std::mt19937 random(99);
    std::uniform_real_distribution<double> position(0, 10000);
    std::uniform_real_distribution<double> depth(2, 40);
    String text;
    for (int i = 0; i < count; ++i) {
        const double x = grid ? 500000 + i % 500 : 500000 + position(random);
        const double y = grid ? 4500000 + i / 500 : 4500000 + position(random);
        text += Format("%.3f %.3f %.2f\r\n", x, y, depth(random));
    }
    return text;
}

// Loads the file into a fresh canvas; returns false when the load failed.
bool TimeLoad(const char* what, const std::filesystem::path& path, TQuarexCanvas& canvas)
{
    const auto start = std::chrono::steady_clock::now();
    const bool loaded = canvas.XYZLoad(path.string(), 0, 0, 0);
    std::printf("XYZ load, %s: %.3f s, %zu shapes (%s)\n", what, SecondsSince(start), canvas.Shapes.size(),
                canvas.Shapes.empty() ? "none" : canvas.Shapes.front()->Kind == 1 ? "grid cells" : "points");
    return loaded;
}
} // namespace

int main(int argc, char** argv)
{
    const int count = argc > 1 ? std::atoi(argv[1]) : 1000000;
    const std::filesystem::path folder = std::filesystem::temp_directory_path();
    const std::filesystem::path gridPath = folder / "bench_xyz_grid.xyz";
    const std::filesystem::path scatterPath = folder / "bench_xyz_scatter.xyz";
    const std::filesystem::path dxfPath = folder / "bench_xyz_dxf.dxf";
    if (!WriteFileAtomically(gridPath.string(), PointFile(count, true)) ||
        !WriteFileAtomically(scatterPath.string(), PointFile(count, false))) {
        std::fprintf(stderr, "cannot write the point files into %s\n", folder.c_str());
        return 1;
    }

    TQuarexCanvas grid(nullptr);
    TQuarexCanvas scattered(nullptr);
    const bool loaded = TimeLoad("grid", gridPath, grid) && TimeLoad("scattered", scatterPath, scattered);

    const auto start = std::chrono::steady_clock::now();
    const bool saved = scattered.DXFSave(dxfPath.string());
    std::printf("DXF export of the scattered drawing: %.3f s, %ju bytes\n", SecondsSince(start),
                static_cast<uintmax_t>(saved ? std::filesystem::file_size(dxfPath) : 0));

    std::filesystem::remove(gridPath);
    std::filesystem::remove(scatterPath);
    std::filesystem::remove(dxfPath);
    return loaded && saved ? 0 : 1;
}
