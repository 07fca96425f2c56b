#pragma once
// The fields of one line of a coordinate text file, as the grid readers, the open-or-convert preview and the
// file converters read them.
//
// Blanks, TABs, commas and the other white space separate fields. A line's fields are its first field (any
// text: a point ID, or a number) and the numbers after it; counting stops at the first field that is not a
// decimal number ('.' decimal point, optional sign and exponent; "inf", "1e999", "12m" or "0x1A" are not
// numbers) or at the limit, and fields beyond are not read. A field is any run of characters, however long.
#include <array>
#include <charconv>
#include <string_view>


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

// A field that is one decimal number as a whole; false for any other text and for a value that is no finite
// double ("1e999", "-1e400": no coordinate), whatever the type read into.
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
