// Field conventions of project file records: numbers independent of the locale, names that stay whole,
// and the stream-extraction rules of the reader.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

#include "canvas/ProjectRecords.h"
#include "platform/vcl/CLocaleScope.h"

TEST(ProjectRecords, RealsHaveSixDecimalsAndAPointUnderACommaLocale)
{
    const String previous = std::setlocale(LC_ALL, nullptr);
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr) << "locales-all is installed by install-deps.sh";
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    EXPECT_STREQ(probe, "1,5") << "the locale is in force";
    String line = "WORLD";
    for (double v : {0.0, 1000.0, -0.5, 4500000.1234567, 1e-7, 123456789012.25})
        AppendRealField(line, v);
    std::setlocale(LC_ALL, previous.c_str());
    EXPECT_EQ(line, "WORLD 0.000000 1000.000000 -0.500000 4500000.123457 0.000000 123456789012.250000");
}

TEST(ProjectRecords, RealsMatchPrintfInTheCLocale)
{
    for (double v : {0.1, 2.5e-7, -7.0000005, 1.0 / 3, 9007199254740993.0, 0.0000015, 2.0000025}) {
        char expected[64];
        {
            const TCLocaleScope pointDecimals;
            std::snprintf(expected, sizeof expected, "%.6f", v);
        }
        String line;
        AppendReal(line, v);
        EXPECT_EQ(line, expected);
    }
}

// Coordinates are written without the general conversion: the same characters as printf for values of
// every size, halves of a millionth that are exact binary values (rounded to even), their neighbours, and the
// sign of values that round to zero.
TEST(ProjectRecords, RealsOfEverySizeMatchPrintf)
{
    std::vector<double> values = {0.0, -0.0, 1e-300, -4e-7, 5e-7, -5e-7, 4.9999999999999998e-7, 0x1p43, -0x1p43,
                                  std::nextafter(0x1p43, 0.0), 8796093022207.9999995, 1e300, 0.5, 999999.9999995};
    for (int k = 1; k < 4000; k += 2) {
        const double tie = std::ldexp(k, -7); // ends in ...5 at the seventh decimal
        for (double v : {tie, std::nextafter(tie, 0.0), std::nextafter(tie, 1.0), tie + 4517234, -tie - 612345})
            values.push_back(v);
    }
    std::mt19937_64 random(5);
    std::uniform_real_distribution<double> coordinate(-1e7, 1e7);
    std::uniform_int_distribution<int> scale(-12, 14);
    for (int i = 0; i < 40000; ++i)
        values.push_back(coordinate(random) * std::pow(10.0, scale(random) - 7));
    const TCLocaleScope pointDecimals;
    for (double v : values) {
        char expected[400];
        std::snprintf(expected, sizeof expected, "%.6f", v);
        String line;
        AppendReal(line, v);
        ASSERT_EQ(line, expected) << std::hexfloat << v;
    }
}

TEST(ProjectRecords, LineBreaksBecomeBlanks)
{
    EXPECT_EQ(SingleLine("a\r\nb\nc\rd"), "a b c d");
    EXPECT_EQ(SingleLine("\n\nLAYER forged\r"), "  LAYER forged ");
    EXPECT_EQ(SingleLine("plain text"), "plain text");
}

TEST(ProjectRecords, FontNamesComeBackWhole)
{
    for (const String& name : {String("Arial"), String("Courier New"), String(""), String("\"quoted\""),
                               String("back\\slash \"mix\""), String("tab\there"), String("0")}) {
        const String line = "TEXT " + FontNameField(name) + " the text";
        TRecordFields fields(line);
        EXPECT_EQ(fields.Word(), "TEXT");
        EXPECT_EQ(fields.FontName(), name) << line;
        EXPECT_EQ(fields.RestAfterBlank(), "the text") << line;
    }
    EXPECT_EQ(FontNameField("Arial"), "Arial");
    EXPECT_EQ(FontNameField(""), "\"\"");
    EXPECT_EQ(FontNameField("Courier New"), "\"Courier New\"");
}

TEST(ProjectRecords, UnclosedQuoteReadsAsAPlainWord)
{
    TRecordFields fields(" \"Odd name");
    EXPECT_EQ(fields.FontName(), "\"Odd");
    EXPECT_EQ(fields.RestAfterBlank(), "name");
}

