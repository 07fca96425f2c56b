#pragma once
// The fields of one line of a coordinate text file, as the grid readers, the open-or-convert preview and the
// file converters read them, and the cell texts of an angle.
//
// Blanks, TABs, commas and the other white space separate fields. A line's fields are its first field (any
// text: a point ID, or a number) and the numbers after it; counting stops at the first field that is not a
// decimal number ('.' decimal point, optional sign and exponent; "inf", "12m" or "0x1A" are not numbers) or at
// the limit, and fields beyond are not read. A field is any run of characters, however long.
#include <array>
#include <charconv>
#include <string_view>

#include "platform/vcl/Types.h"

inline constexpr int MaxLineFields = 8;

template <class T>
struct TScannedFields {
    std::array<std::string_view, MaxLineFields> Fields;
    std::array<T, MaxLineFields> Values{}; // the numbers; Values[0] only when FirstIsNumber
    int Count = 0;
    bool FirstIsNumber = false;
};

inline bool IsFieldSeparator(char c)
{
    return c == ' ' || c == '\t' || c == ',' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// A field that is one decimal number as a whole; false for any other text and for a value beyond the range
// of the type (no coordinate).
bool ReadDecimalField(std::string_view field, double& value);
bool ReadDecimalField(std::string_view field, long double& value);

// Scans the first field and the numbers after it, at most `limit` (up to MaxLineFields) fields.
template <class T>
TScannedFields<T> ScanFields(std::string_view line, int limit)
{
    TScannedFields<T> scan;
    std::size_t i = 0;
    while (scan.Count < limit) {
        while (i < line.size() && IsFieldSeparator(line[i]))
            ++i;
        if (i == line.size())
            break;
        const std::size_t start = i;
        while (i < line.size() && !IsFieldSeparator(line[i]))
            ++i;
        const std::string_view field = line.substr(start, i - start);
        T value = 0;
        const bool number = ReadDecimalField(field, value);
        if (scan.Count == 0)
            scan.FirstIsNumber = number;
        else if (!number)
            break;
        scan.Fields[static_cast<std::size_t>(scan.Count)] = field;
        scan.Values[static_cast<std::size_t>(scan.Count)] = value;
        ++scan.Count;
    }
    return scan;
}

// The cell text of an angle of `fields` numbers from values[0] on (1: degrees, 2: d m, 3: d m s): whole degrees,
// whole minutes and the last field with `degreeDecimals` decimals, single blanks between. Degrees written with a
// minus sign keep it also at 0 ("-0 30 0.00000000"), so a point just west or south of zero stays there.
String AngleCellText(const long double* values, bool negativeDegrees, int fields, int degreeDecimals);

// What is wrong with the minutes (values[1]) and seconds (values[2]) of an angle of `fields` numbers: "" when
// each lies in [0, 60), else "minutes 75 are not below 60" or "seconds -5 are negative". Degrees and minutes
// "28 75" are no angle, and a sign belongs to the degrees alone.
String AnglePartsFault(const long double* values, int fields);

// Whether a degrees field is written with a minus sign (also "-0"): then minutes and seconds count negative.
inline bool NegativeDegreesField(std::string_view field)
{
    return !field.empty() && field[0] == '-';
}
