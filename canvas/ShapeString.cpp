#include "canvas/ShapeString.h"

#include <cstring>

std::string* TShapeString::HeapText() const
{
    std::string* text = nullptr;
    std::memcpy(&text, FBytes, sizeof text);
    return text;
}

void TShapeString::Assign(std::string_view text)
{
    if (text.size() > InPlace) {
        if (Length() == OnHeap) {
            HeapText()->assign(text); // text may lie in that string itself
            return;
        }
        std::string* heap = new std::string(text);
        std::memcpy(FBytes, &heap, sizeof heap);
        SetLength(OnHeap);
        return;
    }
    // Copied aside first: text may lie in the string on the heap that is released here.
    char copy[InPlace] = {};
    if (!text.empty())
        std::memcpy(copy, text.data(), text.size());
    Release();
    std::memcpy(FBytes, copy, InPlace);
    SetLength(static_cast<std::uint8_t>(text.size()));
}

void TShapeString::Release()
{
    if (Length() == OnHeap)
        delete HeapText();
    SetLength(0);
}
