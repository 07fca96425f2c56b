#pragma once
// The day's events log ("<date> Events.log" in the LOG folder), shared by the main window, the settings
// windows, the event marks and the NTRIP settings window.
#include "platform/vcl/Types.h"

// The file every writer of the program passes: the LOG folder of the start-up day (DataPaths) + today's
// date (DateStamp now) + " Events.log". Past midnight the name takes the new date, the folder stays.
String EventsLogFileName();

// Appends one entry to the events log `fileName`: a line break (CR LF), "Auto Event:", TAB, the current date
// and time as DateTimeToStr(Now()) (with the program's format settings: "YYYY-MM-DD hhnnsszzz", the date
// alone at exactly midnight), TAB and `message`, with no line break after it. So every entry begins on a new
// line and the file begins with an empty line. Line breaks inside the message are written as CR LF.
// The file is created when missing, and so is its folder: a LOG folder that was never made (a start just
// before midnight makes the next day's folders) or was removed would otherwise lose every entry of the run.
// The entry is written whole or not at all (a full disk leaves the file as it was). Returns true when the
// whole entry was written; an entry that cannot be written is reported only through the result.
bool AppendEventLog(const AnsiString& message, const AnsiString& fileName);
