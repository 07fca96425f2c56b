#pragma once
// Where Brisko logs: the day folder of the program's start and one terminal log per run. Both paths are fixed
// at start-up, so a run that goes past midnight keeps logging into the file it began with.
#include "platform/vcl/Types.h"

// DataRoot() + date + "/VZQ/", the date (YYYY-MM-DD) taken at start-up.
extern String LogFolderPath;
// LogFolderPath + date + " " + HHMMSS + " Terminal.log", date and time taken at start-up.
extern String TerminalLogPath;

// Sets LogFolderPath and TerminalLogPath from one reading of the clock (Now) and the data root, so the
// folder's date, the file's date and its time agree also at midnight; the program runs it once, before it
// creates any form.
void InitLogPaths();

// The local time of Now() as six digits HHMMSS ("090703").
String HourMinuteSecondStamp();
// The local time of When as six digits HHMMSS.
String HourMinuteSecondStamp(TDateTime When);

// Creates LogFolderPath (the data root, the day folder and VZQ), each part when missing. True when it exists
// afterwards; a folder that cannot be made shows later, when the log does not open.
bool EnsureLogFolder();
