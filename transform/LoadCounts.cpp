/*
 * Words a TLoadCounts tally as one status line, adding the first skipped line's number only when
 * some line was skipped.
 */
#include "transform/LoadCounts.h"

#include "platform/vcl/SysUtils.h"

String LoadCountsText(const TLoadCounts& counts)
{
    String text = IntToStr(counts.Lines) + " lines read, " + IntToStr(counts.Points) + " converted, " +
                  IntToStr(counts.Skipped()) + " skipped";
    if (counts.FirstSkipped > 0)
        text += " (first: line " + IntToStr(counts.FirstSkipped) + ")";
    return text;
}
