// Field conventions of project file records: numbers independent of the locale, names that stay whole,
// and the stream-extraction rules of the reader.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>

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
        {"12abc 2 3 4", 12, 8, -1, -2},      // the number ends where the digits end
        {"1 2 3.9 4", 1, 2, 3, -2},          // ".9" is no integer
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
