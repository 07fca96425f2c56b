// The quick way of writing floating-point texts against the plain reference, byte for byte, on a large
// deterministic set of values: decimal rounding, FloatToStr and FloatToStrF in every form (the fixed forms
// against rounding done in decimal arithmetic), Format's %f.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "tests/platform/vcl/FloatTextReference.h"

namespace {

constexpr int RandomCount = 12000;

// Counts disagreements and reports the first few in full, so a fault shows its values without a flood.
class Disagreements {
public:
    ~Disagreements() { EXPECT_EQ(count_, 0) << "disagreements in all"; }
    void Check(const String& quick, const String& plain, long double value, const String& what)
    {
        if (quick == plain)
            return;
        if (++count_ <= 12)
            ADD_FAILURE() << what << " of " << reference::Describe(value) << ": quick \"" << quick << "\", plain \""
                          << plain << "\"";
    }

private:
    int count_ = 0;
};

String Text(const DecimalNumber& number)
{
    return (number.Negative ? "-0." : "0.") + number.Digits + "E" + std::to_string(number.Exponent);
}

TEST(FloatTextPaths, RoundDecimalAgreesWithThePrintedDigits)
{
    // Significant digits and decimals as the callers pass them: FloatToStrF (1 to 18, decimals 0 to 18 or
    // none), FormatFloat (18 and the picture's decimals) and Format's %f (any digits, the given decimals).
    std::mt19937 random(7);
    auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    Disagreements disagreements;
    for (long double value : reference::FloatTextTestValues(RandomCount)) {
        if (!std::isfinite(value))
            continue;
        const int significant = pick(1, 18);
        const int decimals = pick(0, 18);
        const std::pair<int, int> cases[] = {
            {15, AnyDecimals}, {significant, AnyDecimals}, {18, decimals}, {significant, decimals}};
        for (const auto& [s, d] : cases)
            disagreements.Check(Text(RoundDecimal(value, s, d)), Text(RoundDecimalByPrinting(value, s, d)), value,
                                "RoundDecimal(" + std::to_string(s) + ", " + std::to_string(d) + ")");
        if (std::fabs(value) < 1e30L)  // %f writes every integer digit
            disagreements.Check(Text(RoundDecimal(value, AnyDecimals, decimals)),
                                Text(RoundDecimalByPrinting(value, AnyDecimals, decimals)), value,
                                "RoundDecimal(any, " + std::to_string(decimals) + ")");
    }
}

TEST(FloatTextPaths, FloatToStrAndFloatToStrFAgreeWithTheReference)
{
    TFormatSettings comma;
    comma.DecimalSeparator = ',';
    comma.ThousandSeparator = '.';
    const TFormatSettings dot = FormatSettings;
    const TFloatFormat formats[] = {ffGeneral, ffExponent, ffFixed, ffNumber, ffCurrency};

    std::mt19937 random(11);
    auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    Disagreements disagreements;
    for (long double value : reference::FloatTextTestValues(RandomCount)) {
        const TFormatSettings& settings = pick(0, 3) == 0 ? comma : dot;
        disagreements.Check(FloatToStr(value, settings), reference::FloatToStr(value, settings), value, "FloatToStr");
        // The engine's fixed form, then a random form with precision and digits a little beyond their ranges.
        const int decimals = pick(0, 18);
        disagreements.Check(FloatToStrF(value, ffFixed, 20, decimals, settings),
                            reference::FloatToStrF(value, ffFixed, 20, decimals, settings), value,
                            "FloatToStrF(ffFixed, 20, " + std::to_string(decimals) + ")");
        const TFloatFormat format = formats[pick(0, 4)];
        const int precision = pick(0, 20);
        const int digits = pick(-1, 20);
        disagreements.Check(FloatToStrF(value, format, precision, digits, settings),
                            reference::FloatToStrF(value, format, precision, digits, settings), value,
                            "FloatToStrF(" + std::to_string(format) + ", " + std::to_string(precision) + ", " +
                                std::to_string(digits) + ")");
    }
}

// Fixed texts of values at and around decimal halves, where rounding first to the precision and then to the
// decimals differs from one rounding of the binary value: a decimal text with a 5 after the last wanted place,
// read into the nearest long double, and its neighbours a few steps of the last binary place away.
TEST(FloatTextPaths, FixedTextsAtDecimalHalvesAgreeWithDecimalArithmetic)
{
    std::mt19937_64 random(17);
    auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    const TFormatSettings settings = FormatSettings;
    Disagreements disagreements;
    int roundedTwiceUp = 0;  // cases where the precision's rounding reached the half, as a check on the set
    for (int i = 0; i < 40000; ++i) {
        const int decimals = pick(0, 18);
        const int integerDigits = pick(1, 18 - std::min(decimals, 17));
        const auto integer = static_cast<long double>(random() % static_cast<std::uint64_t>(std::pow(10.0L, integerDigits)));
        const auto fraction = static_cast<long double>(random() % static_cast<std::uint64_t>(std::pow(10.0L, decimals)));
        long double value = integer + (fraction * 10 + 5) / std::pow(10.0L, decimals + 1);
        for (int step = pick(-3, 3); step < 0; ++step)
            value = std::nextafter(value, 0.0L);
        for (int step = pick(-3, 3); step > 0; --step)
            value = std::nextafter(value, 1e30L);
        if (pick(0, 1))
            value = -value;
        const int precisions[] = {20, 18, pick(1, 18)};
        for (int precision : precisions) {
            const String quick = FloatToStrF(value, ffFixed, precision, decimals, settings);
            disagreements.Check(quick, reference::FloatToStrF(value, ffFixed, precision, decimals, settings), value,
                                "FloatToStrF(ffFixed, " + std::to_string(precision) + ", " +
                                    std::to_string(decimals) + ")");
            const DecimalNumber once = RoundDecimalByPrinting(value, std::min(precision, 18), decimals);
            roundedTwiceUp += quick != reference::SignOf(once) + reference::FixedDigits(once, decimals, '.');
        }
    }
    EXPECT_GT(roundedTwiceUp, 1000);
}

TEST(FloatTextPaths, FormatFixedConversionAgreesWithTheReference)
{
    std::mt19937 random(13);
    Disagreements disagreements;
    for (long double value : reference::FloatTextTestValues(RandomCount / 2)) {
        if (!std::isfinite(value) || std::fabs(value) >= 1e30L)  // %f writes every integer digit
            continue;
        const int decimals = std::uniform_int_distribution<int>(0, 20)(random);
        const DecimalNumber number = RoundDecimalByPrinting(value, AnyDecimals, decimals);
        const String plain = reference::SignOf(number) +
                             reference::FixedDigits(number, decimals, FormatSettings.DecimalSeparator);
        disagreements.Check(Format("%.*Lf", decimals, value), plain, value, "%." + std::to_string(decimals) + "Lf");
    }
}

}  // namespace
