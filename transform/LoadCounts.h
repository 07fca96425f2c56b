#pragma once
// What a load or a conversion of lines did, as every load of the program says it: how many lines it read, how
// many it took and how many it skipped, with the number of the first skipped one.
#include "platform/vcl/Types.h"

struct TLoadCounts {
    int Lines = 0;        // lines read
    int Points = 0;       // lines taken (converted, loaded)
    int FirstSkipped = 0; // the line number (from 1) of the first line not taken, 0 when every line was

    int Skipped() const { return Lines - Points; }
    // Counts the next line, taken or not.
    void Count(bool taken)
    {
        ++Lines;
        if (taken)
            ++Points;
        else if (FirstSkipped == 0)
            FirstSkipped = Lines;
    }
};

// "12 lines read, 10 converted, 2 skipped (first: line 1)"; "... 0 skipped" when none was.
String LoadCountsText(const TLoadCounts& counts);
