/*
 * Gathers what the line readers report. Refuse and NoteNotGeographical count every call but keep
 * only the first ListedRefusals lines with their reasons. Append merges the findings of a later
 * stretch of lines, shifting its line numbers by the lines before it. Warnings turns the totals
 * into the texts shown to the user.
 */
#include "transformcore/LineFindings.h"

#include "platform/vcl/SysUtils.h"

void TLineFindings::Refuse(long long line, const String& reason)
{
    // The count rises first, so the tenth call is still listed and the eleventh only counted.
    if (++Refused <= ListedRefusals)
        Listed.emplace_back(line, reason);
}

void TLineFindings::NoteNotGeographical(long long line, const String& reason)
{
    if (++NotGeographical <= ListedRefusals)
        NotGeographicalLines.emplace_back(line, reason);
}

void TLineFindings::NoteDecimalCommas(long long line)
{
    // Only the first such line is kept; 0 means none has been seen yet.
    if (DecimalCommaLine == 0)
        DecimalCommaLine = line;
}

void TLineFindings::Append(const TLineFindings& later, long long linesBefore)
{
    // The bound is checked against the list already held. With 8 listed and 5 later ones, 2 more
    // are listed while Refused rises to 13.
    for (const auto& [line, reason] : later.Listed)
        if (static_cast<long long>(Listed.size()) < ListedRefusals)
            Listed.emplace_back(linesBefore + line, reason);
    Refused += later.Refused;
    for (const auto& [line, reason] : later.NotGeographicalLines)
        if (static_cast<long long>(NotGeographicalLines.size()) < ListedRefusals)
            NotGeographicalLines.emplace_back(linesBefore + line, reason);
    NotGeographical += later.NotGeographical;
    // Passing through NoteDecimalCommas keeps an earlier line if one is already noted.
    if (later.DecimalCommaLine != 0)
        NoteDecimalCommas(linesBefore + later.DecimalCommaLine);
}

std::vector<String> TLineFindings::Warnings() const
{
    std::vector<String> warnings;
    if (Refused > 0) {
        // One refusal reads "1 line refused:", and each listed line follows on its own line.
        String text = IntToStr(Refused) + (Refused == 1 ? " line" : " lines") + " refused:";
        for (const auto& [line, reason] : Listed)
            text += "\nLine " + IntToStr(line) + ": " + reason + ".";
        warnings.push_back(text);
    }
    if (NotGeographical > 0) {
        const bool one = NotGeographical == 1;
        String text = "The coordinates seems are not geographical. \nCheck the fields before processing it.\n" +
                      (one ? String("1 line holds") : IntToStr(NotGeographical) + " lines hold") +
                      " a latitude beyond 90 or a longitude beyond 180 degrees, which is no position: no conversion "
                      "or export takes " + (one ? "it:" : "them:");
        for (const auto& [line, reason] : NotGeographicalLines)
            text += "\nLine " + IntToStr(line) + ": " + reason + ".";
        warnings.push_back(text);
    }
    if (DecimalCommaLine > 0)
        warnings.push_back("Line " + IntToStr(DecimalCommaLine) +
                           " looks like numbers written with decimal commas. A comma separates two numbers in "
                           "these files: write the decimals with '.'.");
    return warnings;
}
