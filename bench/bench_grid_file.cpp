// Loading a large geographic point file into the geographic grid of the TM tab (`utmDMS`): the largest file the
// open handlers hand to a reader (500,000 lines; larger ones are converted file to file). Reports the load time,
// the first repaint of the grid at its last rows and the process's peak memory before and after, then the
// times of the angle toggle, the save and the clearing of that grid.
//
// Run: build/bench/bench_grid_file [lines]    (QT_QPA_PLATFORM=offscreen without a display)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <sys/resource.h>

#include "platform/vcl/Application.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/SysUtils.h"
#include "transform/ConversionGrid.h"
#include "transform/GridAngleFormat.h"
#include "transform/GridFileReaders.h"
#include "transform/GridTextFiles.h"
#include "transform/GridTitles.h"

namespace {
double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double PeakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

// `count` lines "ID latitude-dms longitude-dms height", TAB-separated as the program saves them.
String GeographicFile(int count)
{
    String text;
    for (int i = 0; i < count; ++i) {
        const int seconds = i % 3600;
        text += Format("P%d\t40 %d %d.%04d\t29 %d %d.%04d\t%d.%03d\r\n", i + 1, seconds / 60, seconds % 60, i % 10000,
                       (seconds + 7) % 60, (seconds + 11) % 60, (i * 7) % 10000, 10 + i % 90, i % 1000);
    }
    return text;
}

template <class Step>
void Time(const char* what, Step step)
{
    const auto start = std::chrono::steady_clock::now();
    step();
    std::printf("%-44s %7.3f s   peak %7.1f MB\n", what, SecondsSince(start), PeakMegabytes());
}
} // namespace

int main(int argc, char** argv)
{
    const int lines = argc > 1 ? std::atoi(argv[1]) : 500000;
    Application->Initialize();
    const std::filesystem::path folder = std::filesystem::temp_directory_path();
    const String path = (folder / "bench_grid_file.txt").string();
    const String saved = (folder / "bench_grid_file_saved.txt").string();
    if (!WriteFileAtomically(path, GeographicFile(lines))) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return 1;
    }
    std::printf("%d lines, %.1f MB file\n", lines, std::filesystem::file_size(path) / 1048576.0);

    TForm form(nullptr);
    form.SetBounds(0, 0, 900, 700);
    TStringGrid* utmDMS = CreateConversionGrid(&form);
    utmDMS->Parent = &form;
    utmDMS->Color = GeographicGridColor;
    SetGridHeader(utmDMS, GeographicTitles);
    form.Show();
    Application->ProcessMessages();
    FitGridColumns(utmDMS);
    std::printf("%-44s %7s     peak %7.1f MB\n", "window shown, empty grid", "", PeakMegabytes());

    bool loaded = false;
    Time("LoadGeographicFile into utmDMS", [&] { loaded = LoadGeographicFile(path, utmDMS).Opened; });
    if (!loaded || utmDMS->RowCount != lines + 1) {
        std::fprintf(stderr, "load failed: %d rows\n", utmDMS->RowCount.Get());
        return 1;
    }
    Time("first repaint, then at the last row", [&] {
        Application->ProcessMessages();
        utmDMS->Row = lines;
        utmDMS->Repaint();
        Application->ProcessMessages();
    });
    Time("ToggleGridAngleFormat (DMS to D)", [&] { ToggleGridAngleFormat(utmDMS); });
    Time("SaveGridAsText", [&] { SaveGridAsText(utmDMS, saved, TabSeparatorCode); });
    Time("ClearGrid", [&] {
        ClearGrid(utmDMS);
        Application->ProcessMessages();
    });
    std::filesystem::remove(path);
    std::filesystem::remove(saved);
    return 0;
}
