#pragma once
// The report of one estimate of the fit tabs: a report window made for it, its lines gathered apart and handed
// to the window in one change when it is shown (a window told of every line of a report of many thousand points
// lays its text out anew each time), shown modally when the tab asks for it and freed when the estimate ends,
// also by a failure.
#include "platform/vcl/Grids.h"
#include "platform/vcl/StringList.h"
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
    // Puts the lines into the window and shows it modally.
    void Show();

private:
    TFormOutput* FWindow;
    TStringList FLines;
};

// A metre value of a report or a grid: fixed, with the distance decimals of the precision window.
String MetreText(long double value);
