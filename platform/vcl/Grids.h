#pragma once
// TStringGrid: a table of texts with fixed title rows and columns.
//
// Cells are read and written as `Grid->Cells[c][r]` (column first); a write shows at the next turn of the
// message loop. Row 0 is the fixed title row (FixedRows 1) and column 0 the fixed column (FixedCols 1) unless
// set otherwise; one fixed row and one fixed column stay in view while the rest scrolls.
//
// | set from code / done                     | fires                                                  |
// |------------------------------------------|--------------------------------------------------------|
// | Cells, ColCount, RowCount, ColWidths     | nothing                                                |
// | RowCount or ColCount smaller, then larger| nothing; the cells added are empty                     |
// | RowCount (ColCount) down to FixedRows    | FixedRows (FixedCols) becomes one less than the count, |
// | (FixedCols) or below                     | so one row (column) stays that is not fixed            |
// | Row, Col (to another cell)               | OnSelectCell, which may refuse the move                |
// | the user moves to a cell                 | OnSelectCell, which may refuse the move                |
// | the user drags a column by its title     | the whole column moves, title included (goColMoving),  |
// |                                          | then OnColumnMoved(from, to)                           |
// | MoveColumn(from, to)                     | the same, as the drag does                             |
// | the user edits a cell (goEditing)        | the cell changes, then OnSetEditText                   |
#include <map>
#include <memory>

#include "platform/vcl/Controls.h"
#include "platform/vcl/GridCells.h"

enum TGridOption {
    goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect, goDrawFocusSelected, goRowSizing,
    goColSizing, goRowMoving, goColMoving, goEditing, goTabs, goRowSelect, goAlwaysShowEditor, goThumbTracking
};
using TGridOptions = TSet<TGridOption>;

// Left/Right are columns, Top/Bottom rows, all inclusive.
struct TGridRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    friend constexpr bool operator==(const TGridRect&, const TGridRect&) = default;
};

class TStringGrid;
struct TStringGridQt;

using TSelectCellEvent = std::function<void(TObject* Sender, int ACol, int ARow, bool& CanSelect)>;
using TSetEditEvent = std::function<void(TObject* Sender, int ACol, int ARow, const String& Value)>;
using TMovedEvent = std::function<void(TObject* Sender, int FromIndex, int ToIndex)>;

// `Grid->Cells[c][r]`: the text of a cell to read or write.
class TStringGridCells {
public:
    class Column {
    public:
        Column(TStringGrid* grid, int col) : FGrid(grid), FCol(col) {}
        TGridCell operator[](int row) const;

    private:
        TStringGrid* FGrid;
        int FCol;
    };
    explicit TStringGridCells(TStringGrid* grid) : FGrid(grid) {}
    Column operator[](int col) const { return {FGrid, col}; }

private:
    TStringGrid* FGrid;
};

// `Grid->ColWidths[c] = 80; int w = Grid->RowHeights[r];` in pixels.
class TGridSizes {
public:
    class Size {
    public:
        Size(TGridSizes* sizes, int index) : FSizes(sizes), FIndex(index) {}
        operator int() const { return FSizes->Get(FIndex); }
        Size& operator=(int size)
        {
            FSizes->Set(FIndex, size);
            return *this;
        }

    private:
        TGridSizes* FSizes;
        int FIndex;
    };
    TGridSizes(TStringGrid* grid, bool columns) : FGrid(grid), FColumns(columns) {}
    Size operator[](int index) { return {this, index}; }
    int operator[](int index) const { return Get(index); }

private:
    friend class TStringGrid;
    int Get(int index) const;
    void Set(int index, int size);

    TStringGrid* FGrid;
    bool FColumns;
    std::map<int, int> FSizes; // the sizes that differ from the default
};

