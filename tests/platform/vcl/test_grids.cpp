// String grids: the cell table, column moves with their data, and sizes.
#include <gtest/gtest.h>

#include <map>
#include <random>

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

// Texts of every form the store keeps apart: empty, coordinates (packed), plain, both past one length byte.
const std::vector<String> KindsOfText = {
    "", "0", "29.12345678", "-1.5e+07", " 12 ", "12.3", "LINE", "Pier 4, north", "a\r\nb", "1,2", "\xC3\xA9t\xC3\xA9",
    std::string(300, '7') + ".5", std::string(300, 'x'),
};

// Every text written in order down a column, a run of one text across group bounds, then texts written
// again in the middle of a run and of packed rows: each row reads back as written.
TEST(GridCells, TextsReadBackAsWrittenInOrderAndRewritten)
{
    struct Case {
        const char* What;
        std::vector<std::pair<int, String>> Rewrites; // (row, text), after the rows below were written
    };
    const Case cases[] = {
        {"in order", {}},
        {"into a run", {{150, "29.1"}, {151, "LINE"}, {63, ""}}},
        {"over packed rows", {{2, "x"}, {13, "29.12345678"}, {0, std::string(200, '1')}}},
        {"beyond the rows", {{500, "1"}, {700, ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        TGridCells cells;
        std::map<int, String> expected;
        int row = 0;
        for (const String& text : KindsOfText)
            expected[row++] = text;
        for (int i = 0; i < 200; ++i)
            expected[row++] = "LINE";
        for (const String& text : KindsOfText)
            expected[row++] = text;
        for (const auto& [r, text] : expected)
            cells.Set(1, r, text);
        for (const auto& [r, text] : c.Rewrites) {
            cells.Set(1, r, text);
            expected[r] = text;
        }
        for (int r = 0; r < 800; ++r) {
            const auto it = expected.find(r);
            ASSERT_EQ(cells.Get(1, r), it == expected.end() ? String() : it->second) << "row " << r;
            ASSERT_EQ(cells.Get(0, r), "");
        }
    }
}

// Random writes inside and outside the table, shrinks and growths, moves of rows and columns and rewrites of
// one cell, against a map of the cells kept as the class library keeps them.
TEST(GridCells, RandomUseAgreesWithASimpleMap)
{
    std::mt19937 random(38);
    const auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        TGridCells cells;
        std::map<std::pair<int, int>, String> oracle;
        int cols = 5, rows = 5;
        for (int step = 0; step < 400; ++step) {
            const int what = below(100);
            if (what < 70) {
                // Writes fall in runs of rows, as readers fill a grid, and sometimes beyond the table.
                const int c = below(cols + 2);
                const int r = below(rows + 130);
                const String& text = KindsOfText[static_cast<size_t>(below(static_cast<int>(KindsOfText.size())))];
                for (int i = 0; i < 1 + below(70); ++i) {
                    cells.Set(c, r + i, text);
                    oracle[{c, r + i}] = text;
                }
            } else if (what < 80) {
                rows = below(260);
                cells.SetRowCount(rows);
                std::erase_if(oracle, [&](const auto& cell) { return cell.first.second >= rows; });
            } else if (what < 85) {
                cols = below(9);
                cells.SetColCount(cols);
                std::erase_if(oracle, [&](const auto& cell) { return cell.first.first >= cols; });
            } else if (what < 95 && rows > 0 && cols > 0) {
                const bool column = what < 90;
                const int count = column ? cols : rows;
                const int from = below(count);
                const int to = below(count);
                std::map<std::pair<int, int>, String> moved;
                for (const auto& [key, text] : oracle) {
                    auto target = key;
                    int& index = column ? target.first : target.second;
                    index = index == from                               ? to
                            : from < to && index > from && index <= to ? index - 1
                            : from > to && index >= to && index < from ? index + 1
                                                                         : index;
                    moved[target] = text;
                }
                oracle = std::move(moved);
                column ? cells.MoveColumn(from, to) : cells.MoveRow(from, to);
            } else {
                // One cell written again and again, longer and shorter.
                const int c = below(cols + 1), r = below(rows + 1);
                for (int i = 0; i < 300; ++i) {
                    const String text = std::string(static_cast<size_t>(i * 37 % 150), static_cast<char>('0' + i % 10));
                    cells.Set(c, r, text);
                    oracle[{c, r}] = text;
                }
            }
            EXPECT_EQ(cells.ColCount(), cols);
            EXPECT_EQ(cells.RowCount(), rows);
        }
        for (int c = 0; c < 11; ++c)
            for (int r = 0; r < 400; ++r) {
                const auto it = oracle.find({c, r});
                ASSERT_EQ(cells.Get(c, r), it == oracle.end() ? String() : it->second) << c << "," << r;
            }
    }
}

// What call sites do with `Cells[c][r]`: read it as a String, assign texts and other cells, append, compare.
TEST(GridCells, CellReferencesReadWriteAppendAndCompare)
{
    TGridCells cells = NumberedCells();
    TGridCell cell = cells.Cell(0, 1);
    cell += "5";
    EXPECT_EQ(cells.Get(0, 1), "0,15");
    cells.Cell(2, 2) = cells.Cell(0, 1);
    cell = "x";
    EXPECT_EQ(cells.Get(2, 2), "0,15");
    EXPECT_TRUE(cells.Cell(0, 1) == "x");
    EXPECT_TRUE(cells.Cell(0, 1) != String("y"));
    EXPECT_EQ("<" + cells.Cell(2, 2) + ">", "<0,15>");
    EXPECT_TRUE(cells.Cell(4, 4).empty());
    const String read = cells.Cell(1, 1);
    EXPECT_EQ(read, "1,1");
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

// A grid without editing has no type-ahead search: typing the start of another row's text leaves the current
// cell where it is (and the cells as they were).
TEST_F(StringGridTest, TypingInAReadOnlyGridDoesNothing)
{
    Grid->Row = 1;
    Grid->Col = 1;
    Grid->SetFocus();
    QApplication::processEvents();
    for (const char* key : {"1", ",", "3", "3"})
        UserPresses(Form, key);
    QApplication::processEvents();
    EXPECT_EQ(Grid->Row, 1);
    EXPECT_EQ(Grid->Col, 1);
    EXPECT_EQ(View->currentIndex(), View->model()->index(0, 0));
    EXPECT_EQ(Grid->Cells[1][1], "1,1");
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
