// Two of Velmora's tool windows at their heaviest: a run-line generation that stops at the cap of lines
// (spacing 0.001 m along a 100 m route, through the window onto the map canvas), and a repaint of the sound
// velocity graph with a 1,000-point profile.
//
// Run: QT_QPA_PLATFORM=offscreen build/bench/bench_survey_tool_windows
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "daylogs/DataPaths.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/StringList.h"
#include "surveycore/SoundVelocityProfile.h"
#include "survey/URunlines.h"
#include "survey/VelmoraForms.h"
#include "survey/uSVPGraph.h"
#include "survey/unavigation.h"

namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::time_point since)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

struct TTimes {
    double Median = 0;
    double Best = 0;
};

template <class Run>
TTimes Time(int repeats, Run&& run)
{
    std::vector<double> times;
    for (int i = 0; i < repeats; ++i) {
        const auto start = Clock::now();
        run();
        times.push_back(Milliseconds(start));
    }
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times.front()};
}

} // namespace

int main()
{
    const std::filesystem::path scratch =
        std::filesystem::temp_directory_path() / ("xqm-bench-tools-" + std::to_string(::getpid()));
    std::filesystem::create_directories(scratch / "ini");
    ::setenv("XQM_ROOT", (scratch / "root").c_str(), 1);
    ::setenv("XQM_INI_DIR", (scratch / "ini").c_str(), 1);
    InitDataPaths();
    Application->Initialize();
    CreateVelmoraForms();

    fRunline1->eSpacing->Text = "0.001";
    fRunline1->eLength->Text = "100";
    const TTimes generation = Time(5, [] { fRunline1->SetRoute({{0, 0}, {100, 0}}); });
    std::printf("run lines, generation stopped at the cap (%s): median %.1f ms, best %.1f ms\n",
                String(fRunline1->lRouteStatus->Caption).c_str(), generation.Median, generation.Best);

    TStringList bins;
    for (int d = 0; d < 1000; ++d)
        bins.Add(BinLine(d, 1480 + 20 * std::sin(d / 50.0), 3));
    fSVPGraph->PaintBox1->Align = alNone;
    fSVPGraph->PaintBox1->SetBounds(0, 0, 700, 500);
    fSVPGraph->LoadPoints(bins);
    TBitmap buffer;
    buffer.SetSize(700, 500);
    const TTimes repaint = Time(21, [&] { fSVPGraph->PaintTo(buffer.Canvas); });
    std::printf("sound velocity graph, repaint of %zu points: median %.2f ms, best %.2f ms\n",
                fSVPGraph->ProfilePoints.size(), repaint.Median, repaint.Best);

    while (Application->ComponentCount() > 0)
        delete Application->Components(Application->ComponentCount() - 1);
    std::filesystem::remove_all(scratch);
    return 0;
}
