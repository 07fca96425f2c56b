/*
 * Formats counts as the load messages word them, with the singular only for exactly one.
 */
#include "transformcore/LoadCounts.h"

#include "platform/vcl/SysUtils.h"

String CountOf(long long count, const char* noun)
{
    // 0 gives "0 lines" and 1 gives "1 line".
    return IntToStr(count) + " " + noun + (count == 1 ? "" : "s");
}

String LoadCountsText(const TLoadCounts& counts)
{
    String text = CountOf(counts.Lines, "line") + " read, " + IntToStr(counts.Points) + " converted, " +
                  IntToStr(counts.Skipped()) + " skipped";
    // FirstSkipped stays 0 when every line was taken, and then no "(first: ...)" is written.
    if (counts.FirstSkipped > 0)
        text += " (first: line " + IntToStr(counts.FirstSkipped) + ")";
    if (counts.Blank > 0)
        text += ", " + IntToStr(counts.Blank) + " blank";
    return text;
}
