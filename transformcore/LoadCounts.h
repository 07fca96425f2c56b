#pragma once
// What a load or a conversion of lines did, as every load of the program says it: how many lines it read, how
// many it took and how many it skipped, with the number of the first skipped one; blank lines are counted
// apart, neither taken nor skipped.
#include "platform/vcl/Types.h"

struct TLoadCounts {
    int Lines = 0;        // lines read
    int Points = 0;       // lines taken (converted, loaded)
    int FirstSkipped = 0; // the line number (from 1) of the first line not taken, 0 when every line was
    int Blank = 0;        // lines of nothing but separators

    int Skipped() const { return Lines - Points - Blank; }
    // Counts the next line, taken or not.
    void Count(bool taken)
    {
        ++Lines;
        if (taken)
            ++Points;
        else if (FirstSkipped == 0)
            FirstSkipped = Lines;
    }
    void CountBlank()
    {
        ++Lines;
        ++Blank;
    }
};

// A count and its noun, singular for one: "1 point", "2 points".
String CountOf(long long count, const char* noun);

// "12 lines read, 10 converted, 2 skipped (first: line 1)"; "... 0 skipped" when none was; ", 1 blank" after
// them when there are blank lines.
String LoadCountsText(const TLoadCounts& counts);
