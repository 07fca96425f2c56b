// The attributes a shape keeps out of line: they follow a copy of the shape, stay with it alone, and end with
// it, so that a new shape in the memory of a deleted one starts with none.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "canvas/QuarexCanvas.h"

TEST(ShapeExtras, CopiesKeepTheirOwnAndANewShapeStartsWithNone)
{
    TQLine line;
    line.EditExtras().Notes = "wreck, surveyed twice";
    line.EditExtras().ZOrder = 7;
    line.SetFreeText("Buoy 7");
    auto copy = std::make_unique<TQLine>(line);
    line.EditExtras().Notes = "changed";
    EXPECT_EQ(copy->Extras().Notes, "wreck, surveyed twice");
    EXPECT_EQ(copy->Extras().ZOrder, 7);
    EXPECT_EQ(copy->FreeText(), "Buoy 7");
    *copy = TQLine();
    EXPECT_EQ(copy->Extras().Notes, "");
    EXPECT_EQ(copy->Extras().ZOrder, 0);
    EXPECT_EQ(line.Extras().Notes, "changed");

    TQuarexCanvas canvas(nullptr);
    for (int round = 0; round < 3; ++round) {
        const long id = canvas.DrawPoint(1, 2, 0);
        EXPECT_EQ(canvas.GetShapeNotes(id), "") << round;
        EXPECT_EQ(canvas.GetShapeZOrder(id), 0) << round;
        EXPECT_EQ(canvas.GetShapeBrushMode(id), 0) << round;
        EXPECT_EQ(canvas.GetShapeText(id), "") << round;
        canvas.SetShapeNotes(id, "deleted with its shape");
        canvas.SetShapeZOrder(id, 3);
        canvas.SetShapeBrushMode(id, 9);
        canvas.SetShapeText(id, "gone");
        canvas.ShapeDelete(id);
    }
}

// A text keeps its free text in place, apart from what it draws.
TEST(ShapeExtras, TextsKeepTheirFreeTextApartFromTheirCaption)
{
    TQuarexCanvas canvas(nullptr);
    const long id = canvas.TextAdd(0, "12.5", 0, 0, 0);
    EXPECT_EQ(canvas.GetShapeText(id), "12.5");
    canvas.SetShapeText(id, "depth at low water");
    EXPECT_EQ(canvas.GetShapeText(id), "depth at low water");
    EXPECT_EQ(dynamic_cast<const TQText&>(*canvas.FindShape(id)).Caption, "12.5");
}
