// String grids: the cell table, column moves with their data, and sizes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTableView>

#include "platform/vcl/ControlsQt.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/GridCells.h"
#include "platform/vcl/Grids.h"
#include "platform/vcl/UserInput.h"

namespace {

// A 3 x 3 table whose cells read "c,r".
TGridCells NumberedCells()
{
    TGridCells cells;
    cells.SetColCount(3);
    cells.SetRowCount(3);
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            cells.Set(c, r, std::to_string(c) + "," + std::to_string(r));
    return cells;
}

std::vector<String> Row(const TGridCells& cells, int r)
{
    std::vector<String> row;
    for (int c = 0; c < cells.ColCount(); ++c)
        row.push_back(cells.Get(c, r));
    return row;
}

TEST(GridCells, ColumnMoveTakesTheWholeColumnTitleIncluded)
{
    struct Case {
        int From, To;
        std::vector<String> Titles;
    };
    const Case cases[] = {
        {0, 2, {"1,0", "2,0", "0,0"}},
        {2, 0, {"2,0", "0,0", "1,0"}},
        {1, 2, {"0,0", "2,0", "1,0"}},
        {1, 1, {"0,0", "1,0", "2,0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.From) + " -> " + std::to_string(c.To));
        TGridCells cells = NumberedCells();
        cells.MoveColumn(c.From, c.To);
        EXPECT_EQ(Row(cells, 0), c.Titles);
        // Every row went with its column.
        for (int col = 0; col < 3; ++col)
            EXPECT_EQ(cells.Get(col, 2), c.Titles[static_cast<size_t>(col)].substr(0, 2) + "2");
    }
}

TEST(GridCells, MovesOutsideTheTableAreRefused)
{
    TGridCells cells = NumberedCells();
    EXPECT_THROW(cells.MoveColumn(0, 3), EInvalidGridOperation);
    EXPECT_THROW(cells.MoveRow(-1, 0), EInvalidGridOperation);
    EXPECT_EQ(Row(cells, 0), (std::vector<String>{"0,0", "1,0", "2,0"}));
}

TEST(GridCells, RowMoveKeepsEveryColumn)
{
    TGridCells cells = NumberedCells();
    cells.MoveRow(2, 1);
    EXPECT_EQ(Row(cells, 1), (std::vector<String>{"0,2", "1,2", "2,2"}));
    EXPECT_EQ(Row(cells, 2), (std::vector<String>{"0,1", "1,1", "2,1"}));
}

TEST(GridCells, RowsAndColumnsAddedAfterAShrinkAreEmpty)
{
    TGridCells cells = NumberedCells();
    cells.SetRowCount(2);
    cells.SetColCount(2);
    cells.SetRowCount(3);
    cells.SetColCount(3);
    EXPECT_EQ(Row(cells, 2), (std::vector<String>{"", "", ""}));
    EXPECT_EQ(Row(cells, 0), (std::vector<String>{"0,0", "1,0", ""}));
}

TEST(GridCells, CellsOutsideTheTableAreKeptUntilAShrinkDropsThem)
{
    TGridCells cells = NumberedCells();
    cells.Set(0, 5, "beyond");
    EXPECT_EQ(cells.Get(0, 5), "beyond");
    EXPECT_EQ(cells.Get(7, 7), "");
    cells.SetRowCount(6);
    EXPECT_EQ(cells.Get(0, 5), "beyond");
    cells.SetRowCount(2);
    cells.SetRowCount(6);
    EXPECT_EQ(cells.Get(0, 5), "");
    EXPECT_THROW(cells.Set(-1, 0, "x"), EInvalidGridOperation);
    EXPECT_THROW(cells.Cell(0, -1), EInvalidGridOperation);
    EXPECT_THROW(cells.Get(0, -1), EInvalidGridOperation);
}

// A 4 x 4 grid on a shown form, cells "c,r", title row "T0".."T3".
class StringGridTest : public testing::Test {
protected:
    void SetUp() override
    {
        Form = new TForm(&Owner);
        Form->Show();
        Grid = new TStringGrid(Form);
        Grid->Parent = Form;
        Grid->ColCount = 4;
        Grid->RowCount = 4;
        for (int c = 0; c < 4; ++c) {
            Grid->Cells[c][0] = "T" + std::to_string(c);
            for (int r = 1; r < 4; ++r)
                Grid->Cells[c][r] = std::to_string(c) + "," + std::to_string(r);
        }
        View = static_cast<QTableView*>(WidgetOf(Grid));
        QApplication::processEvents();
    }
    // What the widget shows in cell (c, r) of the grid.
    QString Shown(int c, int r) const
    {
        if (r == 0)
            return View->model()->headerData(c - 1, Qt::Horizontal).toString();
        if (c == 0)
            return View->model()->headerData(r - 1, Qt::Vertical).toString();
        return View->model()->index(r - 1, c - 1).data().toString();
    }

    TComponent Owner{nullptr};
    TForm* Form = nullptr;
    TStringGrid* Grid = nullptr;
    QTableView* View = nullptr;
};

TEST_F(StringGridTest, WidgetShowsTheCellsWithFixedRowAndColumnAsTitles)
{
    EXPECT_EQ(Shown(2, 0), "T2");
    EXPECT_EQ(Shown(0, 3), "0,3");
    EXPECT_EQ(Shown(3, 2), "3,2");
    Grid->Cells[3][2] = "new";
    QApplication::processEvents();
    EXPECT_EQ(Shown(3, 2), "new");
}

TEST_F(StringGridTest, DraggingATitleMovesTheWholeColumnThenRaisesOnColumnMoved)
{
    std::vector<String> seen;
    Grid->Options = Grid->Options.Get() << goColMoving;
    Grid->OnColumnMoved = [&](TObject*, int from, int to) {
        // The data has moved by the time the handler runs.
        seen = {std::to_string(from), std::to_string(to), Grid->Cells[to][0], Grid->Cells[to][3]};
    };
    // The user drags the title of column 1 onto column 3 (view sections 0 and 2).
    View->horizontalHeader()->moveSection(0, 2);
    EXPECT_EQ(seen, (std::vector<String>{"1", "3", "T1", "1,3"}));
    EXPECT_EQ(Grid->Cells[1][0], "T2");
    EXPECT_EQ(Grid->Cells[2][1], "3,1");
    // The view's sections stay in place: the data moved, not the columns.
    EXPECT_EQ(View->horizontalHeader()->visualIndex(0), 0);
    EXPECT_EQ(Shown(3, 0), "T1");
}

TEST_F(StringGridTest, RowsAddedAfterAShrinkAreEmptyAndTheTitleRowStays)
{
    Grid->RowCount = 2;
    Grid->RowCount = 4;
    EXPECT_EQ(Grid->Cells[1][0], "T1");
    EXPECT_EQ(Grid->Cells[1][1], "1,1");
    EXPECT_EQ(Grid->Cells[1][2], "");
    EXPECT_EQ(Grid->Cells[3][3], "");
    EXPECT_EQ(View->model()->rowCount(), 3);
}

TEST_F(StringGridTest, ShrinkingToTheTitleRowLeavesItAnOrdinaryRow)
{
    Grid->Row = 3;
    Grid->RowCount = 1;
    EXPECT_EQ(Grid->FixedRows, 0);
    EXPECT_EQ(Grid->Row, 0);
    EXPECT_EQ(Grid->Cells[2][0], "T2");
    QApplication::processEvents();
    EXPECT_EQ(View->model()->rowCount(), 1);
    EXPECT_EQ(View->model()->index(0, 1).data().toString(), "T2"); // shown as a row of cells
    Grid->RowCount = 5;
    EXPECT_EQ(Grid->FixedRows, 0);
    Grid->ColCount = 1;
    EXPECT_EQ(Grid->FixedCols, 0);
}

TEST_F(StringGridTest, MovingTheCurrentCellAsksOnSelectCell)
{
    std::vector<std::pair<int, int>> asked;
    bool allow = true;
    Grid->OnSelectCell = [&](TObject*, int c, int r, bool& canSelect) {
        asked.emplace_back(c, r);
        canSelect = allow;
    };
    Grid->Row = 2; // from code
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{1, 2}}));
    EXPECT_EQ(Grid->Row, 2);
    EXPECT_EQ(View->currentIndex().row(), 1);

