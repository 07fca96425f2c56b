#include "exchange/KmlText.h"

#include <charconv>
#include <cstdint>
#include <utility>

#include "platform/vcl/LargeText.h"
#include "platform/vcl/Utf8.h"

namespace {

// UTF-16 bytes (after their byte order mark) as UTF-8; a lone surrogate and an odd last byte give U+FFFD.
String Utf16ToUtf8(std::string_view bytes, bool bigEndian)
{
    const auto unit = [&](size_t i) {
        const auto first = static_cast<unsigned char>(bytes[i]);
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        return static_cast<char32_t>(bigEndian ? first << 8 | second : second << 8 | first);
    };
    String text;
    text.reserve(bytes.size() / 2 + 16);
    size_t i = 0;
    for (; i + 1 < bytes.size(); i += 2) {
        char32_t cp = unit(i);
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 3 < bytes.size() && unit(i + 2) >= 0xDC00 && unit(i + 2) <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (unit(i + 2) - 0xDC00);
            i += 2;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;
        }
        AppendUtf8(text, cp);
    }
    if (i < bytes.size())
        AppendUtf8(text, 0xFFFD);
    return text;
}


// The code point of a character reference's digits ("38", "x26"); 0 when they name none that XML allows.
char32_t ReferencedCodePoint(std::string_view digits)
{
    const bool hex = !digits.empty() && (digits[0] == 'x' || digits[0] == 'X');
    if (hex)
        digits.remove_prefix(1);
    if (digits.empty() || digits.size() > 8)
        return 0;
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, hex ? 16 : 10);
    if (error != std::errc() || end != digits.data() + digits.size())
        return 0;
    const bool allowed = value == 0x9 || value == 0xA || value == 0xD || (value >= 0x20 && value <= 0xD7FF) ||
                         (value >= 0xE000 && value <= 0xFFFD) || (value >= 0x10000 && value <= 0x10FFFF);
    return allowed ? static_cast<char32_t>(value) : 0;
}

// Appends the character that the entity's name (between '&' and ';') stands for; false for an unknown name.
bool AppendEntity(String& text, std::string_view name)
{
    static constexpr std::pair<std::string_view, char> Named[] = {
        {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
    for (const auto& [entity, character] : Named)
        if (name == entity) {
            text += character;
            return true;
        }
    if (name.size() < 2 || name[0] != '#')
        return false;
    const char32_t cp = ReferencedCodePoint(name.substr(1));
    if (cp == 0)
        return false;
    AppendUtf8(text, cp);
    return true;
}

} // namespace

String KmlText(std::string_view bytes)
{
    static constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF"))
        return KmlText(Utf16ToUtf8(bytes.substr(2), bytes[0] == '\xFE'));
    if (bytes.starts_with(ByteOrderMark))
        bytes.remove_prefix(ByteOrderMark.size());
    String text = CrLfLineEnds(bytes);
    if (!bytes.empty() && bytes.back() != '\r' && bytes.back() != '\n')
        text += "\r\n";
    return text;
}

String CrLfLineEnds(std::string_view text)
{
    String made;
    ReserveLargeText(made, text.size() + text.size() / 8 + 2);
    // Runs between line ends are copied whole; each line end becomes one CR LF.
    size_t i = 0;
    while (i < text.size()) {
        size_t end = i;
        while (end < text.size() && text[end] != '\r' && text[end] != '\n')
            ++end;
        made.append(text.substr(i, end - i));
        if (end == text.size())
            break;
        i = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
        made += "\r\n";
    }
    return made;
}

String XmlEscaped(std::string_view text)
{
    String escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&': escaped += "&amp;"; break;
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        case '"': escaped += "&quot;"; break;
        case '\'': escaped += "&apos;"; break;
        default: escaped += c;
        }
    }
    return escaped;
}

String XmlUnescaped(std::string_view text)
{
    static constexpr std::string_view CdataOpen = "<![CDATA[";
    static constexpr std::string_view CdataClose = "]]>";
    String plain;
    plain.reserve(text.size());
    while (!text.empty()) {
        if (text.starts_with(CdataOpen)) {
            text.remove_prefix(CdataOpen.size());
            const size_t end = text.find(CdataClose);
            plain.append(text.substr(0, end));
            text.remove_prefix(end == std::string_view::npos ? text.size() : end + CdataClose.size());
            continue;
        }
        if (text[0] == '&') {
            const size_t semicolon = text.find(';');
            if (semicolon != std::string_view::npos && semicolon <= 10 && AppendEntity(plain, text.substr(1, semicolon - 1))) {
                text.remove_prefix(semicolon + 1);
                continue;
            }
        }
        plain += text[0];
        text.remove_prefix(1);
    }
    return plain;
}
