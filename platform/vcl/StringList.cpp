// TStrings on its virtual interface, and the in-memory TStringList.
#include "platform/vcl/StringList.h"

#include <algorithm>

#include "platform/vcl/SysUtils.h"

// ---- TStrings --------------------------------------------------------------------------------------------------

void TStrings::IndexError(int index)
{
    // CheckIndex calls this for any index outside the allowed range; the message carries the
    // offending value, so index 5 gives "List index out of bounds (5)".
    throw EStringListError("List index out of bounds (" + std::to_string(index) + ")");
}

void TStrings::Put(int index, const String& s)
{
    // The delete and the insert sit in one update block, so a descendant's Changed reports a
    // single change instead of two.
    BeginUpdate();
    Delete(index);
    Insert(index, s);
    EndUpdate();
}

int TStrings::Add(const String& s)
{
    // The default Add appends by inserting at position GetCount, which is also the index it
    // returns.
    const int index = GetCount();
    Insert(index, s);
    return index;
}

void TStrings::AddStrings(const TStrings& other)
{
    // One update block around the whole loop, so adding many lines reports one change.
    BeginUpdate();
    for (int i = 0; i < other.GetCount(); ++i)
        Add(other.Get(i));
    EndUpdate();
}

void TStrings::Assign(const TStrings& other)
{
    // Without this guard, Clear would empty the source before AddStrings copied it, and the list
    // would end up empty.
    if (&other == this)
        return;
    BeginUpdate();
    Clear();
    AddStrings(other);
    EndUpdate();
}

void TStrings::TakeLines(TStringList&& lines)
{
    if (&lines == this)
        return;
    // Assign copies the lines, and only then is the source emptied.
    Assign(lines);
    lines.Clear();
}

void TStrings::Exchange(int index1, int index2)
{
    // Both lines are read before either write, because the first Put replaces the line at index1
    // that the second Put still needs.
    const String first = Get(index1);
    const String second = Get(index2);
    BeginUpdate();
    Put(index1, second);
    Put(index2, first);
    EndUpdate();
}

int TStrings::IndexOf(const String& s) const
{
    // A linear scan that ignores ASCII case through SameText; TStringList overrides this with its
    // own comparison.
    for (int i = 0; i < GetCount(); ++i)
        if (SameText(Get(i), s))
            return i;
    return -1;
}

String TStrings::Text() const
{
    String text;
    const int count = GetCount();
    for (int i = 0; i < count; ++i) {
        text += Get(i);
        // With lines "a" and "b" and LineBreak CR LF, this gives "a\r\nb\r\n", or "a\r\nb" without
        // TrailingLineBreak; an empty list gives an empty string.
        if (i + 1 < count || TrailingLineBreak)
            text += LineBreak;
    }
    return text;
}

void TStrings::SetText(const String& text)
{
    BeginUpdate();
    Clear();
    size_t start = 0;
    // "a\r\nb\nc\r" gives "a", "b", "c": the final CR moves start to the end, so no empty last
    // line follows, while "a\n\nb" keeps the empty middle line.
    while (start < text.size()) {
        const size_t end = text.find_first_of("\r\n", start);
        if (end == String::npos) {
            Add(text.substr(start));
            break;
        }
        Add(text.substr(start, end - start));
        // CR LF is consumed as one break (step 2); a lone CR or LF is consumed as one byte.
        start = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
    }
    EndUpdate();
}

String TStrings::DelimitedText() const
{
    const int count = GetCount();
    // A single empty line becomes two quote characters, so it differs from an empty list, whose
    // text is "".
    if (count == 1 && Get(0).empty())
        return String(2, QuoteChar);
    String text;
    for (int i = 0; i < count; ++i) {
        const String line = Get(i);
        const bool quote = std::any_of(line.begin(), line.end(), [&](char c) {
            // Bytes of 0x80 and above (parts of UTF-8 characters) are above ' ' as unsigned, so
            // they never force quoting.
            return c == QuoteChar || c == Delimiter || (!StrictDelimiter && static_cast<unsigned char>(c) <= ' ');
        });
        if (i > 0)
            text += Delimiter;
        if (quote) {
            text += QuoteChar;
            // Each quote character inside the line is doubled, so a"b becomes "a""b".
            for (char c : line) {
                if (c == QuoteChar)
                    text += QuoteChar;
                text += c;
            }
            text += QuoteChar;
        } else {
            text += line;
        }
    }
    return text;
}

