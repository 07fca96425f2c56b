#pragma once
// The texts of one column of a string grid, packed: rows in groups of GroupRows, each group one block of
// bytes holding its rows one after another. A text of digits, signs, points, exponents and blanks (a
// coordinate) takes half a byte a character; rows that repeat the text before them (the kind and name of every
// point of a line string) take two bytes together. Half a million rows of coordinates take about half their
// text, where a string per cell took ten times that.
//
// Rows written in order are appended to their group in place; a row written again takes the place of its entry,
// or rebuilds its group alone when it was part of a run, so rewrites leave no dead bytes behind.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/vcl/Types.h"

class TGridColumn {
public:
    static constexpr int GroupRows = 64;

    // The text of a row; "" when it was never written.
    String Get(int row) const;
    void Set(int row, std::string_view text);
    // Drops every row from `row` on.
    void DropFrom(int row);
    // Moves row `from` to `to`, the rows in between shifting by one towards `from`.
    void MoveRow(int from, int to);

private:
    struct TGroup {
        int Index = 0;              // rows Index * GroupRows ...
        int Count = 0;              // rows held; those after them in the group are ""
        std::uint32_t LastAt = 0;   // the last text written: where its entry starts and its size
        std::uint32_t LastSize = 0;
        std::uint32_t RunAt = 0;    // the count of a run of repeats that ends the bytes; 0 for none
        String Bytes;
    };
    // The entries of a group's rows, `Count` of them, a run's rows each as the entry of the text it repeats.
    static void Entries(const TGroup& group, std::string_view* entries);
    // Makes the group hold `entries` (count of them) anew.
    static void Encode(TGroup& group, const std::string_view* entries, int count);
    static void Append(TGroup& group, std::string_view text);
    // Keeps the entry just put at `at` as the next row, or makes the row a repeat of the text before it.
    static void Appended(TGroup& group, std::size_t at, bool mayRepeat);
    // Puts the text of a row held in place of its entry, when that entry is the row's alone; false when not.
    static bool Splice(TGroup& group, int row, std::string_view text);
    std::vector<TGroup>::iterator Find(int index);
    std::vector<TGroup>::const_iterator Find(int index) const;

    std::vector<TGroup> FGroups; // by Index
};
