#pragma once
// TStrings and TStringList. Lines are UTF-8; files are written with CR LF and read with CR LF, LF or CR.
#include <vector>

#include "platform/vcl/Object.h"
#include "platform/vcl/Types.h"

class TStringList : public TPersistent {
public:
    int Count() const { return static_cast<int>(FItems.size()); }
    const String& operator[](int index) const { return FItems.at(static_cast<size_t>(index)); }
    int Add(const String& s);
    void Clear();
    TNotifyEvent OnChange;

private:
    std::vector<String> FItems;
};
