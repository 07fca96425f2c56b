// Reading and writing the engine's number texts.
#include <array>
#include <clocale>

#include <gtest/gtest.h>

#include "geodesy/NumberText.h"
#include "tests/geodesy/GeodesyTestSupport.h"

namespace {

TEST(NumberText, ReadsNumbersUntilTheFirstTokenThatIsNotANumber)
{
    struct Case {
        const char* text;
        int count;
    };
    for (const Case c : {Case{"1 2 3 4", 4}, Case{" 1\t2\r\n3  4 5", 4}, Case{"1 2 x 3", 2}, Case{"1,5 2", 1},
                         Case{"", 0}, Case{"   ", 0}, Case{"abc 1", 0}, Case{"-1.5e3 +2 .5", 3}}) {
        std::array<long double, 4> v{-7, -7, -7, -7};
        EXPECT_EQ(ReadNumbers(c.text, v, NumberWidth::Extended), c.count) << c.text;
        for (int i = c.count; i < 4; ++i)
            EXPECT_EQ(v[i], -7) << "unread values stay unchanged: " << c.text;
    }
    std::array<long double, 3> v{};
    ASSERT_EQ(ReadNumbers("-1.5e3 +2 .5", v, NumberWidth::Extended), 3);
    EXPECT_EQ(v[0], -1500);
    EXPECT_EQ(v[1], 2);
    EXPECT_EQ(v[2], 0.5);
}

// A field typed by the user is numbers and white space, nothing else: "12,5" must not read as 12.
TEST(NumberText, NumberFieldsHoldNothingButNumbers)
{
    struct Case {
        const char* text;
        int count; // -1: not numbers alone
        long double first;
    };
    for (const Case& c : {Case{" 46  25\t30.255 ", 3, 46}, Case{"-0", 1, -0.0L}, Case{"1e3", 1, 1000},
                          Case{"", 0, 0}, Case{"  ", 0, 0}, Case{"12,5", -1, 0}, Case{"10m", -1, 0},
                          Case{"N40", -1, 0}, Case{"1 2 3 4", -1, 0}, Case{"nan", -1, 0}, Case{"1e9999", -1, 0},
                          // A letter glued to the digits is no part of a number: "0x10" is not 16, "36E" not 36.
                          Case{"0x10", -1, 0}, Case{"36E", -1, 0}, Case{"29 0 36E", -1, 0}, Case{"infinity", -1, 0},
                          Case{"+.5 5. 2E-1", 3, 0.5L}}) {
        SCOPED_TRACE(c.text);
        std::array<long double, 3> values{};
        EXPECT_EQ(ReadNumberFields(c.text, values), c.count);
        if (c.count > 0) {
            EXPECT_EQ(values[0], c.first);
        }
    }
}

TEST(NumberText, DoubleWidthRoundsThroughA64BitDouble)
{
    std::array<long double, 1> v{};
    ASSERT_EQ(ReadNumbers("0.1", v, NumberWidth::Double), 1);
    EXPECT_EQ(v[0], static_cast<long double>(0.1));
    ASSERT_EQ(ReadNumbers("0.1", v, NumberWidth::Extended), 1);
    EXPECT_EQ(v[0], 0.1L);
    EXPECT_NE(0.1L, static_cast<long double>(0.1));
}

TEST(NumberText, ReadAllNumbersNeedsTheFullCount)
{
    std::array<long double, 3> v{};
    EXPECT_TRUE(ReadAllNumbers("1 2 3 4", v, NumberWidth::Double));
    EXPECT_FALSE(ReadAllNumbers("1 2", v, NumberWidth::Double));
}

// The program runs under the user's locale (Qt sets it); a decimal comma must not cut "1.5" down to 1.
TEST(NumberText, ReadsAndWritesADecimalPointUnderADecimalCommaLocale)
{
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "locale de_DE.UTF-8 not installed";
    std::array<long double, 2> v{};
    const int count = ReadNumbers("1.5 2.25", v, NumberWidth::Double);
    const String written = GeneralText(1.5L);
    std::setlocale(LC_ALL, previous.c_str());
    EXPECT_EQ(count, 2);
    EXPECT_EQ(v[0], 1.5L);
    EXPECT_EQ(v[1], 2.25L);
    EXPECT_EQ(written, "1.5");
}

TEST(NumberText, WritesTheGeneralAndFixedForms)
{
    struct General {
        long double value;
        const char* text;
    };
    for (const General c : {General{6378137, "6378137"}, General{0, "0"}, General{-0.0L, "0"},
                            General{-46.75, "-46.75"}, General{0.1L, "0.1"},
                            General{4180483.885884786L, "4180483.88588479"}, General{1.5e-7L, "1.5E-7"}})
        EXPECT_EQ(GeneralText(c.value), c.text);

    struct Fixed {
        long double value;
        int decimals;
        const char* text;
    };
    for (const Fixed c : {Fixed{41.000790621L, 8, "41.00079062"}, Fixed{-46.7656L, 3, "-46.766"},
                          Fixed{0, 3, "0.000"}, Fixed{2.5L, 0, "3"}, Fixed{-0.0L, 2, "0.00"}})
        EXPECT_EQ(FixedText(c.value, c.decimals), c.text);
}

TEST(NumberText, JoinsWithTheGivenSeparator)
{
    EXPECT_EQ(JoinGeneral({1, 2.5L, -3}, TabSeparator), "1\t2.5\t-3");
    EXPECT_EQ(JoinTexts({"30", "44", "54.9600"}, FieldSeparator), "30  44  54.9600");
    EXPECT_EQ(JoinTexts({}, BlankSeparator), "");
    EXPECT_EQ(FailureText, "0");
}

} // namespace
