// Exact decimal rounding of long doubles: in 192-bit integer arithmetic for the magnitudes and digit counts
// that numbers usually have, else on top of the C library's correctly rounded "%Le" conversion.
#include "platform/vcl/DecimalNumber.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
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

// ---- The integer path ----------------------------------------------------------------------------------------

using Wide = unsigned __int128;

// Powers of ten up to 10^38, the largest below 2^128.
constexpr int MaxScale = 38;
constexpr std::array<Wide, MaxScale + 1> PowersOfTen = [] {
    std::array<Wide, MaxScale + 1> powers{};
    powers[0] = 1;
    for (int n = 1; n <= MaxScale; ++n)
        powers[static_cast<size_t>(n)] = powers[static_cast<size_t>(n - 1)] * 10;
    return powers;
}();

// The exact product of a 64-bit mantissa and a power of ten up to 10^38: three 64-bit limbs, least
// significant first.
class Product {
public:
    static constexpr int Bits = 192;

    Product(std::uint64_t mantissa, Wide power)
    {
        const Wide low = Wide{mantissa} * static_cast<std::uint64_t>(power);
        const Wide high = Wide{mantissa} * static_cast<std::uint64_t>(power >> 64);
        const Wide middle = (low >> 64) + static_cast<std::uint64_t>(high);
        limbs_ = {static_cast<std::uint64_t>(low), static_cast<std::uint64_t>(middle),
                  static_cast<std::uint64_t>(high >> 64) + static_cast<std::uint64_t>(middle >> 64)};
    }

    // The 64 bits from bit `position` (0 to 191) on; zeros above the top.
    std::uint64_t BitsFrom(int position) const
    {
        const size_t limb = static_cast<size_t>(position / 64);
        const int offset = position % 64;
        std::uint64_t bits = limbs_[limb] >> offset;
        if (offset > 0 && limb + 1 < limbs_.size())
            bits |= limbs_[limb + 1] << (64 - offset);
        return bits;
    }

    // Whether any bit from `from` up to, not including, `to` is set.
    bool AnyBitIn(int from, int to) const
    {
        for (size_t limb = 0; limb < limbs_.size(); ++limb) {
            const int base = 64 * static_cast<int>(limb);
            const int low = std::max(from - base, 0);
            const int high = std::min(to - base, 64);
            if (low >= high)
                continue;
            const std::uint64_t width = high - low == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << (high - low)) - 1;
            if (limbs_[limb] & (width << low))
                return true;
        }
        return false;
    }

private:
    std::array<std::uint64_t, 3> limbs_{};
};

// mantissa × 2^-shift × 10^scale, exactly: its integer part and whether the rest reaches one half, which is
// when a half away from zero rounds up. Empty when the scale or the shift lies outside what a 192-bit product
// holds or the integer part exceeds 64 bits.
struct Scaled {
    std::uint64_t Whole;
    bool HalfOrMore;
};

std::optional<Scaled> ScaleExactly(std::uint64_t mantissa, int shift, int scale)
{
    if (scale < 0 || scale > MaxScale || shift < 1 || shift >= Product::Bits)
        return std::nullopt;
    const Product product(mantissa, PowersOfTen[static_cast<size_t>(scale)]);
    if (product.AnyBitIn(shift + 64, Product::Bits))
        return std::nullopt;
    return Scaled{product.BitsFrom(shift), product.AnyBitIn(shift - 1, shift)};
}

// A positive finite magnitude as Mantissa × 2^(Exponent - 64), the mantissa's top bit set.
struct Binary {
    std::uint64_t Mantissa;
    int Exponent;
};

std::optional<Binary> SplitBinary(long double magnitude)
{
    using Limits = std::numeric_limits<long double>;
    if constexpr (Limits::digits == 64 && Limits::max_exponent == 16384 && std::endian::native == std::endian::little) {
        // x87 extended: the explicit 64-bit mantissa, then 15 bits of exponent biased by 16383 (0: denormal).
        Binary binary{};
        std::uint16_t exponentBits = 0;
        std::memcpy(&binary.Mantissa, &magnitude, sizeof binary.Mantissa);
        std::memcpy(&exponentBits, reinterpret_cast<const char*>(&magnitude) + sizeof binary.Mantissa,
                    sizeof exponentBits);
        if ((exponentBits & 0x7fff) == 0 || (binary.Mantissa >> 63) == 0)
            return std::nullopt;
        binary.Exponent = (exponentBits & 0x7fff) - 16382;
        return binary;
    } else if constexpr (Limits::digits <= 64) {
        int exponent = 0;
        const long double fraction = std::frexp(magnitude, &exponent);
        return Binary{static_cast<std::uint64_t>(std::ldexp(fraction, 64)), exponent};
    } else {
        return std::nullopt;
    }
}

