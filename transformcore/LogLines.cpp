#include "transformcore/LogLines.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "platform/vcl/SysUtils.h"
#include "platform/vcl/TextFileBounds.h"
#include "transformcore/SoundingMerge.h"

namespace {

// A run of zero bytes ends a line as CR and LF do: a log that a power loss left with a block of zeros goes on
// after it, and no line past the block is lost.
constexpr std::string_view LineBreaks("\r\n\0", 3);

// The head of the first GGA sentence in the text ("$GNGGA"), empty when there is none.
String FirstGgaHead(std::string_view text)
{
    for (size_t at = text.find("GGA,"); at != std::string_view::npos; at = text.find("GGA,", at + 1))
        if (at >= 3 && text[at - 3] == '$')
            return String(text.substr(at - 3, 6));
    return String();
}

// Whether the bytes are no text: a zero byte, or more control characters than a text log has (beyond one in
// a hundred bytes; tabs, line ends and form feeds are text).
bool LooksBinary(std::string_view bytes)
{
    size_t controls = 0;
    for (const char c : bytes) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte == 0)
            return true;
        if ((byte < ' ' && c != '\t' && c != '\r' && c != '\n' && c != '\f') || byte == 0x7F)
            ++controls;
    }
    return controls * 100 > bytes.size();
}

// Why a load kept no line of the file: `bytes` are the whole file.
String NothingKeptReason(const String& fileName, std::string_view bytes, const String& key)
{
    String reason = "Nothing was loaded from \"" + fileName + "\": ";
    if (bytes.empty())
        return reason + "the file is empty.";
    if (key.find("GGA") != String::npos) {
        if (const String head = FirstGgaHead(bytes); !head.empty())
            return reason + "no line holds \"" + key + "\", but the file holds GGA sentences of another talker (\"" +
                   head + "\"). Type \"" + head + "\" as the search string, or \"GGA\" to take both.";
    }
    if (LooksBinary(bytes))
        return reason + "it holds binary data, not lines of text.";
    if (key.empty())
        return reason + "it holds only empty lines.";
    if (key.find("GGA") != String::npos)
        return reason + "no line holds \"" + key + "\": the file holds no GGA sentence.";
    return reason + "no line holds \"" + key + "\".";
}

// The lines of `text` (see FilterLogLines) for which `keep` is true, each followed by CR LF.
template <class Keep>
String KeepLogLines(const String& text, const Keep& keep, int* removed)
{
    int dropped = 0;
    std::string_view rest(text);
    String result;
    while (!rest.empty()) {
        const size_t start = rest.find_first_not_of(LineBreaks);
        if (start == std::string_view::npos)
            break;
        rest.remove_prefix(start);
        const size_t end = rest.find_first_of(LineBreaks);
        const std::string_view line = rest.substr(0, end);
        rest.remove_prefix(line.size());
        if (keep(line)) {
            result.append(line);
            result += "\r\n";
        } else {
            ++dropped;
        }
    }
    if (removed)
        *removed = dropped;
    return result;
}

} // namespace

String FilterLogLines(const String& text, const String& key, bool keepMatching, int* removed)
{
    return KeepLogLines(
        text,
        [&](std::string_view line) {
            return key.empty() || (line.find(key) != std::string_view::npos) == keepMatching;
        },
        removed);
}

bool GgaLineWithoutFix(std::string_view line)
{
    const size_t start = line.find('$');
    if (start == std::string_view::npos)
        return false;
    const std::string_view head = line.substr(start, line.find(',', start) - start);
    if (!head.ends_with("GGA"))
        return false;
    TGgaFix fix;
    return !ScanGgaSentence(String(line), start, fix) || fix.Fix <= 0;
}

String RemoveLinesWithoutFix(const String& text, int* removed)
{
    return KeepLogLines(text, [](std::string_view line) { return !GgaLineWithoutFix(line); }, removed);
}

TLogLoad LoadLogLines(const String& fileName, const String& key, std::uint64_t maxBytes)
{
    TLogLoad load;
    String bytes;
    try {
        bytes = ReadTextFileWithin(fileName, TTextFileBounds{maxBytes});
    } catch (const EFOpenError& error) {
        load.Error = error.Message;
        return load;
    }
    load.Opened = true;
    // The kept lines move down over the dropped ones in the file's own bytes: a long log is held once.
    const size_t limit = bytes.size();
    size_t kept = 0;
    for (size_t start = 0; start < limit;) {
        const size_t end = std::min(bytes.find_first_of(LineBreaks, start), limit);
        const std::string_view line(bytes.data() + start, end - start);
        const bool keep = !line.empty() && (key.empty() || line.find(key) != std::string_view::npos);
        load.Count(keep);
        const bool zeros = end < limit && bytes[end] == '\0';
        size_t next = end;
        if (zeros)
            next = std::min(bytes.find_first_not_of('\0', end), limit);
        else if (end < limit)
            next = end + (bytes[end] == '\r' && end + 1 < limit && bytes[end + 1] == '\n' ? 2 : 1);
        if (keep) {
            // Never past where it is read; the two may overlap. A line that zero bytes end gets an LF instead.
            const size_t ending = zeros ? 0 : next - end;
            std::memmove(bytes.data() + kept, bytes.data() + start, line.size() + ending);
            kept += line.size() + ending;
            if (zeros)
                bytes[kept++] = '\n';
        }
        start = next;
    }
    if (load.Points == 0)
        load.NothingKept = NothingKeptReason(fileName, bytes, key);
    bytes.resize(kept);
    load.Text = std::move(bytes);
    return load;
}

String FilterReport(const String& command, const String& key, int removed, int lines)
{
    return command + " \"" + key + "\": " + IntToStr(removed) + " of " + IntToStr(lines) + " lines removed";
}
