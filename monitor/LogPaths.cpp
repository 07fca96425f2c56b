#include "monitor/LogPaths.h"

#include "platform/os/DataRoot.h"
#include "platform/vcl/SysUtils.h"
#include "survey/DateStamp.h"

String LogFolderPath;
String TerminalLogPath;

void InitLogPaths()
{
    LogFolderPath = DataRoot() + DateStamp() + "/VZQ/";
    TerminalLogPath = LogFolderPath + DateStamp() + " " + HourMinuteSecondStamp() + " Terminal.log";
}

String HourMinuteSecondStamp()
{
    return FormatDateTime("hhnnss", Now());
}

bool EnsureLogFolder()
{
    // The folders of the log this run writes, so a window shown just after midnight still has its folder.
    return ForceDirectories(LogFolderPath);
}
