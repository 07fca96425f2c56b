#include "geodesy/Angles.h"

long double ConvertAngle(long double value, const String& unit)
{
    if (unit == "r" || unit == "R")
        return (value * EnginePi) / 180;
    if (unit == "d" || unit == "D")
        return (value * 180) / EnginePi;
    return 0;
}
