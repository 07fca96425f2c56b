// DXF entities TEXT and MTEXT, read alike, as canvas texts; the formatting codes of multiline text removed.
#include <string>

#include "canvas/DxfReader.h"
#include "canvas/DxfValues.h"

namespace {

constexpr double DefaultHeight = 2.5;

// Whether the byte is one of the letters of a multiline-text formatting code.
bool IsFormatCode(char c)
{
    switch (c) {
    case 'f': case 'F': case 'H': case 'W': case 'C': case 'A': case 'Q':
    case 'T': case 'P': case 'L': case 'O': case 'K': case 'S': case 'p':
        return true;
    default:
        return false;
    }
}

// Length of the well-formed UTF-8 sequence at text[i] (shortest form, no surrogates, at most U+10FFFF);
// 0 when the bytes there are not one.
size_t SequenceLength(const std::string& text, size_t i)
{
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80)
        return 1;
    size_t length = 0;
    unsigned char low = 0x80, high = 0xBF; // allowed range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;
        if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        if (lead == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    if (i + length > text.size() || byte(i + 1) < low || byte(i + 1) > high)
        return 0;
    for (size_t k = 2; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80)
            return 0;
    }
    return length;
}

// The text as well-formed UTF-8: each byte that starts no well-formed sequence becomes U+FFFD.
std::string RepairUtf8(const std::string& text)
{
    std::string repaired;
    repaired.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const size_t length = SequenceLength(text, i);
        if (length == 0) {
            repaired += "\xEF\xBF\xBD";
            ++i;
        } else {
            repaired.append(text, i, length);
            i += length;
        }
    }
    return repaired;
}

} // namespace

std::string StripMTextCodes(const std::string& text)
{
    std::string stripped;
    bool skipping = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\\' && i + 1 < text.size()) {
            if (IsFormatCode(text[i + 1])) {
                skipping = true;
                ++i;
                continue;
            }
            if (text[i + 1] == '\\') {
                stripped.push_back('\\');
                ++i;
                continue;
            }
        }
        if (skipping) {
            if (c == ';' || c == ' ')
                skipping = false;
            continue;
        }
        stripped.push_back(c);
    }
    return stripped;
}

// One text per entity with the import layer's pen colour (code 62 is not read), left-aligned and bottom-
// justified in Arial; a height of 0.1 or less becomes 2.5. The bounds are those of height 10, which the
// view fit at the end of the import uses.
void TDxfReader::ReadText()
{
    TDxfEntityStyle style;
    std::string text;
    double x = 0, y = 0, height = DefaultHeight, rotation = 0;
    int code = 0;
    std::string value;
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
    if (text.empty())
        return;
    const std::string stripped = StripMTextCodes(text);
    if (stripped.empty())
        return;
    auto shape = std::make_unique<TQText>();
    shape->LayerId = TargetLayer(style);
    shape->X = x;
    shape->Y = y;
    shape->Caption = RepairUtf8(stripped);
    shape->Text = shape->Caption;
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
