#pragma once
// One estimate of the fit tabs with its report. The work (the estimate and every line of the report) runs on a
// thread of its own while the progress window shows how far the report has come and the main window keeps
// painting, taking no input; it reads the grid's cells as they stood at the start (TFitPoints), never a window.
// The report's text is made whole and cut into lines by the work; a fresh report window takes the lines and is
// sized to them while the progress window shows and the windows keep answering, then shown modally when the tab
// asks for it; the window is freed when the estimate ends. Closing the program while it is sized shows no
// report (Show raises EAbort).
//
// "Cancel" on the progress window, closing that window, or closing the program ask the work to stop: it stops
// at its next report line, and nothing of it is used (Run raises EAbort: no label changes, no report shows).
#include <atomic>
#include <functional>

#include "geodesy/PointGrid.h"
#include "platform/vcl/StringList.h"
#include "transform/uFormOutput.h"

class TFitReport {
public:
    // `expectedLines`: about as many lines as the report will have, for the bar.
    explicit TFitReport(long long expectedLines);

    // A line of the report; raises EAbort once a stop was asked. Called by the work.
    void Add(const String& line);
    // One line per row of `grid`, the title row first: every cell's text followed by a tab.
    void AddGrid(const TPointGrid& grid, int columns);
    // One line per point, rows 1 to rows - 1 in order, each `lineOf(row)`: made in parallel parts on a few
    // threads, so `lineOf` must only read what no one changes meanwhile. Raises what `lineOf` raised, and
    // EAbort once a stop was asked.
    void AddPointLines(int rows, const std::function<String(int row)>& lineOf);

    // Runs `work`, which must touch no window, on a thread of its own with the progress window shown, until it
    // ends; raises what it raised, and EAbort when a stop was asked, also one asked after its last line.
    void Run(const std::function<void()>& work);

    // Puts the lines into a new report window (owned by `owner`, FormOutput while it lives), shows it modally and
    // frees it; raises EAbort when the program is closed before the window shows.
    void Show(TComponent* owner);

private:
    long long FExpectedLines;
    String FText;
    TStringList FReport; // the text cut into lines, at the end of the work
    std::atomic<long long> FLines{0};
    std::atomic<bool> FStopAsked{false};
};

// A metre value of a report or a grid: fixed, with the distance decimals of the precision window.
String MetreText(long double value);
