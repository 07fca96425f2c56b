// DXF import of the map canvas on a large R12 drawing (lines, polylines with their vertices, texts and points,
// 85 MB by default) against GDAL's `ogrinfo -ro -al -so` on the same file in the same run, the two in turn for
// a number of rounds: median times, the speed-up over ogrinfo, peak memory beside the file size, and the load
// of the machine.
//
// Ours is the import alone (DXFLoad, in a child process whose memory is its own); ogrinfo's is its whole run.
//
// Run: build/bench/bench_dxf_import [megabytes] [rounds]    (QT_QPA_PLATFORM=offscreen without a display)
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "bench/PeerRounds.h"
#include "bench/R12Drawing.h"
#include "canvas/QuarexCanvas.h"
#include "platform/vcl/Answerer.h"

int main(int argc, char** argv)
{
    const double megabytes = argc > 1 ? std::atof(argv[1]) : 85;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "bench_dxf_import.dxf";
    const double fileBytes = bench::MakeR12Drawing(path, megabytes, bench::LoadText());
    if (fileBytes == 0)
        return 1;

    std::unique_ptr<TQuarexCanvas> canvas;
    const auto ours = [&] {
        return bench::OurRun(
            [&] {
                Answerer::UseScript();
                canvas = std::make_unique<TQuarexCanvas>(nullptr);
            },
            [&] { return canvas->DXFLoad(path.string()) && !canvas->Shapes.empty(); });
    };
    const bench::TComparison result = bench::Compare(rounds, ours, {"ogrinfo", "-ro", "-al", "-so", path.string()});

    bench::PrintComparison("import", "ogrinfo -al -so", rounds, result, fileBytes);
    std::printf("%s\n", bench::LoadText().c_str());
    std::filesystem::remove(path);
    return result.Ok ? 0 : 1;
}
