#pragma once
// The report of one estimate of the fit tabs: a report window made for it, its lines put straight into the
// window's lines in one update that the window is told of when it is shown (a window told of every line of a
// report of many thousand points lays its text out anew each time, and a copy of the lines would cost as much
// as writing them), shown modally when the tab asks for it and freed when the estimate ends, also by a failure.
#include "platform/vcl/Grids.h"
#include "transform/uFormOutput.h"

class TFitReport {
public:
    // Creates the window with `owner` as its owner, sets FormOutput to it, empties its text and opens the update
    // of its lines.
    explicit TFitReport(TComponent* owner);
    // Frees the window and sets FormOutput back to null.
    ~TFitReport();
    TFitReport(const TFitReport&) = delete;
    TFitReport& operator=(const TFitReport&) = delete;

    void Add(const String& line);
    // One line per row of `grid`, the title row first: every cell's text followed by a tab.
    void AddGrid(TStringGrid* grid);
    // Ends the update of the window's lines and shows it modally.
    void Show();

private:
    TFormOutput* FWindow;
};

// A metre value of a report or a grid: fixed, with the distance decimals of the precision window.
String MetreText(long double value);
