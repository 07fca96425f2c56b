#include "transform/FitReport.h"

#include <algorithm>
#include <climits>
#include <exception>
#include <memory>
#include <thread>
#include <vector>

#include "geodesy/EngineSettings.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/LargeText.h"
#include "transform/ProgressLoop.h"

namespace {

// About the bytes of a report line: an ID and three numbers with their tabs.
constexpr long long ReportLineBytes = 64;

} // namespace

TFitReport::TFitReport(long long expectedLines) : FExpectedLines(std::max(1LL, expectedLines))
{
    // The text grows in one piece: growing by doubling would copy a long report many times.
    ReserveLargeText(FText, static_cast<size_t>(FExpectedLines * ReportLineBytes));
}

void TFitReport::Add(const String& line)
{
    if (FStopAsked.load(std::memory_order_relaxed))
        Abort();
    FText += line;
    FText += "\r\n";
    FLines.fetch_add(1, std::memory_order_relaxed);
}

void TFitReport::AddGrid(const TPointGrid& grid, int columns)
{
    String line;
    for (int row = 0; row < grid.RowCount(); ++row) {
        line.clear();
        for (int col = 0; col < columns; ++col) {
            line += grid.Cell(col, row);
            line += '\t';
        }
        Add(line);
    }
}

void TFitReport::AddPointLines(int rows, const std::function<String(int row)>& lineOf)
{
    const int points = std::max(0, rows - 1);
    // Parts of some thousand points, on at most four threads: the lines of a large report are most of its time.
    constexpr int PointsAPart = 4000;
    const int threads =
        std::clamp(std::min(static_cast<int>(std::thread::hardware_concurrency()), points / PointsAPart), 1, 4);
    const int perPart = (points + threads - 1) / std::max(threads, 1);
    std::vector<String> parts(static_cast<size_t>(threads));
    std::vector<std::exception_ptr> failures(static_cast<size_t>(threads));
    const auto makePart = [&](int part) {
        try {
            String& text = parts[static_cast<size_t>(part)];
            const int first = 1 + part * perPart, last = std::min(points, first + perPart - 1);
            text.reserve(static_cast<size_t>(std::max(0, last - first + 1)) * ReportLineBytes);
            for (int row = first; row <= last; ++row) {
                if (FStopAsked.load(std::memory_order_relaxed))
                    Abort();
                text += lineOf(row);
                text += "\r\n";
                FLines.fetch_add(1, std::memory_order_relaxed);
            }
        } catch (...) {
            failures[static_cast<size_t>(part)] = std::current_exception();
        }
    };
    {
        std::vector<std::jthread> helpers;
        for (int part = 1; part < threads; ++part)
            helpers.emplace_back(makePart, part);
        makePart(0);
    }
    for (const std::exception_ptr& failure : failures)
        if (failure)
            std::rethrow_exception(failure);
    for (const String& part : parts)
        FText += part;
}

void TFitReport::Run(const std::function<void()>& work)
{
    // The settings are read here, once: their providers read the precision window.
    const TScopedEngineSettings settings(SettingsReadNow());
    TProgressLoop progress(static_cast<int>(std::min<long long>(FExpectedLines, INT_MAX)), true, true);
    RunWhilePainting(
        [&] {
            work();
            // The text is cut into lines on this thread as well: for a long report that takes a while.
            FReport.SetText(std::move(FText));
        },
        [&] {
            if (!progress.Running(FLines.load()) || Application->Terminated)
                FStopAsked = true;
        });
    progress.ResetBar();
    if (FStopAsked)
        Abort();
}

void TFitReport::Show(TComponent* owner)
{
    const std::unique_ptr<TFormOutput> window(new TFormOutput(owner));
    FormOutput = window.get();
    try {
        window->HelmertMemo->Lines->TakeLines(std::move(FReport));
        // The window is sized to the report's widest line, measured while the windows keep answering; a close
        // of the program meanwhile shows no report.
        bool measured = false;
        {
            const int lines = window->HelmertMemo->Lines->Count();
            TProgressLoop progress(lines, true);
            measured = window->MeasureReport(
                [&](int done) { return progress.Running(done) && !Application->Terminated; });
            progress.ResetBar();
        }
        if (!measured)
            Abort();
        window->ShowModal();
    } catch (...) {
        FormOutput = nullptr;
        throw;
    }
    FormOutput = nullptr;
}

String MetreText(long double value)
{
    return FloatToStrF(value, ffFixed, 20, DistanceDecimals());
}
