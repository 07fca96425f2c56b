#pragma once
// What the readers of coordinate files say about the lines they refuse or doubt, in the same words on every
// path (grid loads and direct conversions): the refused lines, the first ones with their reasons, the lines
// whose latitude or longitude lies beyond 90 or 180 degrees, and the first line that looks like decimal commas.
#include <utility>
#include <vector>

#include "platform/vcl/Types.h"

// At most this many refused lines are named one by one; the count covers them all.
inline constexpr int ListedRefusals = 10;

struct TLineFindings {
    long long Refused = 0;
    std::vector<std::pair<long long, String>> Listed; // the first refused lines (from 1) and their reasons
    long long DecimalCommaLine = 0;                   // the first line that looks like decimal commas; 0: none
    long long NotGeographical = 0;                    // lines beyond 90 or 180 degrees
    std::vector<std::pair<long long, String>> NotGeographicalLines; // the first of them and why

    void Refuse(long long line, const String& reason);
    void NoteNotGeographical(long long line, const String& reason);
    void NoteDecimalCommas(long long line);
    // Adds the findings of the lines that follow these ones, whose numbers count from 1 after `linesBefore`.
    void Append(const TLineFindings& later, long long linesBefore);
    // "3 lines refused:\nLine 4: latitude minutes 60 are not below 60.", the not-geographical warning naming
    // the lines beyond 90 or 180 degrees, and the decimal-comma warning, each when there is something to say.
    std::vector<String> Warnings() const;
};
