#pragma once
// The plain way of writing floating-point texts, kept as the reference for the quick one: the digits from the
// C library's exact conversion (RoundDecimalByPrinting), for the fixed forms from the exact value in decimal
// arithmetic (ExactDecimal), the text assembled piece by piece as the class library first did it. Also the
// deterministic set of values both are compared on.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "platform/vcl/DecimalNumber.h"
#include "platform/vcl/SysUtils.h"

namespace reference {

inline String FixedDigits(const DecimalNumber& number, int decimals, char decimalSeparator, char thousandSeparator = 0)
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

// The exact decimal value of a finite long double in plain decimal arithmetic: its 64-bit mantissa times a power
// of two, multiplied out on base-10^9 limbs (times 2^k, or times 5^k and k places to the right).
inline DecimalNumber ExactDecimal(long double value)
{
    DecimalNumber number;
    if (value == 0 || !std::isfinite(value))
        return number;
    int exponent = 0;
    const long double fraction = std::frexp(std::fabs(value), &exponent);
    const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 64));
    int twos = exponent - 64;
    std::vector<std::uint64_t> limbs = {mantissa % 1000000000, mantissa / 1000000000 % 1000000000,
                                        mantissa / 1000000000000000000};
    auto multiply = [&](std::uint64_t factor) {  // factor below 2^34: limb × factor + carry stays below 2^64
        std::uint64_t carry = 0;
        for (std::uint64_t& limb : limbs) {
            const std::uint64_t product = limb * factor + carry;
            limb = product % 1000000000;
            carry = product / 1000000000;
        }
        for (; carry; carry /= 1000000000)
            limbs.push_back(carry % 1000000000);
    };
    const int placesRight = twos < 0 ? -twos : 0;
    for (; twos > 0; twos -= std::min(twos, 29))
        multiply(std::uint64_t{1} << std::min(twos, 29));
    for (int fives = placesRight; fives > 0; fives -= std::min(fives, 13)) {
        std::uint64_t factor = 1;
        for (int i = 0; i < std::min(fives, 13); ++i)
            factor *= 5;
        multiply(factor);
    }
    String digits;
    for (auto limb = limbs.rbegin(); limb != limbs.rend(); ++limb) {
        char group[16];
        std::snprintf(group, sizeof group, "%09llu", static_cast<unsigned long long>(*limb));
        digits += group;
    }
    digits.erase(0, digits.find_first_not_of('0'));
    number.Exponent = static_cast<int>(digits.size()) - placesRight;
    digits.erase(digits.find_last_not_of('0') + 1);
    number.Digits = digits;
    number.Negative = value < 0;
    return number;
}

// The decimal number cut after its first `keep` digits (counted from its first significant digit), rounded half
// away from zero on the digits: the first dropped digit 5 or more rounds up.
inline DecimalNumber RoundAfterDigits(DecimalNumber number, int keep)
{
    if (keep >= static_cast<int>(number.Digits.size()))
        return number;
    if (keep < 0)
        return {};
    const bool up = number.Digits[static_cast<size_t>(keep)] >= '5';
    String kept = "0" + number.Digits.substr(0, static_cast<size_t>(keep));  // room for a carry
    if (up) {
        size_t i = kept.size() - 1;
        while (kept[i] == '9')
            kept[i--] = '0';
        ++kept[i];
    }
    if (kept[0] == '1')
        ++number.Exponent;
    else
        kept.erase(0, 1);
    kept.erase(kept.find_last_not_of('0') + 1);
    number.Digits = kept;
    if (kept.empty())
        return {};
    return number;
}

// The class library's fixed rounding done in decimal: the exact value to `significant` digits, then to
// `decimals` places.
inline DecimalNumber FixedRounding(long double value, int significant, int decimals)
{
    // Below 10^-40 even rounding up at the first digit stays far below half of the 18th decimal: zero, without
    // the long expansion of the tiniest values.
    if (std::fabs(value) < 1e-40L)
        return {};
    const DecimalNumber toSignificant = RoundAfterDigits(ExactDecimal(value), significant);
    return RoundAfterDigits(toSignificant, toSignificant.Exponent + decimals);
}

inline String SignOf(const DecimalNumber& number)
{
    return number.Negative ? "-" : "";
}

inline String ExponentText(int exponent, bool plusSign, int minDigits)
{
    String digits = std::to_string(std::abs(exponent));
    if (static_cast<int>(digits.size()) < minDigits)
        digits.insert(0, static_cast<size_t>(minDigits) - digits.size(), '0');
    return "E" + String(exponent < 0 ? "-" : (plusSign ? "+" : "")) + digits;
}

inline String MantissaText(const DecimalNumber& number, int minDigits, char decimalSeparator)
{
    String digits = number.IsZero() ? "0" : number.Digits;
    if (static_cast<int>(digits.size()) < minDigits)
        digits.append(static_cast<size_t>(minDigits) - digits.size(), '0');
    String text(1, digits[0]);
    if (digits.size() > 1)
        text += decimalSeparator + digits.substr(1);
    return text;
}

inline String GeneralText(long double value, int precision, int expDigits, char decimalSeparator)
{
    const DecimalNumber number = RoundDecimalByPrinting(value, precision, AnyDecimals);
    if (number.IsZero())
        return "0";
    if (number.Exponent > precision || number.Exponent < -3)
        return SignOf(number) + MantissaText(number, 1, decimalSeparator) +
               ExponentText(number.Exponent - 1, false, expDigits);
    const int decimals = std::max(0, static_cast<int>(number.Digits.size()) - number.Exponent);
    return SignOf(number) + reference::FixedDigits(number, decimals, decimalSeparator);
}

