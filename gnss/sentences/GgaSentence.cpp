#include "gnss/sentences/GgaSentence.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "gnss/sentences/NmeaFields.h"
#include "gnss/sentences/HemisphereAngle.h"
#include "platform/vcl/CLocaleScope.h"

namespace {

// The whole field as a plain decimal number; nothing for an empty field, one with anything else (a blank,
// "nan", a hexadecimal "0x10") and one that is no finite number, also as a double ("1e3080").
std::optional<long double> FieldNumber(std::string_view field)
{
    if (field.empty() || field.size() > 40 || field.find_first_not_of("0123456789+-.eE") != field.npos)
        return std::nullopt;
    char buffer[48];
    field.copy(buffer, field.size());
    buffer[field.size()] = '\0';
    char* end = nullptr;
    const TCLocaleScope cLocale;
    const long double value = std::strtold(buffer, &end);
    if (end != buffer + field.size() || !std::isfinite(static_cast<double>(value)))
        return std::nullopt;
    return value;
}

std::optional<int> FieldInteger(std::string_view field)
{
    const std::optional<long double> number = FieldNumber(field);
    if (!number || *number != std::floor(*number) || std::fabs(*number) > 1e6)
        return std::nullopt;
    return static_cast<int>(*number);
}

// A ddmm.mmmm (dddmm.mmmm) field with its hemisphere letter as signed decimal degrees. The whole minutes stand
// before the '.': a field without it, with fewer than two digits before it or with anything but digits is no
// angle.
std::optional<long double> FieldAngle(std::string_view field, std::string_view hemisphere, THemisphereAxis axis)
{
    const size_t dot = field.find('.');
    if (dot == std::string_view::npos || dot < 2 || field.find_first_not_of("0123456789", dot + 1) != field.npos ||
        field.find_first_not_of("0123456789") != dot)
        return std::nullopt;
    const std::optional<long double> value = FieldNumber(field);
    if (!value || hemisphere.size() != 1)
        return std::nullopt;
    return HemisphereDdmm(*value, hemisphere[0], axis);
}

template <typename T, typename Read>
TGgaField<T> Field(const std::vector<std::string_view>& fields, size_t index, Read read)
{
    TGgaField<T> field;
    if (index < fields.size() && !fields[index].empty()) {
        field.Given = true;
        field.Value = read(fields[index]);
    }
    return field;
}

} // namespace

TGgaSentence ReadGgaSentence(std::string_view sentence)
{
    return ReadGgaFields(NmeaFields(sentence));
}

TGgaSentence ReadGgaFields(const std::vector<std::string_view>& fields)
{
    const auto at = [&fields](size_t index) { return index < fields.size() ? fields[index] : std::string_view(); };
    TGgaSentence gga;
    gga.FieldCount = fields.size();
    gga.Time = FieldNumber(at(1));
    gga.Latitude = FieldAngle(at(2), at(3), THemisphereAxis::Latitude);
    gga.Longitude = FieldAngle(at(4), at(5), THemisphereAxis::Longitude);
    gga.Quality = Field<int>(fields, 6, FieldInteger);
    gga.Satellites = Field<int>(fields, 7, FieldInteger);
    gga.Hdop = Field<long double>(fields, 8, FieldNumber);
    gga.Altitude = Field<long double>(fields, 9, FieldNumber);
    gga.GeoidSeparation = Field<long double>(fields, 11, FieldNumber);
    gga.Age = Field<long double>(fields, 13, FieldNumber);
    gga.Station = String(at(14));
    return gga;
}

bool GgaWithoutFix(const TGgaSentence& gga)
{
    // Quality 0 comes with the receiver's old position, and receivers without a fix may send empty coordinates;
    // a quality that does not read says nothing that could stand for a fix.
    if (gga.FieldCount < GgaFieldsThroughQuality || !gga.Latitude || !gga.Longitude)
        return true;
    return gga.Quality.Given && (!gga.Quality.Value || *gga.Quality.Value <= 0);
}
