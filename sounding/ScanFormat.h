#pragma once
// Scan formats typed by the user (the echo-sounder value of Brisko, the sound velocity profile of Velmora)
// are handed to the C library's sscanf, so they are checked first: only formats that write into the doubles
// given to them may run.
#include "platform/vcl/Types.h"

// The most doubles one scan reads.
constexpr int MaxScanTargets = 4;

// Whether a scan format can be given to the C library with `targets` doubles as its only targets: exactly
// `targets` assigning conversions %lf, %le or %lg (an optional width, "%8lf"), every other conversion
// suppressed with '*' ("%*d", "%*[^,]"), "%%" for a literal '%', and no %n, positional argument or unfinished
// conversion. `targets` outside 1 to MaxScanTargets is never valid.
bool ValidScanFormat(const String& format, int targets);

// Scans the line with the format into values[0 .. targets-1] and gives the number of doubles assigned; 0 when
// the format is not valid for `targets` (values untouched). Numbers are read with '.' as the decimal point,
// whatever the desktop's locale says. Texts are read up to their first NUL byte.
int ScanDoubles(const String& line, const String& format, double* values, int targets);
