// The three ">" steps of Velmora's "Sound Velocity" window on a profile at the size the window accepts (just
// under 16 MiB, some 436,000 lines "<23-character stamp> sv,depth"), each clicked as the user clicks it, beside
// the bound of 2 s a step may take. Rounds alternate the three steps; each round runs in a child process of its
// own, with the machine's load.
//
// Run: build/bench/bench_sound_velocity_steps [rounds]    (QT_QPA_PLATFORM=offscreen)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "PeerRounds.h"
#include "daylogs/DataPaths.h"
#include "platform/vcl/Answerer.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/SysUtils.h"
#include "sounding/SoundVelocityFile.h"
#include "survey/USoundVelocity.h"

namespace {

constexpr double BoundSeconds = 2.0;

// A cast down to 200 m and up again, a sample every few centimetres, as a profiler logs it.
std::string ProfileText()
{
    std::string text;
    const std::uint64_t bytes = SoundVelocityFileBounds.MaxBytes - 1;
    char line[96];
    for (long i = 0;; ++i) {
        const long step = i % 8000;
        const double depth = (step < 4000 ? step : 8000 - step) * 0.05;
        const double sv = 1482.0 + depth * 0.04 + (i % 7) * 0.013;
        const int length = std::snprintf(line, sizeof line, "2024-03-01T12:%02ld:%02ld.%03ld %.3f,%.2f\r\n",
                                         i / 60000 % 60, i / 1000 % 60, i % 1000, sv, depth);
        if (text.size() + static_cast<size_t>(length) > bytes)
            break;
        text.append(line, static_cast<size_t>(length));
    }
    return text;
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(3, std::atoi(argv[1])) : 3;
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("xqm-bench-svp-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    ::setenv("XQM_INI_DIR", folder.c_str(), 1);
    ::setenv("XQM_ROOT", (folder / "root").c_str(), 1);
    const String path = (folder / "cast.svp").string();
    const std::string text = ProfileText();
    WriteFileAtomically(path, text);
    std::printf("profile %.1f MB, %ld lines; bound %.1f s a step\n", text.size() / 1e6,
                static_cast<long>(std::count(text.begin(), text.end(), '\n')), BoundSeconds);

    // The window is made in each child: a process forked from one that runs Qt's threads may hang.
    const auto openWindow = [&] {
        Application->Initialize();
        Answerer::UseScript();
        InitDataPaths();
        Application->CreateForm(fSVP);
        fSVP->Show();
        Answerer::QueueAnswer({mrOk, path});
        fSVP->BitBtn1Click(fSVP->BitBtn1);
        Application->ProcessMessages();
    };

    struct Step {
        const char* Name;
        std::function<void()> Click;
    };
    const std::vector<Step> steps = {
        {"> raw to samples", [] { fSVP->bRawToSVV->Click(); }},
        {"> samples to 1 m bins", [] { fSVP->bSVVtoAveragedSV->Click(); }},
        {"> bins to the column", [] { fSVP->bAveragedSVtoSVP->Click(); }},
    };
    std::vector<std::vector<double>> seconds(steps.size());
    bool ok = true;
    for (int round = 1; round <= rounds; ++round) {
        for (size_t s = 0; s < steps.size(); ++s) {
            // Each step from the window as the steps before it leave it, in a child of its own.
            const bench::TRun run = bench::OurRun(
                [&] {
                    openWindow();
                    for (size_t before = 0; before < s; ++before)
                        steps[before].Click();
                    Application->ProcessMessages();
                },
                [&] {
                    steps[s].Click();
                    Application->ProcessMessages();
                    const TStrings& column = *fSVP->mSVPColumn->Lines;
                    const int last = column.Count() - 1;
                    // The check of the result: the deepest line of the column and its velocity.
                    if (s == 2)
                        std::printf("    column: %d lines, 0-%d m, %s m/s at the bottom\n", column.Count(), last,
                                    last >= 0 ? column[last].c_str() : "-");
                    std::fflush(stdout);
                    const TStrings* written[] = {fSVP->mRawSVExtracted->Lines, fSVP->mSortedAveragedSV->Lines,
                                                 fSVP->mSVPColumn->Lines};
                    return written[s]->Count() > 0;
                });
            ok = ok && run.Ok;
            seconds[s].push_back(run.Seconds);
            std::printf("  round %d, %-24s %.3f s (%.2f of the bound, peak %.1f MB)%s; %s\n", round, steps[s].Name,
                        run.Seconds, run.Seconds / BoundSeconds, run.PeakBytes / 1e6, run.Ok ? "" : " FAILED",
                        bench::LoadText().c_str());
        }
    }
    for (size_t s = 0; s < steps.size(); ++s) {
        const double median = bench::Median(seconds[s]);
        std::printf("median of %d rounds, %-24s %.3f s = %.2f of the %.0f s bound\n", rounds, steps[s].Name, median,
                    median / BoundSeconds, BoundSeconds);
    }
    std::filesystem::remove_all(folder);
    return ok ? 0 : 1;
}