TEST(ProjectRecords, FieldsFollowStreamExtraction)
{
    const struct {
        const char* Line;
        double A, B;   // read as reals, defaults 7 and 8
        int C, D;      // then as integers, defaults -1 and -2
    } cases[] = {
        {"1.5 -2 3 4", 1.5, -2, 3, 4},
        {"\t+1.5e2   .25  +3\t-4", 150, 0.25, 3, -4},
        {"1 2 3", 1, 2, 3, -2},              // missing field keeps its default
        {"1 x 3 4", 1, 8, -1, -2},           // a field that fails fails every later one
        {"12abc 2 3 4", 7, 8, -1, -2},       // a number is its whole field
        {"1 2 3.9 4", 1, 2, -1, -2},         // "3.9" is no integer
        {"1 2 99999999999 4", 1, 2, -1, -2}, // out of range
        {"inf nan 1 2", 7, 8, -1, -2},
        {"1e999 2 3 4", 7, 8, -1, -2},
        {"", 7, 8, -1, -2},
    };
    for (const auto& c : cases) {
        TRecordFields fields(c.Line);
        double a = 7, b = 8;
        int cc = -1, d = -2;
        fields.Real(a);
        fields.Real(b);
        fields.Int(cc);
        fields.Int(d);
        EXPECT_EQ(a, c.A) << c.Line;
        EXPECT_EQ(b, c.B) << c.Line;
        EXPECT_EQ(cc, c.C) << c.Line;
        EXPECT_EQ(d, c.D) << c.Line;
    }
}

// Reals as the writer writes them are read without from_chars: the same double to the last bit, sign of zero
// included; a field that from_chars reads only in part is refused.
TEST(ProjectRecords, RealsReadAsFromCharsReadsThem)
{
    std::vector<String> texts = {"0.000000", "-0.000000", "0", "-0", "1.", "1.5e3", "1.5E-3", "1.5.5", "2.5x",
                                 "9007199254740992.5", "9007199254740993", "9007199254740992", "900719925474099.3",
                                 "1234567890123456789", "12345678901234567890", "0.1234567890123456789",
                                 "0.30000000000000004", "4503599627370497.5", "-45.000001", "00000000000000000001.25"};
    std::mt19937_64 random(11);
    std::uniform_real_distribution<double> coordinate(-1e7, 1e7);
    std::uniform_int_distribution<unsigned long long> bits;
    for (int i = 0; i < 20000; ++i) {
        String text;
        AppendReal(text, coordinate(random)); // six decimals, as written
        texts.push_back(text);
        // Any digits with any decimals: quotients that round, ties and values near 2^53.
        const String digits = std::to_string(bits(random) >> (i % 12));
        const size_t point = static_cast<size_t>(i) % (digits.size() + 1);
        texts.push_back((i % 2 ? "-" : "") + digits.substr(0, point) + (point < digits.size() ? "." : "") +
                        digits.substr(point));
    }
    for (const String& text : texts) {
        // A number is its whole field: one that from_chars reads only in part ("1.5.5", "2.5x") is no number.
        double expected = 7;
        const char* expectedEnd = text.data();
        double whole = 0;
        if (const auto result = std::from_chars(text.data(), text.data() + text.size(), whole);
            result.ec == std::errc() && result.ptr == text.data() + text.size()) {
            expected = whole;
            expectedEnd = result.ptr;
        }
        const String line = text + " 3";
        TRecordFields fields(line);
        double read = 7;
        fields.Real(read);
        EXPECT_EQ(std::bit_cast<unsigned long long>(read), std::bit_cast<unsigned long long>(expected)) << text;
        int after = 0;
        EXPECT_EQ(fields.Int(after) && after == 3, expectedEnd == text.data() + text.size()) << text;
    }
}

TEST(ProjectRecords, NamesAreTheRestOfTheLine)
{
    const struct {
        const char* Line;
        const char* Name;
    } cases[] = {
        {"LAYER ~~Quarex Vessel", "~~Quarex Vessel"},
        {"LAYER  leading blank kept", " leading blank kept"},
        {"LAYER Default\r", "Default"},
        {"LAYER ", ""},
        {"LAYER", ""},
    };
    for (const auto& c : cases) {
        TRecordFields fields(c.Line);
        EXPECT_EQ(fields.Word(), "LAYER");
        EXPECT_EQ(fields.RestAsName(), c.Name) << c.Line;
    }
}

TEST(ProjectRecords, TextLinesSplitAtLineFeedsOnly)
{
    TTextLines lines("a\r\n\nb\n#c\nlast");
    std::string_view line;
    std::vector<String> seen;
    while (lines.Next(line))
        seen.emplace_back(line);
    EXPECT_EQ(seen, (std::vector<String>{"a\r", "", "b", "#c", "last"}));
    TTextLines ended("x\n");
    ASSERT_TRUE(ended.Next(line));
    EXPECT_FALSE(ended.Next(line)) << "no empty line after the last line feed";
}
