#pragma once
// The survey CSV logs of the realtime run ("Coordinates.csv", "Simple XYZ.csv"): text files that grow by one
// whole row per accepted sounder line and begin with their header line.
#include "platform/vcl/Types.h"

// Appends `row` to the file at `path`, after `header` when the file is new or empty (an empty `row` only
// makes sure of the header). A file that does not open makes its folder and is tried again; then the names
// with "_1" ... "_<fallbacks>" inserted before the extension are tried in turn, each getting its own header.
// Gives the path written to, or an empty text when no name took the row.
String AppendSurveyRow(const String& path, const String& header, const String& row, int fallbacks);

// The date and time of a log row or entry: the program's date format, a blank and its long time format.
String LogDateTime(TDateTime when);
// Numbers of the logs, which other programs read: '.' as decimal point and no thousands separator whatever
// the desktop says. Fixed with exactly two decimals, and the shortest general form of up to 15 digits.
String LogFixed2(double value);
String LogGeneral(double value);
