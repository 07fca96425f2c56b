#include "geodesy/Dms.h"

#include <array>
#include <cmath>

#include "geodesy/EngineSettings.h"
#include "geodesy/NumberText.h"

namespace {

// The whole-degree field, "-0" for angles between −1° and 0 so that they keep their sign.
String DegreeField(long double value, long double wholeDegrees)
{
    if (value < 0 && wholeDegrees == 0)
        return "-0";
    return GeneralText(wholeDegrees);
}

} // namespace

long double ParseDms(const String& text)
{
    std::array<long double, 3> v{};
    const int count = ReadNumbers(text, v, NumberWidth::Extended);
    const auto [d, m, s] = v;
    const long double sign = std::signbit(d) ? -1 : 1;
    switch (count) {
    case 3:
        return d + sign * (m / 60) + sign * (s / 3600);
    case 2:
        return d + sign * (m / 60);
    case 1:
        return d;
    default:
        return 0;
    }
}

String FormatDms(long double value, const String& selector)
{
    const bool dms = selector == "DMS" || selector == "dms";
    const bool dm = selector == "DM" || selector == "dm";
    if (!dms && !dm)
        return String();
    const long double degrees = truncl(value);
    const long double minutes = fabsl((value - degrees) * 60);
    if (dm)
        return DegreeField(value, degrees) + FieldSeparator + FixedText(minutes, MinuteDecimals());
    const long double wholeMinutes = truncl(minutes);
    const long double seconds = (minutes - wholeMinutes) * 60;
    return DegreeField(value, degrees) + FieldSeparator + GeneralText(wholeMinutes) + FieldSeparator
           + FixedText(seconds, SecondDecimals());
}
