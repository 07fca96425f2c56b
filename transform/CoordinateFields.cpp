#include "transform/CoordinateFields.h"

#include "geodesy/NumberText.h"

namespace {

std::size_t DigitsFrom(std::string_view s, std::size_t i)
{
    while (i < s.size() && s[i] >= '0' && s[i] <= '9')
        ++i;
    return i;
}

// The field's number grammar: optional sign, digits with an optional '.', optional exponent.
bool IsDecimal(std::string_view field)
{
    std::size_t i = field.empty() || (field[0] != '+' && field[0] != '-') ? 0 : 1;
    std::size_t end = DigitsFrom(field, i);
    bool digits = end > i;
    if (end < field.size() && field[end] == '.') {
        const std::size_t fraction = DigitsFrom(field, end + 1);
        digits = digits || fraction > end + 1;
        end = fraction;
    }
    if (!digits)
        return false;
    if (end < field.size() && (field[end] == 'e' || field[end] == 'E')) {
        std::size_t exponent = end + 1;
        if (exponent < field.size() && (field[exponent] == '+' || field[exponent] == '-'))
            ++exponent;
        const std::size_t exponentEnd = DigitsFrom(field, exponent);
        if (exponentEnd == exponent)
            return false;
        end = exponentEnd;
    }
    return end == field.size();
}

template <class T>
bool ReadDecimal(std::string_view field, T& value)
{
    if (!IsDecimal(field))
        return false;
    // from_chars takes no '+' and reads '.' whatever the program's locale.
    const char* first = field.data() + (field[0] == '+' ? 1 : 0);
    return std::from_chars(first, field.data() + field.size(), value).ec == std::errc();
}

} // namespace

bool ReadDecimalField(std::string_view field, double& value)
{
    return ReadDecimal(field, value);
}

bool ReadDecimalField(std::string_view field, long double& value)
{
    return ReadDecimal(field, value);
}

String AngleCellText(const long double* values, bool negativeDegrees, int fields, int degreeDecimals)
{
    if (fields < 2)
        return FixedText(values[0], degreeDecimals);
    String degrees = FixedText(values[0], 0);
    if (negativeDegrees && degrees == "0")
        degrees = "-0";
    if (fields == 2)
        return degrees + " " + FixedText(values[1], degreeDecimals);
    return degrees + " " + FixedText(values[1], 0) + " " + FixedText(values[2], degreeDecimals);
}
