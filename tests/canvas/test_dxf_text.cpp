// DXF TEXT and MTEXT as canvas texts, and the removal of multiline-text formatting codes.
#include <gtest/gtest.h>

#include "canvas/DxfReader.h"
#include "tests/canvas/CanvasTesting.h"
#include "tests/canvas/DxfTesting.h"

namespace {

TEST(DxfText, StripMTextCodes)
{
    const struct {
        std::string In, Out;
    } cases[] = {
        {"{\\fArial|b1;Hello}", "Hello"},
        {"{\\fTimes New Roman|b0|i0;Hello} {x}", "Hello x"},
        {"A\\PNext line", "A Next line"},
        {"50\\\\60", "50\\60"},
        {"\\{not a group\\}", "{not a group}"},
        {"\\H2.5;", ""},
        {"\\H2.5x;Big \\H2.5 small", "Big small"},
        {"a\\~b %%d", "a\\~b %%d"},
        {"\\Lunder\\l \\Oover\\o \\Kstruck\\k", "under over struck"},
        {"\\N\\U+039B", "\\N\\U+039B"},
        {"end\\", "end\\"},
        {"\\Sa^b;c \\\\x", "c \\x"},
        {"\\Ccolour", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StripMTextCodes(c.In), c.Out) << c.In;
}

TEST_F(DxfImport, TextIsLeftBottomArialWithTheLayersColour)
{
    TQLayer& layer = OpenImportLayer();
    layer.PenColor = 0x123456;
    layer.PenWidth = 3;
    const auto& text = LoadOne<TQText>(DxfLines({"0", "TEXT", "62", "1", "10", "5", "20", "6", "40", "3.5", "50",
                                                 "90", "1", "  Depth 12  ", "72", "1"}));
    EXPECT_EQ(text.Kind, 11);
    EXPECT_EQ(text.Caption, "Depth 12");
    EXPECT_EQ(text.FreeText(), "Depth 12");
    EXPECT_EQ(text.X, 5);
    EXPECT_EQ(text.Y, 6);
    EXPECT_EQ(text.Height, 3.5);
    EXPECT_EQ(text.Angle, 90);
    EXPECT_EQ(text.Align, 0);
    EXPECT_EQ(text.Justify, 2);
    EXPECT_EQ(text.FontIndex, -1);
    EXPECT_EQ(text.FontName, "Arial");
    EXPECT_FALSE(text.Bold);
    EXPECT_FALSE(text.Italic);
    EXPECT_EQ(text.PenColor, 0x123456);
    EXPECT_EQ(text.PenWidth, 1);
    // Bounds of height 10: 10 to the left, below and above, 6 per character plus 10 to the right.
    EXPECT_EQ(text.MinX, -5);
    EXPECT_EQ(text.MaxX, 5 + 8 * 6.0 + 10);
    EXPECT_EQ(text.MinY, -4);
    EXPECT_EQ(text.MaxY, 16);
}

TEST_F(DxfImport, TextHeights)
{
    const struct {
        const char* Height;
        double Expected;
    } cases[] = {{"0.1", 2.5}, {"0.11", 0.11}, {"-3", 2.5}, {nullptr, 2.5}};
    for (const auto& c : cases) {
        std::string body = DxfLines({"0", "MTEXT", "1", "A"});
        if (c.Height)
            body += DxfLines({"40", c.Height});
        EXPECT_EQ(LoadOne<TQText>(body).Height, c.Expected) << (c.Height ? c.Height : "none");
    }
}

TEST_F(DxfImport, MTextJoinsItsChunksAndDropsCodes)
{
    EXPECT_EQ(LoadOne<TQText>(DxfLines({"0", "MTEXT", "3", "first ", "3", "part ", "1", "last part", "50", "90"}))
                  .Caption,
              "first part last part");
    EXPECT_EQ(LoadOne<TQText>(DxfLines({"0", "TEXT", "1", "one", "1", "two"})).Caption, "two");
    EXPECT_EQ(LoadOne<TQText>(DxfLines({"0", "MTEXT", "1", "{\\fArial|b1;Hello}"})).Caption, "Hello");
    // A TEXT has no codes: its backslashes stay; escapes of characters beyond ASCII are read in both.
    EXPECT_EQ(LoadOne<TQText>(DxfLines({"0", "TEXT", "1", "C:\\Temp data \\P"})).Caption, "C:\\Temp data \\P");
    EXPECT_EQ(LoadOne<TQText>(DxfLines({"0", "TEXT", "1", "\\U+015Ei\\U+015Fli"})).Caption, "\xC5\x9Ei\xC5\x9Fli");
    EXPECT_EQ(LoadOne<TQText>(DxfLines({"0", "MTEXT", "1", "\\U+00D6l\\U+00E7\\Pm \\U+D83D\\U+DE00"})).Caption,
              "\xC3\x96l\xC3\xA7 m \xF0\x9F\x98\x80");
    // The entity's point is its first 10/20, not that of the embedded object after code 101.
    const auto& placed = LoadOne<TQText>(DxfLines({"0", "MTEXT", "10", "500", "20", "600", "1", "x", "101",
                                                   "Embedded Object", "70", "1", "10", "1", "20", "0", "11", "1"}));
    EXPECT_EQ(placed.X, 500);
    EXPECT_EQ(placed.Y, 600);
    EXPECT_EQ(LoadOne<TQText>(DxfLines({"0", "MTEXT", "50", "90", "1", "x"})).Angle, 90);
}

TEST_F(DxfImport, TextsWithNothingToShowAddNothing)
{
    for (const std::string& body : {DxfLines({"0", "TEXT", "10", "1"}), DxfLines({"0", "MTEXT", "1", "\\H2.5;"}),
                                    DxfLines({"0", "TEXT", "1", "   "})}) {
        EXPECT_FALSE(Load(DxfEntities(body))) << body;
        EXPECT_TRUE(Canvas.Shapes.empty()) << body;
    }
}

TEST_F(DxfImport, TextBytesAreReadAsUtf8WithReplacementCharacters)
{
    EXPECT_EQ(LoadOne<TQText>(DxfLines({"0", "TEXT", "1", "M\xC3\xBCller"})).Caption, "M\xC3\xBCller");
    EXPECT_EQ(LoadOne<TQText>(DxfLines({"0", "TEXT", "1", "a\xE9z"})).Caption, "a\xEF\xBF\xBDz");
    // Surrogates, overlong forms and a sequence cut at the end are not UTF-8 either.
    EXPECT_EQ(LoadOne<TQText>(DxfLines({"0", "TEXT", "1", "\xED\xA0\x80|\xC0\xAF|\xE2\x82"})).Caption,
              "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD|\xEF\xBF\xBD\xEF\xBF\xBD|\xEF\xBF\xBD\xEF\xBF\xBD");
}

// An R12 drawing's texts are bytes of the code page its header names ($DWGCODEPAGE), as Zentova writes its
// labels; UTF-8 stays UTF-8, and from R2007 on the texts are UTF-8 whatever the header says.
TEST_F(DxfImport, TextBytesAreReadInTheHeadersCodePage)
{
    struct Case {
        const char* version;
        const char* codePage;
        std::string text;
        std::string caption;
    };
    const Case cases[] = {
        {"AC1009", "ANSI_1252", "Caf\xE9", "Caf\xC3\xA9"},
        {"AC1009", "ANSI_1254", "A\xF0l\xFD \\U+00C7", "A\xC4\x9Fl\xC4\xB1 \xC3\x87"},
        {"AC1009", "ANSI_1251", "\xCC\xEE\xF1\xEA\xE2\xE0", "\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0"},
        {"AC1009", "ANSI_1252", "M\xC3\xBCller", "M\xC3\xBCller"},
        {"AC1009", "ANSI_932", "a\xE9z", "a\xEF\xBF\xBDz"},
        {"AC1021", "ANSI_1252", "a\xE9z", "a\xEF\xBF\xBDz"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.version) + " " + c.codePage);
        const std::string header = DxfSection("HEADER", DxfLines({"9", "$ACADVER", "1", c.version, "9",
                                                                  "$DWGCODEPAGE", "3", c.codePage}));
        ASSERT_TRUE(Load(header + DxfEntities(DxfLines({"0", "TEXT", "1", c.text}))));
        ASSERT_EQ(Canvas.Shapes.size(), 1u);
        EXPECT_EQ(dynamic_cast<const TQText&>(*Canvas.Shapes.front()).Caption, c.caption);
    }
}

TEST_F(DxfImport, ViewFitsTheTextsBoundsOfHeightTen)
{
    ASSERT_TRUE(Load(DxfEntities(DxfLines({"0", "TEXT", "1", "ABCDE", "40", "2.5"}))));
    // x -10 to 40, y -10 to 10 with 5 % margins: -12.5 to 42.5 by -11 to 11, widened to 400 x 300 pixels.
    ExpectWindow(Canvas, -12.5, 42.5, -20.625, 20.625);
}

} // namespace
