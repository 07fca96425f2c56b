#pragma once
// The system clipboard as text: `Clipboard()->AsText = "..."; String s = Clipboard()->AsText;`.
#include "platform/vcl/Object.h"
#include "platform/vcl/Property.h"

class TClipboard : public TPersistent {
public:
    ComputedProperty<String> AsText{[this] { return GetText(); }, [this](const String& s) { SetText(s); }};
    void Clear();
    bool HasText() const;

private:
    String GetText() const;
    void SetText(const String& text);
};

TClipboard* Clipboard();
