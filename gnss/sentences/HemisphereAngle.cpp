#include "gnss/sentences/HemisphereAngle.h"

#include <cmath>

std::optional<long double> HemisphereDegrees(long double degrees, long double minutes, char letter,
                                             THemisphereAxis axis)
{
    const bool latitude = axis == THemisphereAxis::Latitude;
    const char positive = latitude ? 'N' : 'E';
    const char negative = latitude ? 'S' : 'W';
    if (letter != positive && letter != negative)
        return std::nullopt;
    const long double angle = degrees + minutes / 60;
    if (degrees < 0 || minutes < 0 || minutes >= 60 || angle > (latitude ? 90 : 180))
        return std::nullopt;
    return letter == negative ? -angle : angle;
}

std::optional<long double> HemisphereDdmm(long double ddmm, char letter, THemisphereAxis axis)
{
    const long double whole = std::floor(ddmm / 100);
    return HemisphereDegrees(whole, ddmm - 100 * whole, letter, axis);
}