// A rounded magnitude as Digits × 10^-Scale.
struct ScaledDecimal {
    std::uint64_t Digits;
    int Scale;
};

// The scaled value with `fewer` (0 to 38) digits less before the point: the whole part divided by 10^fewer,
// rounded up when the dropped digits reach a half (the rest below the whole part, less than one, cannot
// change that).
Scaled DropDigits(Scaled scaled, int fewer)
{
    if (fewer == 0)
        return scaled;
    const Wide power = PowersOfTen[static_cast<size_t>(fewer)];
    if (power > std::numeric_limits<std::uint64_t>::max())
        return Scaled{0, Wide{scaled.Whole} >= power / 2};
    const auto narrow = static_cast<std::uint64_t>(power);
    return Scaled{scaled.Whole / narrow, scaled.Whole % narrow >= narrow / 2};
}

// The scaled value rounded half away from zero, as digits at `scale`; empty without a value or when rounding
// up leaves 64 bits.
std::optional<ScaledDecimal> Rounded(std::optional<Scaled> scaled, int scale)
{
    if (!scaled || (scaled->HalfOrMore && scaled->Whole == std::numeric_limits<std::uint64_t>::max()))
        return std::nullopt;
    return ScaledDecimal{scaled->Whole + (scaled->HalfOrMore ? 1 : 0), scale};
}

// RoundDecimal of a positive finite magnitude in integer arithmetic: the binary value mantissa × 2^-shift times
// 10^scale, where the scale keeps the wanted digits before the point, rounded up when the exact rest is a half
// or more. Empty for magnitudes from 2^63 up, below about 10^(significant - 39), denormals, and digits beyond
// 64 bits: the printing path handles those.
std::optional<ScaledDecimal> RoundByIntegers(long double magnitude, int significant, int decimals)
{
    constexpr int MaxSignificant = 18;
    const auto binary = SplitBinary(magnitude);
    if (!binary || binary->Exponent < -120 || binary->Exponent > 63)
        return std::nullopt;
    const int shift = 64 - binary->Exponent;

    // With no limit on the significant digits the decimals alone decide; 20 or more significant digits never
    // bind, as a 64-bit whole part has at most 20.
    if (significant > MaxSignificant && significant < 20)
        return std::nullopt;
    if (significant > MaxSignificant)
        return Rounded(ScaleExactly(binary->Mantissa, shift, decimals), decimals);

    // The magnitude has `exponent` or one more integer digits (counted negative below 0.1): floor of
    // (Exponent - 1) × log10(2), plus one, exact in this range. Scaled to `significant` digits on that count,
    // it reaches 10^significant exactly when it has one more; the digits beyond the wanted ones are dropped.
    const int estimate = (((binary->Exponent - 1) * 78913) >> 18) + 1;
    const int probeScale = significant - estimate;
    const auto probe = ScaleExactly(binary->Mantissa, shift, probeScale);
    if (!probe)
        return std::nullopt;
    const bool oneMore = probe->Whole >= static_cast<std::uint64_t>(PowersOfTen[static_cast<size_t>(significant)]);
    const int scale = std::min(decimals, probeScale - (oneMore ? 1 : 0));
    if (scale < 0)
        return std::nullopt;
    return Rounded(DropDigits(*probe, probeScale - scale), scale);
}

// The decimal digits of a positive integer written backwards from `end`, trailing zeros left out; returns the
// first digit and counts the left-out zeros.
char* WriteDigitsBefore(char* end, std::uint64_t value, int& trailingZeros)
{
    static constexpr char Pairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                                    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                                    "8081828384858687888990919293949596979899";
    trailingZeros = 0;
    while (value % 10 == 0) {
        value /= 10;
        ++trailingZeros;
    }
    char* first = end;
    for (; value >= 100; value /= 100) {
        first -= 2;
        std::memcpy(first, Pairs + 2 * (value % 100), 2);
    }
    if (value >= 10) {
        first -= 2;
        std::memcpy(first, Pairs + 2 * value, 2);
    } else {
        *--first = static_cast<char>('0' + value);
    }
    return first;
}