void TStrings::SetDelimitedText(const String& text)
{
    // NUL is not treated as a blank, so it stays inside an unquoted part.
    auto isBlank = [](char c) { return c != '\0' && static_cast<unsigned char>(c) <= ' '; };
    auto skipBlanks = [&](size_t& i) {
        if (!StrictDelimiter)
            while (i < text.size() && isBlank(text[i]))
                ++i;
    };
    BeginUpdate();
    Clear();
    size_t i = 0;
    skipBlanks(i);
    while (i < text.size()) {
        String part;
        if (text[i] == QuoteChar) {
            // A quoted part ends at a quote that is not doubled.
            for (++i; i < text.size(); ++i) {
                if (text[i] == QuoteChar) {
                    if (i + 1 < text.size() && text[i + 1] == QuoteChar)
                        ++i;
                    else {
                        ++i;
                        break;
                    }
                }
                part += text[i];
            }
        } else {
            const size_t start = i;
            // Without StrictDelimiter a blank also ends an unquoted part, so "a b" gives two
            // lines. Text right after a closing quote also starts a new part.
            while (i < text.size() && text[i] != Delimiter && (StrictDelimiter || !isBlank(text[i])))
                ++i;
            part = text.substr(start, i - start);
        }
        Add(part);
        skipBlanks(i);
        // "a,,b" gives "a", "", "b", because the empty second part is read as an unquoted part of
        // length 0.
        if (i < text.size() && text[i] == Delimiter) {
            ++i;
            // A trailing empty part is added only when the delimiter is the very last byte: "a,"
            // gives "a" and "", while "a, " gives only "a".
            if (i == text.size())
                Add("");
            skipBlanks(i);
        }
    }
    EndUpdate();
}

String TStrings::CommaText() const
{
    // A fresh TStringList has the default ',', '"' and non-strict settings, so this list's own
    // Delimiter and QuoteChar are ignored here.
    TStringList copy;
    copy.Assign(*this);
    return copy.DelimitedText();
}

void TStrings::SetCommaText(const String& text)
{
    TStringList parts;
    // The same default settings are used for parsing; Assign then replaces this list's lines in
    // one update.
    parts.SetDelimitedText(text);
    Assign(parts);
}

String TStrings::Names(int index) const
{
    const String line = Get(index);
    // The split is at the first separator, so "a=b=c" has name "a" and value "b=c"; a line without
    // a separator has an empty name.
    const size_t at = line.find(NameValueSeparator);
    return at == String::npos ? String() : line.substr(0, at);
}

String TStrings::ValueFromIndex(int index) const
{
    const String line = Get(index);
    const size_t at = line.find(NameValueSeparator);
    return at == String::npos ? String() : line.substr(at + 1);
}

int TStrings::IndexOfName(const String& name) const
{
    for (int i = 0; i < GetCount(); ++i) {
        const String line = Get(i);
        const size_t at = line.find(NameValueSeparator);
        // Lines without a separator never match, but "=x" matches an empty name.
        if (at != String::npos && SameText(line.substr(0, at), name))
            return i;
    }
    return -1;
}

String TStrings::Values(const String& name) const
{
    const int index = IndexOfName(name);
    return index < 0 ? String() : ValueFromIndex(index);
}

void TStrings::SetValue(const String& name, const String& value)
{
    const int index = IndexOfName(name);
    // An empty value removes only the first matching line, and does nothing when there is none.
    if (value.empty()) {
        if (index >= 0)
            Delete(index);
    } else if (index >= 0) {
        Put(index, name + NameValueSeparator + value);
    } else {
        Add(name + NameValueSeparator + value);
    }
}

void TStrings::LoadFromFile(const String& fileName)
{
    String contents;
    if (!ReadFileBytes(fileName, contents))
        throw FileOpenError(fileName);
    // A leading UTF-8 byte order mark is removed before the lines are split.
    if (contents.compare(0, 3, "\xEF\xBB\xBF") == 0)
        contents.erase(0, 3);
    // The contents are moved into the rvalue SetText, so a list that can keep the bytes avoids a
    // copy.
    SetText(std::move(contents));
}

void TStrings::SaveToFile(const String& fileName) const
{
    if (!WriteFileAtomically(fileName, Text()))
        throw FileCreateError(fileName);
}

void TStrings::BeginUpdate()
{
    ++FUpdateCount;
}

void TStrings::EndUpdate()
{
    // Changed fires only when the outermost block closes, so Begin, Begin, End, End reports once.
    // An EndUpdate without a matching BeginUpdate does nothing.
    if (FUpdateCount > 0 && --FUpdateCount == 0)
        Changed();
}

// ---- TStringList -----------------------------------------------------------------------------------------------

TStringList::TStringList(const TStringList& other) : TStrings()
{
    *this = other;
}

// Copies the lines and the settings; the OnChange handler stays this list's own.
TStringList& TStringList::operator=(const TStringList& other)
{
    if (&other == this)
        return *this;
    // FSorted is copied as a flag without sorting, because the copied items already have the other
    // list's order.
    Delimiter = other.Delimiter;
    QuoteChar = other.QuoteChar;
    StrictDelimiter = other.StrictDelimiter;
    NameValueSeparator = other.NameValueSeparator;
    Duplicates = other.Duplicates;
    CaseSensitive = other.CaseSensitive;
    FSorted = other.FSorted;
    FItems = other.FItems;
    // This goes through this list's Changed, so an open update block on this list still delays the
    // notification.
    Changed();
    return *this;
}

