/*
 * Keeps the fixes in a deque, oldest first. Add appends an entry, or replaces the newest when it
 * has the same read time, and trims old entries. Renew and Lose build their entries from the
 * newest one. At and LastPosition search from the newest backwards.
 */
#include "surveycore/FixHistory.h"

namespace {

// A held handler catches up long before this; a sounding stamped earlier than every kept fix has none.
constexpr double KeptDays = 600.0 / 86400.0;

} // namespace

void TFixHistory::Add(const TStampedFix& given)
{
    TStampedFix fix = given;
    // A PositionTime of 0 means the position was given when the sentence was read.
    if (fix.PositionTime == 0)
        fix.PositionTime = fix.Time;
    if (!FFixes.empty() && FFixes.back().Time == fix.Time)
        FFixes.back() = fix;
    else
        FFixes.push_back(fix);
    // Drops entries more than ten minutes older than the added fix but always keeps one.
    while (FFixes.size() > 1 && FFixes.front().Time < fix.Time - KeptDays)
        FFixes.pop_front();
}

bool TFixHistory::Renew(TDateTime time, int quality)
{
    if (FFixes.empty() || !FFixes.back().Known)
        return false;
    TStampedFix fix = FFixes.back();
    fix.Time = time;
    fix.Quality = quality;
    // Quality 0 keeps the earlier PositionTime, so the position's age keeps growing.
    if (quality != 0)
        fix.PositionTime = time;
    Add(fix);
    return true;
}

void TFixHistory::Lose(TDateTime time)
{
    if (FFixes.empty() || !FFixes.back().Known)
        return;
    TStampedFix lost;
    lost.Time = time;
    // A lost entry carries a zero position. At returns false on it and LastPosition passes over
    // it.
    lost.Known = false;
    Add(lost);
}

bool TFixHistory::At(TDateTime time, TStampedFix& fix) const
{
    for (auto newer = FFixes.rbegin(); newer != FFixes.rend(); ++newer)
        if (newer->Time <= time) {
            fix = *newer;
            // Only the newest entry at or before `time` decides the result, so a loss hides the
            // earlier fixes from At.
            return fix.Known;
        }
    return false;
}

bool TFixHistory::LastPosition(TDateTime time, TStampedFix& fix) const
{
    for (auto newer = FFixes.rbegin(); newer != FFixes.rend(); ++newer)
        if (newer->Time <= time && newer->Known) {
            fix = *newer;
            return true;
        }
    return false;
}
