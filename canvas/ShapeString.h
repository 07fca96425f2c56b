#pragma once
// The free texts of a shape (Notes, Text) in 16 bytes instead of a string's 32: most are empty or short, and a
// drawing holds millions of shapes. Up to 15 bytes are kept in place; a longer text is kept on the heap.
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
        return Length() == OnHeap ? std::string_view(*HeapText()) : std::string_view(FBytes, Length());
    }
    operator std::string() const { return std::string(View()); }
    bool empty() const { return View().empty(); }
    friend bool operator==(const TShapeString& a, std::string_view b) { return a.View() == b; }
    friend std::ostream& operator<<(std::ostream& out, const TShapeString& text) { return out << text.View(); }

private:
    static constexpr std::uint8_t OnHeap = 0xFF;
    static constexpr std::size_t InPlace = 15;

    void Assign(std::string_view text);
    void Release();
    std::uint8_t Length() const { return static_cast<std::uint8_t>(FBytes[InPlace]); }
    void SetLength(std::uint8_t length) { FBytes[InPlace] = static_cast<char>(length); }
    std::string* HeapText() const;

    // The text in place and its length in the last byte, or the pointer to the text on the heap and OnHeap.
    alignas(std::string*) char FBytes[InPlace + 1] = {};
};
