// libFuzzer entry for the rich-text reader of the report window: any bytes read as rich text must neither crash
// nor trip a sanitizer nor run unbounded; and lines of any UTF-8 text, control characters and all, written as the
// report window saves them, read back as the same lines.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/vcl/RichText.h"
#include "platform/vcl/StringList.h"

namespace {

// Whether the bytes are well-formed UTF-8 (no overlong forms, surrogates or code points beyond U+10FFFF).
bool IsUtf8(std::string_view text)
{
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const int length = byte < 0x80 ? 1 : byte >= 0xC2 && byte < 0xE0 ? 2 : byte >= 0xE0 && byte < 0xF0 ? 3
                                                                              : byte >= 0xF0 && byte < 0xF5 ? 4 : 0;
        if (length == 0 || i + length > text.size())
            return false;
        char32_t code = length == 1 ? byte : byte & (0x7F >> length);
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3F);
        }
        if ((length == 3 && (code < 0x800 || (code >= 0xD800 && code < 0xE000))) ||
            (length == 4 && (code < 0x10000 || code > 0x10FFFF)))
            return false;
        i += length;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    TextOfRichText(bytes);
    TextOfRichText("{\\rtf1\\ansi\\ansicpg1254 " + bytes);

    // The input's lines as the report window writes them.
    if (!IsUtf8(bytes))
        return 0;
    TStringList lines;
    std::string joined;
    for (std::size_t start = 0;;) {
        const std::size_t end = bytes.find('\n', start);
        const std::string line = bytes.substr(start, end == std::string::npos ? std::string::npos : end - start);
        lines.Add(line);
        joined += line;
        if (end == std::string::npos)
            break;
        joined += "\r\n";
        start = end + 1;
    }
    if (TextOfRichText(RichTextOfLines(lines, TRichTextFont())) != joined)
        std::abort();
    return 0;
}
