/*
 * Reads and filters logs made of text lines. FilterLogLines keeps or drops the lines that hold a
 * key. LoadLogLines reads a bounded file, keeps only the lines holding the key and compacts them
 * in place, and FilterReport words what a filter removed. Both stop at the first zero byte. When a
 * GGA search keeps nothing, FirstGgaHead finds which GGA sentence head the file does hold, so the
 * load can suggest it.
 */
#include "transform/LogLines.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "platform/vcl/SysUtils.h"
#include "platform/vcl/TextFileBounds.h"

namespace {

// The head of the first GGA sentence in the text ("$GNGGA"), empty when there is none.
String FirstGgaHead(std::string_view text)
{
    // A hit counts only with '$' three bytes before "GGA,", so "$GNGGA," gives "$GNGGA"; the
    // search moves on past hits without it.
    for (size_t at = text.find("GGA,"); at != std::string_view::npos; at = text.find("GGA,", at + 1))
        if (at >= 3 && text[at - 3] == '$')
            return String(text.substr(at - 3, 6));
    return String();
}

} // namespace

String FilterLogLines(const String& text, const String& key, bool keepMatching, int* removed)
{
    int dropped = 0;
    std::string_view rest(text.c_str()); // up to the first zero byte
    String result;
    while (!rest.empty()) {
        // Runs of CR and LF are skipped, so blank lines vanish from the result and are not counted
        // as removed.
        const size_t start = rest.find_first_not_of("\r\n");
        if (start == std::string_view::npos)
            break;
        rest.remove_prefix(start);
        const size_t end = rest.find_first_of("\r\n");
        const std::string_view line = rest.substr(0, end);
        rest.remove_prefix(line.size());
        // An empty key keeps every non-blank line whatever keepMatching says. Otherwise
        // keepMatching true keeps the lines holding the key, and false drops them.
        if (key.empty() || (line.find(key) != std::string_view::npos) == keepMatching) {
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

TLogLoad LoadLogLines(const String& fileName, const String& key)
{
    TLogLoad load;
    String bytes;
    try {
        bytes = ReadTextFileWithin(fileName, TTextFileBounds{MaxLogFileBytes});
    } catch (const EFOpenError& error) {
        load.Error = error.Message;
        return load;
    }
    load.Opened = true;
    // The kept lines move down over the dropped ones in the file's own bytes: a long log is held once.
    const size_t limit = std::min(bytes.find('\0'), bytes.size());
    size_t kept = 0;
    for (size_t start = 0; start < limit;) {
        const size_t end = std::min(bytes.find_first_of("\r\n", start), limit);
        const std::string_view line(bytes.data() + start, end - start);
        // Empty lines, such as the one between two CRs, count as read but skipped.
        const bool keep = !line.empty() && (key.empty() || line.find(key) != std::string_view::npos);
        load.Count(keep);
        // A line ends at CR LF, a lone CR or a lone LF; `next` steps over the one or two bytes,
        // and a kept line is moved together with its own ending.
        const size_t next =
            end == limit ? limit : end + (bytes[end] == '\r' && end + 1 < limit && bytes[end + 1] == '\n' ? 2 : 1);
        if (keep) {
            // Never past where it is read; the two may overlap.
            std::memmove(bytes.data() + kept, bytes.data() + start, next - start);
            kept += next - start;
        }
        start = next;
    }
    // Example: the key "$GPGGA" on a file of "$GNGGA" lines keeps nothing, and the hint names
    // "$GNGGA".
    if (load.Points == 0 && key.find("GGA") != String::npos) {
        const String head = FirstGgaHead(std::string_view(bytes.data(), limit));
        if (!head.empty())
            load.TalkerHint = "No line of the file holds \"" + key + "\", but it holds GGA sentences of another "
                              "talker (\"" + head + "\"). Type \"" + head + "\" as the search string, or \"GGA\" "
                              "to take both.";
    }
    bytes.resize(kept);
    load.Text = std::move(bytes);
    return load;
}

String FilterReport(const String& command, const String& key, int removed, int lines)
{
    // Example: Keep Fix ",E,4,": 3 of 10 lines removed.
    return command + " \"" + key + "\": " + IntToStr(removed) + " of " + IntToStr(lines) + " lines removed";
}
