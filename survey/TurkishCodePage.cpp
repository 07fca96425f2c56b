/*
 * Converts UTF-8 text to Windows code page 1254 one character at a time. NextCodePoint decodes one
 * UTF-8 sequence and Cp1254Byte maps its code point to one byte, or -1 when the code page has no
 * byte for it.
 */
#include "survey/TurkishCodePage.h"

namespace {

// The code point of the UTF-8 sequence at text[i], advancing i past it; -1 for a byte that starts none.
long NextCodePoint(const String& text, size_t& i)
{
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i++);
    if (lead < 0x80)
        return lead;
    int length = 0;
    long code = 0;
    // "Ğ" is C4 9E. The lead C4 gives length 1 and code 0x04, and (0x04 << 6) | 0x1E gives 0x11E.
    if ((lead & 0xE0) == 0xC0) {
        length = 1;
        code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 2;
        code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 3;
        code = lead & 0x07;
    } else {
        return -1;
    }
    for (int k = 0; k < length; ++k) {
        // On a bad or missing continuation byte, i stays on that byte, so the next call reads it
        // as a new lead.
        if (i >= text.size() || (byte(i) & 0xC0) != 0x80)
            return -1;
        code = (code << 6) | (byte(i++) & 0x3F);
    }
    return code;
}

int Cp1254Byte(long code)
{
    switch (code) {
    case 0x011E: return 0xD0; // Ğ
    case 0x0130: return 0xDD; // İ
    case 0x015E: return 0xDE; // Ş
    case 0x011F: return 0xF0; // ğ
    case 0x0131: return 0xFD; // ı
    case 0x015F: return 0xFE; // ş
    case 0x20AC: return 0x80; // €
    case 0xD0: case 0xDD: case 0xDE: case 0xF0: case 0xFD: case 0xFE: return -1; // Icelandic letters
    default: break;
    }
    if (code >= 0 && code < 0x80)
        return static_cast<int>(code);
    // Latin-1 keeps its own byte here. The six places that 1254 gives to Turkish letters were
    // already sent to -1 above.
    if (code >= 0xA0 && code <= 0xFF)
        return static_cast<int>(code);
    return -1;
}

} // namespace

AnsiString Utf8ToCp1254(const String& text)
{
    AnsiString result;
    // Each code point takes at least one input byte and gives exactly one output character, so the
    // result is never longer than the input.
    result.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const int b = Cp1254Byte(NextCodePoint(text, i));
        result += b < 0 ? '?' : static_cast<char>(b);
    }
    return result;
}
