#pragma once
// Where a window without a placement of its own opens, so that it never hides the main window's menu, tool
// bars or status bar (the operator's Start and Stop are there).
#include <vector>

#include "platform/vcl/Types.h"

struct TClearPlacementScene {
    TRect MainWindow;        // the main window's bounds
    TRect MapArea;           // the part of its client area that no bar covers
    std::vector<TRect> Taken; // the other windows shown, and what must stay in sight on the map
    TRect WorkArea;          // the monitor's work area
    int TitleBar = 20;       // the height of a frame's title bar
    int MinHeight = 0;       // a sizeable window's least height (frame); 0 for a window that keeps its height
    std::vector<TRect> Stored = {}; // where windows not shown yet open: kept clear of while there is room
    std::vector<TRect> Kept = {};   // the first fields of shown windows that the user must fill: never covered
                                    // where any spot on the screen leaves them in sight
};

// The bounds for a window of `Width` x `Height`, or less high (all rectangles in desktop pixels, whole
// frames). Beside the main window first, 8 pixels off it: down the column to its right (and the columns right
// of the windows there), then to its left, then along the row below it and above it, at the first spot inside
// the work area that covers no taken window. Where there is none, inside the map area at the spot covering no
// taken window nearest the map's bottom-right corner, 48 pixels off its right and bottom edges (its top left
// holds tabs and the buttons that open windows). Where there is none either, over the taken windows where each
// one's title bar stays in sight, clear of the bars and of the kept fields, at any such spot on the screen (a
// sizeable window cut down towards its least height for it): whole first, then covering the least of them,
// then nearest the map's bottom-right corner; where no such spot exists, the same where each one's close
// button at least stays in sight. Where there is none either, a window larger than the map area goes beside the
// main window over the windows there, cascaded from the first side with room, their title bars left in sight
// where they can be. Each of these off the kept fields first, then, where none is, over them. Where there is
// none either (the main window fills the screen), the spot on the screen covering the least: of the kept fields first, then of the main
// window's menu and tool bars, of its other bars, of the taken windows, of their title bars; then one no other
// window starts at, nearest the map's bottom-right corner. A window larger than the screen keeps its top left
// on it. The stored places count as taken windows where a spot clear of them all exists; where none does, the
// window is placed among those shown alone.
TRect PlaceClearOf(int Width, int Height, const TClearPlacementScene& Scene);

// The bounds for a window of `Width` x `Height` that works on the window `Beside` (a keyboard that types into
// it): whole in the work area, off `Beside` by a margin, to its right, else its left, else below or above it,
// level with its top as far as the work area allows; where no side has room, over it at the work area's edge
// farthest from its top left (where its first fields are).
TRect PlaceBeside(int Width, int Height, const TRect& Beside, const TRect& WorkArea);
