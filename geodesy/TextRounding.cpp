#include "geodesy/TextRounding.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>

#include "geodesy/NumberText.h"

namespace {

using UInt128 = unsigned __int128;

// Scale factors 10^0 .. 10^19: each fits 64 bits, so a 64-bit mantissa times one fits 128 bits.
constexpr int MaxScale = 19;

constexpr std::array<std::uint64_t, MaxScale + 1> PowersOfTen = [] {
    std::array<std::uint64_t, MaxScale + 1> powers{};
    std::uint64_t p = 1;
    for (auto& power : powers) {
        power = p;
        p *= 10;
    }
    return powers;
}();

std::uint64_t PowerOfTen(int exponent)
{
    return PowersOfTen[static_cast<std::size_t>(exponent)];
}

// The significant digits of the fixed form (FloatToStrF's precision limit) and of the general form.
constexpr int FixedSignificant = 18;
constexpr int GeneralSignificant = 15;

// floor(|value| · 10^scale) and whether the rest is a half or more, computed exactly from the binary value.
// False when the whole part could exceed 64 bits, for a scale out of 0..19 and for a value that is not finite.
struct Scaled {
    std::uint64_t Whole = 0;
    bool HalfOrMore = false;
};
// The 64-bit mantissa M and exponent E of a finite, normal, non-zero |value| = M · 2^(E − 64), read from the
// 80-bit format's fields (explicit integer bit), without a library call; false for zero and denormals.
static_assert(std::numeric_limits<long double>::digits == 64, "the 80-bit extended format");
bool SplitExtended(long double value, std::uint64_t& mantissa, int& exponent)
{
    unsigned char bytes[sizeof(long double)] = {};
    std::memcpy(bytes, &value, 10);
    std::memcpy(&mantissa, bytes, 8);
    const int biased = (bytes[8] | (bytes[9] << 8)) & 0x7fff;
    if (biased == 0 || (mantissa >> 63) == 0)
        return false;
    exponent = biased - 16382;
    return true;
}

std::optional<Scaled> ScaleExactly(long double value, int scale)
{
    if (!std::isfinite(value) || scale < 0 || scale > MaxScale)
        return std::nullopt;
    if (value == 0)
        return Scaled{};
    std::uint64_t mantissa = 0;
    int exponent = 0;
    if (!SplitExtended(value, mantissa, exponent))
        return std::nullopt;
    const int shift = 64 - exponent;
    if (shift <= 0)
        return std::nullopt; // |value| ≥ 2^64
    const UInt128 product = static_cast<UInt128>(mantissa) * PowerOfTen(scale);
    if (shift >= 128) // product < 2^128: below 1, a half or more only at shift 128 with the top bit set
        return Scaled{0, shift == 128 && product >> 127 != 0};
    const UInt128 whole = product >> shift;
    if (whole >> 64 != 0)
        return std::nullopt;
    const UInt128 rest = product - (whole << shift);
    return Scaled{static_cast<std::uint64_t>(whole), rest >= (static_cast<UInt128>(1) << (shift - 1))};
}

// A decimal: Digits · 10^-Scale.
struct Decimal {
    std::uint64_t Digits = 0;
    int Scale = 0;
};

// |value| rounded half away from zero to `significant` digits (at most 18), as the class library rounds.
std::optional<Decimal> RoundSignificant(long double value, int significant)
{
    // The magnitude's integer digits from its binary exponent: floor((exponent − 1)·log10 2) + 1, at most one
    // too few; the loop below corrects it.
    std::uint64_t mantissa = 0;
    int exponent = 0;
    if (!SplitExtended(value, mantissa, exponent))
        return std::nullopt;
    const int digits = (((exponent - 1) * 78913) >> 18) + 1;
    int scale = significant - digits;
    for (int attempt = 0; attempt < 3; ++attempt) {
        const auto scaled = ScaleExactly(value, scale);
        if (!scaled)
            return std::nullopt;
        if (scaled->Whole >= PowerOfTen(significant)) {
            --scale; // one digit more than the estimate of the magnitude said
        } else if (scaled->Whole < PowerOfTen(significant - 1)) {
            ++scale;
        } else {
            // A carry out of all nines gives 10^significant: the same value with one digit more.
            return Decimal{scaled->Whole + (scaled->HalfOrMore ? 1 : 0), scale};
        }
    }
    return std::nullopt;
}

// The decimal of FixedText(value, decimals): first rounded to 18 significant digits, then to the decimals,
// as FloatToStrF with precision 20 does; its scale is at most `decimals` (zeros follow). Nothing where the
// integer arithmetic does not reach.
std::optional<Decimal> FixedDecimal(long double value, int decimals)
{
    if (decimals < 0 || decimals > FixedSignificant || !std::isfinite(value))
        return std::nullopt;
    if (value == 0)
        return Decimal{0, decimals};
    auto rounded = RoundSignificant(value, FixedSignificant);
    if (!rounded)
        return std::nullopt;
    if (rounded->Scale > decimals) {
        const int fewer = rounded->Scale - decimals;
        if (fewer > MaxScale)
            return Decimal{0, decimals};
        const std::uint64_t power = PowerOfTen(fewer);
        rounded = Decimal{rounded->Digits / power + (rounded->Digits % power >= power / 2 ? 1 : 0), decimals};
    }
    return rounded;
}

long double ReadBack(const String& text, NumberWidth width)
{
    std::array<long double, 1> value{};
    ReadNumbers(text, value, width);
    return value[0];
}

} // namespace

