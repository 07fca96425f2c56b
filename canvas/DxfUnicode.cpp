// Characters beyond ASCII in DXF texts: repair of malformed UTF-8 and the "\U+XXXX" escapes of R12 files.
#include "canvas/DxfUnicode.h"
#include "platform/vcl/Utf8.h"

#include <cstdio>

namespace {

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// The code unit of a "\U+XXXX" escape at text[i], or -1 when there is none.
long EscapeAt(const std::string& text, size_t i)
{
    if (text.compare(i, 3, "\\U+") != 0 || i + 7 > text.size())
        return -1;
    long unit = 0;
    for (size_t k = i + 3; k < i + 7; ++k) {
        const int digit = HexDigit(text[k]);
        if (digit < 0)
            return -1;
        unit = unit * 16 + digit;
    }
    return unit;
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

} // namespace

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

std::string DecodeUnicodeEscapes(const std::string& text)
{
    if (text.find("\\U+") == std::string::npos)
        return text;
    std::string decoded;
    decoded.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const long unit = EscapeAt(text, i);
        if (unit < 0) {
            decoded += text[i++];
            continue;
        }
        i += 7;
        unsigned long cp = static_cast<unsigned long>(unit);
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            const long low = EscapeAt(text, i);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                cp = 0x10000 + ((cp - 0xD800) << 10) + static_cast<unsigned long>(low - 0xDC00);
                i += 7;
            }
        }
        if (cp >= 0xD800 && cp <= 0xDFFF)
            cp = 0xFFFD; // a lone half of a surrogate pair
        AppendUtf8(decoded, cp);
    }
    return decoded;
}

std::string EscapeUnicode(const std::string& text)
{
    std::string escaped;
    escaped.reserve(text.size());
    const std::string utf8 = RepairUtf8(text);
    for (size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        if (lead < 0x80) {
            escaped += utf8[i++];
            continue;
        }
        const size_t length = SequenceLength(utf8, i);
        unsigned long cp = lead & (length == 2 ? 0x1F : length == 3 ? 0x0F : 0x07);
        for (size_t k = 1; k < length; ++k)
            cp = cp << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        i += length;
        char unit[24];
        if (cp >= 0x10000) {
            cp -= 0x10000;
            std::snprintf(unit, sizeof unit, "\\U+%04lX", 0xD800 + (cp >> 10));
            escaped += unit;
            cp = 0xDC00 + (cp & 0x3FF);
        }
        std::snprintf(unit, sizeof unit, "\\U+%04lX", cp);
        escaped += unit;
    }
    return escaped;
}
