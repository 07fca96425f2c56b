// The sounding merge of the "Merge Position" tab on a long survey: a sounder log of 1,000,000 DPT lines (10 Hz)
// merged with a GGA log of 500,000 lines (5 Hz), both stamped as Brisko stamps them and running across two
// midnights. First the engine against the pandas merge_asof reference beside this file (sounding_merge_pandas.py,
// Debian's python3 with python3-pandas), both from the two log files to the merged file, alternating rounds with
// the machine's load; our peak memory is set beside the size of the logs. Then the same through the window, as
// the user merges (the logs loaded by the tab, "Process" clicked), against the same reference with the program's
// peak memory; then the steps one by one, and a close of the program during "Process".
//
// Run: build/bench/bench_sounding_merge [sounder-lines [gga-lines [rounds]]]    (QT_QPA_PLATFORM=offscreen)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <sys/resource.h>

#include "PeerRounds.h"
#include "gnss/sentences/NmeaChecksum.h"
#include "platform/os/Shell.h"
#include "platform/vcl/Answerer.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/StringList.h"
#include "platform/vcl/SysUtils.h"
#include "platform/vcl/Timer.h"
#include "transformcore/LogLines.h"
#include "transform/SVP.h"
#include "transformcore/SoundingMerge.h"
#include "transform/ZentovaStart.h"
#include "transform/uGeoForm.h"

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

template <class Step>
void Time(const char* what, Step step)
{
    const auto start = std::chrono::steady_clock::now();
    step();
    std::printf("%-52s %7.3f s   peak %7.1f MB\n", what, SecondsSince(start), PeakMegabytes());
}

// The stamp of `ms` milliseconds after 2024-03-01 22:00, as Brisko writes it.
String Stamp(long long ms)
{
    static const TDateTime start = EncodeDate(2024, 3, 1) + EncodeTime(22, 0, 0, 0);
    // Whole seconds from the start, nudged so that rounding never gives the second before.
    const TDateTime at = start + (static_cast<double>(ms / 1000) + 0.0005) / 86400.0;
    return FormatDateTime("yyyy-mm-dd hhnnss", at) + Format("%03d", static_cast<int>(ms % 1000));
}

String GgaLog(int lines)
{
    String text;
    text.reserve(static_cast<size_t>(lines) * 100);
    for (int i = 0; i < lines; ++i) {
        const long long ms = i * 200LL;
        const double north = 4100.0 + (i % 60000) * 0.0001;
        const double west = 2900.0 + (i % 45000) * 0.0002;
        text += Stamp(ms) + " " +
                NmeaSentenceOf(Format("GPGGA,%06d.%02d,%.4f,N,%09.4f,W,4,12,0.8,35.2,M,20.1,M,,", i % 240000,
                                    static_cast<int>(ms % 1000) / 10, north, west)) +
                "\r\n";
    }
    return text;
}

String SounderLog(int lines)
{
    String text;
    text.reserve(static_cast<size_t>(lines) * 50);
    for (int i = 0; i < lines; ++i)
        text += Stamp(i * 100LL + 30) + " " + NmeaSentenceOf(Format("SDDPT,%.2f,0.5", 5 + (i % 3000) * 0.01)) + "\r\n";
    return text;
}

// The steps one by one: the engine's (load, split, merge and write), then the window's (the logs into their memos,
// "Process").
void TimeSteps(const String& ggaFile, const String& sounderFile, const String& mergedFile)
{
    String ggaText, sounderText;
    Time("load both logs (search strings $GPGGA, DPT)", [&] {
        ggaText = LoadLogLines(ggaFile, "$GPGGA").Text;
        sounderText = LoadLogLines(sounderFile, "DPT").Text;
    });
    TStringList gga, sonar;
    Time("split into lines", [&] {
        gga.SetText(ggaText);
        sonar.SetText(sounderText);
    });
    TMergeSettings settings;
    settings.GapLimit = 3 * 200;
    settings.SensorType = "DPT";
    TMergeCounts counts;
    Time("merge, written as made", [&] {
        WriteMergedFile(mergedFile, MergeHeader(DateTimeToStr(Now()), "0.00", "0.00", "1500.00", false), sonar, gga,
                        settings, counts);
    });
    std::printf("%d records, %.1f MB\n", counts.Points, std::filesystem::file_size(mergedFile.c_str()) / 1e6);

    CreateZentovaForms();
    GeoForm->Show();
    Application->ProcessMessages();
    GeoForm->SensorFormatString->Text = "DPT";
    GeoForm->GPSIntervalEdit->Text = "200";
    Time("window: both logs into their memos", [&] {
        GeoForm->GPSMemo->Text = ggaText;
        GeoForm->SonarMemo->Text = sounderText;
    });
    Answerer::QueueAnswer({mrOk, ggaFile});
    GeoForm->dlg1->Execute();
    Time("window: Process (merge and write)", [&] { GeoForm->bConvertUTMClick(nullptr); });
    std::printf("merged file %.1f MB\n", std::filesystem::file_size(mergedFile.c_str()) / 1e6);
}

// The program closed a tenth of a second into "Process": the time from the close request until "Process"
// gives the window's thread back to the message loop, which then ends the program.
void TimeCloseDuringProcess()
{
    std::chrono::steady_clock::time_point closedAt;
    TTimer close(nullptr);
    close.Interval = 100;
    close.OnTimer = [&](TObject*) {
        if (closedAt == std::chrono::steady_clock::time_point()) {
            closedAt = std::chrono::steady_clock::now();
            GeoForm->Close();
        }
    };
    GeoForm->bConvertUTM->Click();
    const bool closed = closedAt != std::chrono::steady_clock::time_point();
    std::printf("window: closed during Process: %s %.3f s after the close request%s\n",
                closed ? "Process ended" : "the close came after Process ended,",
                closed ? SecondsSince(closedAt) : 0.0, Application->Terminated ? "" : "; FAILED: not closed");
}

} // namespace

