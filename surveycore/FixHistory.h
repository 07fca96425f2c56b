#pragma once
// The run's GNSS fixes, each with the time its sentence was read from the port, so that a sounding is paired
// with the fix that was current when its own line was read, however late its handler runs (a message box, a
// long job, a busy map). The fixes of the last ten minutes are kept, and always the newest.
#include <deque>

#include "platform/vcl/Types.h"

struct TStampedFix {
    double Latitude = 0;   // WGS-84 degrees, north positive
    double Longitude = 0;  // east positive
    double Altitude = 0;   // metres, as the receiver sends it
    int Quality = 0;       // GGA fix quality
    TDateTime Time = 0;    // when the sentence was read
    TDateTime PositionTime = 0;  // when the receiver last gave this position (0: Time)
    bool Known = true;     // false from a sentence that says the receiver has no fix
};

class TFixHistory {
public:
    void Clear() { FFixes.clear(); }
    bool Empty() const { return FFixes.empty(); }

    // A fix read at fix.Time. One read at the time of the newest replaces it: the last word on a sentence
    // stands.
    void Add(const TStampedFix& fix);
    // A sentence read at `time` that repeats the newest fix's position, with its own quality. False, and
    // nothing renewed, before the first fix and after one lost. Quality 0 (the port lost) keeps the time the
    // position was given.
    bool Renew(TDateTime time, int quality);
    // A sentence read at `time` that says the receiver has no fix: from then on there is none until the next.
    void Lose(TDateTime time);
    // The fix current at `time`: the newest read at or before it. False when none was read by then, or the
    // receiver had lost it.
    bool At(TDateTime time, TStampedFix& fix) const;
    // The newest position read at or before `time`, also after the receiver lost its fix. False before the
    // first.
    bool LastPosition(TDateTime time, TStampedFix& fix) const;

private:
    std::deque<TStampedFix> FFixes;  // oldest first
};
