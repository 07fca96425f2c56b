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

int AngleFieldCount(const String& text)
{
    std::array<long double, 3> fields{};
    return ReadNumbers(text, fields, NumberWidth::Extended);
}

std::optional<AngleForm> NextPairForm(const String& latitude, const String& longitude)
{
    const int latitudeFields = AngleFieldCount(latitude);
    const int longitudeFields = AngleFieldCount(longitude);
    if (latitudeFields == 0 && longitudeFields == 0)
        return std::nullopt;
    if (latitudeFields == 3 || longitudeFields == 3)
        return AngleForm::Degrees;
    if (latitudeFields == 2 || longitudeFields == 2)
        return AngleForm::DegreesMinutesSeconds;
    return AngleForm::DegreesMinutes;
}

String AngleTextInForm(const String& text, AngleForm form, int degreeDecimals)
{
    if (form == AngleForm::Degrees)
        return FixedText(ParseDms(text), degreeDecimals);
    // Through the general form, read back with the engine's reader (which takes the '.' GeneralText writes
    // whatever the program's decimal separator).
    std::array<long double, 1> value{};
    ReadNumbers(GeneralText(ParseDms(text)), value, NumberWidth::Extended);
    return FormatDms(value[0], form == AngleForm::DegreesMinutesSeconds ? "DMS" : "DM");
}
