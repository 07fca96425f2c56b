// Number texts: general, fixed, exponent and picture formats, reading, and independence of the C locale.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>

#include "platform/vcl/SysUtils.h"

namespace {

struct GeneralCase {
    long double Value;
    const char* Expected;
};

// FloatToStr keeps 15 significant digits and drops trailing zeros. It writes fixed notation from
// 0.0001 up to the largest value with 15 integer digits, and scientific notation with a bare "E"
// exponent otherwise. For example, 999999999999999 stays fixed, while 1e15 needs 16 integer digits
// and becomes "1E15". 9.9999999999999999L rounds at the 15th digit to 10, and negative zero prints
// as "0".
TEST(FloatToStr, GeneralFormWithFifteenDigits)
{
    // The first two cases give the same text for the double and the long double quotient, because
    // only 15 digits are kept.
    const GeneralCase cases[] = {
        {1 / 298.257223563, "0.00335281066474748"},
        {1 / 298.257223563L, "0.00335281066474748"},
        {6378137, "6378137"},
        {0.0001, "0.0001"},
        {0.00012, "0.00012"},
        {0.00005, "5E-5"},  // below 0.0001 the form is scientific
        {0.00001, "1E-5"},
        {1.5e-7, "1.5E-7"},
        {-1.5e-7L, "-1.5E-7"},
        {999999999999999.0L, "999999999999999"},
        {1e15L, "1E15"},
        {123456789012345678.0L, "1.23456789012346E17"},
        {1e100L, "1E100"},
        {0.1, "0.1"},
        {1.0 / 3, "0.333333333333333"},
        {2.0L / 3, "0.666666666666667"},
        {-2.5, "-2.5"},
        {9.9999999999999999L, "10"},
        {0.99999999999999999L, "1"},
        {1234567890.123456789L, "1234567890.12346"},
        {0, "0"},
        {-0.0L, "0"},
    };
    // The value is cast to double for the failure message only; the call itself gets the long
    // double.
    for (const auto& c : cases)
        EXPECT_EQ(FloatToStr(c.Value), c.Expected) << static_cast<double>(c.Value);
}

// NaN and the infinities are written as upper-case words with no digits, and only negative
// infinity carries a sign.
TEST(FloatToStr, SpecialValues)
{
    EXPECT_EQ(FloatToStr(std::numeric_limits<long double>::quiet_NaN()), "NAN");
    EXPECT_EQ(FloatToStr(std::numeric_limits<long double>::infinity()), "INF");
    EXPECT_EQ(FloatToStr(-std::numeric_limits<long double>::infinity()), "-INF");
}

// Fifteen digits leave a relative error of about 5e-15 at most. Checking the ratio against 1
// within 1e-14 keeps the tolerance relative across magnitudes from 4.2e-9 to 3e200.
TEST(FloatToStr, ReadsBackToFifteenDigits)
{
    for (long double x : {1 / 298.257223563L, 6378137.0L, -4.2e-9L, 12345.678901234L, 3.0e200L}) {
        const long double back = StrToFloat(FloatToStr(x));
        EXPECT_NEAR(static_cast<double>(back / x), 1.0, 1e-14) << FloatToStr(x);
    }
}

// Precision counts significant digits. Digits counts decimals in the fixed forms, the minimum
// exponent digits in ffExponent and ffGeneral, and 0 in ffExponent still gives the shortest
// exponent.
struct FormatCase {
    long double Value;
    TFloatFormat Format;
    int Precision;
    int Digits;
    const char* Expected;
};

// Fixed forms round twice, as the class library does: to the precision's significant digits (at most 18), then
// that decimal number to the decimals, halves away from zero each time.
TEST(FloatToStrF, FixedFormsRoundToThePrecisionThenToTheDecimals)
{
    // A result whose integer digits exceed the precision falls back to the general form. For
    // example, 99999.99999 at precision 5 rounds to 100000, which has six integer digits, so it
    // prints "1E5". At precision 6 it still fits and gets the three requested decimals.
    const FormatCase cases[] = {
        {2.675L, ffFixed, 20, 2, "2.68"},            // 2.67499999999999999996 is 2.67500000000000000 at 18 digits
        {511181.95L, ffFixed, 20, 1, "511182.0"},    // 511181.949999999999989 likewise
        {-2.675L, ffFixed, 20, 2, "-2.68"},
        {-511181.95L, ffNumber, 20, 1, "-511,182.0"},
        {2.675, ffFixed, 20, 2, "2.67"},             // the double 2.67499999999999982 keeps its tail at 18 digits
        {2.675, ffFixed, 15, 2, "2.68"},             // but not at 15
        {1.005, ffFixed, 15, 2, "1.01"},
        {1.005, ffFixed, 18, 2, "1.00"},             // 1.00499999999999989
        {4512345.6749999999999L, ffFixed, 20, 2, "4512345.68"},
        {4512345.674999999L, ffFixed, 20, 2, "4512345.67"},  // 4512345.67499999900 at 18 digits
        {1234.56789012345L, ffFixed, 10, 8, "1234.56789000"},  // precision 10: the last digits go
        {-1234.56789012345L, ffFixed, 10, 8, "-1234.56789000"},
        {0.0000123456789012345L, ffFixed, 10, 18, "0.000012345678900000"},
        {99999.99999L, ffFixed, 6, 3, "100000.000"}, // the precision rounds up into one more integer digit
        {99999.99999L, ffFixed, 5, 3, "1E5"},        // one more than the precision: general form
        {12345678901234567.8L, ffFixed, 18, 2, "12345678901234567.80"},  // 18 digits at large magnitudes
        {123456789012345678.0L, ffFixed, 20, 3, "123456789012345678.000"},
        {-987654321098765432.0L, ffFixed, 18, 1, "-987654321098765432.0"},
        {1234567890123456789.0L, ffFixed, 20, 2, "1.23456789012345679E18"},  // 19 integer digits: general
        {-0.0049999999999999999L, ffFixed, 18, 2, "0.00"},  // rounds to zero at 18 digits: no sign
        {-0.004999999999999999999L, ffFixed, 18, 2, "-0.01"},  // -0.00500000000000000000 at 18 digits
    };
    // The failure message carries the value, precision and digits, so a failing row can be found
    // among the cases.
    for (const auto& c : cases)
        EXPECT_EQ(FloatToStrF(c.Value, c.Format, c.Precision, c.Digits), c.Expected)
            << static_cast<double>(c.Value) << " P=" << c.Precision << " D=" << c.Digits;
}

TEST(FloatToStrF, FormatsRoundHalvesAwayFromZero)
{
    // ffNumber groups integer digits in threes. ffExponent pads the exponent to Digits and always
    // writes its sign. ffGeneral pads the exponent to Digits without a plus sign, so 1234567 at
    // precision 6 gives "1.23457E06" with Digits 2.
    const FormatCase cases[] = {
        {0.125, ffFixed, 15, 2, "0.13"},  // exact half: printf would give 0.12
        {-0.125, ffFixed, 15, 2, "-0.13"},
        {2.5, ffFixed, 15, 0, "3"},
        {-2.5, ffFixed, 15, 0, "-3"},
        {0.5, ffFixed, 15, 0, "1"},
        {1234.56789, ffFixed, 15, 3, "1234.568"},
        {-0.005, ffFixed, 15, 2, "-0.01"}, // the double lies above the half
        {0.006, ffFixed, 15, 2, "0.01"},
        {999.996, ffFixed, 15, 2, "1000.00"},
        {1.5, ffFixed, 15, 4, "1.5000"},
        {4500000.123456789L, ffFixed, 20, 8, "4500000.12345679"},  // precision above 18 counts as 18
        {123456789.123456789L, ffFixed, 15, 8, "123456789.12345700"},  // 15 significant digits, then zeros
        {123456789012345678.0L, ffFixed, 18, 0, "123456789012345678"},
        {1e20L, ffFixed, 15, 2, "1E20"},  // more integer digits than the precision: general scientific form
        {1234567.891, ffNumber, 15, 2, "1,234,567.89"},
        {-999.5, ffNumber, 15, 0, "-1,000"},
        {12.5, ffNumber, 15, 1, "12.5"},
        {1234.5, ffExponent, 4, 2, "1.235E+03"},
        {0.000123, ffExponent, 3, 0, "1.23E-4"},
        {-1, ffExponent, 3, 3, "-1.00E+000"},
        {0, ffExponent, 3, 2, "0.00E+00"},
        {1234567, ffGeneral, 6, 0, "1.23457E6"},
        {1234567, ffGeneral, 6, 2, "1.23457E06"},
        {123456, ffGeneral, 6, 2, "123456"},
        {0.5, ffGeneral, 1, 0, "0.5"},
    };
    // Each row runs on its own, so one failure does not hide the rest.
    for (const auto& c : cases)
        EXPECT_EQ(FloatToStrF(c.Value, c.Format, c.Precision, c.Digits), c.Expected)
            << static_cast<double>(c.Value) << " P=" << c.Precision << " D=" << c.Digits;
}

// Decision: a result that shows only zeros is written without a sign, and so is negative zero, in every format.
TEST(FloatToStrF, ZeroResultsCarryNoSign)
{
    // -0.001 rounds to 0.00 at two decimals, so the sign is dropped. Printf would write "-0.00"
    // here.
    EXPECT_EQ(FloatToStrF(-0.001, ffFixed, 15, 2), "0.00");
    EXPECT_EQ(FloatToStrF(-0.0L, ffFixed, 15, 2), "0.00");
    EXPECT_EQ(FloatToStrF(-0.4, ffFixed, 15, 0), "0");
    EXPECT_EQ(FloatToStrF(-0.0L, ffExponent, 2, 2), "0.0E+00");
    EXPECT_EQ(FloatToStrF(-0.0004, ffNumber, 15, 3), "0.000");
    EXPECT_EQ(FormatFloat("0.00", -0.001), "0.00");
    EXPECT_EQ(FormatFloat("0.00", -0.0L), "0.00");
    // Format's %f and %g follow the same rule as FloatToStrF, unlike the C library's printf.
    EXPECT_EQ(Format("%.2f", -0.001), "0.00");
    EXPECT_EQ(Format("%.1f", -0.0), "0.0");
    EXPECT_EQ(Format("%g", -0.0), "0");
}

// These pictures show '0' as a forced digit, '#' as an optional digit and ',' as grouping. Quoted
// text is copied literally, and ';' separates positive, negative and zero sections. The negative
// section is written without its own minus sign. The zero section is chosen when the value rounds
// to zero under the first section. An empty picture falls back to the general form.
TEST(FormatFloat, Pictures)
{
    // The struct is anonymous because it serves only this table.
    const struct {
        const char* Pattern;
        long double Value;
        const char* Expected;
    } cases[] = {
        {"0.00", 3.14159, "3.14"},
        {"0.00", 2.5, "2.50"},
        {"0.00", 0.125, "0.13"},
        {"0.#", 2.0, "2"},
        {"0.#", 2.25, "2.3"},
        {"0.###", 1.0005, "1"},  // the double lies below the half
        {"0.###", 1.23456, "1.235"},
        {"0.00000000", 40.123456789, "40.12345679"},
        {"#,##0.00", 1234567.891, "1,234,567.89"},
        {"#,##0.00", -1234.5, "-1,234.50"},
        {"#,##0.00", 12, "12.00"},
        {"000", 7, "007"},
        {"0", 1234.5, "1235"},
        {"#.##", 0.5, ".5"},
        {"0.000E+00", 12345, "1.235E+04"},
        {"0.###E-0", 0.00012, "1.2E-4"},
        {"0.0E+0", 0, "0.0E+0"},
        {"'Depth: '0.0' m'", 3.14, "Depth: 3.1 m"},
        {"\"x\"0", 5, "x5"},
        {"0.00;(0.00)", -5, "(5.00)"},
        {"0.00;(0.00)", 5, "5.00"},
        {"0.00;(0.00);zero", 0, "zero"},
        {"0.00;(0.00);zero", 0.001, "zero"},  // rounds to zero under the first section
        {"", 1.5, "1.5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatFloat(c.Pattern, c.Value), c.Expected) << c.Pattern << " " << static_cast<double>(c.Value);
}

// Reading accepts surrounding spaces, a leading sign, a missing integer part or fraction, either
// case of 'e', a signed exponent and leading zeros in the exponent.
TEST(StrToFloat, ReadsTheClassLibraryNumberSyntax)
{
    const struct {
        const char* Text;
        long double Expected;
    } cases[] = {
        {"1.5", 1.5L}, {" 2.25 ", 2.25L}, {"-1e3", -1000.0L}, {"1.5E-7", 1.5e-7L},
        {".5", 0.5L},  {"5.", 5.0L},      {"+3", 3.0L},        {"0.1", 0.1L},
        {"6378137", 6378137.0L},          {"1E+2", 100.0L},    {"1e0000000002", 100.0L},
    };
    // The comparison is exact: each text must read to the same long double that the compiler makes
    // of the literal.
    for (const auto& c : cases)
        EXPECT_EQ(StrToFloat(c.Text), c.Expected) << c.Text;
}

TEST(StrToFloat, RejectsOtherTexts)
{
    // The list includes "1e99999", which is well formed but overflows long double and so counts as
    // a rejection like the malformed texts.
    for (const char* text : {"abc", "", " ", "1.2.3", "1,5", "e5", "1e", "--1", "1 2", "1.5x", ".", "+", "1e99999"}) {
        // 42 is a sentinel for checking that the output parameter is untouched.
        long double value = 42;
        EXPECT_FALSE(TryStrToFloat(text, value)) << text;
        EXPECT_EQ(value, 42) << "a failed read leaves the value alone: " << text;
        EXPECT_EQ(StrToFloatDef(text, -7), -7) << text;
    }
    // A try block is used instead of EXPECT_THROW so the exact message text, which quotes the
    // input, can be checked.
    try {
        StrToFloat("abc");
        FAIL() << "no exception";
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "'abc' is not a valid floating point value");
    }
}

TEST(StrToFloat, DoubleOverloadRejectsValuesOutOfItsRange)
{
    // The double overload reports a failure for 1e400. That value fits a long double but lies
    // above the largest double, about 1.8e308.
    double value = 1;
    EXPECT_TRUE(TryStrToFloat("2.5", value));
    EXPECT_EQ(value, 2.5);
    EXPECT_FALSE(TryStrToFloat("1e400", value));
    EXPECT_EQ(value, 2.5);
}

// Words are matched without regard to case. Numeric text is read as a number and counts as true
// when nonzero, so "-2" and "0.5" give true. Trailing characters, as in "True1", reject the whole
// text.
TEST(StrToBool, WordsInAnyCaseAndNumbers)
{
    const struct {
        const char* Text;
        bool Valid;
        bool Value;
    } cases[] = {{"True", true, true},  {"FALSE", true, false}, {"true", true, true}, {"0", true, false},
                 {"-2", true, true},    {"0.5", true, true},    {"", false, false},   {"yes", false, false},
                 {"True1", false, false}};
    for (const auto& c : cases) {
        // The output starts as the opposite of the expected value, so a success that never writes
        // the output would be caught.
        bool value = !c.Value;
        EXPECT_EQ(TryStrToBool(c.Text, value), c.Valid) << c.Text;
        if (c.Valid) {
            EXPECT_EQ(value, c.Value) << c.Text;
        }
    }
}

TEST(Format, PrintfConversions)
{
    // Integer conversions follow printf: width, '-' for left alignment, and '0' padding placed
    // after the sign, as in "-0042".
    EXPECT_EQ(Format("%d|%5d|%-5d|%05d", 42, 42, 42, -42), "42|   42|42   |-0042");
    EXPECT_EQ(Format("%s=%x %X %lld %zu", "k", 255u, 255u, 1LL << 40, static_cast<size_t>(7)), "k=ff FF 1099511627776 7");
    // Unlike printf, exact halves round away from zero: 0.125 becomes 0.13 and 2.5 becomes 3.
    EXPECT_EQ(Format("%.2f", 0.125), "0.13");
    EXPECT_EQ(Format("%.0f", 2.5), "3");
    // With "%+.1f", 1.25 is an exact binary half and rounds up to "+1.3".
    EXPECT_EQ(Format("%8.3f|%-8.2f|%08.2f|%+.1f", 3.14159, 2.5, -2.5, 1.25), "   3.142|2.50    |-0002.50|+1.3");
    EXPECT_EQ(Format("%*.*f", 7, 2, 1.0), "   1.00");
    EXPECT_EQ(Format("%f", 1.5), "1.500000");
    EXPECT_EQ(Format("%.3Lf", 1.0005L), "1.001");  // the long double lies above the half, the double below
    EXPECT_EQ(Format("%.3f", 1.0005), "1.000");
    EXPECT_EQ(Format("%e %g %G", 1234.5, 0.0001, 1e20), "1.234500e+03 0.0001 1E+20");
    EXPECT_EQ(Format("100%% %c", 'x'), "100% x");
}

// Runs under a decimal-comma C locale, as a desktop with such a locale gives the programs.
class DecimalCommaLocale : public testing::Test {
protected:
    // The previous locale name is copied into a String because the C library may overwrite the
    // text that setlocale returns on a later call. The test is skipped when the locale is missing.
    void SetUp() override
    {
        FPrevious = std::setlocale(LC_ALL, nullptr);
        if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
            GTEST_SKIP() << "locale de_DE.UTF-8 is not installed";
    }
    // TearDown resets the global FormatSettings because the test body changes them, and later
    // tests expect the default dot separator.
    void TearDown() override
    {
        std::setlocale(LC_ALL, FPrevious.c_str());
        FormatSettings = TFormatSettings();
    }
    String FPrevious;
};

// The first half shows that a decimal-comma C locale does not change writing or reading. The
// second half shows that FormatSettings alone picks the separators, both when writing and when
// reading.
TEST_F(DecimalCommaLocale, NumbersUseTheFormatSettingsSeparator)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%.1f", 1.5);
    // This assertion makes sure the locale really took effect; without it, the checks below would
    // prove nothing.
    ASSERT_STREQ(buffer, "1,5") << "the C library does not see the decimal comma";

    EXPECT_EQ(FloatToStr(1.5), "1.5");
    EXPECT_EQ(FloatToStrF(1234.5678, ffFixed, 15, 2), "1234.57");
    EXPECT_EQ(FormatFloat("0.000", 2.5), "2.500");
    EXPECT_EQ(Format("%.2f %g %e", 1.5, 0.25, 1.0), "1.50 0.25 1.000000e+00");
    EXPECT_EQ(StrToFloat("1.5"), 1.5L);
    long double value = 0;
    // While DecimalSeparator is '.', a comma is not read as a decimal point even under this
    // locale.
    EXPECT_FALSE(TryStrToFloat("1,5", value));

    // Both separators are swapped together, so that grouping and the decimal point stay distinct.
    FormatSettings.DecimalSeparator = ',';
    FormatSettings.ThousandSeparator = '.';
    EXPECT_EQ(FloatToStr(1.5), "1,5");
    EXPECT_EQ(FloatToStrF(1234.5678, ffNumber, 15, 2), "1.234,57");
    EXPECT_EQ(FormatFloat("#,##0.000", 2.5), "2,500");
    EXPECT_EQ(Format("%.2f %g", 1.5, 0.25), "1,50 0,25");
    EXPECT_EQ(StrToFloat("1,5"), 1.5L);
    // Once the separator is ',', a dot no longer reads as a decimal point.
    EXPECT_THROW(StrToFloat("1.5"), EConvertError);
}

}  // namespace
