// The least-squares fits of Zentova (2-D affine, 2-D similarity, seven-parameter Helmert) at 20,000 common
// points, at the most a fit takes (MaxFitPoints) and at 1,000,000, which is refused before it starts, beside the
// bounds of 1 s, 10 s and 10 s, with the peak memory each fit adds (bytes a point: it must stay flat as the
// points grow). Then the fits through the window as the user first meets them, the "Report" box ticked: the
// three fits of 20,000 points and Helmert of MaxFitPoints, until the report window shows and is closed, beside
// bounds of 1 s and 3 s, with the processor seconds of the process (all its threads): on a busy machine what
// one quiet core would take, and the longest stretch in which the window's thread ran no event (goal about
// 100 ms: the window answers throughout). Rounds alternate the fits; each fit runs in a child process of its own,
// with the machine's load.
//
// Run: build/bench/bench_fits [rounds [windows]]    (QT_QPA_PLATFORM=offscreen; "windows": the windows alone)
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "PeerRounds.h"
#include "geodesy/TransformationFits.h"
#include "platform/vcl/Answerer.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/SysUtils.h"
#include "platform/vcl/Timer.h"
#include "transform/ZentovaStart.h"
#include "transform/uGeoForm.h"

namespace {

// A control-point grid of cell texts, row 0 the header.
class TCellGrid : public TPointGrid {
public:
    std::vector<std::array<String, 7>> Rows{1};
    int RowCount() const override { return static_cast<int>(Rows.size()); }
    void SetRowCount(int rows) override { Rows.resize(static_cast<size_t>(rows)); }
    String Cell(int col, int row) const override { return Rows[static_cast<size_t>(row)][static_cast<size_t>(col)]; }
    void SetCell(int col, int row, const String& text) override
    {
        Rows[static_cast<size_t>(row)][static_cast<size_t>(col)] = text;
    }
};

String Number(double value)
{
    return FloatToStrF(value, ffFixed, 18, 4);
}

// 2-D points: source x, y over some kilometres at a false easting, target an affine image with millimetres of
// noise.
std::array<String, 7> PlanePoint(int i)
{
    const double x = 500000 + (i * 7919LL % 100003) * 0.05, y = 4500000 + (i * 104729LL % 99991) * 0.05;
    const double noise = (i % 13 - 6) * 0.001;
    return {"P" + std::to_string(i), Number(x), Number(y), Number(1000 + 1.0002 * x - 0.0003 * y + noise),
            Number(-2000 + 0.0003 * x + 0.9998 * y - noise), "", ""};
}

// 3-D points: local ECEF over some kilometres, WGS-84 a datum shift of a few arc-seconds and ppm away.
std::array<String, 7> SpacePoint(int i)
{
    const double x = 4200000 + (i * 7919LL % 100003) * 0.1, y = 300000 + (i * 104729LL % 99991) * 0.1,
                 z = 4700000 + (i * 15485863LL % 99989) * 0.1;
    const double e = 4.8e-6, k = 1 + 3.2e-6, noise = (i % 11 - 5) * 0.001;
    return {"H" + std::to_string(i),
            Number(120 + k * (x + e * y - 2 * e * z) + noise),
            Number(-80 + k * (-e * x + y + 3 * e * z) - noise),
            Number(45 + k * (2 * e * x - 3 * e * y + z) + noise),
            Number(x),
            Number(y),
            Number(z)};
}

TCellGrid Grid(int points, std::array<String, 7> (*point)(int))
{
    TCellGrid grid;
    grid.Rows.reserve(static_cast<size_t>(points) + 1);
    for (int i = 0; i < points; ++i)
        grid.Rows.push_back(point(i));
    return grid;
}

struct TFitCase {
    const char* Name;
    std::array<String, 7> (*Point)(int);
    std::function<bool(const TCellGrid&)> Fit;
};

// The fit of a grid of `points` in a child process of its own.
bench::TRun RunFit(const TFitCase& fit, int points)
{
    TCellGrid grid;
    return bench::OurRun([&] { grid = Grid(points, fit.Point); },
                         [&] {
                             // A refusal is what a fit of too many points must give.
                             try {
                                 return fit.Fit(grid);
                             } catch (const Exception& e) {
                                 std::printf("    refused: %s\n", e.Message.c_str());
                                 std::fflush(stdout);
                                 return grid.RowCount() - 1 > MaxFitPoints;
                             }
                         });
}

struct TWindowCase {
    const char* Name;
    int Points;
    double Bound;
    std::array<String, 7> (*Point)(int);
    TStringGrid* (*Grid)();
    TCheckBox* (*Box)();
    TSpeedButton* (*Button)();
};

// The window: the grid filled, the tab's estimate clicked with its "Report" box ticked, as the user first meets it;
// timed until the report window shows and until it is closed again.
bench::TRun RunWindow(const TWindowCase& shown)
{
    return bench::OurRun(
        [&] {
            Application->Initialize();
            Answerer::UseScript();
            CreateZentovaForms();
            GeoForm->Show();
            TStringGrid* grid = shown.Grid();
            grid->RowCount = shown.Points + 1;
            for (int i = 0; i < shown.Points; ++i) {
                const std::array<String, 7> point = shown.Point(i);
                for (int col = 0; col < grid->ColCount; ++col)
                    grid->Cells[col][i + 1] = point[static_cast<size_t>(col)];
            }
            shown.Box()->Checked = true;
            Application->ProcessMessages();
        },
        [&] {
            const auto start = bench::Clock::now();
            bool reported = false;
            Answerer::SetResponder([&](const TDialogRequest& request) -> TDialogAnswer {
                if (request.Kind == TDialogKind::ModalForm && !reported) {
                    Application->ProcessMessages();
                    reported = true;
                    std::printf("    report window shown after %.3f s\n", bench::SecondsSince(start));
                    std::fflush(stdout);
                    return {mrCancel};
                }
                if (request.Kind == TDialogKind::Message && request.Text == "The data will be lost. Save it now?")
                    return {mrNo};
                std::printf("    unexpected: %s\n", request.Text.c_str());
                return Answerer::CancelAnswer(request);
            });
            // The longest stretch in which the window's thread let no event run: a timer of 10 ms notes the
            // gaps between its ticks.
            auto last = bench::Clock::now();
            double longest = 0;
            const auto tick = [&] {
                const auto now = bench::Clock::now();
                longest = std::max(longest, std::chrono::duration<double>(now - last).count());
                last = now;
            };
            TTimer gaps(nullptr);
            gaps.Interval = 10;
            gaps.OnTimer = [&](TObject*) { tick(); };
            shown.Button()->Click();
            Application->ProcessMessages();
            tick();
            std::printf("    longest stretch without events on the window's thread: %.0f ms (goal 100)\n",
                        longest * 1000);
            std::fflush(stdout);
            return reported;
        });
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(3, std::atoi(argv[1])) : 3;
    const bool windowsAlone = argc > 2 && std::string(argv[2]) == "windows";
    const std::vector<TFitCase> fits = {
        {"affine", PlanePoint, [](const TCellGrid& g) { return std::isfinite(double(EstimateAffine(g).A1)); }},
        {"similarity", PlanePoint, [](const TCellGrid& g) { return std::isfinite(double(EstimateSimilarity(g).Scale)); }},
        {"Helmert", SpacePoint, [](const TCellGrid& g) { return std::isfinite(double(EstimateHelmert(g).Scale)); }},
    };
    struct TSize {
        int Points;
        double Bound;
    };
    const TSize sizes[] = {{20000, 1.0}, {MaxFitPoints, 10.0}, {1000000, 10.0}};
    const size_t sizeCount = windowsAlone ? 0 : std::size(sizes);
    std::vector<std::vector<double>> seconds(fits.size() * sizeCount), perPoint(fits.size() * sizeCount);
    const std::vector<TWindowCase> windowCases = {
        {"affine", 20000, 1.0, PlanePoint, [] { return GeoForm->AffineGr; }, [] { return GeoForm->ChkBoxAfn; },
         [] { return GeoForm->SpeedButton17; }},
        {"similarity", 20000, 1.0, PlanePoint, [] { return GeoForm->SimilarityGrd; },
         [] { return GeoForm->ChkBoxSml; }, [] { return GeoForm->SpeedButton20; }},
        {"Helmert", 20000, 1.0, SpacePoint, [] { return GeoForm->helmStrGrd; }, [] { return GeoForm->ChkBoxHlm; },
         [] { return GeoForm->SpeedButton23; }},
        {"Helmert", MaxFitPoints, 3.0, SpacePoint, [] { return GeoForm->helmStrGrd; },
         [] { return GeoForm->ChkBoxHlm; }, [] { return GeoForm->SpeedButton23; }},
    };
    std::vector<std::vector<double>> window(windowCases.size()), windowCpu(windowCases.size());
    bool ok = true;
    for (int round = 1; round <= rounds; ++round) {
        for (size_t s = 0; s < sizeCount; ++s)
            for (size_t f = 0; f < fits.size(); ++f) {
                const bench::TRun run = RunFit(fits[f], sizes[s].Points);
                ok = ok && run.Ok;
                const size_t c = s * fits.size() + f;
                seconds[c].push_back(run.Seconds);
                perPoint[c].push_back(static_cast<double>(run.RiseBytes) / sizes[s].Points);
                std::printf("  round %d, %-10s %7d points: %.3f s (%.2f of %.0f s), +%.1f MB = %.0f bytes a point%s; "
                            "%s\n",
                            round, fits[f].Name, sizes[s].Points, run.Seconds, run.Seconds / sizes[s].Bound,
                            sizes[s].Bound, run.RiseBytes / 1e6, perPoint[c].back(), run.Ok ? "" : " FAILED",
                            bench::LoadText().c_str());
            }
        for (size_t w = 0; w < windowCases.size(); ++w) {
            const TWindowCase& shown = windowCases[w];
            const bench::TRun run = RunWindow(shown);
            ok = ok && run.Ok;
            window[w].push_back(run.Seconds);
            windowCpu[w].push_back(run.CpuSeconds);
            std::printf("  round %d, window %-10s %6d points, report shown and closed: %.3f s (%.2f of %.0f s), "
                        "%.3f s of processor, +%.1f MB%s; %s\n",
                        round, shown.Name, shown.Points, run.Seconds, run.Seconds / shown.Bound, shown.Bound,
                        run.CpuSeconds, run.RiseBytes / 1e6, run.Ok ? "" : " FAILED", bench::LoadText().c_str());
        }
    }
    for (size_t s = 0; s < sizeCount; ++s)
        for (size_t f = 0; f < fits.size(); ++f) {
            const size_t c = s * fits.size() + f;
            const double median = bench::Median(seconds[c]);
            std::printf("median of %d rounds, %-10s %7d points: %.3f s = %.2f of the %.0f s bound, %.0f bytes a "
                        "point\n",
                        rounds, fits[f].Name, sizes[s].Points, median, median / sizes[s].Bound, sizes[s].Bound,
                        bench::Median(perPoint[c]));
        }
    for (size_t w = 0; w < windowCases.size(); ++w)
        std::printf("median of %d rounds, window %-10s %6d points with its report: %.3f s = %.2f of the %.0f s bound; "
                    "%.3f s of processor = %.2f of it\n",
                    rounds, windowCases[w].Name, windowCases[w].Points, bench::Median(window[w]),
                    bench::Median(window[w]) / windowCases[w].Bound, windowCases[w].Bound,
                    bench::Median(windowCpu[w]), bench::Median(windowCpu[w]) / windowCases[w].Bound);
    return ok ? 0 : 1;
}
