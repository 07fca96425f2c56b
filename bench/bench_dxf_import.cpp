// DXF import of a large R12 drawing (lines, polylines with their vertices, texts and points, 85 MB by
// default) against GDAL's `ogrinfo -al -so` on the same file in the same run: the load time, the speed-up
// over ogrinfo and the import's peak memory beside the file size.
//
// Run: build/bench/bench_dxf_import [megabytes]    (QT_QPA_PLATFORM=offscreen without a display)
// The import runs in a child process, so that its peak resident memory is its own.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "canvas/QuarexCanvas.h"
#include "platform/vcl/Answerer.h"

namespace {
double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Writes an R12 drawing of about `bytes` bytes as ezdxf and AutoCAD write them (codes right-aligned in
// three columns): a layer table, then entities in turn: two LINEs, a POLYLINE of 12 VERTEX records, a TEXT
// and two POINTs, over a 10 km survey area in grid coordinates.
bool WriteDrawing(const std::filesystem::path& path, std::uintmax_t bytes)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    std::mt19937 random(2024);
    std::uniform_real_distribution<double> east(500000, 510000), north(4500000, 4510000), step(-20, 20);
    std::fputs("  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1009\n  0\nENDSEC\n"
               "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nLAYER\n 70\n2\n"
               "  0\nLAYER\n  2\nTRACKS\n 70\n0\n 62\n5\n  6\nCONTINUOUS\n"
               "  0\nLAYER\n  2\nSOUNDINGS\n 70\n0\n 62\n1\n  6\nCONTINUOUS\n  0\nENDTAB\n  0\nENDSEC\n"
               "  0\nSECTION\n  2\nENTITIES\n",
               file);
    std::uintmax_t written = 0;
    char text[512];
    for (long i = 0; written < bytes; ++i) {
        const double x = east(random), y = north(random);
        int n = 0;
        switch (i % 6) {
        case 0:
        case 1:
            n = std::snprintf(text, sizeof text,
                              "  0\nLINE\n  8\nTRACKS\n 10\n%.3f\n 20\n%.3f\n 30\n0.0\n 11\n%.3f\n 21\n%.3f\n 31\n0.0\n", x,
                              y, x + step(random), y + step(random));
            break;
        case 2: {
            n = std::snprintf(text, sizeof text, "  0\nPOLYLINE\n  8\nTRACKS\n 66\n1\n 70\n0\n");
            std::fwrite(text, 1, static_cast<size_t>(n), file);
            written += static_cast<std::uintmax_t>(n);
            for (int v = 0; v < 12; ++v) {
                n = std::snprintf(text, sizeof text, "  0\nVERTEX\n  8\nTRACKS\n 10\n%.3f\n 20\n%.3f\n 30\n0.0\n",
                                  x + step(random), y + step(random));
                std::fwrite(text, 1, static_cast<size_t>(n), file);
                written += static_cast<std::uintmax_t>(n);
            }
            n = std::snprintf(text, sizeof text, "  0\nSEQEND\n  8\nTRACKS\n");
            break;
        }
        case 3:
            n = std::snprintf(text, sizeof text,
                              "  0\nTEXT\n  8\nSOUNDINGS\n 10\n%.3f\n 20\n%.3f\n 30\n0.0\n 40\n2.5\n  1\n%.1f\n", x, y,
                              2 + (i % 400) / 10.0);
            break;
        default:
            n = std::snprintf(text, sizeof text, "  0\nPOINT\n  8\nSOUNDINGS\n 10\n%.3f\n 20\n%.3f\n 30\n0.0\n", x, y);
            break;
        }
        std::fwrite(text, 1, static_cast<size_t>(n), file);
        written += static_cast<std::uintmax_t>(n);
    }
    std::fputs("  0\nENDSEC\n  0\nEOF\n", file);
    return std::fclose(file) == 0;
}

// Runs `work` in a child process; its exit status, and its peak resident memory in bytes.
template <class Work>
int InChild(Work&& work, long& peakBytes)
{
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0)
        std::_Exit(work());
    int status = 0;
    rusage usage{};
    if (child < 0 || wait4(child, &status, 0, &usage) != child)
        return -1;
    peakBytes = usage.ru_maxrss * 1024L;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
} // namespace

int main(int argc, char** argv)
{
    const double megabytes = argc > 1 ? std::atof(argv[1]) : 85;
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "bench_dxf_import.dxf";
    if (!WriteDrawing(path, static_cast<std::uintmax_t>(megabytes * 1e6))) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return 1;
    }
    const double fileBytes = static_cast<double>(std::filesystem::file_size(path));
    std::printf("file: %.1f MB R12 (lines, polylines of 12 vertices, texts, points)\n", fileBytes / 1e6);

    // A child that only starts: what the process needs before any import.
    long baseBytes = 0;
    InChild([] { return 0; }, baseBytes);

    long peakBytes = 0;
    double importSeconds = 0;
    const auto start = std::chrono::steady_clock::now();
    const int imported = InChild(
        [&] {
            Answerer::UseScript();
            TQuarexCanvas canvas(nullptr);
            const auto begin = std::chrono::steady_clock::now();
            const bool loaded = canvas.DXFLoad(path.string());
            std::printf("DXFLoad: %.3f s, %zu shapes\n", SecondsSince(begin), canvas.Shapes.size());
            std::fflush(stdout);
            return loaded ? 0 : 1;
        },
        peakBytes);
    importSeconds = SecondsSince(start);

    const auto ogrStart = std::chrono::steady_clock::now();
    const std::string command = "ogrinfo -ro -al -so '" + path.string() + "' > /dev/null 2>&1";
    const int ogrStatus = std::system(command.c_str());
    const double ogrSeconds = SecondsSince(ogrStart);

    std::printf("import process (start, load, exit): %.3f s\n", importSeconds);
    if (ogrStatus == 0)
        std::printf("ogrinfo -al -so: %.3f s; import %.1f times faster\n", ogrSeconds, ogrSeconds / importSeconds);
    else
        std::printf("ogrinfo -al -so: not run (gdal-bin missing?)\n");
    std::printf("peak memory of the import: %.1f MB (%.2f x the file; process start alone %.1f MB)\n",
                (peakBytes - baseBytes) / 1e6, (peakBytes - baseBytes) / fileBytes, baseBytes / 1e6);
    std::filesystem::remove(path);
    return imported == 0 ? 0 : 1;
}
