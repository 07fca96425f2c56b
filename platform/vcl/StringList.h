#pragma once
// TStrings and TStringList. Lines are UTF-8; files are written with LineBreak (CR LF unless set otherwise) and
// read with CR LF, LF or CR.
#include "platform/vcl/LineStore.h"
#include "platform/vcl/Object.h"
#include "platform/vcl/Types.h"

class TStringList;

// A list of lines behind a virtual interface, so that a control's lines (a memo's, a combo box's items) can be
// a TStrings that passes every change to its widget. A descendant implements GetCount, Get, Insert, Delete and
// Clear, and may override Put, Changed, Text/SetText for speed; everything else is built on those.
class TStrings : public TPersistent {
public:
    static constexpr const char* DefaultLineBreak = "\r\n";

    // ---- The interface a descendant implements --------------------------------------------------------------
    virtual int GetCount() const = 0;
    // Index from 0; out of range raises EStringListError "List index out of bounds (n)".
    virtual String Get(int index) const = 0;
    virtual void Put(int index, const String& s);
    virtual void Insert(int index, const String& s) = 0;
    virtual void Delete(int index) = 0;
    virtual void Clear() = 0;

    // ---- Built on the interface ---------------------------------------------------------------------------------
    int Count() const { return GetCount(); }
    String Strings(int index) const { return Get(index); }
    String operator[](int index) const { return Get(index); }
    virtual int Add(const String& s);
    void Append(const String& s) { Add(s); }
    void AddStrings(const TStrings& other);
    // Replaces the lines by a copy of the other list's.
    void Assign(const TStrings& other);
    // Replaces the lines by those of `lines`, which an unsorted list takes over whole instead of copying them
    // (lines split on another thread), and empties `lines`. One change.
    virtual void TakeLines(TStringList&& lines);
    void Exchange(int index1, int index2);
    // Index of the first line equal to s ignoring ASCII case; -1 when none.
    virtual int IndexOf(const String& s) const;

    // Every line followed by LineBreak (the last one only with TrailingLineBreak).
    virtual String Text() const;
    // Splits at CR LF, LF or CR; a final line break does not start another line.
    virtual void SetText(const String& text);
    // The same; a list that can keeps the text's bytes as its own rather than a copy.
    virtual void SetText(String&& text) { SetText(static_cast<const String&>(text)); }

    // Lines joined by Delimiter; a line holding a blank, a control character, the delimiter or the quote
    // character is quoted (with StrictDelimiter only the delimiter and the quote character count).
    String DelimitedText() const;
    // Splits at Delimiter; quoted parts may hold anything, a doubled quote stands for one. Without
    // StrictDelimiter, blanks separate too and are dropped around the parts.
    void SetDelimitedText(const String& text);
    // The delimited text with ',' and '"' and without StrictDelimiter.
    String CommaText() const;
    void SetCommaText(const String& text);

    // "name=value" lines. Names match ignoring ASCII case.
    String Names(int index) const;
    String ValueFromIndex(int index) const;
    int IndexOfName(const String& name) const;
    String Values(const String& name) const;
    // Sets the value of the first line with this name, adds a line when there is none, removes it when the
    // value is empty.
    void SetValue(const String& name, const String& value);

    // Reads a UTF-8 text file (a byte order mark is dropped); a missing or unreadable file raises EFOpenError.
    // The lines of a control with a file form of its own (a rich edit) read that form.
    virtual void LoadFromFile(const String& fileName);
    // Writes Text through a temporary file, so a failure leaves an existing file as it was; failure raises
    // EFCreateError.
    virtual void SaveToFile(const String& fileName) const;

    // Changes between BeginUpdate and the matching EndUpdate report one change at the end.
    void BeginUpdate();
    void EndUpdate();
    int UpdateCount() const { return FUpdateCount; }

    // What Text puts after each line, and whether after the last one too.
    String LineBreak = DefaultLineBreak;
    bool TrailingLineBreak = true;
    char Delimiter = ',';
    char QuoteChar = '"';
    bool StrictDelimiter = false;
    char NameValueSeparator = '=';

protected:
    // Called after every change, and at the end of an update block.
    virtual void Changed() {}
    [[noreturn]] static void IndexError(int index);

private:
    int FUpdateCount = 0;
};

enum TDuplicates { dupIgnore, dupAccept, dupError };

// Lines held in memory. OnChange fires after each change outside update blocks.
class TStringList : public TStrings {
public:
    TStringList() = default;
    TStringList(const TStringList& other);
    TStringList& operator=(const TStringList& other);

    int GetCount() const override { return static_cast<int>(FItems.Count()); }
    String Get(int index) const override;
    void Put(int index, const String& s) override;
    void Insert(int index, const String& s) override;
    void Delete(int index) override;
    void Clear() override;
    // In a sorted list the line goes to its place; Duplicates decides about equal lines there.
    int Add(const String& s) override;
    int IndexOf(const String& s) const override;
    void SetText(const String& text) override;
    void SetText(String&& text) override;
    void TakeLines(TStringList&& lines) override;
    // The bytes of the lines without their line ends.
    std::size_t LineBytes() const { return FItems.LiveBytes(); }
    // A line without a copy, good until the list changes. The index must be in range.
    std::string_view View(int index) const { return FItems[static_cast<std::size_t>(index)]; }

    // Sorted lists keep their order on Add and refuse Insert and Put (EStringListError).
    bool Sorted() const { return FSorted; }
    void SetSorted(bool sorted);
    void Sort();
    // Binary search of a sorted list: true when found; index is the line's place or where it would go.
    bool Find(const String& s, int& index) const;

    TDuplicates Duplicates = dupIgnore;
    // Comparisons (IndexOf, Find, Sort) ignore ASCII case unless set.
    bool CaseSensitive = false;
    TNotifyEvent OnChange;

protected:
    void Changed() override;

private:
    int Compare(std::string_view a, std::string_view b) const;
    void CheckIndex(int index, int limit) const;

    TLineStore FItems;
    bool FSorted = false;
};