    allow = false;
    Grid->Row = 3;
    EXPECT_EQ(Grid->Row, 2);

    // The user's arrow key, refused and then allowed.
    View->setFocus();
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(View, &down);
    EXPECT_EQ(Grid->Row, 2);
    EXPECT_EQ(View->currentIndex().row(), 1);
    allow = true;
    QApplication::sendEvent(View, &down);
    EXPECT_EQ(Grid->Row, 3);
    EXPECT_EQ(Grid->Selection, (TGridRect{1, 3, 1, 3}));
    EXPECT_EQ(asked.size(), 4u);

    EXPECT_THROW(Grid->Row = 0, EInvalidGridOperation); // the fixed row cannot be current
}

TEST_F(StringGridTest, UserEditWritesTheCellThenRaisesOnSetEditText)
{
    std::vector<String> edits;
    Grid->OnSetEditText = [&](TObject*, int c, int r, const String& value) {
        edits.push_back(std::to_string(c) + "," + std::to_string(r) + "=" + value + "/" + Grid->Cells[c][r]);
    };
    EXPECT_FALSE(View->model()->flags(View->model()->index(0, 0)) & Qt::ItemIsEditable);
    Grid->Options = Grid->Options.Get() << goEditing;
    ASSERT_TRUE(View->model()->flags(View->model()->index(0, 0)) & Qt::ItemIsEditable);
    View->model()->setData(View->model()->index(1, 2), "12.5");
    EXPECT_EQ(edits, std::vector<String>{"3,2=12.5/12.5"});
}

