#include "platform/vcl/LeadingNumber.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <limits>

namespace {

std::size_t DigitsFrom(std::string_view s, std::size_t i)
{
    while (i < s.size() && s[i] >= '0' && s[i] <= '9')
        ++i;
    return i;
}

// 10^0 .. 10^19: each exact in a double (5^19 < 2^53) and in the 80-bit format.
template <class T>
constexpr std::array<T, 20> PowersOfTen = [] {
    std::array<T, 20> powers{};
    T power = 1;
    for (T& p : powers) {
        p = power;
        power *= 10;
    }
    return powers;
}();

// The value of a number of LeadingNumberLength's form without an exponent, of at most 19 digits, whose digits
// as a whole number the type holds exactly: that number divided by the exact power of ten of its decimals, one
// division that rounds as the full reading does. False, value untouched, for any other number.
template <class T>
bool ReadShortDecimal(std::string_view text, T& value)
{
    std::size_t i = text[0] == '+' || text[0] == '-' ? 1 : 0;
    std::uint64_t digits = 0;
    int count = 0;
    int decimals = -1; // digits after the point, once there is one
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '.') {
            decimals = 0;
            continue;
        }
        if (c < '0' || c > '9' || ++count > 19)
            return false; // an exponent, or more digits than 64 bits surely hold
        digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
        decimals += decimals >= 0 ? 1 : 0;
    }
    if constexpr (std::numeric_limits<T>::digits < 64) {
        if (digits > std::uint64_t{1} << std::numeric_limits<T>::digits)
            return false;
    }
    const T magnitude = static_cast<T>(digits) / PowersOfTen<T>[static_cast<std::size_t>(std::max(decimals, 0))];
    value = text[0] == '-' ? -magnitude : magnitude;
    return true;
}

template <class T>
std::size_t ReadNumberOfLength(std::string_view text, std::size_t length, T& value)
{
    if (length == 0)
        return 0;
    if (ReadShortDecimal(text.substr(0, length), value))
        return length;
    // from_chars takes no '+' and reads '.' whatever the program's locale.
    const std::size_t skip = text[0] == '+' ? 1 : 0;
    T read = 0;
    if (std::from_chars(text.data() + skip, text.data() + length, read).ec != std::errc())
        return 0;
    value = read;
    return length;
}

template <class T>
std::size_t ReadNumber(std::string_view text, T& value)
{
    return ReadNumberOfLength(text, LeadingNumberLength(text), value);
}

template <class T>
bool ReadWhole(std::string_view field, T& value)
{
    // from_chars gives no infinity for a decimal number; a value beyond the type's range fails in ReadNumber.
    const std::size_t length = field.empty() ? 0 : LeadingNumberLength(field);
    return length == field.size() && ReadNumberOfLength(field, length, value) != 0;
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
