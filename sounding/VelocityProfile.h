#pragma once
// A sound velocity profile as the office program's sounding merge takes it: lines of "depth velocity" (blanks or
// tabs between, '.' the decimal point), the depths whole metres one metre apart in order, each velocity that of
// its own depth. A line that does not begin with a number (a header such as "Depth(m) SV(m/s)", as CTD exports
// write one) and a blank line are skipped; every other line must be a depth and a velocity, so a profile is
// never read shifted by a line.
#include <vector>

#include "platform/vcl/StringList.h"

struct TVelocityProfile {
    int FirstDepth = 0;             // m, the depth of Velocities[0]
    std::vector<double> Velocities; // m/s, one per metre from FirstDepth on

    // The velocity of `depth` rounded to a whole metre, halves to the even metre. False, `velocity` untouched,
    // for a depth outside the profile.
    bool VelocityAt(double depth, double& velocity) const;
};

// Reads `lines` into `profile`. Returns "" when they hold a profile, else why not: the line's number from 1 and
// its fault ("line 4: depth \"2.5\" is not a whole metre"), or that no line holds a depth and a velocity.
// `profile` is then incomplete.
String ReadVelocityProfile(const TStrings& lines, TVelocityProfile& profile);
