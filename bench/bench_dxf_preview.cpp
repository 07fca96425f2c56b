// The DXF preview of Zentova ("Open DXF" on the tab "KMZ DXF Tools") on a large R12 drawing (lines, polylines
// with their vertices, texts and points, 85 MB by default) against GDAL's `ogrinfo -ro -al -so` on the same
// file in the same run, the two in turn for a number of rounds: median times, the speed-up over ogrinfo, peak
// memory beside the file size and the load of the machine. Then a file of one 200 MB line without a break,
// which both must refuse in bounded memory.
//
// Ours is the click on the open button with the file chosen, up to its message (the window made before, in a
// child process whose memory is its own); ogrinfo's is its whole run.
//
// Run: build/bench/bench_dxf_preview [megabytes] [rounds]    (QT_QPA_PLATFORM=offscreen without a display)
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/PeerRounds.h"
#include "bench/R12Drawing.h"
#include "platform/vcl/Answerer.h"
#include "platform/vcl/Application.h"
#include "transform/ZentovaStart.h"
#include "transform/uGeoForm.h"

namespace {

// The preview of the file through the open button; true when its message is the one that starts with
// `expected`.
bench::TRun PreviewRun(const std::filesystem::path& folder, const std::filesystem::path& path,
                       const std::string& expected)
{
    return bench::OurRun(
        [&] {
            setenv("XQM_INI_DIR", folder.c_str(), 1);
            Application->Initialize();
            Answerer::UseScript();
            CreateZentovaForms();
            Answerer::QueueAnswer(TDialogAnswer(mrOk, path.string()));
        },
        [&] {
            GeoForm->bDXFOpen->Click();
            const auto& requests = Answerer::Requests();
            return !requests.empty() && requests.back().Text.rfind(expected, 0) == 0;
        });
}

} // namespace

int main(int argc, char** argv)
{
    const double megabytes = argc > 1 ? std::atof(argv[1]) : 85;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("xqm-bench-dxf-preview-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path path = folder / "drawing.dxf";
    const double fileBytes = bench::MakeR12Drawing(path, megabytes, bench::LoadText());
    if (fileBytes == 0)
        return 1;
    const bench::TComparison result = bench::Compare(
        rounds, [&] { return PreviewRun(folder, path, "Loaded "); }, {"ogrinfo", "-ro", "-al", "-so", path.string()});
    bench::PrintComparison("preview", "ogrinfo -al -so", rounds, result, fileBytes);

    // One line of 200 MB: refused by both, in memory far below the line's size.
    const std::filesystem::path longLine = folder / "long_line.dxf";
    if (std::FILE* file = std::fopen(longLine.c_str(), "wb")) {
        std::fputs("  0\nSECTION\n  2\nENTITIES\n  0\nPOINT\n 10\n", file);
        const std::string block(1 << 20, '7');
        for (int i = 0; i < 200; ++i)
            std::fwrite(block.data(), 1, block.size(), file);
        std::fclose(file);
    }
    const bench::TRun refused = PreviewRun(folder, longLine, "Failed to load DXF file: ");
    const bench::TRun peer = bench::PeerRun({"ogrinfo", "-ro", "-al", "-so", longLine.string()});
    std::printf("200 MB line: preview %s in %.3f s (raised by %.1f MB); ogrinfo %s in %.3f s (peak %.1f MB)\n",
                refused.Ok ? "refused" : "NOT REFUSED", refused.Seconds, refused.RiseBytes / 1e6,
                peer.Ok ? "exited with 0" : "failed", peer.Seconds, peer.PeakBytes / 1e6);
    std::printf("%s\n", bench::LoadText().c_str());
    std::filesystem::remove_all(folder);
    return result.Ok && refused.Ok ? 0 : 1;
}
