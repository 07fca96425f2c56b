#pragma once
// Values the canvas overlays read but other parts of the survey program own: the main window rewrites the
// GNSS status from its map timer, the survey settings choose the event label style. They live here, with
// their start-up values, so the canvas library links on its own.
#include <cstddef>

#include "platform/vcl/Graphics.h"
#include "platform/vcl/Types.h"

// One-line GNSS status of the status box; empty means no box. Start-up value: empty.
extern AnsiString GGAStatusText;
// GGA fix quality of the GNSS component (0 no fix .. 5 float RTK). Start-up value: 0.
extern int GGAFixQuality;
// True while the status is old (realtime stopped, receiver silent, port lost): the box is drawn grey whatever
// the fix quality. Start-up value: false.
extern bool GGAStatusStale;
// The status text from this character on is old whatever the fix (the depth of a silent sounder): drawn
// grey. Start-up value: npos (none).
extern size_t GGAStatusStaleFrom;
// The colours of an old value on every live display: a light grey ground and a dark grey text, 5.7:1.
constexpr TColor StaleDisplayColor = RGB(0xD8, 0xD8, 0xD8);
constexpr TColor StaleTextColor = RGB(0x50, 0x50, 0x50);
// Point size of the event labels. Start-up value: 24.
extern int EventLabelFontSize;
// Colour of the event labels. Start-up value: red.
extern TColor EventLabelColor;
