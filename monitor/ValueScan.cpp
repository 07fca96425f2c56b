#include "monitor/ValueScan.h"

#include <clocale>
#include <cstdio>
#include <cstring>
#include <locale.h>

#include "platform/vcl/SysUtils.h"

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

// The C locale for numbers, whatever the desktop's locale says.
locale_t NumericCLocale()
{
    static const locale_t locale = ::newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

} // namespace

bool ValidScanFormat(const String& format)
{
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
    return assigning == 1;
}

bool ScanValue(const String& line, const String& format, double& value)
{
    // What the C library sees: each text up to a NUL byte and its maximum length.
    const String scanFormat = String(format.c_str()).substr(0, MaxScanFormat);
    if (!ValidScanFormat(scanFormat))
        return false;
    const String scanLine = String(line.c_str()).substr(0, MaxScanLine);
    double d = 0;
    const locale_t previous = ::uselocale(NumericCLocale());
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    const int assigned = std::sscanf(scanLine.c_str(), scanFormat.c_str(), &d);
#pragma GCC diagnostic pop
    ::uselocale(previous);
    if (assigned != 1)
        return false;
    value = d;
    return true;
}

long double ScaleValue(double v, const String& aText, const String& bText)
{
    long double a = 1.0L;
    long double b = 0.0L;
    if (!aText.empty() && !TryStrToFloat(aText, a))
        a = 1.0L;
    if (!bText.empty() && !TryStrToFloat(bText, b))
        b = 0.0L;
    return static_cast<long double>(v) * a + b;
}
