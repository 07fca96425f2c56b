#pragma once
// Angle units of the geodetic engine.
#include "platform/vcl/Types.h"

// π as the engine uses it everywhere: the 64-bit value 3.141592653589793 widened to 80 bits, not the longer
// 80-bit constant, so that results match the engine's published values to the last digit.
inline constexpr long double EnginePi = 3.141592653589793;

// Converts an angle between degrees and radians.
// unit "r" or "R": `value` in degrees, result (value × π) / 180 in radians;
// unit "d" or "D": `value` in radians, result (value × 180) / π in degrees;
// any other unit text, the empty one included: 0, without any report.
long double ConvertAngle(long double value, const String& unit);

// ConvertAngle's two conversions without the unit text, for the numeric chains (PointChains.h).
inline long double DegreesToRadians(long double degrees)
{
    return (degrees * EnginePi) / 180;
}
inline long double RadiansToDegrees(long double radians)
{
    return (radians * 180) / EnginePi;
}
