#include "platform/vcl/GridColumn.h"

#include <algorithm>
#include <array>

// An entry starts with a number h (7 bits a byte, lowest first):
//   h == 0        a run: the next byte counts the rows (1 to 255) that repeat the text before it;
//   h odd         a text of (h - 1) / 2 bytes follows as it is;
//   h even > 0    a text of h / 2 characters of Digits follows, two to a byte, the first in the low half.
namespace {

constexpr std::string_view Digits = "0123456789.-+eE ";

void PutNumber(String& bytes, std::size_t value)
{
    while (value >= 0x80) {
        bytes += static_cast<char>((value & 0x7F) | 0x80);
        value >>= 7;
    }
    bytes += static_cast<char>(value);
}

std::size_t TakeNumber(std::string_view bytes, std::size_t& at)
{
    std::size_t value = 0;
    for (int shift = 0;; shift += 7) {
        const auto byte = static_cast<unsigned char>(bytes[at++]);
        value |= static_cast<std::size_t>(byte & 0x7F) << shift;
        if (byte < 0x80)
            return value;
    }
}

bool IsDigitText(std::string_view text)
{
    return !text.empty() && text.find_first_not_of(Digits) == std::string_view::npos;
}

// Appends the entry of a text.
void PutText(String& bytes, std::string_view text)
{
    if (!IsDigitText(text)) {
        PutNumber(bytes, 2 * text.size() + 1);
        bytes.append(text);
        return;
    }
    PutNumber(bytes, 2 * text.size());
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const auto low = static_cast<unsigned>(Digits.find(text[i]));
        const auto high = i + 1 < text.size() ? static_cast<unsigned>(Digits.find(text[i + 1])) : 0u;
        bytes += static_cast<char>(low | high << 4);
    }
}

// The text of the entry at `at`, which is no run; `at` then stands after it.
String TakeText(std::string_view bytes, std::size_t& at)
{
    const std::size_t header = TakeNumber(bytes, at);
    String text;
    if (header % 2 == 1) {
        text.assign(bytes.substr(at, header / 2));
        at += header / 2;
        return text;
    }
    text.resize(header / 2);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[at + i / 2]);
        text[i] = Digits[i % 2 == 0 ? byte & 0xF : byte >> 4];
    }
    at += (text.size() + 1) / 2;
    return text;
}

