#include "transform/LogLines.h"

#include <string_view>

#include "platform/vcl/SysUtils.h"

String FilterLogLines(const String& text, const String& key, bool keepMatching, int* removed)
{
    int dropped = 0;
    std::string_view rest(text.c_str()); // up to the first zero byte
    String result;
    while (!rest.empty()) {
        const size_t start = rest.find_first_not_of("\r\n");
        if (start == std::string_view::npos)
            break;
        rest.remove_prefix(start);
        const size_t end = rest.find_first_of("\r\n");
        const std::string_view line = rest.substr(0, end);
        rest.remove_prefix(line.size());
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

bool LoadLogLines(const String& fileName, const String& key, String& text)
{
    String bytes;
    if (!ReadFileBytes(fileName, bytes))
        return false;
    text = FilterLogLines(bytes, key, true);
    return true;
}

String FilterReport(const String& command, const String& key, int removed, int lines)
{
    return command + " \"" + key + "\": " + IntToStr(removed) + " of " + IntToStr(lines) + " lines removed";
}