// Typing into a cell starts its edit; Enter ends it keeping the typed text, Escape ends it giving the text up.
TEST_F(StringGridTest, EnterKeepsATypedCellAndEscapeGivesItUp)
{
    Grid->Options = Grid->Options.Get() << goEditing;
    for (const auto& [end, expected] : {std::pair{"Enter", "72"}, std::pair{"Esc", "2,2"}}) {
        SCOPED_TRACE(end);
        Grid->Cells[2][2] = "2,2";
        Grid->Row = 2;
        Grid->Col = 2;
        Grid->SetFocus();
        QApplication::processEvents(); // the grid shows its cells before the user types
        for (const char* key : {"7", "2", end})
            UserPresses(Form, key);
        QApplication::processEvents();
        EXPECT_EQ(Grid->Cells[2][2], expected);
        EXPECT_EQ(QApplication::focusWidget(), View) << "the edit has ended";
    }
}

TEST_F(StringGridTest, RowsAndColsReadAndWriteLinesOfCells)
{
    Grid->Rows[0]->SetCommaText("No,X,Y");
    EXPECT_EQ(Grid->Cells[0][0], "No");
    EXPECT_EQ(Grid->Cells[2][0], "Y");
    EXPECT_EQ(Grid->Cells[3][0], ""); // the rest of the line is emptied
    EXPECT_EQ(Grid->Cols[1]->Count(), 4);
    EXPECT_EQ(Grid->Cols[1]->Strings(2), "1,2");
    EXPECT_THROW(Grid->Cols[1]->Insert(0, "x"), EInvalidGridOperation);
}

TEST_F(StringGridTest, ColumnWidthsTravelWithTheirColumns)
{
    Grid->ColWidths[1] = 90;
    EXPECT_EQ(View->horizontalHeader()->sectionSize(0), 90);
    EXPECT_EQ(Grid->ColWidths[2], Grid->DefaultColWidth);
    Grid->MoveColumn(1, 2);
    EXPECT_EQ(Grid->ColWidths[2], 90);
    EXPECT_EQ(Grid->ColWidths[1], 64);
}

} // namespace
