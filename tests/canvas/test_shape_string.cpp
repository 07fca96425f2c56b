// The free texts of a shape: every length kept whole, in place or on the heap, through copies and through
// assignments between the two forms, also of a text to a part of itself.
#include <string>

#include <gtest/gtest.h>

#include "canvas/QuarexCanvas.h"

TEST(ShapeString, EveryLengthSurvivesCopiesAndReassignment)
{
    const std::string texts[] = {"", "Hello", std::string(15, 'a'), std::string(16, 'b'), std::string(300, 'c'),
                                 std::string("nul\0inside", 10)};
    for (const std::string& first : texts) {
        for (const std::string& second : texts) {
            TShapeString text = first;
            EXPECT_EQ(text, first);
            const TShapeString copy = text;
            text = second;
            EXPECT_EQ(text, second);
            EXPECT_EQ(copy, first);
            text = copy;
            EXPECT_EQ(std::string(text), first);
            EXPECT_EQ(text.empty(), first.empty());
        }
        // A part of itself, in place and on the heap.
        TShapeString text = first;
        text = text.View().substr(first.size() / 2);
        EXPECT_EQ(text, first.substr(first.size() / 2));
        const TShapeString& same = text; // through a reference, as a caller's alias reaches it
        text = same;
        EXPECT_EQ(text, first.substr(first.size() / 2));
    }
}

TEST(ShapeString, CanvasKeepsShapeTextsAndNotes)
{
    TQuarexCanvas canvas(nullptr);
    const long id = canvas.DrawPoint(1, 2, 0);
    const std::string longNote(100, 'n');
    canvas.SetShapeNotes(id, longNote);
    canvas.SetShapeText(id, "Buoy 7");
    EXPECT_EQ(canvas.GetShapeNotes(id), longNote);
    EXPECT_EQ(canvas.GetShapeText(id), "Buoy 7");
    canvas.SetShapeNotes(id, "");
    EXPECT_EQ(canvas.GetShapeNotes(id), "");
}
