#include "platform/vcl/LeadingNumber.h"

#include <charconv>

namespace {

std::size_t DigitsFrom(std::string_view s, std::size_t i)
{
    while (i < s.size() && s[i] >= '0' && s[i] <= '9')
        ++i;
    return i;
}

template <class T>
std::size_t ReadNumber(std::string_view text, T& value)
{
    const std::size_t length = LeadingNumberLength(text);
    if (length == 0)
        return 0;
    // from_chars takes no '+' and reads '.' whatever the program's locale.
    const std::size_t skip = text[0] == '+' ? 1 : 0;
    T read = 0;
    if (std::from_chars(text.data() + skip, text.data() + length, read).ec != std::errc())
        return 0;
    value = read;
    return length;
}

template <class T>
bool ReadWhole(std::string_view field, T& value)
{
    // from_chars gives no infinity for a decimal number; a value beyond the type's range fails in ReadNumber.
    return !field.empty() && LeadingNumberLength(field) == field.size() && ReadNumber(field, value) != 0;
}

} // namespace

std::size_t LeadingNumberLength(std::string_view text)
{
    const std::size_t start = !text.empty() && (text[0] == '+' || text[0] == '-') ? 1 : 0;
    std::size_t end = DigitsFrom(text, start);
    bool digits = end > start;
    if (end < text.size() && text[end] == '.') {
        const std::size_t fraction = DigitsFrom(text, end + 1);
        digits = digits || fraction > end + 1;
        end = fraction;
    }
    if (!digits)
        return 0;
    if (end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
        std::size_t exponent = end + 1;
        if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-'))
            ++exponent;
        const std::size_t exponentEnd = DigitsFrom(text, exponent);
        if (exponentEnd > exponent)
            end = exponentEnd;
    }
    return end;
}

std::size_t ReadLeadingNumber(std::string_view text, double& value)
{
    return ReadNumber(text, value);
}

std::size_t ReadLeadingNumber(std::string_view text, long double& value)
{
    return ReadNumber(text, value);
}

bool ReadWholeNumber(std::string_view field, double& value)
{
    return ReadWhole(field, value);
}

bool ReadWholeNumber(std::string_view field, long double& value)
{
    return ReadWhole(field, value);
}