// Digits × 10^-Scale as a decimal number; zero has no sign.
DecimalNumber DecimalOf(ScaledDecimal rounded, bool negative)
{
    DecimalNumber number;
    if (rounded.Digits == 0)
        return number;
    char digits[24];
    char* const end = digits + sizeof digits;
    int trailingZeros = 0;
    const char* const first = WriteDigitsBefore(end, rounded.Digits, trailingZeros);
    number.Digits.assign(first, static_cast<size_t>(end - first));
    number.Exponent = static_cast<int>(number.Digits.size()) + trailingZeros - rounded.Scale;
    number.Negative = negative;
    return number;
}

// A decimal number rounded to `decimals` places, halves away from zero.
DecimalNumber RoundPlaces(DecimalNumber number, int decimals)
{
    const int keep = number.Exponent + decimals;
    if (number.IsZero() || keep >= static_cast<int>(number.Digits.size()))
        return number;
    if (keep < 0)
        return {};
    const bool up = number.Digits[static_cast<size_t>(keep)] >= '5';
    number.Digits.resize(static_cast<size_t>(keep));
    if (up) {
        while (!number.Digits.empty() && number.Digits.back() == '9')
            number.Digits.pop_back();
        if (number.Digits.empty()) {
            number.Digits = "1";
            ++number.Exponent;
        } else {
            ++number.Digits.back();
        }
    }
    number.Digits.erase(number.Digits.find_last_not_of('0') + 1);
    if (number.Digits.empty())
        return {};
    return number;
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
    if (value == 0 || !std::isfinite(value))
        return {};
    const auto rounded = RoundByIntegers(std::fabs(value), significant, decimals);
    if (!rounded)
        return RoundDecimalByPrinting(value, significant, decimals);
    return DecimalOf(*rounded, value < 0);
}

DecimalNumber RoundFixed(long double value, int significant, int decimals)
{
    if (value == 0 || !std::isfinite(value))
        return {};
    auto rounded = RoundByIntegers(std::fabs(value), significant, AnyDecimals);
    if (!rounded)
        return RoundPlaces(RoundDecimalByPrinting(value, significant, AnyDecimals), decimals);
    if (rounded->Scale > decimals) {
        // Fewer than 19 digits: dropping 19 or more leaves less than a half of the last kept place.
        const int fewer = rounded->Scale - decimals;
        if (fewer >= 19)
            return {};
        const auto power = static_cast<std::uint64_t>(PowersOfTen[static_cast<size_t>(fewer)]);
        const bool up = rounded->Digits % power >= power / 2;
        rounded = ScaledDecimal{rounded->Digits / power + (up ? 1 : 0), decimals};
    }
    return DecimalOf(*rounded, value < 0);
}

void AppendFixedDigits(String& text, const DecimalNumber& number, int decimals, char decimalSeparator,
                       char thousandSeparator)
{
    // Digits[i] stands at the place of 10^(Exponent - 1 - i); places without a digit are zeros.
    const int count = static_cast<int>(number.Digits.size());
    const char* const digits = number.Digits.data();
    if (number.Exponent <= 0) {
        text += '0';
    } else if (!thousandSeparator) {
        const int shown = std::min(count, number.Exponent);
        text.append(digits, static_cast<size_t>(shown));
        text.append(static_cast<size_t>(number.Exponent - shown), '0');
    } else {
        for (int i = 0; i < number.Exponent; ++i) {
            text += i < count ? digits[i] : '0';
            const int remaining = number.Exponent - i;
            if (remaining > 1 && (remaining - 1) % 3 == 0)
                text += thousandSeparator;
        }
    }
    if (decimals <= 0)
        return;
    text += decimalSeparator;
    const int leadingZeros = std::clamp(-number.Exponent, 0, decimals);
    const int first = std::max(number.Exponent, 0);
    const int shown = std::clamp(count - first, 0, decimals - leadingZeros);
    text.append(static_cast<size_t>(leadingZeros), '0');
    if (shown > 0)
        text.append(digits + first, static_cast<size_t>(shown));
    text.append(static_cast<size_t>(decimals - leadingZeros - shown), '0');
}

String FixedDigits(const DecimalNumber& number, int decimals, char decimalSeparator, char thousandSeparator)
{
    String text;
    AppendFixedDigits(text, number, decimals, decimalSeparator, thousandSeparator);
    return text;
}
