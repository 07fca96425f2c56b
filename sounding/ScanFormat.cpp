#include "sounding/ScanFormat.h"

#include <cstdio>
#include <cstring>

#include "platform/vcl/CLocaleScope.h"

namespace {

enum class TConversion { Literal, Suppressed, AssignDouble, Invalid };

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The conversion whose text begins at format[i], just after its '%'; i ends up after it.
TConversion ParseConversion(const String& format, size_t& i)
{
    const size_t n = format.size();
    if (i < n && format[i] == '%') {
        ++i;
        return TConversion::Literal;
    }
    const bool suppressed = i < n && format[i] == '*';
    if (suppressed)
        ++i;
    if (i < n && format[i] == '0')
        return TConversion::Invalid;
    while (i < n && IsDigit(format[i]))
        ++i;
    String length;
    for (const char* modifier : {"hh", "h", "ll", "l", "j", "z", "t", "L"}) {
        if (format.compare(i, std::strlen(modifier), modifier) == 0) {
            length = modifier;
            i += length.size();
            break;
        }
    }
    if (i >= n)
        return TConversion::Invalid;
    const char conversion = format[i++];
    if (!suppressed)
        return length == "l" && (conversion == 'f' || conversion == 'e' || conversion == 'g')
                   ? TConversion::AssignDouble
                   : TConversion::Invalid;
    if (conversion == '[') {
        // A scan set: "]" right after "[" or "[^" belongs to the set.
        if (i < n && format[i] == '^')
            ++i;
        if (i < n && format[i] == ']')
            ++i;
        while (i < n && format[i] != ']')
            ++i;
        if (i >= n)
            return TConversion::Invalid;
        ++i;
        return TConversion::Suppressed;
    }
    // Everything but %n, which writes through a pointer even when suppressed in some libraries.
    static const String skippable = "diouxXaAeEfFgGsScCp";
    return conversion != '\0' && skippable.find(conversion) != String::npos ? TConversion::Suppressed
                                                                             : TConversion::Invalid;
}

} // namespace

bool ValidScanFormat(const String& format, int targets)
{
    if (targets < 1 || targets > MaxScanTargets)
        return false;
    int assigning = 0;
    for (size_t i = 0; i < format.size();) {
        if (format[i++] != '%')
            continue;
        switch (ParseConversion(format, i)) {
        case TConversion::Invalid: return false;
        case TConversion::AssignDouble: ++assigning; break;
        case TConversion::Literal:
        case TConversion::Suppressed: break;
        }
    }
    return assigning == targets;
}

int ScanDoubles(const String& line, const String& format, double* values, int targets)
{
    // What the C library sees: each text up to a NUL byte.
    const String scanFormat(format.c_str());
    if (!ValidScanFormat(scanFormat, targets))
        return 0;
    double d[MaxScanTargets] = {};
    const int assigned = [&] {
        const TCLocaleScope pointDecimals;
        // A valid format assigns exactly `targets` doubles; the C library ignores the targets beyond them.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
        return std::sscanf(String(line.c_str()).c_str(), scanFormat.c_str(), &d[0], &d[1], &d[2], &d[3]);
#pragma GCC diagnostic pop
    }();
    if (assigned <= 0)
        return 0;
    for (int k = 0; k < assigned; ++k)
        values[k] = d[k];
    return assigned;
}
