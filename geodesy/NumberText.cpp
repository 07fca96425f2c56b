#include "geodesy/NumberText.h"

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>

#include "platform/vcl/LeadingNumber.h"
#include "platform/vcl/SysUtils.h"

namespace {

// The "C" locale, so that strtod reads '.' whatever locale the program set (Qt sets the user's at start-up).
locale_t CLocale()
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return locale;
}

// The class library's number format with '.' as the decimal separator, for every text the engine writes.
const TFormatSettings& DotFormat()
{
    static const TFormatSettings settings = [] {
        TFormatSettings s;
        s.DecimalSeparator = '.';
        s.ThousandSeparator = ',';
        return s;
    }();
    return settings;
}

bool IsWhiteSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

} // namespace

int ReadNumbers(const String& text, std::span<long double> values, NumberWidth width)
{
    const char* cursor = text.c_str();
    int count = 0;
    for (long double& value : values) {
        char* end = nullptr;
        // strtod skips leading white space and stops after the longest number, as the scanf conversions do.
        const long double read = width == NumberWidth::Double
                                     ? static_cast<long double>(strtod_l(cursor, &end, CLocale()))
                                     : strtold_l(cursor, &end, CLocale());
        if (end == cursor)
            break;
        value = read;
        cursor = end;
        ++count;
    }
    return count;
}

bool ReadAllNumbers(const String& text, std::span<long double> values, NumberWidth width)
{
    return ReadNumbers(text, values, width) == static_cast<int>(values.size());
}

int ReadNumberFields(const String& text, std::span<long double> values)
{
    const char* cursor = text.c_str();
    int count = 0;
    for (;;) {
        while (IsWhiteSpace(*cursor))
            ++cursor;
        if (*cursor == '\0')
            return count;
        if (count == static_cast<int>(values.size()))
            return -1;
        const char* end = cursor;
        while (*end != '\0' && !IsWhiteSpace(*end))
            ++end;
        if (!ReadWholeNumber(std::string_view(cursor, static_cast<std::size_t>(end - cursor)),
                             values[static_cast<std::size_t>(count)]))
            return -1;
        ++count;
        cursor = end;
    }
}

String GeneralText(long double value)
{
    // Adding +0 turns a negative zero into zero: "-0" would read back as a negative angle in a DMS text.
    return FloatToStr(value + 0.0L, DotFormat());
}

String FixedText(long double value, int decimals)
{
    return FloatToStrF(value + 0.0L, ffFixed, 20, decimals, DotFormat());
}

String JoinTexts(std::initializer_list<String> parts, const String& separator)
{
    String result;
    bool first = true;
    for (const String& part : parts) {
        if (!first)
            result += separator;
        result += part;
        first = false;
    }
    return result;
}

String JoinGeneral(std::span<const long double> values, const String& separator)
{
    String result;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0)
            result += separator;
        result += GeneralText(values[i]);
    }
    return result;
}

String JoinGeneral(std::initializer_list<long double> values, const String& separator)
{
    return JoinGeneral(std::span<const long double>(values.begin(), values.size()), separator);
}
