#pragma once
// A text of a shape (a caption, a font name, a free text) in 8 bytes instead of a string's 32: most are empty
// or short, and a drawing holds millions of shapes. Up to 7 bytes are kept in place; a longer text is kept on
// the heap.
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

class TShapeString {
public:
    TShapeString() = default;
    TShapeString(std::string_view text) { Assign(text); }
    TShapeString(const std::string& text) : TShapeString(std::string_view(text)) {}
    TShapeString(const char* text) : TShapeString(std::string_view(text)) {}
    TShapeString(const TShapeString& other) : TShapeString(other.View()) {}
    TShapeString& operator=(const TShapeString& other)
    {
        Assign(other.View());
        return *this;
    }
    TShapeString& operator=(std::string_view text)
    {
        Assign(text);
        return *this;
    }
    TShapeString& operator=(const std::string& text) { return *this = std::string_view(text); }
    TShapeString& operator=(const char* text) { return *this = std::string_view(text); }
    ~TShapeString() { Release(); }

    std::string_view View() const
    {
        if (FBytes[0] & InPlaceTag)
            return std::string_view(FBytes + 1, static_cast<std::uint8_t>(FBytes[0]) >> 1);
        const std::string* heap = HeapText();
        return heap ? std::string_view(*heap) : std::string_view();
    }
    operator std::string() const { return std::string(View()); }
    bool empty() const { return View().empty(); }
    std::size_t size() const { return View().size(); }
    friend bool operator==(const TShapeString& a, std::string_view b) { return a.View() == b; }
    friend std::ostream& operator<<(std::ostream& out, const TShapeString& text) { return out << text.View(); }

private:
    static constexpr char InPlaceTag = 1;
    static constexpr std::size_t InPlace = 7;

    void Assign(std::string_view text);
    void Release();
    std::string* HeapText() const;

    // In place: the length times two plus the tag in the first byte, then the text. On the heap: the pointer to
    // the string, whose low bit (the tag's) is clear, as every string's address is even. All zero: empty.
    alignas(std::string*) char FBytes[InPlace + 1] = {};
};
