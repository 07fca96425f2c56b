#include "monitor/LogPaths.h"

#include "daylogs/DateStamp.h"
#include "platform/os/DataRoot.h"
#include "platform/vcl/SysUtils.h"

String LogFolderPath;
String TerminalLogPath;

void InitLogPaths()
{
    const TDateTime start = Now();
    LogFolderPath = DataRoot() + DateStamp(start) + "/VZQ/";
    TerminalLogPath = LogFolderPath + DateStamp(start) + " " + HourMinuteSecondStamp(start) + " Terminal.log";
}

String HourMinuteSecondStamp()
{
    return HourMinuteSecondStamp(Now());
}

String HourMinuteSecondStamp(TDateTime When)
{
    return FormatDateTime("hhnnss", When);
}

bool EnsureLogFolder()
{
    // The folders of the log this run writes, so a window shown just after midnight still has its folder.
    return ForceDirectories(LogFolderPath);
}