// One row or column of a grid as a list of lines (`Grid->Rows[0]->CommaText = "No,X,Y"`). Count is the
// column (row) count; Add fills the first empty cell, Clear empties every cell; lines cannot be inserted or
// deleted (EInvalidGridOperation).
class TStringGridLine : public TStrings {
public:
    TStringGridLine(TStringGrid* grid, bool isRow, int index) : FGrid(grid), FIsRow(isRow), FIndex(index) {}
    int GetCount() const override;
    String Get(int index) const override;
    void Put(int index, const String& s) override;
    int Add(const String& s) override;
    void Insert(int index, const String& s) override;
    void Delete(int index) override;
    void Clear() override;

private:
    TGridCell Cell(int index) const;

    TStringGrid* FGrid;
    bool FIsRow;
    int FIndex;
};

// `Grid->Rows[r]`, `Grid->Cols[c]`.
class TStringGridLines {
public:
    TStringGridLines(TStringGrid* grid, bool isRow) : FGrid(grid), FIsRow(isRow) {}
    TStrings* operator[](int index) const;

private:
    TStringGrid* FGrid;
    bool FIsRow;
    mutable std::map<int, std::unique_ptr<TStringGridLine>> FLines;
};

class TStringGrid : public TWinControl {
public:
    explicit TStringGrid(TComponent* AOwner);
    ~TStringGrid() override;

    Property<int> ColCount{5, [this] { SizeChanged(); }};
    Property<int> RowCount{5, [this] { SizeChanged(); }};
    Property<int> FixedCols{1, [this] { SizeChanged(); }};
    Property<int> FixedRows{1, [this] { SizeChanged(); }};
    Property<int> DefaultColWidth{64, [this] { SizesChanged(); }};
    Property<int> DefaultRowHeight{24, [this] { SizesChanged(); }};
    Property<TGridOptions> Options{TGridOptions() << goFixedVertLine << goFixedHorzLine << goVertLine << goHorzLine
                                                  << goRangeSelect,
                                   [this] { OptionsChanged(); }};
    Property<TColor> FixedColor{clBtnFace};
    ComputedProperty<int> Row{[this] { return FRow; }, [this](int r) { MoveTo(FCol, r, false); }};
    ComputedProperty<int> Col{[this] { return FCol; }, [this](int c) { MoveTo(c, FRow, false); }};
    ComputedProperty<TGridRect> Selection{[this] { return GetSelection(); },
                                          [this](const TGridRect& r) { SetSelection(r); }};

    TStringGridCells Cells{this};
    TGridSizes ColWidths{this, true};
    TGridSizes RowHeights{this, false};
    const TStringGridLines Rows{this, true};
    const TStringGridLines Cols{this, false};

    TSelectCellEvent OnSelectCell;
    TSetEditEvent OnSetEditText;
    TMovedEvent OnColumnMoved;

    // Moves a column with its cells and width, as the user's drag does, then raises OnColumnMoved.
    void MoveColumn(int FromIndex, int ToIndex);
    // The cell under a point of the client area; -1, -1 outside the cells.
    void MouseToCell(int X, int Y, int& ACol, int& ARow) const;
    // The rectangle of a cell in client coordinates; empty when it is out of view.
    TRect CellRect(int ACol, int ARow) const;

    // The layer's own access to the texts; writes are shown at the next turn of the message loop.
    TGridCells& Texts();
    const TGridCells& Texts() const { return FCells; }

protected:
    void CreateWidget() override;

private:
    friend struct TStringGridQt;
    friend class TGridSizes;
    void SizeChanged();
    void SizesChanged();
    void OptionsChanged();
    // Makes (c, r) the current cell after OnSelectCell agreed; true when it did.
    bool MoveTo(int c, int r, bool byUser);
    TGridRect GetSelection() const;
    void SetSelection(const TGridRect& r);

    TGridCells FCells;
    int FRow = 1;
    int FCol = 1;
    TGridRect FSelection{1, 1, 1, 1};
    std::unique_ptr<TStringGridQt> FGridQt;
};
