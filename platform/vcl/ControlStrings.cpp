#include "platform/vcl/ControlStrings.h"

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

void TControlStrings::Store(const String& text)
{
    FStoring = true;
    try {
        SetText(text);
    } catch (...) {
        FStoring = false;
        throw;
    }
    FStoring = false;
}

void TControlStrings::Changed()
{
    if (UpdateCount() == 0 && !FStoring && FChanged) {
        const String appended = FAppending ? Get(Count() - 1) : String();
        FChanged(FAppending ? &appended : nullptr);
    }
    TStringList::Changed();
}
