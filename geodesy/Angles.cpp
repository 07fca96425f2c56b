/*
 * Converts by unit letter: r or R to radians, d or D to degrees, any other unit gives 0.
 */
#include "geodesy/Angles.h"

long double ConvertAngle(long double value, const String& unit)
{
    if (unit == "r" || unit == "R")
        return DegreesToRadians(value);
    if (unit == "d" || unit == "D")
        return RadiansToDegrees(value);
    return 0;
}
