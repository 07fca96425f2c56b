#pragma once
// Pictures of the desktop's monitors.
//
// Tests replace the desktop with SetScreenSource: a list of monitor rectangles and a capture that paints them.
#include <functional>
#include <vector>

#include "platform/vcl/Graphics.h"
#include "platform/vcl/Types.h"

struct TScreenSource {
    // The monitors in the system's order, as rectangles in desktop coordinates.
    std::function<std::vector<TRect>()> Monitors;
    // Copies the desktop rectangle into the bitmap, which has its size already; false when it cannot.
    std::function<bool(const TRect& rect, TBitmap& bitmap)> Capture;
};

// Replaces the desktop (tests); an empty source restores the real one.
void SetScreenSource(TScreenSource source);

// The monitors of the desktop, in the system's order.
std::vector<TRect> ScreenMonitorRects();

// A 24-bit bitmap of the rectangle's size holding what the desktop shows there (monitor by monitor, so a
// rectangle across monitors is pieced together). False, with the bitmap's pixels undefined, when the desktop
// could not be read.
bool CaptureScreenRect(const TRect& rect, TBitmap& bitmap);
