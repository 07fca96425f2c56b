#include "transform/FitReport.h"

#include <algorithm>
#include <climits>
#include <memory>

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

void TFitReport::Run(const std::function<void()>& work)
{
    // The settings are read here, once: their providers read the precision window.
    const TScopedEngineSettings settings(SettingsReadNow());
    TProgressLoop progress(static_cast<int>(std::min<long long>(FExpectedLines, INT_MAX)), true, true);
    RunWhilePainting(work, [&] {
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
        window->HelmertMemo->Lines->SetText(std::move(FText));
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
