#pragma once
// The survey CSV logs of the realtime run ("Coordinates.csv", "Simple XYZ.csv"): text files that grow by one
// whole row per accepted sounder line and begin with their header line.
#include "platform/vcl/Types.h"

// What one append did.
struct TAppendResult {
    bool Written = false; // the row is in the file
    bool Opened = false;  // the file opened (so a failure was the write's, or its size's)
    String Reason;        // the system's reason of a failure ("No space left on device")
};

// Appends `row` to the file at `path`, after `header` when the file is new or empty (an empty `row` only
// makes sure of the header). A folder that is missing (removed during the run) is made first. A failed write
// leaves the file as it was.
TAppendResult AppendSurveyRow(const String& path, const String& header, const String& row);

// The date and time of a log row or entry: the program's date format, a blank and its long time format.
String LogDateTime(TDateTime when);
// Numbers of the logs, which other programs read: '.' as decimal point and no thousands separator whatever
// the desktop says. Fixed with exactly two decimals, and the shortest general form of up to 15 digits.
String LogFixed2(double value);
String LogGeneral(double value);
