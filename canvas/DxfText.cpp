// DXF entities TEXT and MTEXT, read alike, as canvas texts; the formatting codes of multiline text removed.
#include <string>

#include "canvas/DxfReader.h"
#include "canvas/DxfUnicode.h"
#include "canvas/DxfValues.h"

namespace {

constexpr double DefaultHeight = 2.5;

// Whether the byte is the letter of a multiline-text formatting code that takes an argument up to a ';'.
bool TakesArgument(char c)
{
    switch (c) {
    case 'f': case 'F': case 'H': case 'W': case 'C': case 'A': case 'Q':
    case 'T': case 'S': case 'p':
        return true;
    default:
        return false;
    }
}

// Whether the byte is the letter of a switch without argument (underline, overline, strike-through).
bool IsSwitch(char c)
{
    switch (c) {
    case 'L': case 'l': case 'O': case 'o': case 'K': case 'k':
        return true;
    default:
        return false;
    }
}

} // namespace

std::string StripMTextCodes(const std::string& text)
{
    std::string stripped;
    stripped.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '{' || c == '}')
            continue; // a formatting group: its text stays
        if (c != '\\' || i + 1 == text.size()) {
            stripped.push_back(c);
            continue;
        }
        const char code = text[i + 1];
        if (code == 'P') {
            stripped.push_back(' '); // a paragraph break, on the one line of the text shape
            ++i;
        } else if (IsSwitch(code)) {
            ++i;
        } else if (TakesArgument(code)) {
            // The argument ends at its ';'; a malformed code without one ends at the next blank.
            size_t end = text.find(';', i + 2);
            if (end == std::string::npos)
                end = text.find(' ', i + 2);
            i = end == std::string::npos ? text.size() : end;
        } else if (code == '\\' || code == '{' || code == '}') {
            stripped.push_back(code);
            ++i;
        } else {
            stripped.push_back(c);
        }
    }
    return stripped;
}

// One text per entity with the import layer's pen colour (code 62 is not read), left-aligned and bottom-
// justified in Arial; a height of 0.1 or less becomes 2.5. The bounds are those of height 10, which the
// view fit at the end of the import uses.
void TDxfReader::AddText(const TDxfEntityStyle& style, const std::string& text, double x, double y, double height,
                         double rotation)
{
    if (text.empty())
        return;
    auto shape = std::make_unique<TQText>();
    shape->LayerId = TargetLayer(style);
    shape->X = x;
    shape->Y = y;
    shape->Caption = RepairUtf8(text);
    shape->SetFreeText(shape->Caption.View());
    shape->FontIndex = -1;
    shape->Height = 10;
    shape->UpdateBounds();
    shape->PenColor = PenColor(style); // no colour index: the layer's
    shape->Height = height > 0.1 ? height : DefaultHeight;
    shape->Angle = rotation;
    shape->Align = 0;
    shape->Justify = 2;
    AddShape(std::move(shape));
}

// A TEXT's value is plain: its backslashes are its own ("C:\Temp data"); only "\U+XXXX" escapes are read.
void TDxfReader::ReadText()
{
    TDxfEntityStyle style;
    std::string text;
    double x = 0, y = 0, height = DefaultHeight, rotation = 0;
    int code = 0;
    std::string_view value;
    while (File.ReadPair(code, value)) {
        switch (code) {
        case 1: text = value; break;
        case 8: style.LayerName = value; break;
        case 10: x = DxfReal(value); break;
        case 20: y = DxfReal(value); break;
        case 40: height = DxfReal(value); break;
        case 50: rotation = DxfReal(value); break;
        default: break;
        }
    }
    AddText(style, TextValue(text), x, y, height, rotation);
}

// A long MTEXT comes as code 3 chunks followed by the last chunk in code 1. The entity's own position is its
// first 10/20: an embedded object (after code 101) carries points of its own.
void TDxfReader::ReadMText()
{
    TDxfEntityStyle style;
    std::string chunks, last;
    double x = 0, y = 0, height = DefaultHeight, rotation = 0;
    bool placed[2] = {false, false};
    bool embedded = false;
    int code = 0;
    std::string_view value;
    while (File.ReadPair(code, value)) {
        if (embedded)
            continue;
        switch (code) {
        case 1: last = File.UntrimmedValue(); break;
        case 3: chunks += File.UntrimmedValue(); break;
        case 8: style.LayerName = value; break;
        case 10: if (!placed[0]) { x = DxfReal(value); placed[0] = true; } break;
        case 20: if (!placed[1]) { y = DxfReal(value); placed[1] = true; } break;
        case 40: height = DxfReal(value); break;
        case 50: rotation = DxfReal(value); break;
        case 101: embedded = true; break;
        default: break;
        }
    }
    std::string text = TextValue(StripMTextCodes(chunks + last));
    TrimBlanks(text);
    AddText(style, text, x, y, height, rotation);
}
