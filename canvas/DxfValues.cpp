// Reading of DXF values and colour indexes.
#include "canvas/DxfValues.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/vcl/LeadingNumber.h"

namespace {

// White space as the C library's number readers skip it.
bool IsSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// The index of the first byte after the leading white space and an optional sign of text; negative says
// whether the sign was '-'.
size_t SkipSpaceAndSign(std::string_view text, bool& negative)
{
    size_t i = 0;
    while (i < text.size() && IsSpace(text[i]))
        ++i;
    negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    return i;
}

// Powers of ten that a double holds exactly.
constexpr double ExactPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// The value of text when it is all digits with at most one point among them and at most 15 digits in all, as
// a drawing's coordinates are written: their digits make an integer that a double holds exactly, and one
// division by an exact power of ten rounds once, so the value is the one from_chars gives, read faster.
// False for any other text.
bool ReadPlainDecimal(std::string_view text, double& value)
{
    std::uint64_t digits = 0;
    int count = 0;
    int decimals = -1;
    for (const char c : text) {
        if (c >= '0' && c <= '9') {
            digits = digits * 10 + static_cast<unsigned>(c - '0');
            if (++count > 15)
                return false;
            if (decimals >= 0)
                ++decimals;
        } else if (c == '.' && decimals < 0) {
            decimals = 0;
        } else {
            return false;
        }
    }
    if (count == 0)
        return false;
    value = static_cast<double>(digits) / ExactPowersOfTen[decimals > 0 ? decimals : 0];
    return true;
}

// Whether a decimal number out of a double's range is out at the small end: its magnitude, the digits before
// the point (leading zeros not counted) plus the exponent, is not above 0.
bool TooSmallForADouble(std::string_view number)
{
    long long magnitude = 0;
    size_t i = 0;
    bool significant = false;
    for (; i < number.size() && number[i] >= '0' && number[i] <= '9'; ++i)
        if ((significant = significant || number[i] != '0'))
            ++magnitude;
    if (!significant) {
        // "0.000...1": each zero after the point lowers it.
        if (i < number.size() && number[i] == '.')
            for (++i; i < number.size() && number[i] == '0'; ++i)
                --magnitude;
    }
    const size_t exponent = number.find_first_of("eE");
    if (exponent != std::string_view::npos)
        magnitude += std::clamp(std::strtoll(std::string(number.substr(exponent + 1)).c_str(), nullptr, 10),
                                -100000LL, 100000LL);
    return magnitude <= 0;
}

} // namespace

void TrimBlanks(std::string& text)
{
    text = std::string(TrimmedBlanks(text));
}

int DxfInteger(std::string_view text)
{
    bool negative = false;
    size_t i = SkipSpaceAndSign(text, negative);
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative)
        value = -value;
    if (value > INT_MAX)
        return INT_MAX;
    return static_cast<int>(value);
}

double DxfReal(std::string_view text)
{
    const std::string_view field = TrimmedBlanks(text);
    const bool negative = !field.empty() && field[0] == '-';
    const std::string_view digits = !field.empty() && (field[0] == '-' || field[0] == '+') ? field.substr(1) : field;
    double value = 0;
    if (ReadPlainDecimal(digits, value))
        return negative ? -value : value;
    // The one rule of a number from a file: the whole value is one decimal number, and finite.
    const auto refuse = [field] {
        return TDxfNumberError("The value '" + std::string(field) + "' is not a finite number.");
    };
    if (field.empty() || LeadingNumberLength(field) != field.size())
        throw refuse();
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // Too small for a double reads 0, as atof reads it; too large is no number to draw with.
    if (error == std::errc::result_out_of_range && TooSmallForADouble(digits))
        return 0;
    if (error != std::errc() || !std::isfinite(value))
        throw refuse();
    return negative ? -value : value;
}

int AciToColor(int index)
{
    // Red, green and blue of the indexes 1 to 9, as 0x00BBGGRR.
    static constexpr int Standard[] = {0x0000FF, 0x00FFFF, 0x00FF00, 0xFFFF00, 0xFF0000,
                                       0xFF00FF, 0xFFFFFF, 0x808080, 0xC0C0C0};
    if (index >= 1 && index <= 9)
        return Standard[index - 1];
    if (index >= 10 && index <= 255) {
        const int red = 17 * index % 256;
        const int green = 37 * index % 256;
        const int blue = 53 * index % 256;
        return red | green << 8 | blue << 16;
    }
    return -1;
}
