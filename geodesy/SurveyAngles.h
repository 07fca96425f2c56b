#pragma once
// Angles of the survey program's own projection functions, which compute in double precision with the
// geodetic engine's value of π (3.141592653589793).
#include "geodesy/Angles.h"

inline constexpr double SurveyPi = static_cast<double>(EnginePi);

// Degrees to radians: degrees × π / 180.
inline double Radians(double degrees)
{
    return degrees * SurveyPi / 180;
}

// Radians to degrees: radians × 180 / π.
inline double Degrees(double radians)
{
    return radians * 180 / SurveyPi;
}

// A longitude difference (radians) brought into [−π, π] by one step: 2π off when above π, 2π on when below −π.
// Enough for the difference of two longitudes that each lie within [−π, 2π].
inline double WrapLongitude(double difference)
{
    if (difference > SurveyPi)
        return difference - 2 * SurveyPi;
    if (difference < -SurveyPi)
        return difference + 2 * SurveyPi;
    return difference;
}
