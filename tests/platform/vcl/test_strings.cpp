// String functions and integer texts.
#include <gtest/gtest.h>

#include "platform/vcl/SysUtils.h"

namespace {

TEST(IntegerText, ReadsDecimalAndHex)
{
    const struct {
        const char* Text;
        int Expected;
    } cases[] = {
        {"0", 0},         {"42", 42},      {"-17", -17},          {"+5", 5},
        {" 12", 12},      {"$1F", 31},     {"0x1F", 31},          {"0X1f", 31},
        {"x10", 16},      {"-$10", -16},   {"2147483647", 2147483647}, {"-2147483648", -2147483647 - 1},
        {"$FFFFFFFF", -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StrToInt(c.Text), c.Expected) << c.Text;
        int value = 0;
        EXPECT_TRUE(TryStrToInt(c.Text, value)) << c.Text;
        EXPECT_EQ(value, c.Expected) << c.Text;
    }
    EXPECT_EQ(StrToInt64("9223372036854775807"), 9223372036854775807LL);
    EXPECT_EQ(StrToInt64("$7FFFFFFFFFFFFFFF"), 9223372036854775807LL);
    EXPECT_EQ(StrToInt64Def("12 ", 3), 3);
}

TEST(IntegerText, RejectsOtherTexts)
{
    for (const char* text : {"", " ", "abc", "12 ", "1.5", "$", "0x", "2147483648", "-2147483649", "$100000000", "--1",
                             "1e3"}) {
        int value = 99;
        EXPECT_FALSE(TryStrToInt(text, value)) << text;
        EXPECT_EQ(value, 99) << text;
        EXPECT_EQ(StrToIntDef(text, -1), -1) << text;
    }
    try {
        StrToInt("abc");
        FAIL() << "no exception";
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "'abc' is not a valid integer value");
    }
}

TEST(IntegerText, Writes)
{
    EXPECT_EQ(IntToStr(-1234567890123LL), "-1234567890123");
    EXPECT_EQ(IntToHex(255, 4), "00FF");
    EXPECT_EQ(IntToHex(0x1234, 2), "1234");
    EXPECT_EQ(IntToHex(0, 0), "0");
    EXPECT_EQ(IntToHex(-1, 2), "FFFFFFFFFFFFFFFF");
}

TEST(Strings, TrimDropsBlanksAndControlCharactersOnly)
{
    EXPECT_EQ(Trim(" \t\r\n ab c \x01"), "ab c");
    EXPECT_EQ(TrimLeft("  x  "), "x  ");
    EXPECT_EQ(TrimRight("  x \r\n"), "  x");
    EXPECT_EQ(Trim("  "), "");
    EXPECT_EQ(Trim(" \xC3\xA9 "), "\xC3\xA9");  // the bytes of a UTF-8 letter stay
}

TEST(Strings, Case)
{
    EXPECT_EQ(UpperCase("abc\xC3\xA9z"), "ABC\xC3\xA9Z");
    EXPECT_EQ(LowerCase("ABC"), "abc");
    EXPECT_EQ(AnsiUpperCase("\xC3\xA9t\xC3\xA9"), "\xC3\x89T\xC3\x89");
    EXPECT_EQ(AnsiLowerCase("\xC3\x89T\xC3\x89"), "\xC3\xA9t\xC3\xA9");
    EXPECT_EQ(CompareText("abc", "ABC"), 0);
    EXPECT_LT(CompareText("abc", "abd"), 0);
    EXPECT_GT(CompareText("abcd", "ABC"), 0);
    EXPECT_GT(CompareText("A_", "Aa"), 0) << "compares upper-case forms: '_' sorts after 'A'";
    EXPECT_TRUE(SameText("Port No", "PORT NO"));
    EXPECT_FALSE(SameText("Port", "Port "));
    EXPECT_TRUE(StartsText("$gp", "$GPGGA,1"));
    EXPECT_TRUE(EndsText(".ini", "a/B.INI"));
    EXPECT_FALSE(EndsText("long.ini", ".ini"));
    EXPECT_TRUE(ContainsText("Hello World", "WORLD"));
}

TEST(Strings, OneBasedPositions)
{
    EXPECT_EQ(Pos("b", "abcb"), 2);
    EXPECT_EQ(Pos("x", "abc"), 0);
    EXPECT_EQ(Pos("", "abc"), 0);
    EXPECT_EQ(Copy("abcdef", 2, 3), "bcd");
    EXPECT_EQ(Copy("abcdef", 5, 100), "ef");
    EXPECT_EQ(Copy("abcdef", 0, 2), "ab");
    EXPECT_EQ(Copy("abcdef", 7, 1), "");
    EXPECT_EQ(Copy("abcdef", 2, -1), "");
}

TEST(Strings, Replace)
{
    EXPECT_EQ(StringReplace("a,b,c", ",", ";"), "a;b;c");
    EXPECT_EQ(StringReplace("a,b,c", ",", ";", false), "a;b,c");
    EXPECT_EQ(StringReplace("aXbxc", "x", "-", true, true), "a-b-c");
    EXPECT_EQ(StringReplace("aaa", "a", "aa"), "aaaaaa") << "replaced text is not searched again";
    EXPECT_EQ(StringReplace("abc", "", "x"), "abc");
    EXPECT_EQ(QuotedStr("it's"), "'it''s'");
    EXPECT_EQ(StringOfChar('-', 3), "---");
    EXPECT_EQ(StringOfChar('-', -1), "");
}

TEST(Exceptions, AbortThrowsTheSilentException)
{
    EXPECT_THROW(Abort(), EAbort);
}

}  // namespace
