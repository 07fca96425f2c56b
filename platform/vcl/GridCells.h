#pragma once
// The texts of a string grid: a ColCount x RowCount table addressed [column][row], as `Cells[c][r]`.
//
// A cell outside the table may be written; it is kept (invisible) until the table shrinks past it, the way the
// class library's sparse cell store behaves. Shrinking drops every cell beyond the new size, so rows or
// columns added afterwards are empty. Reading a cell never written gives "". The texts are kept packed
// column by column (TGridColumn), so a cell is read as a String and written through TGridCell.
#include <map>
#include <string_view>

#include "platform/vcl/GridColumn.h"
#include "platform/vcl/SysUtils.h"
#include "platform/vcl/Types.h"

// A grid index out of range, or a move that the grid cannot make.
class EInvalidGridOperation : public Exception { using Exception::Exception; };

class TGridCells;

// One cell to read and write: `String s = Cells[c][r]; Cells[c][r] = "x"; Cells[c][r] += "y";`.
class TGridCell {
public:
    TGridCell(TGridCells& cells, int col, int row) : FCells(cells), FCol(col), FRow(row) {}
    TGridCell(const TGridCell&) = default;

    operator String() const { return Text(); }
    String Text() const;
    bool empty() const;

    // Assigning a cell copies its text, as assigning the String did.
    TGridCell& operator=(const TGridCell& other) { return *this = other.Text(); }
    TGridCell& operator=(const String& text) { return *this = std::string_view(text); }
    TGridCell& operator=(const char* text) { return *this = std::string_view(text); }
    TGridCell& operator=(std::string_view text);
    TGridCell& operator+=(std::string_view text);

    friend bool operator==(const TGridCell& cell, std::string_view text);
    friend String operator+(const TGridCell& cell, std::string_view text) { return cell.Text().append(text); }
    friend String operator+(std::string_view text, const TGridCell& cell) { return String(text) + cell.Text(); }

private:
    TGridCells& FCells;
    int FCol;
    int FRow;
};

class TGridCells {
public:
    int ColCount() const { return FColCount; }
    int RowCount() const { return FRowCount; }
    // Negative counts are taken as 0.
    void SetColCount(int count);
    void SetRowCount(int count);

    // The text of cell (col, row); "" when it was never written. Negative indexes raise EInvalidGridOperation.
    String Get(int col, int row) const;
    void Set(int col, int row, std::string_view text);
    // The cell (col, row) to read or write. Negative indexes raise EInvalidGridOperation.
    TGridCell Cell(int col, int row);
    void Clear() { FColumns.clear(); }

    // Moves column `from` to position `to`, every row included; the columns in between shift by one
    // towards `from`, as a column dragged by its title does. Indexes outside the table raise
    // EInvalidGridOperation.
    void MoveColumn(int from, int to);
    // The same for rows.
    void MoveRow(int from, int to);

private:
    int FColCount = 5;
    int FRowCount = 5;
    std::map<int, TGridColumn> FColumns;
};