int main(int argc, char** argv)
{
    const int sounderLines = argc > 1 ? std::atoi(argv[1]) : 1000000;
    const int ggaLines = argc > 2 ? std::atoi(argv[2]) : 500000;
    Application->Initialize();
    Answerer::UseScript();
    SetShellLauncher([](const std::vector<String>&) { return true; });

    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("xqm-bench-merge-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const String ggaFile = (folder / "gps.log").string();
    const String sounderFile = (folder / "sonar.log").string();
    WriteFileAtomically(ggaFile, GgaLog(ggaLines));
    WriteFileAtomically(sounderFile, SounderLog(sounderLines));
    std::printf("%d sounder lines (%.1f MB), %d GGA lines (%.1f MB)\n", sounderLines,
                std::filesystem::file_size(sounderFile.c_str()) / 1e6, ggaLines,
                std::filesystem::file_size(ggaFile.c_str()) / 1e6);

    const double inputBytes = static_cast<double>(std::filesystem::file_size(ggaFile.c_str()) +
                                                  std::filesystem::file_size(sounderFile.c_str()));
    const String mergedFile = ggaFile + "+SENSOR.log.csv";
    const int rounds = argc > 3 ? std::max(3, std::atoi(argv[3])) : 3;
    // From the two files to the merged file, as the tab does it: each log loaded with its search string, the
    // records written as they are made.
    const auto ours = [&] {
        return bench::OurRun([] {}, [&] {
            TStringList gga, sonar;
            gga.SetText(LoadLogLines(ggaFile, "$GPGGA").Text);
            sonar.SetText(LoadLogLines(sounderFile, "DPT").Text);
            TMergeSettings settings;
            settings.GapLimit = 3 * 200;
            settings.SensorType = "DPT";
            TMergeCounts counts;
            return WriteMergedFile(mergedFile, MergeHeader(DateTimeToStr(Now()), "0.00", "0.00", "1500.00", false),
                                   sonar, gga, settings, counts) &&
                   counts.Points > 0;
        });
    };
    const std::string python = "/usr/bin/python3";
    const std::string script =
        (std::filesystem::path(XQM_BENCH_SOURCE_DIR) / "sounding_merge_pandas.py").string();
    if (bench::PeerRun({python, "-c", "import pandas"}).Ok) {
        const bench::TComparison result =
            bench::Compare(rounds, ours, {python, script, ggaFile, sounderFile, mergedFile + ".pandas", "600"});
        bench::PrintComparison("merge", "pandas merge_asof", rounds, result, inputBytes);
        std::printf("peak memory raised by %.2f x the logs (%.1f MB)\n", result.OurRiseBytes / inputBytes,
                    inputBytes / 1e6);
        std::printf("records: merge %ld bytes, pandas %ld bytes\n",
                    static_cast<long>(std::filesystem::file_size(mergedFile.c_str())),
                    static_cast<long>(std::filesystem::file_size((mergedFile + ".pandas").c_str())));
    } else {
        std::printf("pandas reference skipped: %s cannot import pandas (Debian package python3-pandas)\n",
                    python.c_str());
        const bench::TRun run = ours();
        std::printf("merge alone: %.3f s, peak memory raised by %.2f x the logs\n", run.Seconds,
                    run.RiseBytes / inputBytes);
    }

    // Through the window as the user merges: both logs loaded with "NMEA GGA" and "NMEA SENSOR", then "Process";
    // timed from the first load until the merged file is written, against the same reference. The peak is the
    // whole program's, windows and memos included, beside the size of the logs.
    const auto window = [&] {
        return bench::OurRun(
            [] {
                CreateZentovaForms();
                GeoForm->Show();
                Application->ProcessMessages();
                GeoForm->SensorFormatString->Text = "DPT";
                GeoForm->GPSIntervalEdit->Text = "200";
            },
            [&] {
                Answerer::QueueAnswer({mrOk, ggaFile});
                GeoForm->SpeedButton55->Click();
                Answerer::QueueAnswer({mrOk, sounderFile});
                GeoForm->SpeedButton56->Click();
                std::filesystem::remove(mergedFile.c_str());
                GeoForm->bConvertUTM->Click();
                return std::filesystem::exists(mergedFile.c_str()) &&
                       String(GeoForm->Status->Panels->Items[2]->Text).find(" records written") != String::npos;
            });
    };
    if (bench::PeerRun({python, "-c", "import pandas"}).Ok) {
        const bench::TComparison result =
            bench::Compare(rounds, window, {python, script, ggaFile, sounderFile, mergedFile + ".pandas", "600"});
        bench::PrintComparison("window load and Process", "pandas merge_asof", rounds, result, inputBytes);
        std::printf("window: the program's peak is %.2f x the logs (goal 2), %.2f times faster than pandas (goal 3)"
                    "%s\n",
                    result.OurPeakBytes / inputBytes, result.PeerSeconds / result.OurSeconds,
                    result.Ok ? "" : "; FAILED");
    } else {
        const bench::TRun run = window();
        std::printf("window load and Process: %.3f s, the program's peak %.2f x the logs%s\n", run.Seconds,
                    run.PeakBytes / inputBytes, run.Ok ? "" : "; FAILED");
    }

    TimeSteps(ggaFile, sounderFile, mergedFile);
    TimeCloseDuringProcess();

    delete GeoForm;
    GeoForm = nullptr;
    std::filesystem::remove_all(folder);
    return 0;
}