// Steps over the entry at `at`: the rows it holds.
int SkipEntry(std::string_view bytes, std::size_t& at)
{
    const std::size_t header = TakeNumber(bytes, at);
    if (header == 0)
        return static_cast<unsigned char>(bytes[at++]);
    at += header % 2 == 1 ? header / 2 : (header / 2 + 1) / 2;
    return 1;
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

void TGridColumn::Entries(const TGroup& group, std::string_view* entries)
{
    const std::string_view bytes = group.Bytes;
    std::size_t at = 0;
    int row = 0;
    while (row < group.Count) {
        const std::size_t entry = at;
        const int rows = SkipEntry(bytes, at);
        if (bytes[entry] != 0) {
            entries[row++] = bytes.substr(entry, at - entry);
            continue;
        }
        for (int i = 0; i < rows; ++i, ++row)
            entries[row] = entries[row - 1];
    }
}

void TGridColumn::Append(TGroup& group, std::string_view text)
{
    const std::size_t at = group.Bytes.size();
    PutText(group.Bytes, text);
    Appended(group, at, !text.empty());
}

void TGridColumn::Appended(TGroup& group, std::size_t at, bool mayRepeat)
{
    // One text has one entry, so the same bytes are the same text.
    const std::string_view bytes = group.Bytes;
    const bool repeat = mayRepeat && group.Count > 0 && bytes.substr(group.LastAt, group.LastSize) == bytes.substr(at);
    if (!repeat) {
        group.LastAt = static_cast<std::uint32_t>(at);
        group.LastSize = static_cast<std::uint32_t>(bytes.size() - at);
        group.RunAt = 0;
    } else if (group.RunAt != 0 && static_cast<unsigned char>(group.Bytes[group.RunAt]) < 255) {
        group.Bytes.resize(at);
        group.Bytes[group.RunAt] = static_cast<char>(static_cast<unsigned char>(group.Bytes[group.RunAt]) + 1);
    } else {
        group.Bytes.resize(at);
        PutNumber(group.Bytes, 0);
        group.RunAt = static_cast<std::uint32_t>(group.Bytes.size());
        group.Bytes += static_cast<char>(1);
    }
    // A full group takes no more room than its bytes.
    if (++group.Count == GroupRows)
        group.Bytes.shrink_to_fit();
}

void TGridColumn::Encode(TGroup& group, const std::string_view* entries, int count)
{
    TGroup made;
    made.Index = group.Index;
    std::size_t size = 0;
    for (int i = 0; i < count; ++i)
        size += entries[i].size();
    made.Bytes.reserve(size);
    for (int i = 0; i < count; ++i) {
        const std::size_t at = made.Bytes.size();
        made.Bytes.append(entries[i]);
        // An empty text (a single byte 1) is never a run.
        Appended(made, at, entries[i] != std::string_view("\x01", 1));
    }
    made.Bytes.shrink_to_fit();
    group = std::move(made);
}

bool TGridColumn::Splice(TGroup& group, int row, std::string_view text)
{
    const std::string_view bytes = group.Bytes;
    std::size_t start = 0;
    std::size_t end = 0;
    for (int passed = 0;;) {
        start = end;
        passed += SkipEntry(bytes, end);
        if (passed > row)
            break;
    }
    // A run, or a text that a run repeats, is more than this row.
    if (bytes[start] == 0 || (end < bytes.size() && bytes[end] == 0))
        return false;
    String entry;
    PutText(entry, text);
    const std::size_t size = bytes.size() - (end - start) + entry.size();
    if (size > group.Bytes.capacity()) {
        // Room for these bytes only, where the string's own growth would double it.
        String made;
        made.reserve(size);
        made.append(bytes.substr(0, start)).append(entry).append(bytes.substr(end));
        group.Bytes = std::move(made);
    } else {
        group.Bytes.replace(start, end - start, entry);
    }
    const auto moved = [&](std::uint32_t& offset) {
        if (offset > start)
            offset = static_cast<std::uint32_t>(offset + entry.size() - (end - start));
    };
    if (group.LastAt == start)
        group.LastSize = static_cast<std::uint32_t>(entry.size());
    moved(group.LastAt);
    moved(group.RunAt);
    return true;
}

String TGridColumn::Get(int row) const
{
    const int index = row / GroupRows;
    const int wanted = row % GroupRows;
    const auto group = Find(index);
    if (group == FGroups.end() || group->Index != index || wanted >= group->Count)
        return {};
    const std::string_view bytes = group->Bytes;
    std::size_t at = 0;
    std::size_t text = 0;
    for (int passed = 0; passed <= wanted;) {
        const std::size_t entry = at;
        passed += SkipEntry(bytes, at);
        // A run repeats the text of the entry before it.
        if (bytes[entry] != 0)
            text = entry;
    }
    return TakeText(bytes, text);
}

void TGridColumn::Set(int row, std::string_view text)
{
    const int index = row / GroupRows;
    const int at = row % GroupRows;
    auto group = Find(index);
    if (group == FGroups.end() || group->Index != index) {
        if (text.empty())
            return;
        TGroup made;
        made.Index = index;
        group = FGroups.insert(group, std::move(made));
    }
    if (at >= group->Count) {
        while (group->Count < at)
            Append(*group, {});
        Append(*group, text);
        return;
    }
    if (Splice(*group, at, text))
        return;
    // The other rows keep their entries as they are: only the row written is made anew.
    std::array<std::string_view, GroupRows> entries;
    Entries(*group, entries.data());
    String entry;
    PutText(entry, text);
    entries[static_cast<std::size_t>(at)] = entry;
    Encode(*group, entries.data(), group->Count);
}

void TGridColumn::DropFrom(int row)
{
    const int index = row / GroupRows;
    const int at = row % GroupRows;
    auto group = Find(index);
    if (group != FGroups.end() && group->Index == index && at > 0) {
        if (at < group->Count) {
            std::array<std::string_view, GroupRows> entries;
            Entries(*group, entries.data());
            Encode(*group, entries.data(), at);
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
    for (int r = low; r <= high; ++r)
        moved.push_back(Get(r == to ? from : from < to ? r + 1 : r - 1));
    for (int r = low; r <= high; ++r)
        Set(r, moved[static_cast<std::size_t>(r - low)]);
}
