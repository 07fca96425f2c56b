// The main window's Import of a point list of 1,000,000 lines (a point and its depth label each, so two
// million shapes), then Save of the resulting drawing and Open of that project into an empty drawing: the
// time of each step, the project file's size and the memory the imported shapes hold. First the map canvas's
// own point import (XYZLoad) of the same points, in a process of its own: the memory of a point shape alone.
//
// Run: QT_QPA_PLATFORM=offscreen build/bench/bench_point_list_import [lines]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>


#include "bench/PeerRounds.h"
#include "bench/VelmoraMainWindow.h"
#include "canvas/QuarexCanvas.h"
#include "daylogs/DataPaths.h"
#include "platform/vcl/Answerer.h"
#include "survey/unavigation.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since)
{
    return std::chrono::duration<double>(Clock::now() - since).count();
}

// "number,easting,northing,depth" lines over a 10 km survey area, as an echo sounder log exports them; without
// the number, "easting northing depth" lines of an XYZ file.
void WritePointList(const std::filesystem::path& path, long lines, bool numbered)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    std::mt19937 random(2024);
    std::uniform_real_distribution<double> east(500000, 510000), north(4500000, 4510000), depth(-40, -2);
    for (long i = 1; i <= lines; ++i) {
        const double x = east(random), y = north(random), z = depth(random);
        if (numbered)
            std::fprintf(file, "%ld,%.3f,%.3f,%.3f\r\n", i, x, y, z);
        else
            std::fprintf(file, "%.3f %.3f %.3f\n", x, y, z);
    }
    std::fclose(file);
}

// The canvas's XYZ import of the points in a child process: its time, the resident bytes per point shape it
// leaves (the shape and its entry in the shape list) and the peak of the process.
bool ImportXyzPoints(const std::filesystem::path& xyz)
{
    std::unique_ptr<TQuarexCanvas> canvas;
    const bench::TRun run = bench::OurRun([&] { canvas = std::make_unique<TQuarexCanvas>(nullptr); },
                                          [&] {
                                              const long before = bench::ResidentBytes();
                                              const auto start = Clock::now();
                                              if (!canvas->XYZLoad(xyz.string(), 0, 0, 0))
                                                  return false;
                                              const double seconds = Seconds(start);
                                              const size_t shapes = canvas->Shapes.size();
                                              std::printf("canvas XYZ import: %7.2f s  (%zu point shapes, %.1f "
                                                          "bytes each, peak %.1f MB)\n",
                                                          seconds, shapes,
                                                          static_cast<double>(bench::ResidentBytes() - before) /
                                                              static_cast<double>(std::max<size_t>(shapes, 1)),
                                                          bench::PeakResidentBytes() / 1e6);
                                              std::fflush(stdout);
                                              return true;
                                          });
    return run.Ok;
}

} // namespace

int main(int argc, char** argv)
{
    const long lines = argc > 1 ? std::atol(argv[1]) : 1000000;
    const bench::TVelmoraMainWindow window("points");
    const std::filesystem::path& folder = window.Folder;

    // What a shape itself takes; the rest of each figure below is its entry in the shape list and the unused
    // ends of the memory's blocks.
    std::printf("objects:           point shape %zu bytes, text shape %zu bytes\n", sizeof(TQPoint), sizeof(TQText));
    const std::filesystem::path list = folder / "soundings.csv";
    WritePointList(list, lines, true);
    std::printf("point list: %ld lines, %.1f MB\n", lines, std::filesystem::file_size(list) / 1e6);
    const std::filesystem::path xyz = folder / "soundings.xyz";
    WritePointList(xyz, lines, false);
    if (!ImportXyzPoints(xyz))
        return 1;

    Answerer::QueueAnswer(TDialogAnswer(mrOk, list.string()));
    const long residentBefore = bench::ResidentBytes();
    auto start = Clock::now();
    FNav->Import1Click(FNav);
    const double importSeconds = Seconds(start);
    const size_t shapes = FNav->fcad->Shapes.size();
    const double perShape = static_cast<double>(bench::ResidentBytes() - residentBefore) / std::max<size_t>(shapes, 1);
    std::printf("import:            %7.2f s  (%zu shapes, %.1f bytes each, peak %.1f MB)\n", importSeconds, shapes,
                perShape, bench::PeakResidentBytes() / 1e6);

    start = Clock::now();
    FNav->Save1Click(FNav);
    const double saveSeconds = Seconds(start);
    String saved;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(DataPaths.XqmFolder)))
        saved = entry.path().string();
    std::printf("save:              %7.2f s  (%.1f MB)\n", saveSeconds, std::filesystem::file_size(saved) / 1e6);

    Answerer::QueueAnswer(mrYes);
    FNav->New1Click(FNav);
    Answerer::QueueAnswer(TDialogAnswer(mrOk, saved));
    start = Clock::now();
    FNav->Open1Click(FNav);
    const double openSeconds = Seconds(start);
    const size_t opened = FNav->fcad->Shapes.size();
    std::printf("open:              %7.2f s  (%zu shapes)\n", openSeconds, opened);
    std::printf("save then open:    %7.2f s\n", saveSeconds + openSeconds);
    // The drawing must come back whole, or the times mean nothing.
    return opened == shapes ? 0 : 1;
}
