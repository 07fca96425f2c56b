#pragma once
// The large R12 drawing of the DXF benchmarks, written as ezdxf and AutoCAD write them.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

namespace bench {

// Writes an R12 drawing of about `bytes` bytes as ezdxf and AutoCAD write them (codes right-aligned in
// three columns): a layer table, the model space block, then entities in turn: two LINEs, a POLYLINE of 12
// VERTEX records, a TEXT and two POINTs, over a 10 km survey area in grid coordinates.
inline bool WriteR12Drawing(const std::filesystem::path& path, std::uintmax_t bytes)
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
               "  0\nSECTION\n  2\nBLOCKS\n  0\nBLOCK\n  8\n0\n  2\n$MODEL_SPACE\n 70\n0\n 10\n0.0\n 20\n0.0\n 30\n0.0\n"
               "  3\n$MODEL_SPACE\n  0\nENDBLK\n  8\n0\n  0\nENDSEC\n"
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

// Writes the drawing of `megabytes` MB and says what it is with the machine's load; its size in bytes, 0 when
// it could not be written.
inline double MakeR12Drawing(const std::filesystem::path& path, double megabytes, const std::string& load)
{
    if (!WriteR12Drawing(path, static_cast<std::uintmax_t>(megabytes * 1e6))) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return 0;
    }
    const double bytes = static_cast<double>(std::filesystem::file_size(path));
    std::printf("file: %.1f MB R12 (lines, polylines of 12 vertices, texts, points); %s\n", bytes / 1e6, load.c_str());
    return bytes;
}

} // namespace bench
