/*
 * Reads angle texts into signed decimal degrees in two stages. ReadAngleText walks the text field
 * by field, splitting at separators and the degree sign, reads each number with ReadLeadingNumber,
 * and catches a hemisphere letter that is glued to or follows the last number, collecting
 * everything in an AngleParts. ReadAngleParts then checks the minutes and seconds, the letter
 * against the axis and the sign, adds the fields up and checks the range. ParseDms and
 * ParseAngleText wrap ReadAngleText and give 0 or NaN for a refused text.
 */
#include "geodesy/AngleReading.h"

#include <cfloat>
#include <cmath>
#include <limits>

#include "geodesy/NumberText.h"
#include "platform/vcl/LeadingNumber.h"
#include "platform/vcl/SysUtils.h"

namespace {

bool IsAngleSeparator(char c)
{
    // Apostrophes and quotes separate too, so 41°30'15" splits into the three fields 41, 30 and
    // 15.
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f' || c == ',' || c == ':' ||
           c == ';' || c == '\'' || c == '"';
}

// The degree sign in UTF-8.
constexpr std::string_view DegreeSign = "\xC2\xB0";

void SkipSeparators(std::string_view& rest)
{
    for (;;) {
        // Loops because separators and degree signs may come in any mix and number.
        if (!rest.empty() && IsAngleSeparator(rest[0]))
            rest.remove_prefix(1);
        else if (rest.substr(0, DegreeSign.size()) == DegreeSign)
            rest.remove_prefix(DegreeSign.size());
        else
            return;
    }
}

bool EndsField(std::string_view rest)
{
    // Bounds a number's field, and tells a lone hemisphere letter from a word such as "North",
    // whose N does not end a field.
    return rest.empty() || IsAngleSeparator(rest[0]) || rest.substr(0, DegreeSign.size()) == DegreeSign;
}

AngleReading Refused(String fault, bool notNumber = false)
{
    AngleReading reading;
    reading.Fault = std::move(fault);
    reading.NotNumber = notNumber;
    return reading;
}

String Quoted(std::string_view text)
{
    return "\"" + String(text) + "\"";
}

} // namespace

bool IsHemisphereLetter(char c)
{
    switch (c) {
    case 'N': case 'E': case 'S': case 'W': case 'n': case 'e': case 's': case 'w':
        return true;
    default:
        return false;
    }
}

AngleReading ReadAngleParts(const AngleParts& parts, AngleAxis axis)
{
    // Only minutes and seconds are checked; the degrees in Values[0] may be any size here, and the
    // range test comes later.
    for (int i = 1; i < parts.Count && i < 3; ++i) {
        const long double value = parts.Values[static_cast<std::size_t>(i)];
        const char* part = i == 1 ? "minutes " : "seconds ";
        if (value < 0)
            return Refused(part + GeneralText(value) + " are negative");
        if (value >= 60)
            return Refused(part + GeneralText(value) + " are not below 60");
    }
    // Clearing bit 0x20 upper-cases an ASCII letter; a Hemisphere of 0 stays 0, so it never reads
    // as S or W.
    const char letter = static_cast<char>(parts.Hemisphere & ~0x20); // upper case
    if (parts.Hemisphere != 0) {
        if ((axis == AngleAxis::Latitude && letter != 'N' && letter != 'S') ||
            (axis == AngleAxis::Longitude && letter != 'E' && letter != 'W'))
            return Refused(String("letter ") + parts.Hemisphere + " is no hemisphere of a " +
                           (axis == AngleAxis::Latitude ? "latitude" : "longitude"));
        if (parts.MinusDegrees)
            return Refused(String("minus sign and hemisphere letter ") + parts.Hemisphere + " both give its side");
    }
    // The degrees' own sign is dropped and given back from MinusDegrees or S/W, so "-0 30" gives
    // -0.5 and "-10 30" gives -10.5.
    long double degrees = std::fabs(parts.Values[0]);
    if (parts.Count > 1)
        degrees += parts.Values[1] / 60;
    if (parts.Count > 2)
        degrees += parts.Values[2] / 3600;
    const bool negative = parts.MinusDegrees || letter == 'S' || letter == 'W';
    // Either has limit 0 and skips the range test; on a latitude exactly 90 passes and 90.0001
    // does not.
    const int limit = axis == AngleAxis::Latitude ? 90 : axis == AngleAxis::Longitude ? 180 : 0;
    if (limit > 0 && degrees > limit) {
        AngleReading beyond = Refused(GeneralText(negative ? -degrees : degrees) + " lies beyond " +
                                      IntToStr(limit) + " degrees");
        beyond.BeyondRange = true;
        return beyond;
    }
    AngleReading reading;
    reading.Fields = parts.Count;
    reading.Degrees = negative ? -degrees : degrees;
    return reading;
}

AngleReading ReadAngleText(std::string_view text, AngleAxis axis)
{
    AngleParts parts;
    std::string_view rest = text;
    SkipSeparators(rest);
    while (!rest.empty()) {
        // SkipSeparators ran after the letter, so any text still left is a fault.
        if (parts.Hemisphere != 0)
            return Refused("has text after its hemisphere letter", true);
        // A letter counts only after a number and only when it ends its field, so a letter before
        // any number is tried as a number.
        if (IsHemisphereLetter(rest[0]) && parts.Count > 0 && EndsField(rest.substr(1))) {
            parts.Hemisphere = rest[0];
            rest.remove_prefix(1);
            SkipSeparators(rest);
            continue;
        }
        if (parts.Count == 3)
            return Refused("holds more than degrees, minutes and seconds", true);
        long double value = 0;
        // A length of 0 means no number starts here; the field still runs to the next separator,
        // so the refusal can quote it whole.
        const std::size_t length = ReadLeadingNumber(rest, value);
        std::size_t end = length;
        while (end < rest.size() && !EndsField(rest.substr(end)))
            ++end;
        const std::string_view field = rest.substr(0, end);
        // A hemisphere letter may be glued to the number.
        const bool glued = length > 0 && end == length + 1 && IsHemisphereLetter(rest[length]);
        // A magnitude above DBL_MAX is refused, even though a long double could hold it.
        if (length == 0 || (end != length && !glued) || std::fabs(value) > DBL_MAX)
            return Refused(Quoted(glued ? field.substr(0, length) : field) + " is not a number", true);
        // Only the degrees' first character sets the sign; a minus on the minutes stays in their
        // value, and ReadAngleParts refuses it.
        if (parts.Count == 0)
            parts.MinusDegrees = rest[0] == '-';
        parts.Values[static_cast<std::size_t>(parts.Count++)] = value;
        if (glued)
            parts.Hemisphere = rest[length];
        rest.remove_prefix(end);
        SkipSeparators(rest);
    }
    if (parts.Count == 0)
        return Refused("holds no number", true);
    return ReadAngleParts(parts, axis);
}

long double ParseDms(std::string_view text, AngleAxis axis)
{
    const AngleReading angle = ReadAngleText(text, axis);
    return angle.Read() ? angle.Degrees : 0;
}

long double ParseAngleText(std::string_view text, AngleAxis axis)
{
    const AngleReading angle = ReadAngleText(text, axis);
    return angle.Read() ? angle.Degrees : std::numeric_limits<long double>::quiet_NaN();
}
