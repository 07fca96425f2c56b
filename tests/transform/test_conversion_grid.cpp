// The grid factory and the helpers every grid of the main window shares: titles, clearing, column fit.
#include <gtest/gtest.h>

#include <memory>

#include "platform/vcl/Forms.h"
#include "transform/ConversionGrid.h"
#include "transform/GridTitles.h"

namespace {

std::vector<String> TitleRow(TStringGrid* grid)
{
    std::vector<String> titles;
    for (int c = 0; c < grid->ColCount; ++c)
        titles.push_back(grid->Cells[c][0]);
    return titles;
}

class ConversionGridTest : public testing::Test {
protected:
    std::unique_ptr<TForm> Owner = std::make_unique<TForm>(nullptr);
    TStringGrid* Grid = CreateConversionGrid(Owner.get());
};

TEST_F(ConversionGridTest, NewGridHasTitleRowNineEmptyRowsAndNoTyping)
{
    EXPECT_EQ(Grid->Owner(), Owner.get());
    EXPECT_EQ(Grid->Parent, nullptr);
    EXPECT_EQ(Grid->Align, alClient);
    EXPECT_EQ(Grid->FixedCols, 0);
    EXPECT_EQ(Grid->FixedRows, 1);
    EXPECT_EQ(Grid->ColCount, 4);
    EXPECT_EQ(Grid->RowCount, 10);
    EXPECT_EQ(Grid->DefaultRowHeight, 17);
    EXPECT_EQ(Grid->DefaultColWidth, (Grid->Width - 10) / 4);
    for (TGridOption option : {goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRowSizing, goColSizing,
                               goRowMoving, goColMoving})
        EXPECT_TRUE(Grid->Options->Contains(option)) << option;
    EXPECT_FALSE(Grid->Options->Contains(goEditing));
}

TEST_F(ConversionGridTest, SetGridHeaderWritesAsManyTitlesAsTheGridHasColumns)
{
    struct Case {
        const char* name;
        int cols;
        String text;
        std::vector<String> titles;
    };
    const Case cases[] = {
        {"35 characters on 4 columns", 4, ControlPointTitles, {"No", "X(E)old", "Y(N)old", "X(E)new"}},
        {"the same on 5 columns", 5, ControlPointTitles, {"No", "X(E)old", "Y(N)old", "X(E)new", "Y(N)new"}},
        {"three titles keep the fourth", 4, MovedProjectedTitles, {"No", "Easting", "Northing", "old 3"}},
        {"an empty text writes nothing", 4, "", {"old 0", "old 1", "old 2", "old 3"}},
        {"a blank text writes nothing", 4, "   ", {"old 0", "old 1", "old 2", "old 3"}},
        {"runs of blanks separate like one", 4, "No  N/S(+/-)   E/W(+/-) H", {"No", "N/S(+/-)", "E/W(+/-)", "H"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Grid->ColCount = c.cols;
        for (int col = 0; col < c.cols; ++col)
            Grid->Cells[col][0] = "old " + std::to_string(col);
        Grid->Cells[0][1] = "P1";
        EXPECT_EQ(SetGridHeader(Grid, c.text), 0);
        EXPECT_EQ(TitleRow(Grid), c.titles);
        EXPECT_EQ(Grid->ColCount, c.cols);
        EXPECT_EQ(Grid->Cells[0][1], "P1");
    }
}

TEST_F(ConversionGridTest, ClearGridLeavesTitlesAndEightEmptyRows)
{
    for (int rows : {500, 3, 9}) {
        SCOPED_TRACE(rows);
        Grid->RowCount = rows;
        SetGridHeader(Grid, ProjectedTitles);
        Grid->ColWidths[2] = 123;
        for (int r = 1; r < rows; ++r)
            for (int c = 0; c < 4; ++c)
                Grid->Cells[c][r] = "x";
        ClearGrid(Grid);
        EXPECT_EQ(Grid->RowCount, 9);
        EXPECT_EQ(Grid->ColCount, 4);
        EXPECT_EQ(Grid->ColWidths[2], 123);
        EXPECT_EQ(TitleRow(Grid), (std::vector<String>{"No", "Easting", "Northing", "Elevation"}));
        for (int r = 1; r < 9; ++r)
            for (int c = 0; c < 4; ++c)
                EXPECT_EQ(Grid->Cells[c][r], "") << c << "," << r;
        // The points beyond row 8 are gone, not hidden: growing the grid shows empty rows.
        Grid->RowCount = 20;
        EXPECT_EQ(Grid->Cells[1][12], "");
    }
}

TEST_F(ConversionGridTest, FitGridColumnsSharesTheWidthLessTen)
{
    struct Case {
        int width, cols, colWidth;
    };
    for (const Case& c : {Case{330, 4, 80}, Case{333, 4, 80}, Case{330, 5, 64}, Case{717, 7, 101}}) {
        Grid->Width = c.width;
        Grid->ColCount = c.cols;
        FitGridColumns(Grid);
        EXPECT_EQ(Grid->DefaultColWidth, c.colWidth) << c.width << " / " << c.cols;
    }
}

} // namespace
