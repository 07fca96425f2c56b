#pragma once
// Window placements kept in Velmora's INI file, one section per form, named after the form's Name, with the
// keys "WindowState" (0 normal, 1 minimised, 2 maximised), "Left", "Top", "Width" and "Height".
#include <optional>
#include <vector>

#include "platform/vcl/Types.h"

class TCustomForm;

// Writes the form's WindowState and its current Left, Top, Width and Height (desktop pixels) to its section;
// nothing for a form that was never shown in this run.
void SaveFormPlacement(TCustomForm* Form);

// Restores the form's placement from its section. A saved maximised state maximises the form and leaves its
// bounds alone. With `WithSize` the form takes the saved Width and Height (default and any size below 1: the
// form's current one); without, it keeps its designed size. A window other than the main one whose section
// holds neither Left nor Top stays where it is, for its Position to place at its first showing
// (poDefaultPosOnly: clear of the main window's bars); so does one whose saved place would cover the main
// window's menu, tool bars or status bar or leave any of its frame off the screen. Otherwise the form goes to
// the saved Left and Top (default 0) with its Position set to poDesigned. The main window's bounds, saved or designed,
// are fitted with its frame to the monitors (PlaceOnMonitors, shrinking it where it is larger), so a placement
// saved on a monitor that is gone, with a larger desktop or at a larger scale never leaves it out of reach. A
// saved minimised state restores as a normal window.
void LoadFormPlacement(TCustomForm* Form, bool WithSize);

// The frame (desktop pixels) in which a window other than the main one opens at its next showing, when it goes
// back to its stored place (as LoadFormPlacement puts it there, in the size it had there); none when it has no
// such place and its Position places it.
std::optional<TRect> StoredFrame(const TCustomForm& Form);

// Where a window with the bounds `Saved` (desktop pixels, Right and Bottom outside) is restored on monitors
// with the work areas `WorkAreas` (at least one; the first is the primary monitor's). The window goes to the
// monitor whose work area it overlaps most, or to the primary one when it overlaps none. On each axis
// separately: with `MayResize` a window larger than the work area shrinks to it; a window that misses the
// work area on that axis moves to its start (left or top edge); one that sticks out is pulled in, its left or
// top edge last, so that the title bar stays reachable when the window is too large to fit.
TRect PlaceOnMonitors(const TRect& Saved, const std::vector<TRect>& WorkAreas, bool MayResize);
