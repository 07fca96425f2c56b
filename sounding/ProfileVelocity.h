#pragma once
// The sound velocity of a profile at a depth, for the survey program's depth correction and the office
// program's sounding merge. A profile has one line per whole metre, line i for i metres; the velocity (m/s)
// is the last field of its line ("1493.00", or "12 1493.00" with the depth in front), '.' the decimal point.
#include "platform/vcl/StringList.h"

// How a depth picks its whole metre: halves up (trunc(depth + 0.5)) or to the even metre.
enum class TDepthRounding { HalfUp, HalfToEven };

// The velocity of the line of `depth` rounded to a whole metre. False, `velocity` untouched, for a depth
// whose line is not in the profile and for a line whose last field is no finite number.
bool ProfileVelocity(const TStrings& profile, double depth, TDepthRounding rounding, double& velocity);
