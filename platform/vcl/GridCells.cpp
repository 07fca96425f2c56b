#include "platform/vcl/GridCells.h"

namespace {

void CheckIndex(int col, int row)
{
    if (col < 0 || row < 0)
        throw EInvalidGridOperation("Grid index out of range");
}

// Where index i goes when the line at `from` moves to `to` and the lines between close up.
int MovedIndex(int i, int from, int to)
{
    if (i == from)
        return to;
    if (from < to && i > from && i <= to)
        return i - 1;
    if (from > to && i >= to && i < from)
        return i + 1;
    return i;
}

} // namespace

template <class Outside>
void TGridCells::DropCells(Outside&& outside)
{
    std::erase_if(FCells, [&](const auto& cell) { return outside(cell.first); });
}

void TGridCells::SetColCount(int count)
{
    FColCount = count < 0 ? 0 : count;
    DropCells([this](const Key& key) { return key.first >= FColCount; });
}

void TGridCells::SetRowCount(int count)
{
    FRowCount = count < 0 ? 0 : count;
    DropCells([this](const Key& key) { return key.second >= FRowCount; });
}

const String& TGridCells::Get(int col, int row) const
{
    static const String empty;
    CheckIndex(col, row);
    auto it = FCells.find({col, row});
    return it == FCells.end() ? empty : it->second;
}

String& TGridCells::Ref(int col, int row)
{
    CheckIndex(col, row);
    return FCells[{col, row}];
}

void TGridCells::MoveIndex(bool column, int from, int to)
{
    const int count = column ? FColCount : FRowCount;
    if (from < 0 || to < 0 || from >= count || to >= count)
        throw EInvalidGridOperation("Grid index out of range");
    if (from == to)
        return;
    std::map<Key, String> moved;
    for (auto& [key, text] : FCells) {
        Key target = key;
        int& index = column ? target.first : target.second;
        index = MovedIndex(index, from, to);
        moved.emplace(target, std::move(text));
    }
    FCells = std::move(moved);
}

void TGridCells::MoveColumn(int from, int to)
{
    MoveIndex(true, from, to);
}

void TGridCells::MoveRow(int from, int to)
{
    MoveIndex(false, from, to);
}
