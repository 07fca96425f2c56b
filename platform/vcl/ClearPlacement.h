#pragma once
// Where a window without a placement of its own opens, so that it never hides the main window's menu, tool
// bars or status bar (the operator's Start and Stop are there).
#include <vector>

#include "platform/vcl/Types.h"

struct TClearPlacementScene {
    TRect MainWindow;        // the main window's bounds
    TRect MapArea;           // the part of its client area that no bar covers
    std::vector<TRect> Taken; // the other windows shown
    TRect WorkArea;          // the monitor's work area
};

// The bounds for a window of `Width` x `Height` (all rectangles in desktop pixels, whole frames). Beside the
// main window first, 8 pixels off it: down the column to its right (and the columns right of the windows
// there), then to its left, then along the row below it and above it, at the first spot inside the work area
// that covers no taken window. Where there is none, inside the map area at the spot covering no taken window
// nearest the map's bottom-right corner, 48 pixels off its right and bottom edges (its top left holds tabs and
// the buttons that open windows). Where
// there is none either, a window larger than the map area goes beside the main window over the windows there,
// cascaded in 24-pixel steps from the first side with room; any other is cascaded in 24-pixel steps from that
// corner towards the map's top left, at the first corner no taken window starts at; a window
// larger than what is left is pulled back into the work area, never above or left of the map area while that
// is on screen.
TRect PlaceClearOf(int Width, int Height, const TClearPlacementScene& Scene);
