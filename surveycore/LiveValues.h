#pragma once
// The one rule of how old a live value may be, which the survey rows and every display of the run follow: a
// fix, a depth or a speed taken more than LiveValueMaxAgeSeconds ago is old. A row whose fix is old gets GPS
// quality 0; a display of an old value turns grey.
#include "platform/vcl/Types.h"

constexpr double LiveValueMaxAgeSeconds = 2;

// True when a value taken at `taken` is still live at `now`. A value never taken (0) is not.
bool LiveAt(TDateTime taken, TDateTime now);

// When each live value of the run was taken last: 0 while there is none (before the first, and after a Stop,
// a lost port or a receiver without a fix).
struct TLiveSources {
    TDateTime Fix = 0;
    TDateTime Depth = 0;
    TDateTime Speed = 0;
};

// Which of them are live at `now`.
struct TLiveStates {
    bool Fix = false;
    bool Depth = false;
    bool Speed = false;
};
TLiveStates LiveStates(const TLiveSources& sources, TDateTime now);
