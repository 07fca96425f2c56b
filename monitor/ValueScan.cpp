#include "monitor/ValueScan.h"

#include "platform/vcl/SysUtils.h"
#include "survey/ScanFormat.h"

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

long double ScaleValue(double v, const String& aText, const String& bText)
{
    long double a = 1.0L;
    long double b = 0.0L;
    if (!aText.empty() && !TryStrToFloat(aText, a))
        a = 1.0L;
    if (!bText.empty() && !TryStrToFloat(bText, b))
        b = 0.0L;
    return static_cast<long double>(v) * a + b;
}
