#pragma once
// The report of one estimate of the fit tabs: a report window made for it, filled line by line, shown
// modally when the tab asks for it and freed when the estimate ends, also by a failure.
#include "platform/vcl/Grids.h"
#include "transform/uFormOutput.h"

class TFitReport {
public:
    // Creates the window with `owner` as its owner, sets FormOutput to it and empties its text.
    explicit TFitReport(TComponent* owner);
    // Frees the window and sets FormOutput back to null.
    ~TFitReport();
    TFitReport(const TFitReport&) = delete;
    TFitReport& operator=(const TFitReport&) = delete;

    void Add(const String& line);
    // One line per row of `grid`, the title row first: every cell's text followed by a tab.
    void AddGrid(TStringGrid* grid);
    // Shows the window modally.
    void Show();

private:
    TFormOutput* FWindow;
};

// A metre value of a report or a grid: fixed, with the distance decimals of the precision window.
String MetreText(long double value);
