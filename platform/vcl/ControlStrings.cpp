#include "platform/vcl/ControlStrings.h"

#include "platform/vcl/SysUtils.h"

int TControlStrings::Add(const String& s)
{
    FAppending = !Sorted() && UpdateCount() == 0;
    try {
        const int index = TStringList::Add(s);
        FAppending = false;
        return index;
    } catch (...) {
        FAppending = false;
        throw;
    }
}

void TControlStrings::Store(const std::function<void(TStrings& lines)>& edit)
{
    FStoring = true;
    try {
        edit(*this);
    } catch (...) {
        FStoring = false;
        throw;
    }
    FStoring = false;
}

void TControlStrings::Changed()
{
    // Only the first change of an Add is its line: a handler of that change may change the lines again (a
    // monitor that clears itself when full), and those changes are whole ones.
    const bool appending = FAppending;
    FAppending = false;
    if (UpdateCount() == 0 && !FStoring && FChanged) {
        const String appended = appending ? Get(Count() - 1) : String();
        FChanged(appending ? &appended : nullptr);
    }
    TStringList::Changed();
}

void TControlStrings::LoadFromFile(const String& fileName)
{
    String text;
    if (!ReadFileBytes(fileName, text))
        throw FileOpenError(fileName);
    const bool verbatim = !FFileForm || FFileForm->Verbatim(text);
    // Decoded in a statement of its own, so the file's bytes are gone before the lines take their room.
    if (FFileForm)
        text = FFileForm->Decode(std::move(text));
    else if (text.starts_with("\xEF\xBB\xBF"))
        text.erase(0, 3);
    const std::size_t end = text.find_first_of("\r\n");
    const String lineBreak = end == String::npos                      ? String(DefaultLineBreak)
                             : text.compare(end, 2, "\r\n") == 0 ? String("\r\n")
                                                                 : text.substr(end, 1);
    const bool trailing = text.empty() || text.back() == '\n' || text.back() == '\r';
    SetText(std::move(text));
    if (verbatim) {
        LineBreak = lineBreak;
        TrailingLineBreak = trailing;
    }
}

void TControlStrings::SaveToFile(const String& fileName) const
{
    if (!FFileForm) {
        TStringList::SaveToFile(fileName);
        return;
    }
    if (!WriteFileAtomically(fileName, FFileForm->Encode(*this)))
        throw FileCreateError(fileName);
}

void TControlStrings::SetText(String&& text)
{
    NewText();
    TStringList::SetText(std::move(text));
}

void TControlStrings::TakeLines(TStringList&& lines)
{
    NewText();
    TStringList::TakeLines(std::move(lines));
}

void TControlStrings::Clear()
{
    NewText();
    TStringList::Clear();
}

void TControlStrings::NewText()
{
    if (FStoring)
        return;
    LineBreak = DefaultLineBreak;
    TrailingLineBreak = true;
}
