// The grid factory and the helpers every grid of the main window shares: titles, clearing, column fit.
#include <gtest/gtest.h>

#include <memory>

#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"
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

// Owner is declared before Grid, so the form already exists when CreateConversionGrid runs in
// Grid's initializer; members are initialised in declaration order.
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
    // Same column rule FitGridColumns is held to below: the width less ten, shared among the four
    // columns.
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
    // Titles are split on runs of blanks and written from column 0. Titles beyond ColCount are
    // dropped, and columns past the last title keep their old text. An empty or blank text changes
    // no cell.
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
        // A data cell that must survive, showing SetGridHeader touches row 0 only.
        Grid->Cells[0][1] = "P1";
        EXPECT_EQ(SetGridHeader(Grid, c.text), 0);
        EXPECT_EQ(TitleRow(Grid), c.titles);
        EXPECT_EQ(Grid->ColCount, c.cols);
        EXPECT_EQ(Grid->Cells[0][1], "P1");
    }
}

TEST_F(ConversionGridTest, ClearGridLeavesTitlesAndEightEmptyRows)
{
    // Row counts above, below and equal to the nine rows ClearGrid leaves, so the count is both
    // shrunk and grown to 9.
    for (int rows : {500, 3, 9}) {
        SCOPED_TRACE(rows);
        Grid->RowCount = rows;
        SetGridHeader(Grid, ProjectedTitles);
        // A set width that must survive clearing: ClearGrid resets rows and cells, not column
        // widths.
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
    // Integer division truncates. (330-10)/4 = 80, (333-10)/4 = 80.75 gives 80, (330-10)/5 = 64
    // and (717-10)/7 = 101.
    for (const Case& c : {Case{330, 4, 80}, Case{333, 4, 80}, Case{330, 5, 64}, Case{717, 7, 101}}) {
        Grid->Width = c.width;
        Grid->ColCount = c.cols;
        FitGridColumns(Grid);
        EXPECT_EQ(Grid->DefaultColWidth, c.colWidth) << c.width << " / " << c.cols;
    }
}

TEST_F(ConversionGridTest, FitColumnsToTextsLeavesEveryTitleAndValueWhole)
{
    Grid->ColCount = 3;
    Grid->RowCount = 4;
    // Every column starts at 5 pixels, so any width that fits a text must come from
    // FitColumnsToTexts.
    for (int c = 0; c < 3; ++c)
        Grid->ColWidths[c] = 5;
    Grid->Cells[0][0] = "FeatureID";
    Grid->Cells[1][0] = "Altitude";
    Grid->Cells[1][1] = "-1234567.891234";
    Grid->Cells[2][0] = "Type";
    Grid->Cells[2][3] = "A value below the measured rows";
    // Texts are measured on a bitmap canvas with the grid's font, so the pixels compare with the
    // grid's column widths.
    TBitmap measure;
    measure.Canvas->Font->Assign(*Grid->Font);
    // A text fits only if the column is strictly wider than the text.
    const auto fits = [&](int c, const String& text) { return Grid->ColWidths[c] > measure.Canvas->TextWidth(text); };

    // The second argument is the last row measured: with 0, only the title row counts, so row 1's
    // long value stays cut.
    FitColumnsToTexts(Grid, 0);
    EXPECT_TRUE(fits(0, "FeatureID"));
    EXPECT_TRUE(fits(1, "Altitude"));
    EXPECT_FALSE(fits(1, "-1234567.891234")) << "row 1 is not measured";

    // Rows 0 to 2 are measured now: row 1's value widens column 1. The text in row 3 is still not
    // measured, so column 2 is sized to "Type" alone.
    FitColumnsToTexts(Grid, 2);
    EXPECT_TRUE(fits(1, "-1234567.891234"));
    EXPECT_TRUE(fits(2, "Type"));
    EXPECT_FALSE(fits(2, "A value below the measured rows"));
    // Sized to the texts, not widened without end: the short title's column stays narrower than the long one's.
    EXPECT_LT(Grid->ColWidths[2], Grid->ColWidths[0]);
}

} // namespace
