// Start of Velmora without a display: from the program entry to the first painted main window, with all
// seventeen windows created, the style applied and the main window's show done (no INI file: first start).
// The first start includes the start of Qt; the later ones free every window and create them again.
//
// Run: QT_QPA_PLATFORM=offscreen build/bench/bench_velmora_start [starts]
#include <chrono>
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "daylogs/DataPaths.h"
#include "platform/vcl/Application.h"
#include "survey/VelmoraForms.h"
#include "survey/unavigation.h"

namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::time_point since)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

// Creates the windows, shows the main window and lets events run until the map canvas has painted.
void StartVelmora()
{
    CreateVelmoraForms();
    FNav->Show();
    while (FNav->fcad->Dirty)
        Application->ProcessMessages();
}

void FreeVelmora()
{
    while (Application->ComponentCount() > 0)
        delete Application->Components(Application->ComponentCount() - 1);
}

} // namespace

int main(int argc, char** argv)
{
    const auto begin = Clock::now();
    const int starts = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    const std::filesystem::path scratch =
        std::filesystem::temp_directory_path() / ("xqm-bench-velmora-" + std::to_string(::getpid()));
    std::filesystem::create_directories(scratch / "ini");
    ::setenv("XQM_ROOT", (scratch / "root").c_str(), 1);
    ::setenv("XQM_INI_DIR", (scratch / "ini").c_str(), 1);

    InitDataPaths();
    Application->Initialize();
    ApplyVelmoraTheme();
    Application->Title = "Velmora";
    StartVelmora();
    const double first = Milliseconds(begin);

    double total = 0;
    double slowest = 0;
    for (int i = 1; i < starts; ++i) {
        FreeVelmora();
        const auto again = Clock::now();
        StartVelmora();
        const double ms = Milliseconds(again);
        total += ms;
        slowest = std::max(slowest, ms);
    }
    std::printf("first start (Qt included) to the painted main window: %.1f ms\n", first);
    if (starts > 1)
        std::printf("later starts: mean %.1f ms, slowest %.1f ms over %d\n", total / (starts - 1), slowest,
                    starts - 1);
    FreeVelmora();
    std::filesystem::remove_all(scratch);
    return 0;
}
