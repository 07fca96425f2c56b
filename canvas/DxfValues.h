#pragma once
// The values of DXF group-code/value pairs: trimming of lines, integers read as the C library's atol reads
// them, real numbers held to the one rule of a number from a file, and AutoCAD colour indexes.
#include <stdexcept>
#include <string>
#include <string_view>

// Removes blanks, tabs and carriage returns (and nothing else) from both ends of text, in place.
void TrimBlanks(std::string& text);
// The part of text that TrimBlanks keeps. Inline: every line of a drawing is trimmed.
inline std::string_view TrimmedBlanks(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    size_t end = text.size();
    while (end > 0 && blank(text[end - 1]))
        --end;
    size_t start = 0;
    while (start < end && blank(text[start]))
        ++start;
    return text.substr(start, end - start);
}

// The whole number at the start of text as atol reads it: leading white space, an optional sign, then
// decimal digits; 0 without digits ("10.5" reads 10). Held to the int range instead of overflowing.
int DxfInteger(std::string_view text);

// A value that is no number ("abc", "", "0x10", "1,5", "1.5 junk") or a number that is not finite ("1e400"):
// no coordinate is made up for it, the import is refused. The reader adds the line.
class TDxfNumberError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The real number of a value: blanks around it, then one decimal number with '.' as decimal point whatever
// the locale and nothing else (see ReadWholeNumber); 0 for one too small for a double. Throws TDxfNumberError
// for any other value.
double DxfReal(std::string_view text);

// The class-library colour (0x00BBGGRR) of an AutoCAD colour index: 1 to 9 from the standard table, 10 to
// 255 computed as red 17 * i, green 37 * i, blue 53 * i (each mod 256); -1 ("use the layer's colour") for
// 0 (by block), 256 (by layer), negative indexes and indexes above 256.
int AciToColor(int index);
