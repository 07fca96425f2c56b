/*
 * Turns comma and TAB field separators into blanks, in place, for C strings and String alike, and
 * maps the save dialog's filter index to a separator code.
 */
#include "transformcore/FieldSeparators.h"

#include <algorithm>

void NormalizeSeparators(char* line)
{
    for (; *line; ++line)
        if (*line == ',' || *line == '\t')
            *line = ' ';
}

void NormalizeSeparators(String& line)
{
    std::replace_if(line.begin(), line.end(), [](char c) { return c == ',' || c == '\t'; }, ' ');
}

int SeparatorFromFilterIndex(int filterIndex)
{
    switch (filterIndex) {
    case 2:
        return CommaSeparatorCode;
    case 3:
        return BlankSeparatorCode;
    default:
        return TabSeparatorCode;
    }
}