void TStringList::CheckIndex(int index, int limit) const
{
    // The limit is inclusive: Get and Delete pass Count-1, and Insert passes Count so the position
    // just past the end is allowed. On an empty list, Get accepts no index.
    if (index < 0 || index > limit)
        IndexError(index);
}

String TStringList::Get(int index) const
{
    CheckIndex(index, GetCount() - 1);
    // Builds a String from the stored line, unlike View, which returns a view into the store.
    return String(FItems[static_cast<size_t>(index)]);
}

void TStringList::Put(int index, const String& s)
{
    if (FSorted)
        throw EStringListError("Operation not allowed on sorted list");
    CheckIndex(index, GetCount() - 1);
    FItems.Put(static_cast<size_t>(index), s);
    Changed();
}

void TStringList::Insert(int index, const String& s)
{
    if (FSorted)
        throw EStringListError("Operation not allowed on sorted list");
    // An index equal to Count appends.
    CheckIndex(index, GetCount());
    FItems.Insert(static_cast<size_t>(index), s);
    Changed();
}

void TStringList::Delete(int index)
{
    CheckIndex(index, GetCount() - 1);
    FItems.Erase(static_cast<size_t>(index));
    Changed();
}

void TStringList::SetText(const String& text)
{
    // The const overload copies the text and forwards it, so the rvalue overload holds the only
    // unsorted logic.
    SetText(String(text));
}

void TStringList::SetText(String&& text)
{
    // A sorted list places each line, and may drop duplicates.
    if (FSorted) {
        TStrings::SetText(text);
        return;
    }
    // The whole text goes to the line store in one call and is followed by a single Changed.
    FItems.Assign(std::move(text));
    Changed();
}

void TStringList::TakeLines(TStringList&& lines)
{
    // A sorted list places each line, and may drop duplicates.
    if (FSorted || &lines == this) {
        TStrings::TakeLines(std::move(lines));
        return;
    }
    // The source's store is taken over; clearing it afterwards makes sure `lines` is empty rather
    // than in a moved-from state. Only the lines move, not the source's settings.
    FItems = std::move(lines.FItems);
    lines.FItems.Clear();
    Changed();
    // Both lists changed, so both report it.
    lines.Changed();
}

void TStringList::Clear()
{
    // Clearing an empty list is not reported as a change.
    if (FItems.Count() == 0)
        return;
    FItems.Clear();
    Changed();
}

int TStringList::Add(const String& s)
{
    if (!FSorted) {
        // The index is where the line went, whatever a change handler does to the list afterwards.
        const int index = GetCount();
        FItems.Insert(FItems.Count(), s);
        Changed();
        return index;
    }
    // Find yields the lower bound, so with dupAccept a new equal line goes before the existing
    // ones.
    int index = 0;
    if (Find(s, index)) {
        if (Duplicates == dupIgnore)
            return index;
        if (Duplicates == dupError)
            throw EStringListError("String list does not allow duplicates");
    }
    FItems.Insert(static_cast<size_t>(index), s);
    Changed();
    return index;
}

int TStringList::IndexOf(const String& s) const
{
    // Both paths use Compare, so CaseSensitive applies here, unlike in TStrings::IndexOf, which
    // always ignores case.
    if (FSorted) {
        int index = 0;
        return Find(s, index) ? index : -1;
    }
    for (size_t i = 0; i < FItems.Count(); ++i)
        if (Compare(FItems[i], s) == 0)
            return static_cast<int>(i);
    return -1;
}

int TStringList::Compare(std::string_view a, std::string_view b) const
{
    return CaseSensitive ? a.compare(b) : CompareText(a, b);
}

void TStringList::SetSorted(bool sorted)
{
    // Sorting happens only when the flag turns on; turning it off keeps the current order.
    if (sorted && !FSorted)
        Sort();
    FSorted = sorted;
}

void TStringList::Sort()
{
    // A stable sort keeps equal lines, such as "a" and "A" without CaseSensitive, in their
    // existing relative order.
    FItems.StableSort([this](std::string_view a, std::string_view b) { return Compare(a, b) < 0; });
    Changed();
}

bool TStringList::Find(const String& s, int& index) const
{
    size_t low = 0;
    size_t high = FItems.Count();
    // For lines "a", "c", "e" and s "d": middle 1 ("c" < "d") sets low 2; middle 2 ("e") sets high
    // 2; index is 2 and the result is false.
    while (low < high) {
        const size_t middle = low + (high - low) / 2;
        if (Compare(FItems[middle], s) < 0)
            low = middle + 1;
        else
            high = middle;
    }
    index = static_cast<int>(low);
    return low < FItems.Count() && Compare(FItems[low], s) == 0;
}

void TStringList::Changed()
{
    // Inside an update block nothing fires; EndUpdate calls Changed again once the count is back
    // at zero.
    if (UpdateCount() == 0 && OnChange)
        OnChange(this);
}