inline String FloatToStrF(long double value, TFloatFormat format, int precision, int digits,
                          const TFormatSettings& settings)
{
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";
    precision = std::clamp(precision, 1, 18);
    const char separator = settings.DecimalSeparator;
    switch (format) {
    case ffGeneral:
        return GeneralText(value, precision, std::clamp(digits, 0, 4), separator);
    case ffExponent: {
        const DecimalNumber number = RoundDecimalByPrinting(value, precision, AnyDecimals);
        const int exponent = number.IsZero() ? 0 : number.Exponent - 1;
        return SignOf(number) + MantissaText(number, precision, separator) +
               ExponentText(exponent, true, std::clamp(digits, 0, 4));
    }
    case ffFixed:
    case ffNumber:
    case ffCurrency: {
        digits = std::clamp(digits, 0, 18);
        const DecimalNumber number = FixedRounding(value, precision, digits);
        if (number.Exponent > precision)
            return GeneralText(value, precision, 0, separator);
        const char thousands = format == ffFixed ? 0 : settings.ThousandSeparator;
        return SignOf(number) + reference::FixedDigits(number, digits, separator, thousands);
    }
    }
    return {};
}

inline String FloatToStr(long double value, const TFormatSettings& settings)
{
    return reference::FloatToStrF(value, ffGeneral, 15, 0, settings);
}

// Values of every kind, the same on every run: random bit patterns over the whole range and, denser, over
// the range the quick path covers; doubles; short binary fractions (many of them exact halves at some digit)
// and their neighbours; powers of ten and the places where the text changes form, with their neighbours;
// zeros, denormals, the extremes, NaN and the infinities. Each value also with the opposite sign.
inline std::vector<long double> FloatTextTestValues(int randomCount)
{
    std::mt19937_64 random(0x5eed2024);
    std::vector<long double> values;
    auto withNeighbours = [&](long double x) {
        values.push_back(x);
        values.push_back(std::nextafter(x, 0.0L));
        values.push_back(std::nextafter(x, std::numeric_limits<long double>::infinity()));
    };
    auto randomMantissa = [&] { return static_cast<long double>(random() | (std::uint64_t{1} << 63)); };
    auto uniform = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };

    for (int i = 0; i < randomCount / 8; ++i)
        values.push_back(std::ldexp(randomMantissa(), uniform(LDBL_MIN_EXP - 64, LDBL_MAX_EXP - 64)));
    for (int i = 0; i < randomCount; ++i)
        values.push_back(std::ldexp(randomMantissa(), uniform(-64 - 80, -64 + 80)));
    for (int i = 0; i < randomCount; ++i) {
        double d = 0;
        do {
            const std::uint64_t bits = (random() & ~(std::uint64_t{0x7ff} << 52)) |
                                       (static_cast<std::uint64_t>(uniform(1023 - 70, 1023 + 70)) << 52);
            std::memcpy(&d, &bits, sizeof d);
        } while (!std::isfinite(d));
        values.push_back(d);
    }
    for (int i = 0; i < randomCount; ++i) {
        const int bits = uniform(1, 64);
        const std::uint64_t integer = bits == 64 ? random() : random() & ((std::uint64_t{1} << bits) - 1);
        withNeighbours(std::ldexp(static_cast<long double>(integer), -uniform(-12, 70)));
    }
    for (int i = 0; i < randomCount / 4; ++i) {  // decimal texts read back: 123.456, 0.000789, 4500000.125
        const long double decimal = static_cast<long double>(random() % 100000000000ULL) / std::pow(10.0L, uniform(0, 22));
        withNeighbours(decimal);
    }
    for (int e = -40; e <= 40; ++e) {
        const long double power = std::pow(10.0L, e);
        withNeighbours(power);
        withNeighbours(power / 2);
        for (int digits = 1; digits <= 19; ++digits) {  // 9.99…95 and 9.99…9 just below the next power
            withNeighbours(power * (1 - 5 / std::pow(10.0L, digits + 1)));
            withNeighbours(power * (1 - 1 / std::pow(10.0L, digits)));
        }
    }
    for (long double x : {9.9999995L, 99999.5L, 999999999999999.5L, 1e15L, 1e-4L, 0.00009999999999999995L,
                          1e-5L, 0.125L, 2.675L, 1.005L, 0.5L, 1.5L, 2.5L, 1e18L, 1e19L, 9223372036854775807.0L,
                          18446744073709551615.0L, 18446744073709551616.0L})
        withNeighbours(x);
    for (long double x : {std::numeric_limits<long double>::denorm_min(), std::numeric_limits<long double>::min(),
                          std::numeric_limits<long double>::max(), static_cast<long double>(DBL_MIN),
                          static_cast<long double>(DBL_MAX), static_cast<long double>(DBL_TRUE_MIN)})
        withNeighbours(x);
    for (int i = 0; i < 20; ++i)
        values.push_back(std::ldexp(static_cast<long double>(random()), LDBL_MIN_EXP - 64 - 63));  // denormals
    values.push_back(0.0L);
    values.push_back(std::numeric_limits<long double>::quiet_NaN());
    values.push_back(std::numeric_limits<long double>::infinity());

    const std::size_t positive = values.size();
    for (std::size_t i = 0; i < positive; ++i)
        values.push_back(-values[i]);
    return values;
}

// The exact binary value and a readable one, for failure messages.
inline String Describe(long double value)
{
    char text[80];
    std::snprintf(text, sizeof text, "%La (%.21Lg)", value, value);
    return text;
}

}  // namespace reference
