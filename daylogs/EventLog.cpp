#include "daylogs/EventLog.h"

#include "daylogs/DataPaths.h"
#include "daylogs/DateStamp.h"
#include "platform/vcl/AppendFile.h"
#include "platform/vcl/SysUtils.h"

namespace {

// The text with every line break (CR LF, LF or CR) written as CR LF, as the suite's text files have them.
String WithCrLf(const String& text)
{
    String result;
    result.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            result += "\r\n";
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            result += text[i];
        }
    }
    return result;
}

}  // namespace

String EventsLogFileName()
{
    return DataPaths.LogFolder + DateStamp() + " Events.log";
}

bool AppendEventLog(const AnsiString& message, const AnsiString& fileName)
{
    const String folder = ExtractFilePath(fileName);
    if (!folder.empty() && !DirectoryExists(folder))
        ForceDirectories(folder);
    TAppendFile file(fileName);
    return file.IsOpen() && file.Append("\r\nAuto Event:\t" + DateTimeToStr(Now()) + "\t" + WithCrLf(message));
}
