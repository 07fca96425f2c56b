#include "gnss/BaseStationEventLog.h"

#include <vector>

#include "platform/os/DataRoot.h"
#include "platform/vcl/SysUtils.h"

namespace {

// Lines of a text file, split at CR LF, LF or CR; a final line break does not start another line.
std::vector<String> TextLines(const String& text)
{
    std::vector<String> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n')
            continue;
        lines.push_back(text.substr(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.push_back(text.substr(start));
    return lines;
}

}  // namespace

String BaseStationEventLine(TDateTime when, int stationId, const TGeodeticPosition& position)
{
    return "Auto Event:\t" + FormatDateTime("yyyy-mm-dd hhnnss", when) + "000\tNTRIP Base Station #" +
           IntToStr(stationId) + ": " + BaseStationPositionText(position);
}

bool AppendBaseStationEvent(TDateTime when, int stationId, const TGeodeticPosition& position)
{
    try {
        const String date = FormatDateTime("yyyy-mm-dd", when);
        const String folder = DataRoot() + date + "/LOG/";
        if (!DirectoryExists(folder))
            return false;
        const String path = folder + date + " Events.log";
        String contents;
        if (FileExists(path) && !ReadFileBytes(path, contents))
            return false;
        String text;
        for (const String& line : TextLines(contents))
            text += line + "\r\n";
        text += BaseStationEventLine(when, stationId, position) + "\r\n";
        return WriteFileAtomically(path, text);
    } catch (const std::exception&) {
        return false;
    }
}
