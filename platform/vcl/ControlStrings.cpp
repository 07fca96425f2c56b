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
    if (!FFileForm) {
        TStringList::LoadFromFile(fileName);
        return;
    }
    String bytes;
    if (!ReadFileBytes(fileName, bytes))
        throw FileOpenError(fileName);
    // Decoded in a statement of its own, so the file's bytes are gone before the lines take their room.
    String text = FFileForm->Decode(std::move(bytes));
    SetText(std::move(text));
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
