#include "monitor/ValueScan.h"

#include "platform/vcl/SysUtils.h"
#include "sounding/ScanFormat.h"

bool ValidScanFormat(const String& format)
{
    return ValidScanFormat(format, 1);
}

bool ScanValue(const String& line, const String& format, double& value)
{
    // What the C library sees: each text up to a NUL byte and its maximum length.
    const String scanFormat = String(format.c_str()).substr(0, MaxScanFormat);
    const String scanLine = String(line.c_str()).substr(0, MaxScanLine);
    return ScanDoubles(scanLine, scanFormat, &value, 1) == 1;
}

namespace {

// A number typed by the user: with the settings' decimal separator, else with a point.
bool ReadTypedNumber(const String& text, long double& value, const TFormatSettings& settings)
{
    return TryStrToFloat(text, value, settings) || TryStrToFloat(text, value, TFormatSettings());
}

} // namespace

long double ScaleValue(double v, const String& aText, const String& bText, const TFormatSettings& settings)
{
    long double a = 1.0L;
    long double b = 0.0L;
    if (!aText.empty() && !ReadTypedNumber(aText, a, settings))
        a = 1.0L;
    if (!bText.empty() && !ReadTypedNumber(bText, b, settings))
        b = 0.0L;
    return static_cast<long double>(v) * a + b;
}
