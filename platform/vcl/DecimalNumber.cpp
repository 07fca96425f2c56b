// Exact decimal rounding of long doubles, on top of the C library's correctly rounded "%Le" conversion.
#include "platform/vcl/DecimalNumber.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// The first `count` significant digits of a positive finite value, rounded to nearest by the C library, as
// 0.digits × 10^exponent. Only the digits are taken from the text, so the locale's radix character does not
// matter.
DecimalNumber PrintDigits(long double magnitude, int count)
{
    std::vector<char> text(static_cast<size_t>(count) + 40);
    std::snprintf(text.data(), text.size(), "%.*Le", count - 1, magnitude);
    DecimalNumber printed;
    const char* p = text.data();
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            printed.Digits += *p;
    printed.Exponent = (*p == 'e' ? std::atoi(p + 1) : 0) + 1;
    return printed;
}

// Enough significant digits to write the value exactly: a 64-bit mantissa times 2^(e-64) has at most
// 64 - e binary, and so decimal, places after the point.
int ExactDigitCount(long double magnitude, int decimalExponent)
{
    int binaryExponent = 0;
    std::frexp(magnitude, &binaryExponent);
    return std::max(1, decimalExponent + std::max(0, 64 - binaryExponent) + 2);
}

enum class Tail { Down, Up, Half };

// How the digits from position `keep` on compare with one half of the last kept place.
Tail TailOf(const String& digits, int keep)
{
    if (keep < 0 || keep >= static_cast<int>(digits.size()))
        return Tail::Down;
    const char first = digits[static_cast<size_t>(keep)];
    if (first != '5')
        return first > '5' ? Tail::Up : Tail::Down;
    const bool moreThanHalf = std::any_of(digits.begin() + keep + 1, digits.end(), [](char c) { return c != '0'; });
    return moreThanHalf ? Tail::Up : Tail::Half;
}

}  // namespace

DecimalNumber RoundDecimalByPrinting(long double value, int significant, int decimals)
{
    DecimalNumber number;
    if (value == 0 || !std::isfinite(value))
        return number;
    const long double magnitude = std::fabs(value);
    auto keepOf = [&](const DecimalNumber& printed) { return std::min(significant, printed.Exponent + decimals); };

    // Thirty guard digits behind the last kept place settle the rounding unless they read exactly as a half;
    // then the exact expansion decides (a real half rounds away from zero). The one-digit print finds the
    // magnitude; it may be one too high, which the guard digits absorb.
    const int roughKeep = keepOf(PrintDigits(magnitude, 1));
    DecimalNumber printed = PrintDigits(magnitude, std::max(0, roughKeep) + 30);
    int keep = keepOf(printed);
    Tail tail = TailOf(printed.Digits, keep);
    if (tail == Tail::Half) {
        printed = PrintDigits(magnitude, ExactDigitCount(magnitude, printed.Exponent));
        keep = keepOf(printed);
        tail = TailOf(printed.Digits, keep);
    }
    if (keep < 0 || (keep == 0 && tail == Tail::Down))
        return number;

    number.Exponent = printed.Exponent;
    number.Digits = printed.Digits.substr(0, static_cast<size_t>(keep));
    if (tail != Tail::Down) {
        int i = keep - 1;
        while (i >= 0 && number.Digits[static_cast<size_t>(i)] == '9')
            number.Digits[static_cast<size_t>(i--)] = '0';
        if (i >= 0) {
            ++number.Digits[static_cast<size_t>(i)];
        } else {
            number.Digits.insert(number.Digits.begin(), '1');
            ++number.Exponent;
        }
    }
    number.Digits.erase(number.Digits.find_last_not_of('0') + 1);
    number.Negative = !number.Digits.empty() && value < 0;
    if (number.Digits.empty())
        number.Exponent = 0;
    return number;
}

DecimalNumber RoundDecimal(long double value, int significant, int decimals)
{
    return RoundDecimalByPrinting(value, significant, decimals);
}

String FixedDigits(const DecimalNumber& number, int decimals, char decimalSeparator, char thousandSeparator)
{
    auto digitAt = [&](int index) {
        return index >= 0 && index < static_cast<int>(number.Digits.size()) ? number.Digits[static_cast<size_t>(index)]
                                                                               : '0';
    };
    String text;
    const int integerDigits = std::max(1, number.Exponent);
    const int firstIndex = number.Exponent - integerDigits;
    for (int i = 0; i < integerDigits; ++i) {
        const int remaining = integerDigits - i;
        text += digitAt(firstIndex + i);
        if (thousandSeparator && remaining > 1 && (remaining - 1) % 3 == 0)
            text += thousandSeparator;
    }
    if (decimals > 0) {
        text += decimalSeparator;
        for (int i = 0; i < decimals; ++i)
            text += digitAt(number.Exponent + i);
    }
    return text;
}
