#include "canvas/DxfCodePage.h"

#include <iconv.h>

#include <array>
#include <limits>

#include "canvas/DxfUnicode.h"

namespace {

constexpr std::array<int, 9> CodePages = {1252, 1250, 1251, 1253, 1254, 1255, 1256, 1257, 1258};

// What iconv_open gives when it has no tables for a pair.
const iconv_t NoConverter = reinterpret_cast<iconv_t>(-1);

std::string IconvName(int codePage)
{
    return "CP" + std::to_string(codePage);
}

// A converter from UTF-8 to one code page; without the system's tables for it, no character fits.
class TCodePageConverter {
public:
    explicit TCodePageConverter(int codePage) : FHandle(::iconv_open(IconvName(codePage).c_str(), "UTF-8")) {}
    ~TCodePageConverter()
    {
        if (FHandle != NoConverter)
            ::iconv_close(FHandle);
    }
    TCodePageConverter(const TCodePageConverter&) = delete;
    TCodePageConverter& operator=(const TCodePageConverter&) = delete;

    // The byte of one UTF-8 character beyond ASCII; false when the page lacks it.
    bool Encode(const std::string& character, char& byte)
    {
        if (FHandle == NoConverter)
            return false;
        std::string in = character;
        char* inPtr = in.data();
        size_t inLeft = in.size();
        char out[4];
        char* outPtr = out;
        size_t outLeft = sizeof out;
        const size_t done = ::iconv(FHandle, &inPtr, &inLeft, &outPtr, &outLeft);
        ::iconv(FHandle, nullptr, nullptr, nullptr, nullptr);
        if (done == static_cast<size_t>(-1) || inLeft != 0 || outPtr - out != 1)
            return false;
        byte = out[0];
        return true;
    }

private:
    iconv_t FHandle;
};

// The length of the UTF-8 sequence at `i`, 1 for a byte that starts no well-formed one.
size_t SequenceLength(const std::string& text, size_t i)
{
    const auto byte = static_cast<unsigned char>(text[i]);
    const size_t length = byte >= 0xF0 && byte < 0xF5 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC2 && byte < 0xE0 ? 2 : 1;
    if (byte >= 0xF5 || i + length > text.size())
        return 1;
    for (size_t k = 1; k < length; ++k)
        if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
            return 1;
    return length;
}

// Goes through the characters of the text, each beyond ASCII in the page or not; returns how many were not.
template <typename Visit>
int ForEachCharacter(const std::string& text, TCodePageConverter& converter, Visit&& visit)
{
    int lacking = 0;
    for (size_t i = 0; i < text.size();) {
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            visit(text.substr(i, 1), true, text[i]);
            ++i;
            continue;
        }
        const size_t length = SequenceLength(text, i);
        const std::string character = text.substr(i, length);
        char byte = 0;
        const bool held = length > 1 && converter.Encode(character, byte);
        lacking += held ? 0 : 1;
        visit(character, held, byte);
        i += length;
    }
    return lacking;
}

} // namespace

int DrawingCodePage(const std::vector<std::string>& texts)
{
    int best = CodePages.front();
    int fewest = std::numeric_limits<int>::max();
    for (const int page : CodePages) {
        TCodePageConverter converter(page);
        int lacking = 0;
        for (const std::string& text : texts)
            lacking += ForEachCharacter(text, converter, [](const std::string&, bool, char) {});
        if (lacking < fewest) {
            best = page;
            fewest = lacking;
        }
        if (lacking == 0)
            break;
    }
    return best;
}

std::string CodePageName(int codePage)
{
    return "ANSI_" + std::to_string(codePage);
}

std::string EncodeInCodePage(const std::string& text, int codePage)
{
    TCodePageConverter converter(codePage);
    std::string encoded;
    ForEachCharacter(text, converter, [&encoded](const std::string& character, bool held, char byte) {
        encoded += held ? std::string(1, byte) : EscapeUnicode(character);
    });
    return encoded;
}

int CodePageOfName(std::string_view name)
{
    for (const int page : CodePages)
        if (name == CodePageName(page))
            return page;
    return 0;
}

std::string TextFromCodePage(const std::string& text, int codePage)
{
    if (codePage == 0 || RepairUtf8(text) == text)
        return text;
    const iconv_t handle = ::iconv_open("UTF-8", IconvName(codePage).c_str());
    if (handle == NoConverter)
        return text;
    std::string decoded;
    for (const char c : text) {
        if (static_cast<unsigned char>(c) < 0x80) {
            decoded += c;
            continue;
        }
        // A byte that the page leaves undefined reads as U+FFFD.
        char in = c, out[4];
        char* inPtr = &in;
        char* outPtr = out;
        size_t inLeft = 1, outLeft = sizeof out;
        if (::iconv(handle, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1))
            decoded += "\xEF\xBF\xBD";
        else
            decoded.append(out, outPtr);
    }
    ::iconv_close(handle);
    return decoded;
}
