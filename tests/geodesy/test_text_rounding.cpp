// The values and characters of the engine's texts, computed on numbers, against the texts themselves: many
// values of every magnitude a coordinate takes, and the ties and carries where rounding goes wrong.
#include <random>

#include <gtest/gtest.h>

#include "geodesy/NumberText.h"
#include "geodesy/TextRounding.h"

namespace {

long double ReadBack(const String& text, NumberWidth width)
{
    std::array<long double, 1> value{};
    ReadNumbers(text, value, width);
    return value[0];
}

// Values from 1e-9 to 1e17 of both signs, with the few that sit on a rounding boundary.
std::vector<long double> Values()
{
    std::vector<long double> values = {0.0L, -0.0L, 0.0625L, 0.1875L, 2.5L, -2.5L, 999999999999999.5L,
                                       9.999999999999995L, 0.000123456789012345L, 1e15L, 1e16L, 123456789012345678.0L,
                                       6378137.0L, 45.123456785L, -0.5e-8L, 5e-9L, 1e-12L};
    std::mt19937_64 random(19);
    std::uniform_real_distribution<double> mantissa(-10, 10);
    std::uniform_int_distribution<int> exponent(-9, 17);
    for (int i = 0; i < 40000; ++i) {
        const long double v = mantissa(random) * powl(10, exponent(random));
        values.push_back(v);
        values.push_back(static_cast<double>(v));
        // A value on a tie of three decimals in the text of fifteen digits, and its neighbours.
        const long double tie = floorl(v * 1000) / 1000 + 0.0005L;
        values.push_back(tie);
        values.push_back(nextafterl(tie, 0));
    }
    return values;
}

TEST(TextRounding, AgreesWithTheTextsItStandsFor)
{
    int disagreements = 0;
    auto report = [&](bool same, const char* what, long double value, int decimals) {
        if (!same && ++disagreements <= 10)
            ADD_FAILURE() << what << " of " << GeneralText(value) << " = " << FixedText(value, 18) << " (" << decimals
                          << " decimals)";
    };
    int decimals = 0;
    for (long double value : Values()) {
        decimals = (decimals + 1) % 20;
        const long double general = ReadBack(GeneralText(value), NumberWidth::Extended);
        report(GeneralTextValue(value) == general, "GeneralTextValue", value, 15);
        const double d = static_cast<double>(value);
        report(FixedTextValue(d, decimals) == static_cast<double>(ReadBack(FixedText(d, decimals), NumberWidth::Double)),
               "FixedTextValue", value, decimals);
        report(FixedTextExtendedValue(value, decimals) == ReadBack(FixedText(value, decimals), NumberWidth::Extended),
               "FixedTextExtendedValue", value, decimals);
        std::string appended = "x";
        AppendFixedText(appended, value, decimals);
        report(appended == "x" + FixedText(value, decimals), "AppendFixedText", value, decimals);
        appended = "x";
        AppendGeneralFixedText(appended, value, decimals);
        report(appended == "x" + FixedText(general, decimals), "AppendGeneralFixedText", value, decimals);
    }
    EXPECT_EQ(disagreements, 0);
}

} // namespace
