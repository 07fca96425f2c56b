#pragma once
// The texts of a string grid: a ColCount x RowCount table addressed [column][row], as `Cells[c][r]`.
//
// A cell outside the table may be written; it is kept (invisible) until the table shrinks past it, the way the
// class library's sparse cell store behaves. Shrinking drops every cell beyond the new size, so rows or
// columns added afterwards are empty. Reading a cell never written gives "".
#include <map>
#include <utility>

#include "platform/vcl/SysUtils.h"
#include "platform/vcl/Types.h"

// A grid index out of range, or a move that the grid cannot make.
class EInvalidGridOperation : public Exception { using Exception::Exception; };

class TGridCells {
public:
    int ColCount() const { return FColCount; }
    int RowCount() const { return FRowCount; }
    // Negative counts are taken as 0.
    void SetColCount(int count);
    void SetRowCount(int count);

    // The text of cell (col, row); "" when it was never written. Negative indexes raise EInvalidGridOperation.
    const String& Get(int col, int row) const;
    // The text of cell (col, row) to read or write; the reference stays valid until the cell is dropped
    // or moved. Negative indexes raise EInvalidGridOperation.
    String& Ref(int col, int row);
    void Clear() { FCells.clear(); }

    // Moves column `from` to position `to`, every row included; the columns in between shift by one
    // towards `from`, as a column dragged by its title does. Indexes outside the table raise
    // EInvalidGridOperation.
    void MoveColumn(int from, int to);
    // The same for rows.
    void MoveRow(int from, int to);

private:
    using Key = std::pair<int, int>; // (col, row)
    // Drops the cells for which `outside` says so.
    template <class Outside>
    void DropCells(Outside&& outside);
    // Renumbers one index (column when `column`, else row) by the permutation of a move from -> to.
    void MoveIndex(bool column, int from, int to);

    int FColCount = 5;
    int FRowCount = 5;
    std::map<Key, String> FCells;
};
