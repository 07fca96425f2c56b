#pragma once
// The quick value of Brisko: a number picked out of a received line with the user's scan format, then
// scaled by a x + b.
#include "platform/vcl/SysUtils.h"

// Texts longer than these are scanned on their first 1023 (line) or 255 (format) characters.
constexpr size_t MaxScanLine = 1023;
constexpr size_t MaxScanFormat = 255;

// Whether a scan format can be given to the C library with one double as its only target: exactly one
// assigning conversion %lf, %le or %lg (an optional width, "%8lf"), every other conversion suppressed with '*'
// ("%*d", "%*[^,]"), "%%" for a literal '%', and no %n, positional argument or unfinished conversion.
// (The shared check of sounding/ScanFormat.h with one target.)
bool ValidScanFormat(const String& format);

// Scans the line with the format (each cut to its maximum length first) and gives the number read. False,
// and value untouched, when the format has no '%', is not valid, or the scan assigns nothing. Numbers are read
// with '.' as the decimal point.
bool ScanValue(const String& line, const String& format, double& value);

// v * a + b in extended precision. a and b are read from their texts with the settings' decimal separator,
// or with a point; an empty or unreadable text gives a = 1 and b = 0.
long double ScaleValue(double v, const String& aText, const String& bText,
                       const TFormatSettings& settings = FormatSettings);