long double GeneralTextValue(long double value)
{
    const auto rounded = value == 0 ? std::nullopt : RoundSignificant(value, GeneralSignificant);
    if (!rounded)
        return ReadBack(GeneralText(value), NumberWidth::Extended);
    // Both are exact 80-bit values, so one division rounds as strtold does.
    const long double magnitude =
        static_cast<long double>(rounded->Digits) / static_cast<long double>(PowerOfTen(rounded->Scale));
    return value < 0 ? -magnitude : magnitude;
}

double FixedTextValue(double value, int decimals)
{
    const auto fixed = FixedDecimal(value, decimals);
    if (!fixed || fixed->Digits >= (1ULL << 53))
        return static_cast<double>(ReadBack(FixedText(value, decimals), NumberWidth::Double));
    // Both are exact doubles, so one division rounds as strtod does.
    const double magnitude = static_cast<double>(fixed->Digits) / static_cast<double>(PowerOfTen(fixed->Scale));
    return value < 0 ? -magnitude : magnitude;
}

long double FixedTextExtendedValue(long double value, int decimals)
{
    const auto fixed = FixedDecimal(value, decimals);
    if (!fixed)
        return ReadBack(FixedText(value, decimals), NumberWidth::Extended);
    const long double magnitude =
        static_cast<long double>(fixed->Digits) / static_cast<long double>(PowerOfTen(fixed->Scale));
    return value < 0 ? -magnitude : magnitude;
}

namespace {

// Writes the decimal `fixed` of FixedText(value, decimals).
void AppendDecimal(std::string& out, bool negative, Decimal fixed, int decimals);

} // namespace

void AppendFixedText(std::string& out, long double value, int decimals)
{
    const auto fixed = FixedDecimal(value, decimals);
    if (!fixed) {
        out += FixedText(value, decimals);
        return;
    }
    AppendDecimal(out, value < 0, *fixed, decimals);
}

void AppendGeneralFixedText(std::string& out, long double value, int decimals)
{
    // The read-back value is the 80-bit value nearest the 15 digits D·10^-S; within 2^-64 of them, far inside
    // half a unit of the 18 digits the fixed form rounds to first, so the fixed form rounds D·10^-S itself.
    const auto general = value == 0 || decimals < 0 || decimals > FixedSignificant
                             ? std::nullopt
                             : RoundSignificant(value, GeneralSignificant);
    if (!general || general->Scale > MaxScale || general->Scale - decimals > MaxScale) {
        AppendFixedText(out, GeneralTextValue(value), decimals);
        return;
    }
    Decimal fixed = *general;
    if (fixed.Scale > decimals) {
        const std::uint64_t power = PowerOfTen(fixed.Scale - decimals);
        fixed = Decimal{fixed.Digits / power + (fixed.Digits % power >= power / 2 ? 1 : 0), decimals};
    }
    AppendDecimal(out, value < 0, fixed, decimals);
}

namespace {

// "00", "01", .. "99": two digits a step.
constexpr std::array<char, 200> DigitPairs = [] {
    std::array<char, 200> pairs{};
    for (std::size_t i = 0; i < 100; ++i) {
        pairs[2 * i] = static_cast<char>('0' + i / 10);
        pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

void AppendDecimal(std::string& out, bool negative, Decimal fixed, int decimals)
{
    // The digit characters from the right: zeros for the places beyond the digits (at most 18), the digits (at
    // most 20), zeros in front up to the units place. Then sign, units, point and places in one append.
    char digits[40];
    char* const end = digits + sizeof digits;
    char* at = end;
    for (int i = fixed.Scale; i < decimals; ++i)
        *--at = '0';
    std::uint64_t rest = fixed.Digits;
    for (; rest >= 100; rest /= 100) {
        at -= 2;
        std::memcpy(at, &DigitPairs[2 * (rest % 100)], 2);
    }
    if (rest >= 10) {
        at -= 2;
        std::memcpy(at, &DigitPairs[2 * rest], 2);
    } else {
        *--at = static_cast<char>('0' + rest);
    }
    while (end - at <= decimals)
        *--at = '0';
    char text[48];
    std::size_t size = 0;
    // A text of zeros only has no sign.
    if (negative && fixed.Digits != 0)
        text[size++] = '-';
    const auto whole = static_cast<std::size_t>(end - at - decimals);
    std::memcpy(text + size, at, whole);
    size += whole;
    if (decimals > 0) {
        text[size++] = '.';
        std::memcpy(text + size, at + whole, static_cast<std::size_t>(decimals));
        size += static_cast<std::size_t>(decimals);
    }
    out.append(text, size);
}

} // namespace
