#include "platform/vcl/RichText.h"

#include <cctype>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/vcl/StringList.h"
#include "platform/vcl/Utf8.h"

namespace {

// The code points of the bytes 0x80 to 0x9F in code page 1252 (0 for the five unused ones).
constexpr char32_t Cp1252High[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                     0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                     0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                     0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// A byte of code page 1252, or of 1254 (Turkish), which differs in eight places.
char32_t FromCodePage(unsigned char byte, bool turkish)
{
    if (turkish) {
        switch (byte) {
        case 0x8E: case 0x9E: return 0;
        case 0xD0: return 0x011E;
        case 0xDD: return 0x0130;
        case 0xDE: return 0x015E;
        case 0xF0: return 0x011F;
        case 0xFD: return 0x0131;
        case 0xFE: return 0x015F;
        default: break;
        }
    }
    if (byte >= 0x80 && byte < 0xA0)
        return Cp1252High[byte - 0x80];
    return byte;
}

// The code point of the UTF-8 sequence at `i`, moving `i` past it; a byte that starts no valid sequence
// stands for itself (as code page 1252 would read it).
char32_t DecodeUtf8At(const String& text, size_t& i)
{
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    const int length = lead >= 0xF0 && lead < 0xF5 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 1;
    char32_t code = length == 4 ? lead & 0x07 : length == 3 ? lead & 0x0F : lead & 0x1F;
    if (length > 1 && i + length <= text.size()) {
        bool valid = true;
        for (int k = 1; k < length; ++k) {
            const unsigned char next = static_cast<unsigned char>(text[i + k]);
            valid = valid && (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3F);
        }
        if (valid) {
            i += length;
            return code;
        }
    }
    ++i;
    return FromCodePage(lead, false);
}

void AppendEscaped(String& out, const String& line)
{
    size_t i = 0;
    while (i < line.size()) {
        const unsigned char c = static_cast<unsigned char>(line[i]);
        if (c < 0x80) {
            ++i;
            // Control characters (the tab among them) go as the character itself, \'hh: a raw one would be
            // lost, and text converters keep \'09 as a tab where they turn \tab into blanks.
            if (c < 0x20)
                out += String("\\'") + "0123456789abcdef"[c >> 4] + "0123456789abcdef"[c & 0xF];
            else if (c == '\\' || c == '{' || c == '}')
                out += String("\\") + char(c);
            else
                out += char(c);
            continue;
        }
        const char32_t code = DecodeUtf8At(line, i);
        // \u takes a signed 16-bit number; characters beyond the basic plane go as their surrogate pair.
        auto unit = [&out](unsigned u) { out += "\\u" + std::to_string(int16_t(uint16_t(u))) + "?"; };
        if (code > 0xFFFF) {
            unit(0xD800 + ((code - 0x10000) >> 10));
            unit(0xDC00 + ((code - 0x10000) & 0x3FF));
        } else {
            unit(code);
        }
    }
}

// Destinations whose text is not part of the document.
bool SkippedDestination(const String& word)
{
    for (const char* name : {"fonttbl", "colortbl", "stylesheet", "info", "pict", "header", "footer",
                             "headerl", "headerr", "footerl", "footerr", "object", "listtable",
                             "listoverridetable", "rsidtbl", "generator", "xmlnstbl", "themedata",
                             "colorschememapping", "latentstyles", "datastore", "fldinst"})
        if (word == name)
            return true;
    return false;
}

class RtfReader {
public:
    // The text is written over the rich text already read: a long report is held once.
    explicit RtfReader(String& rtf) : FRtf(rtf) {}

    String Text()
    {
        bool groupStart = false;
        while (FPos < FRtf.size()) {
            const char c = FRtf[FPos++];
            const bool atGroupStart = groupStart;
            groupStart = c == '{';
            if (c == '{') {
                FGroups.push_back(FGroups.back());
            } else if (c == '}') {
                if (FGroups.size() > 1)
                    FGroups.pop_back();
            } else if (c == '\r' || c == '\n') {
                // Line ends in the rich text are layout only.
            } else if (c != '\\') {
                if (TakeCharacter())
                    Emit(c);
            } else if (FPos < FRtf.size()) {
                if (std::isalpha(static_cast<unsigned char>(FRtf[FPos])))
                    ApplyControlWord(ReadControlWord(), atGroupStart);
                else
                    ApplyControlSymbol(FRtf[FPos++], atGroupStart);
            }
        }
        return FinishedText();
    }

private:
    struct Group {
        bool Skip;
        int SkipAfterUnicode;
    };

    struct ControlWord {
        String Name;
        bool HasParameter = false;
        long Parameter = 0;
    };

    // A character of the text after a \u counts against the replacement characters still to drop; the others
    // are kept unless their group is skipped.
    bool TakeCharacter()
    {
        if (FPendingSkip > 0) {
            --FPendingSkip;
            return false;
        }
        return !FGroups.back().Skip;
    }

    // The character after a backslash that is no letter.
    void ApplyControlSymbol(char symbol, bool atGroupStart)
    {
        Group& group = FGroups.back();
        if (symbol == '*' && atGroupStart) {
            group.Skip = true;
        } else if (symbol == '\'') {
            const unsigned byte = ReadHex();
            if (!TakeCharacter())
                return;
            if (byte == 0)
                Emit('\0'); // the writer's \'00, where code 0 is a byte the code page lacks
            else
                AppendCode(FromCodePage(static_cast<unsigned char>(byte), FTurkish));
        } else if (symbol == '\\' || symbol == '{' || symbol == '}') {
            if (TakeCharacter())
                Emit(symbol);
        } else if (symbol == '~' && !group.Skip) {
            AppendCode(0xA0);
        } else if ((symbol == '\r' || symbol == '\n') && !group.Skip) {
            Emit("\r\n"); // an escaped line end is a paragraph end
        }
    }

    // The letters of a control word, its optional signed parameter (held below 2^27) and the blank that
    // delimits it.
    ControlWord ReadControlWord()
    {
        ControlWord word;
        while (FPos < FRtf.size() && std::isalpha(static_cast<unsigned char>(FRtf[FPos])))
            word.Name += FRtf[FPos++];
        const bool negative = FPos < FRtf.size() && FRtf[FPos] == '-';
        if (negative)
            ++FPos;
        while (FPos < FRtf.size() && std::isdigit(static_cast<unsigned char>(FRtf[FPos]))) {
            word.HasParameter = true;
            word.Parameter = std::min(word.Parameter * 10 + (FRtf[FPos++] - '0'), 0x7FFFFFFL);
        }
        if (negative)
            word.Parameter = -word.Parameter;
        if (FPos < FRtf.size() && FRtf[FPos] == ' ')
            ++FPos; // the delimiter belongs to the word
        return word;
    }

    void ApplyControlWord(const ControlWord& word, bool atGroupStart)
    {
        Group& group = FGroups.back();
        if (atGroupStart && SkippedDestination(word.Name)) {
            group.Skip = true;
            return;
        }
        if (word.Name == "u" && word.HasParameter) {
            if (!group.Skip)
                AppendUnicodeUnit(static_cast<uint16_t>(word.Parameter));
            FPendingSkip = group.SkipAfterUnicode;
            return;
        }
        if (word.Name == "ansicpg" && word.HasParameter)
            FTurkish = word.Parameter == 1254;
        else if (word.Name == "uc" && word.HasParameter)
            group.SkipAfterUnicode = int(std::max(0L, word.Parameter));
        else if (!group.Skip)
            EmitWordCharacter(word.Name);
        FPendingSkip = 0;
    }

    // The text a control word that stands for a character or a line end gives; nothing for the others.
    void EmitWordCharacter(const String& name)
    {
        static constexpr struct {
            std::string_view Name;
            char32_t Code;
        } characters[] = {{"emdash", 0x2014}, {"endash", 0x2013}, {"bullet", 0x2022},   {"lquote", 0x2018},
                          {"rquote", 0x2019}, {"ldblquote", 0x201C}, {"rdblquote", 0x201D}};
        if (name == "par" || name == "line" || name == "sect" || name == "page") {
            Emit("\r\n");
            return;
        }
        if (name == "tab") {
            Emit('\t');
            return;
        }
        for (const auto& character : characters)
            if (name == character.Name)
                AppendCode(character.Code);
    }

    String FinishedText()
    {
        String& text = FInPlace ? FRtf : FText;
        if (FInPlace)
            text.resize(FWrite);
        // The writer ends the last line with \par; the text ends its last line without a line end.
        if (text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0)
            text.erase(text.size() - 2);
        return std::move(text);
    }

    unsigned ReadHex()
    {
        unsigned value = 0;
        for (int digits = 0; digits < 2 && FPos < FRtf.size() && std::isxdigit(static_cast<unsigned char>(FRtf[FPos]));
             ++digits) {
            const char h = static_cast<char>(std::tolower(static_cast<unsigned char>(FRtf[FPos++])));
            value = value * 16 + unsigned(std::isdigit(static_cast<unsigned char>(h)) ? h - '0' : h - 'a' + 10);
        }
        return value;
    }

    // Each piece of text is shorter than the rich text it was read from (a character for a control word, UTF-8
    // for an escape), so it fits behind the reading place; should one not fit, the text goes on in a buffer
    // of its own.
    void Emit(std::string_view bytes)
    {
        if (FInPlace && FWrite + bytes.size() <= FPos) {
            std::copy(bytes.begin(), bytes.end(), FRtf.begin() + static_cast<std::ptrdiff_t>(FWrite));
            FWrite += bytes.size();
            return;
        }
        if (FInPlace) {
            FText.assign(FRtf, 0, FWrite);
            FInPlace = false;
        }
        FText.append(bytes);
    }
    void Emit(char c) { Emit(std::string_view(&c, 1)); }

    void AppendCode(char32_t code)
    {
        if (code == 0)
            return;
        String utf8;
        AppendUtf8(utf8, code);
        Emit(utf8);
    }

    void AppendUnicodeUnit(uint16_t unit)
    {
        if (unit >= 0xD800 && unit < 0xDC00) {
            FHighSurrogate = unit;
            return;
        }
        if (unit >= 0xDC00 && unit < 0xE000) {
            if (FHighSurrogate)
                AppendCode(0x10000 + ((char32_t(FHighSurrogate) - 0xD800) << 10) + (unit - 0xDC00));
            FHighSurrogate = 0;
            return;
        }
        FHighSurrogate = 0;
        AppendCode(unit);
    }

    String& FRtf;
    size_t FPos = 0;
    std::vector<Group> FGroups{{false, 1}};
    int FPendingSkip = 0; // replacement characters still to drop after a \u
    bool FInPlace = true;
    size_t FWrite = 0; // the end of the text written over the rich text
    String FText; // the text once it no longer fits there
    bool FTurkish = false;
    uint16_t FHighSurrogate = 0;
};

} // namespace

String RichTextOfLines(const TStrings& lines, const TRichTextFont& font)
{
    const int codePage = font.Charset == 162 ? 1254 : 1252;
    String rtf = "{\\rtf1\\ansi\\ansicpg" + std::to_string(codePage) + "\\deff0\\deflang1033";
    rtf += "{\\fonttbl{\\f0\\fnil\\fcharset" + std::to_string(font.Charset) + " ";
    AppendEscaped(rtf, font.Name);
    rtf += ";}}\r\n\\viewkind4\\uc1\\pard\\f0\\fs" + std::to_string(font.Size * 2) + " ";
    for (int i = 0; i < lines.Count(); ++i) {
        AppendEscaped(rtf, lines[i]);
        rtf += "\\par\r\n";
    }
    rtf += "}\r\n";
    return rtf;
}

String TextOfRichText(String bytes)
{
    if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0)
        bytes.erase(0, 3);
    if (bytes.compare(0, 5, "{\\rtf") != 0)
        return bytes;
    return RtfReader(bytes).Text();
}
