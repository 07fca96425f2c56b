#include "platform/vcl/GridCells.h"

namespace {

void CheckIndex(int col, int row)
{
    if (col < 0 || row < 0)
        throw EInvalidGridOperation("Grid index out of range");
}

void CheckMove(int from, int to, int count)
{
    if (from < 0 || to < 0 || from >= count || to >= count)
        throw EInvalidGridOperation("Grid index out of range");
}

} // namespace

String TGridCell::Text() const
{
    return FCells.Get(FCol, FRow);
}

bool TGridCell::empty() const
{
    return Text().empty();
}

TGridCell& TGridCell::operator=(std::string_view text)
{
    FCells.Set(FCol, FRow, text);
    return *this;
}

TGridCell& TGridCell::operator+=(std::string_view text)
{
    return *this = Text().append(text);
}

bool operator==(const TGridCell& cell, std::string_view text)
{
    return cell.Text() == text;
}

void TGridCells::SetColCount(int count)
{
    FColCount = count < 0 ? 0 : count;
    FColumns.erase(FColumns.lower_bound(FColCount), FColumns.end());
}

void TGridCells::SetRowCount(int count)
{
    FRowCount = count < 0 ? 0 : count;
    for (auto& [col, column] : FColumns)
        column.DropFrom(FRowCount);
}

String TGridCells::Get(int col, int row) const
{
    CheckIndex(col, row);
    const auto column = FColumns.find(col);
    return column == FColumns.end() ? String() : column->second.Get(row);
}

void TGridCells::Set(int col, int row, std::string_view text)
{
    CheckIndex(col, row);
    FColumns[col].Set(row, text);
}

TGridCell TGridCells::Cell(int col, int row)
{
    CheckIndex(col, row);
    return {*this, col, row};
}

void TGridCells::MoveColumn(int from, int to)
{
    CheckMove(from, to, FColCount);
    std::map<int, TGridColumn> moved;
    for (auto& [col, column] : FColumns) {
        int target = col;
        if (col == from)
            target = to;
        else if (from < to && col > from && col <= to)
            target = col - 1;
        else if (from > to && col >= to && col < from)
            target = col + 1;
        moved.emplace(target, std::move(column));
    }
    FColumns = std::move(moved);
}

void TGridCells::MoveRow(int from, int to)
{
    CheckMove(from, to, FRowCount);
    for (auto& [col, column] : FColumns)
        column.MoveRow(from, to);
}
