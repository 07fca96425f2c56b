#include "platform/vcl/GridColumn.h"

#include <algorithm>
#include <array>

namespace {

// A row's entry starts with its length + 1 (7 bits a byte, lowest first); 0 repeats the text before it.
void PutLength(String& bytes, std::size_t value)
{
    while (value >= 0x80) {
        bytes += static_cast<char>((value & 0x7F) | 0x80);
        value >>= 7;
    }
    bytes += static_cast<char>(value);
}

std::size_t TakeLength(const String& bytes, std::size_t& at)
{
    std::size_t value = 0;
    for (int shift = 0;; shift += 7) {
        const auto byte = static_cast<unsigned char>(bytes[at++]);
        value |= static_cast<std::size_t>(byte & 0x7F) << shift;
        if (byte < 0x80)
            return value;
    }
}

} // namespace

std::vector<TGridColumn::TGroup>::iterator TGridColumn::Find(int index)
{
    return std::lower_bound(FGroups.begin(), FGroups.end(), index,
                            [](const TGroup& group, int i) { return group.Index < i; });
}

std::vector<TGridColumn::TGroup>::const_iterator TGridColumn::Find(int index) const
{
    return const_cast<TGridColumn*>(this)->Find(index);
}

void TGridColumn::Texts(const TGroup& group, std::string_view* texts)
{
    std::size_t at = 0;
    std::string_view last;
    for (int i = 0; i < group.Count; ++i) {
        const std::size_t length = TakeLength(group.Bytes, at);
        if (length > 0) {
            last = std::string_view(group.Bytes).substr(at, length - 1);
            at += length - 1;
        }
        texts[i] = last;
    }
}

void TGridColumn::Append(TGroup& group, std::string_view text)
{
    const std::string_view last = std::string_view(group.Bytes).substr(group.LastAt, group.LastSize);
    if (group.Count > 0 && !text.empty() && text == last) {
        PutLength(group.Bytes, 0);
    } else {
        PutLength(group.Bytes, text.size() + 1);
        group.LastAt = static_cast<std::uint32_t>(group.Bytes.size());
        group.LastSize = static_cast<std::uint32_t>(text.size());
        group.Bytes.append(text);
    }
    // A full group takes no more room than its bytes.
    if (++group.Count == GroupRows)
        group.Bytes.shrink_to_fit();
}

void TGridColumn::Encode(TGroup& group, const std::string_view* texts, int count)
{
    TGroup made;
    made.Index = group.Index;
    std::size_t size = 0;
    for (int i = 0; i < count; ++i)
        size += texts[i].size() + 2;
    made.Bytes.reserve(size);
    for (int i = 0; i < count; ++i)
        Append(made, texts[i]);
    made.Bytes.shrink_to_fit();
    group = std::move(made);
}

std::string_view TGridColumn::Get(int row) const
{
    const int index = row / GroupRows;
    const int at = row % GroupRows;
    const auto group = Find(index);
    if (group == FGroups.end() || group->Index != index || at >= group->Count)
        return {};
    std::array<std::string_view, GroupRows> texts;
    Texts(*group, texts.data());
    return texts[static_cast<std::size_t>(at)];
}

void TGridColumn::Set(int row, std::string_view text)
{
    const int index = row / GroupRows;
    const int at = row % GroupRows;
    auto group = Find(index);
    if (group == FGroups.end() || group->Index != index) {
        if (text.empty())
            return;
        group = FGroups.insert(group, TGroup{index});
    }
    if (at >= group->Count) {
        while (group->Count < at)
            Append(*group, {});
        Append(*group, text);
        return;
    }
    std::array<std::string_view, GroupRows> texts;
    Texts(*group, texts.data());
    texts[static_cast<std::size_t>(at)] = text;
    // The views point into the old bytes, which stay until the new ones are made.
    Encode(*group, texts.data(), group->Count);
}

void TGridColumn::DropFrom(int row)
{
    const int index = row / GroupRows;
    const int at = row % GroupRows;
    auto group = Find(index);
    if (group != FGroups.end() && group->Index == index && at > 0) {
        if (at < group->Count) {
            std::array<std::string_view, GroupRows> texts;
            Texts(*group, texts.data());
            Encode(*group, texts.data(), at);
        }
        ++group;
    }
    FGroups.erase(group, FGroups.end());
}

void TGridColumn::MoveRow(int from, int to)
{
    if (from == to)
        return;
    // The rows between take their text from the row next to them towards `to`; `to` takes from's text.
    const int low = std::min(from, to);
    const int high = std::max(from, to);
    std::vector<String> moved;
    moved.reserve(static_cast<std::size_t>(high - low + 1));
    for (int r = low; r <= high; ++r) {
        const int source = r == to ? from : from < to ? r + 1 : r - 1;
        moved.emplace_back(Get(source));
    }
    for (int r = low; r <= high; ++r)
        Set(r, moved[static_cast<std::size_t>(r - low)]);
}
