// Colour values, system colour mapping, font substitution and font sizes.
#include <gtest/gtest.h>

#include <QFontInfo>

#include "platform/vcl/GraphicsQt.h"

namespace {

TEST(ColorTest, RgbPacksRedInTheLowByte)
{
    EXPECT_EQ(RGB(1, 2, 3), 0x030201);
    EXPECT_EQ(GetRValue(0x030201), 1);
    EXPECT_EQ(GetGValue(0x030201), 2);
    EXPECT_EQ(GetBValue(0x030201), 3);
    EXPECT_EQ(clRed, RGB(255, 0, 0));
    EXPECT_EQ(clNavy, RGB(0, 0, 128));
}

// System colours keep the class library's integer values, so settings written on Windows read back.
TEST(ColorTest, SystemColoursAreNegativeAndMapToRealColours)
{
    struct Case {
        TColor Color;
        int Stored;
        TColor Rgb;
    };
    const Case cases[] = {
        {clBtnFace, -16777201, RGB(240, 240, 240)},
        {clWindow, -16777211, clWhite},
        {clWindowText, -16777208, clBlack},
        {clHighlight, -16777203, RGB(0, 120, 215)},
        {clHighlightText, -16777202, clWhite},
        {clGrayText, -16777199, RGB(109, 109, 109)},
        {clInfoBk, -16777192, RGB(255, 255, 225)},
        {clMenuBar, -16777186, RGB(240, 240, 240)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.Color, c.Stored);
        EXPECT_EQ(ColorToRGB(c.Color), c.Rgb) << c.Stored;
    }
}

TEST(ColorTest, PlainColoursAndMarkersMapToThemselvesOrTheirLowBytes)
{
    EXPECT_EQ(ColorToRGB(clRed), clRed);
    EXPECT_EQ(ColorToRGB(0x123456), 0x123456);
    EXPECT_EQ(ColorToRGB(clNone), clWhite);
    EXPECT_EQ(ColorToRGB(clDefault), clBlack);
    EXPECT_EQ(ColorToRGB(SystemColor(200)), clBlack); // no such index
}

TEST(FontTest, WindowsNamesAreSubstitutedByInstalledFamilies)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Arial", "Liberation Sans"},     {"arial", "Liberation Sans"},
        {"Times New Roman", "Liberation Serif"}, {"Courier New", "Liberation Mono"},
        {"Consolas", "Liberation Mono"},  {"Terminal", "Liberation Mono"},
        {"Tahoma", "DejaVu Sans"},
        {"Segoe UI", "DejaVu Sans"},      {"MS Sans Serif", "DejaVu Sans"},
        {"DejaVu Sans Mono", "DejaVu Sans Mono"},
    };
    for (const auto& [windows, family] : cases) {
        EXPECT_EQ(SubstituteFontName(windows), family);
        TFont font;
        font.Name = windows;
        EXPECT_EQ(QFontInfo(ToQFont(font)).family().toStdString(), family) << windows;
    }
}

// Points at 96 dpi, rounded as the class library rounds; negative heights are character heights.
TEST(FontTest, SizeInPointsGivesPixelSizeAt96Dpi)
{
    const std::pair<int, int> cases[] = {{8, 11}, {9, 12}, {10, 13}, {12, 16}, {72, 96}};
    for (const auto& [points, pixels] : cases) {
        TFont font;
        font.Size = points;
        EXPECT_EQ(font.PixelSize(), pixels) << points;
        EXPECT_EQ(font.Height(), -pixels);
        EXPECT_EQ(ToQFont(font).pixelSize(), pixels);
    }
    TFont font;
    font.SetHeight(-11);
    EXPECT_EQ(font.Size, 8);
}

TEST(FontTest, StylesAndNoAntialiasingReachTheQtFont)
{
    TFont font;
    font.Style = TFontStyles() << fsBold << fsItalic;
    const QFont q = ToQFont(font);
    EXPECT_TRUE(q.bold());
    EXPECT_TRUE(q.italic());
    EXPECT_FALSE(q.underline());
    EXPECT_EQ(q.styleStrategy() & QFont::NoAntialias, QFont::NoAntialias);
    font.Style = font.Style >> fsBold;
    EXPECT_FALSE(font.Style->Contains(fsBold));
    EXPECT_TRUE(font.Style->Contains(fsItalic));
}

TEST(FontTest, ChangesReachOnChange)
{
    TFont font;
    int changes = 0;
    font.OnChange = [&](TObject*) { ++changes; };
    font.Color = clRed;
    font.Color = clRed; // no change, no event
    font.Name = "Arial";
    EXPECT_EQ(changes, 2);
    EXPECT_TRUE(font.Name == "Arial");
}

} // namespace
