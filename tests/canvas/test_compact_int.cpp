// The small ints of a shape take a byte each, yet every int is kept exactly: a number beyond the byte stays
// with its shape through copies and a project file, and ends with it.
#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "ProjectFileTesting.h"
#include "canvas/QuarexCanvas.h"

TEST(CompactInt, EveryIntIsKeptExactlyThroughCopies)
{
    for (const int value : {0, 1, -1, 127, -127, 128, -128, 255, 70000, INT_MAX, INT_MIN}) {
        TQText text;
        text.Align = value;
        text.Justify = ~value;
        text.FontIndex = value;
        text.PenWidth = value;
        text.PenStyle = value;
        auto copy = std::make_unique<TQText>(text);
        text.Align = 2;
        text.PenWidth = 300;
        EXPECT_EQ(copy->Align, value);
        EXPECT_EQ(copy->Justify, ~value);
        EXPECT_EQ(copy->FontIndex, value);
        EXPECT_EQ(copy->PenWidth, value);
        EXPECT_EQ(copy->PenStyle, value);
        EXPECT_EQ(text.Align, 2);
        EXPECT_EQ(text.PenWidth, 300);
        *copy = text;
        EXPECT_EQ(copy->PenWidth, 300);
        EXPECT_EQ(copy->Justify, ~value);
    }

    // A new shape in the memory of one that ended holds its own defaults, not the old large numbers.
    for (int round = 0; round < 3; ++round) {
        auto point = std::make_unique<TQPoint>();
        EXPECT_EQ(point->Size, 3) << round;
        EXPECT_EQ(point->PenWidth, 1) << round;
        point->Size = 100000;
        point->PenWidth = -5000;
    }
}

TEST(CompactInt, LargeNumbersComeBackFromAProjectFile)
{
    TempFolder folder;
    TQuarexCanvas saved(nullptr);
    const long line = saved.DrawLine(0, 0, 10, 10, 0);
    saved.SetShapePenWidth(line, 100000);
    const long text = saved.TextAdd(0, "fix", 5, 5, 0);
    dynamic_cast<TQText&>(*saved.FindShape(text)).FontIndex = -300;
    ASSERT_TRUE(saved.CadSave(folder.File("large.xqm"), -1));

    TQuarexCanvas loaded(nullptr);
    ASSERT_TRUE(loaded.CadLoad(folder.File("large.xqm"), 0, 0, 0));
    ASSERT_EQ(loaded.Shapes.size(), 2u);
    EXPECT_EQ(loaded.Shapes[0]->PenWidth, 100000);
    EXPECT_EQ(dynamic_cast<const TQText&>(*loaded.Shapes[1]).FontIndex, -300);
}

namespace {
std::uint64_t Bits(double value)
{
    return std::bit_cast<std::uint64_t>(value);
}
} // namespace

// The angle, height and font of a text take a byte each while they hold their defaults; any other value comes
// back bit for bit, through copies and after the original changes.
TEST(CompactValue, EveryAngleHeightAndFontIsKeptExactlyThroughCopies)
{
    const double nan = std::bit_cast<double>(std::uint64_t{0x7FF8000000000123});
    for (const double value : {0.0, -0.0, 10.0, std::nextafter(10.0, 11.0), std::nextafter(0.0, 1.0), -90.0,
                               1e300, nan, std::numeric_limits<double>::infinity()}) {
        TQText text;
        text.Angle = value;
        text.Height = value;
        auto copy = std::make_unique<TQText>(text);
        text.Angle = 45.0;
        text.Height = 10.0;
        EXPECT_EQ(Bits(copy->Angle), Bits(value)) << value;
        EXPECT_EQ(Bits(copy->Height), Bits(value)) << value;
        *copy = text;
        EXPECT_EQ(Bits(copy->Angle), Bits(45.0));
        EXPECT_EQ(Bits(copy->Height), Bits(10.0));
    }
    for (const std::string name : {"Arial", "", "arial", "Arial ", "Times New Roman", "DejaVu Sans Mono Bold"}) {
        TQText text;
        text.FontName = name;
        auto copy = std::make_unique<TQText>(text);
        text.FontName = "Courier";
        EXPECT_EQ(copy->FontName, name);
        EXPECT_EQ(std::string(copy->FontName), name);
        *copy = text;
        EXPECT_EQ(copy->FontName, "Courier");
    }

    // A new text in the memory of one that ended holds its own defaults, not the old values.
    for (int round = 0; round < 3; ++round) {
        auto text = std::make_unique<TQText>();
        EXPECT_EQ(Bits(text->Angle), Bits(0.0)) << round;
        EXPECT_EQ(Bits(text->Height), Bits(10.0)) << round;
        EXPECT_EQ(text->FontName, "Arial") << round;
        EXPECT_EQ(text->FreeText(), "") << round;
        text->Angle = -0.0;
        text->Height = 7.5;
        text->FontName = "Courier New";
        text->SetFreeText("gone with its text");
    }
}

// A label's free text is its caption until it is given another; a copy keeps whichever it has.
TEST(CompactValue, FreeTextOfALabelIsItsCaptionUntilGivenAnother)
{
    TQuarexCanvas canvas(nullptr);
    const long label = canvas.TextAdd(0, "12.34", 5, 5, 0);
    const auto& text = dynamic_cast<const TQText&>(*canvas.FindShape(label));
    EXPECT_EQ(text.FreeText(), "12.34");
    auto copy = std::make_unique<TQText>(text);
    canvas.SetShapeText(label, "sounding at low water");
    EXPECT_EQ(canvas.GetShapeText(label), "sounding at low water");
    EXPECT_EQ(copy->FreeText(), "12.34");
    *copy = text;
    EXPECT_EQ(copy->FreeText(), "sounding at low water");
    EXPECT_EQ(copy->Caption, "12.34");
    canvas.SetShapeText(label, "12.34");
    EXPECT_EQ(canvas.GetShapeText(label), "12.34");
}

TEST(CompactValue, TextStylesComeBackFromAProjectFile)
{
    struct Case {
        double Angle;
        double Height;
        const char* Font;
    };
    const Case cases[] = {{0.0, 10.0, "Arial"}, {37.5, 12.25, "Courier New"}, {-90.0, 4.0, "DejaVu Sans Mono"}};
    TempFolder folder;
    TQuarexCanvas saved(nullptr);
    for (const Case& c : cases) {
        auto& text = dynamic_cast<TQText&>(*saved.FindShape(saved.TextAdd(0, "fix", 5, 5, 0)));
        text.Angle = c.Angle;
        text.Height = c.Height;
        text.FontName = c.Font;
    }
    ASSERT_TRUE(saved.CadSave(folder.File("styles.xqm"), -1));

    TQuarexCanvas loaded(nullptr);
    ASSERT_TRUE(loaded.CadLoad(folder.File("styles.xqm"), 0, 0, 0));
    ASSERT_EQ(loaded.Shapes.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& text = dynamic_cast<const TQText&>(*loaded.Shapes[i]);
        EXPECT_EQ(Bits(text.Angle), Bits(cases[i].Angle)) << i;
        EXPECT_EQ(Bits(text.Height), Bits(cases[i].Height)) << i;
        EXPECT_EQ(text.FontName, cases[i].Font) << i;
        EXPECT_EQ(text.FreeText(), "fix") << i;
    }
}
