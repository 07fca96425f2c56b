#include "geodesy/Dms.h"

#include <array>
#include <cmath>

#include "geodesy/EngineSettings.h"
#include "geodesy/NumberText.h"

String FormatDms(long double value, const String& selector)
{
    const bool dm = selector == "DM" || selector == "dm";
    return FormatDms(value, selector, dm ? MinuteDecimals() : SecondDecimals());
}

String FormatDms(long double value, const String& selector, int decimals)
{
    const bool dms = selector == "DMS" || selector == "dms";
    const bool dm = selector == "DM" || selector == "dm";
    if (!dms && !dm)
        return String();
    // The last field is rounded first; a field that rounds to 60 carries into the one before, so the text
    // always reads back ("41  0.000000", never "40  60.000000").
    const long double magnitude = fabsl(value);
    long double degrees = truncl(magnitude);
    long double minutes = (magnitude - degrees) * 60;
    long double last = dm ? minutes : (minutes - truncl(minutes)) * 60;
    minutes = dm ? 0 : truncl(minutes);
    const String sixty = FixedText(60, decimals);
    String lastText = FixedText(last, decimals);
    if (lastText == sixty) {
        lastText = FixedText(0, decimals);
        if (dm || ++minutes == 60) {
            minutes = 0;
            ++degrees;
        }
    }
    const String degreeField = (value < 0 ? "-" : "") + GeneralText(degrees);
    if (dm)
        return degreeField + FieldSeparator + lastText;
    return degreeField + FieldSeparator + GeneralText(minutes) + FieldSeparator + lastText;
}

int AngleFieldCount(const String& text)
{
    return ReadAngleText(text, AngleAxis::Either).Fields;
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

String AngleTextInForm(const String& text, AngleAxis axis, AngleForm form, int degreeDecimals)
{
    const AngleReading angle = ReadAngleText(text, axis);
    if (!angle.Read())
        return text;
    if (form == AngleForm::Degrees)
        return FixedText(angle.Degrees, degreeDecimals);
    // Through the general form, read back with the engine's reader (which takes the '.' GeneralText writes
    // whatever the program's decimal separator).
    std::array<long double, 1> value{};
    ReadNumbers(GeneralText(angle.Degrees), value, NumberWidth::Extended);
    return FormatDms(value[0], form == AngleForm::DegreesMinutesSeconds ? "DMS" : "DM");
}
