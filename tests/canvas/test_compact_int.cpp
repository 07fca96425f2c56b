// The small ints of a shape take a byte each, yet every int is kept exactly: a number beyond the byte stays
// with its shape through copies and a project file, and ends with it.
#include <climits>
#include <memory>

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
