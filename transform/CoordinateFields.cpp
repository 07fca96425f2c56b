/*
 * Reads whole fields as decimal numbers, and writes and checks the degree, minute and second parts
 * of an angle cell.
 */
#include "transform/CoordinateFields.h"

#include "geodesy/NumberText.h"
#include "platform/vcl/LeadingNumber.h"

namespace {

// A field is a number only as a whole: "12m", "36E" or "0x1A" are texts.
template <class T>
bool ReadWholeField(std::string_view field, T& value)
{
    // ReadLeadingNumber returns how many characters it consumed; it must consume them all, and an
    // empty field is refused before it is called.
    return !field.empty() && ReadLeadingNumber(field, value) == field.size();
}

} // namespace

bool ReadDecimalField(std::string_view field, double& value)
{
    return ReadWholeField(field, value);
}

bool ReadDecimalField(std::string_view field, long double& value)
{
    return ReadWholeField(field, value);
}

String AngleCellText(const long double* values, bool negativeDegrees, int fields, int degreeDecimals)
{
    // Zero or one field both write plain degrees with the degree decimals.
    if (fields < 2)
        return FixedText(values[0], degreeDecimals);
    String degrees = FixedText(values[0], 0);
    // When the whole degrees print as "0" but were written with a minus, the minus is put back so
    // the minutes and seconds still count negative.
    if (negativeDegrees && degrees == "0")
        degrees = "-0";
    if (fields == 2)
        return degrees + " " + FixedText(values[1], degreeDecimals);
    return degrees + " " + FixedText(values[1], 0) + " " + FixedText(values[2], degreeDecimals);
}

String AnglePartsFault(const long double* values, int fields)
{
    // Only the minutes and seconds are checked; the degrees are never checked, and fields beyond
    // three are ignored.
    for (int i = 1; i < fields && i < 3; ++i) {
        const char* part = i == 1 ? "minutes " : "seconds ";
        if (values[i] < 0)
            return part + GeneralText(values[i]) + " are negative";
        if (values[i] >= 60)
            return part + GeneralText(values[i]) + " are not below 60";
    }
    return {};
}
