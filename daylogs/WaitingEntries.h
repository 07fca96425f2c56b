#pragma once
// The gap rule of the logs of a run (the survey logs, the raw logs of the ports): entries that cannot be
// written wait, in order, and are written oldest first as soon as writing works again, so that none is lost
// or reordered while the program runs. A gap lasts from the first write that failed to the write that leaves
// nothing waiting.
#include <cstddef>
#include <deque>
#include <utility>

#include "platform/vcl/Types.h"

template <class Entry>
class TWaitingEntries {
public:
    // What one write did to the gap.
    enum class TChange { None, GapStarted, GapEnded };

    void Push(Entry entry)
    {
        FEntries.push_back(std::move(entry));
        ++FPushed;
    }

    // Writes the waiting entries oldest first with `write` (bool(Entry&, String& failure)), stopping at the first
    // that fails, which stays first; notes the gap's start at `when` or its end. True when none is left.
    template <class Write>
    bool WriteOldestFirst(TDateTime when, Write write, TChange& change)
    {
        String failure;
        while (!FEntries.empty()) {
            if (!write(FEntries.front(), failure)) {
                change = Note(when, false, failure);
                return false;
            }
            FEntries.pop_front();
        }
        change = Note(when, true, failure);
        return true;
    }

    // Notes a write that touched no waiting entry (a header alone): a failure starts a gap, a success ends one
    // only when nothing waits.
    TChange Note(TDateTime when, bool written, const String& failure)
    {
        // The gap counts the entries whose own write failed.
        const size_t pushed = FPushed;
        FPushed = 0;
        if (!written) {
            FGapEntries = FInGap ? FGapEntries + pushed : pushed;
            if (FInGap)
                return TChange::None;
            FInGap = true;
            FGapStart = when;
            FFailure = failure;
            return TChange::GapStarted;
        }
        if (!FInGap || !FEntries.empty())
            return TChange::None;
        FInGap = false;
        FFailure.clear();
        return TChange::GapEnded;
    }

    bool Empty() const { return FEntries.empty(); }
    size_t Size() const { return FEntries.size(); }
    // False during a gap.
    bool Writing() const { return !FInGap; }
    // When the current or last gap began, how many entries came in it, and the failure that began it.
    TDateTime GapStart() const { return FGapStart; }
    size_t GapEntries() const { return FGapEntries; }
    const String& Failure() const { return FFailure; }

private:
    std::deque<Entry> FEntries;
    bool FInGap = false;
    TDateTime FGapStart = 0;
    size_t FGapEntries = 0;
    size_t FPushed = 0;  // entries pushed since the last write
    String FFailure;
};

// The system's reason of a failed append to the file at `path`, with `error` the errno it left: its text, or
// for a write cut short on a file system without a free block that of the full disk; `fallback` without either.
String AppendFailureReason(int error, const String& path, const char* fallback);
