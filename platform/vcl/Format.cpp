// printf-style Format. Each conversion is written on its own so that numbers never see the C library's
// LC_NUMERIC: the decimal separator comes from FormatSettings.
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <locale.h>

#include "platform/vcl/CLocaleScope.h"
#include "platform/vcl/DecimalNumber.h"
#include "platform/vcl/SysUtils.h"

namespace {

// One conversion of a format, "%-08.3Lf", and its parts.
struct Spec {
    String Flags;
    int Width = 0;
    int Precision = -1;
    String Length;
    char Conversion = 0;

    bool HasFlag(char flag) const { return Flags.find(flag) != String::npos; }
    // The conversion with width and precision as numbers, for the C library.
    String Text() const
    {
        String text = "%" + Flags;
        if (Width > 0)
            text += std::to_string(Width);
        if (Precision >= 0)
            text += "." + std::to_string(Precision);
        return text + Length + Conversion;
    }
};

template <typename T>
String PrintOne(const Spec& spec, T value)
{
    const TCLocaleScope cLocale;
    const String format = spec.Text();
    const int size = std::snprintf(nullptr, 0, format.c_str(), value);
    if (size <= 0)
        return {};
    String text(static_cast<size_t>(size), '\0');
    std::snprintf(text.data(), text.size() + 1, format.c_str(), value);
    return text;
}

// Pads a number to the width: left-justified with blanks, or zeros after the sign, or blanks in front.
String Pad(const Spec& spec, const String& sign, const String& body)
{
    const int missing = spec.Width - static_cast<int>(sign.size() + body.size());
    if (missing <= 0)
        return sign + body;
    const String fill(static_cast<size_t>(missing), spec.HasFlag('0') && !spec.HasFlag('-') ? '0' : ' ');
    if (spec.HasFlag('-'))
        return sign + body + fill;
    return fill[0] == '0' ? sign + fill + body : fill + sign + body;
}

// %f rounds halves away from zero on the exact value, as the class library's Format does (0.125 with "%.2f"
// is "0.13"); a value that rounds to zero has no minus sign.
String FixedConversion(const Spec& spec, long double value)
{
    if (!std::isfinite(value))
        return PrintOne(spec, value);
    const int decimals = spec.Precision < 0 ? 6 : spec.Precision;
    const DecimalNumber number = RoundDecimal(value, AnyDecimals, decimals);
    String body = FixedDigits(number, decimals, FormatSettings.DecimalSeparator);
    if (decimals == 0 && spec.HasFlag('#'))
        body += FormatSettings.DecimalSeparator;
    const String sign = number.Negative ? "-" : spec.HasFlag('+') ? "+" : spec.HasFlag(' ') ? " " : "";
    return Pad(spec, sign, body);
}

// %e, %g and %a through the C library in the "C" locale, then the decimal separator of the settings. These
// forms round only to significant digits, so only a negative zero could show a signed zero: it is written
// as zero.
String FloatConversion(const Spec& spec, long double value, bool isLong)
{
    if (spec.Conversion == 'f' || spec.Conversion == 'F')
        return FixedConversion(spec, value);
    if (value == 0)
        value = 0;  // drops the sign of a negative zero
    String text = isLong ? PrintOne(spec, value) : PrintOne(spec, static_cast<double>(value));
    for (char& c : text)
        if (c == '.')
            c = FormatSettings.DecimalSeparator;
    return text;
}

// Reads width or precision: digits, or '*' taking the next int argument.
int ReadNumber(const char*& p, va_list& args)
{
    if (*p == '*') {
        ++p;
        return va_arg(args, int);
    }
    int number = 0;
    while (*p >= '0' && *p <= '9')
        number = number * 10 + (*p++ - '0');
    return number;
}

String Convert(const Spec& spec, va_list& args)
{
    const String& length = spec.Length;
    switch (spec.Conversion) {
    case 'd':
    case 'i':
        if (length == "ll" || length == "q")
            return PrintOne(spec, va_arg(args, long long));
        if (length == "l")
            return PrintOne(spec, va_arg(args, long));
        return PrintOne(spec, va_arg(args, int));
    case 'u':
    case 'o':
    case 'x':
    case 'X':
        if (length == "ll" || length == "q")
            return PrintOne(spec, va_arg(args, unsigned long long));
        if (length == "l")
            return PrintOne(spec, va_arg(args, unsigned long));
        return PrintOne(spec, va_arg(args, unsigned));
    case 'c':
        return PrintOne(spec, va_arg(args, int));
    case 's': {
        const char* text = va_arg(args, const char*);
        return PrintOne(spec, text ? text : "(null)");
    }
    case 'p':
        return PrintOne(spec, va_arg(args, void*));
    case 'f':
    case 'F':
    case 'e':
    case 'E':
    case 'g':
    case 'G':
    case 'a':
    case 'A':
        if (length == "L")
            return FloatConversion(spec, va_arg(args, long double), true);
        return FloatConversion(spec, va_arg(args, double), false);
    default:
        return {};
    }
}

}  // namespace

String FormatV(const char* format, va_list args)
{
    va_list ap;
    va_copy(ap, args);
    String result;
    for (const char* p = format; *p;) {
        if (*p != '%') {
            result += *p++;
            continue;
        }
        ++p;
        if (*p == '%') {
            result += '%';
            ++p;
            continue;
        }
        Spec spec;
        while (*p && std::strchr("-+ #0'", *p))
            spec.Flags += *p++;
        spec.Width = ReadNumber(p, ap);
        if (spec.Width < 0) {  // a negative '*' width means left-justified
            spec.Flags += '-';
            spec.Width = -spec.Width;
        }
        if (*p == '.') {
            ++p;
            spec.Precision = ReadNumber(p, ap);
            if (spec.Precision < 0)  // a negative '*' precision counts as none
                spec.Precision = -1;
        }
        while (*p && std::strchr("hlLqjzt", *p))
            spec.Length += *p++;
        if (!*p)
            break;
        spec.Conversion = *p++;
        // Sizes are read as 64-bit values; "hh" and "h" arrive promoted to int.
        if (spec.Length == "z" || spec.Length == "t" || spec.Length == "j")
            spec.Length = "ll";
        result += Convert(spec, ap);
    }
    va_end(ap);
    return result;
}

String Format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    String result = FormatV(format, args);
    va_end(args);
    return result;
}
