#pragma once
// The lines of a string list in one buffer: each line is an offset and a length into it (8 bytes a line), so a
// long file's million short lines cost little more than the file. A text set whole is split where it stands,
// its line ends left in the buffer unused. A changed line's new text goes to the end of the buffer; the buffer
// is packed again when the unused bytes outweigh the lines.
#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/vcl/Types.h"

class TLineStore {
public:
    std::size_t Count() const { return FLines.size(); }
    std::string_view operator[](std::size_t index) const
    {
        return {FBuffer.data() + FLines[index].Offset, FLines[index].Length};
    }
    // The bytes of the lines, without line ends.
    std::size_t LiveBytes() const { return FLiveBytes; }

    void Insert(std::size_t index, std::string_view line);
    void Put(std::size_t index, std::string_view line);
    void Erase(std::size_t index);
    void Clear();
    // Takes the text as the buffer and splits it at CR LF, LF or CR; a final line end starts no other line.
    // A text over 4 GiB raises EStringListError.
    void Assign(String&& text);

    // Reorders the lines as std::stable_sort with `less` on their texts.
    template <class Less>
    void StableSort(Less less)
    {
        std::stable_sort(FLines.begin(), FLines.end(),
                         [&](const TLine& a, const TLine& b) { return less(View(a), View(b)); });
    }

private:
    struct TLine {
        std::uint32_t Offset;
        std::uint32_t Length;
    };
    std::string_view View(const TLine& line) const { return {FBuffer.data() + line.Offset, line.Length}; }
    // The line appended to the buffer, packing the buffer first when that pays.
    TLine Append(std::string_view line);
    void Pack(std::size_t room);

    String FBuffer;
    std::vector<TLine> FLines;
    std::size_t FLiveBytes = 0;
};
