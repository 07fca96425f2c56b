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
        if (!(FBytes[0] & InPlaceTag) && HeapText()) {
            HeapText()->assign(text); // text may lie in that string itself
            return;
        }
        std::string* heap = new std::string(text);
        std::memcpy(FBytes, &heap, sizeof heap);
        return;
    }
    // Copied aside first: text may lie in the string on the heap that is released here.
    char copy[InPlace] = {};
    if (!text.empty())
        std::memcpy(copy, text.data(), text.size());
    Release();
    if (text.empty())
        return;
    FBytes[0] = static_cast<char>(text.size() << 1 | InPlaceTag);
    std::memcpy(FBytes + 1, copy, InPlace);
}

void TShapeString::Release()
{
    if (!(FBytes[0] & InPlaceTag))
        delete HeapText();
    std::memset(FBytes, 0, sizeof FBytes);
}
