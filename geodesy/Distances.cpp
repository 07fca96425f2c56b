#include "geodesy/Distances.h"

#include <cmath>

#include "geodesy/Angles.h"

namespace {

// Degrees to radians with the engine's π, as value × π / 180.
long double Radians(long double degrees)
{
    return degrees * EnginePi / 180;
}

} // namespace

long double VincentyDistance(long double a, long double f, long double latitude1, long double longitude1,
                             long double latitude2, long double longitude2)
{
    const long double b = (1 - f) * a;
    const long double u1 = atanl((1 - f) * tanl(Radians(latitude1)));
    const long double u2 = atanl((1 - f) * tanl(Radians(latitude2)));
    const long double sinU1 = sinl(u1), cosU1 = cosl(u1);
    const long double sinU2 = sinl(u2), cosU2 = cosl(u2);
    const long double l = Radians(longitude2) - Radians(longitude1);

    long double lambda = l;
    long double lambdaPrev = l + 1e-5L;
    long double sinSigma = 0, cosSigma = 1, sigma = 0, cos2Alpha = 1, cos2SigmaM = 0;
    for (int iteration = 0; fabsl(lambda - lambdaPrev) > 1e-12L && iteration < 100; ++iteration) {
        lambdaPrev = lambda;
        const long double sinLambda = sinl(lambda), cosLambda = cosl(lambda);
        const long double t1 = cosU2 * sinLambda;
        const long double t2 = cosU1 * sinU2 - sinU1 * cosU2 * cosLambda;
        sinSigma = sqrtl(t1 * t1 + t2 * t2);
        cosSigma = sinU1 * sinU2 + cosU1 * cosU2 * cosLambda;
        sigma = atan2l(sinSigma, cosSigma);
        const long double sinAlpha = sigma == 0 ? 0 : cosU1 * cosU2 * sinLambda / sinSigma;
        const long double cosAlpha = cosl(asinl(sinAlpha));
        cos2Alpha = cosAlpha * cosAlpha;
        cos2SigmaM = cos2Alpha == 0 ? 0 : cosSigma - 2 * sinU1 * sinU2 / cos2Alpha;
        const long double c = (f / 16) * cos2Alpha * (4 + f * (4 - 3 * cos2Alpha));
        lambda = l
                 + (1 - c) * f * sinAlpha
                       * (sigma + c * sinSigma * (cos2SigmaM + c * cosSigma * (2 * cos2SigmaM * cos2SigmaM - 1)));
    }

    const long double u2sq = cos2Alpha * (a * a - b * b) / (b * b);
    const long double bigA = 1 + (u2sq / 16384) * (4096 + u2sq * (-768 + u2sq * (320 - 175 * u2sq)));
    const long double bigB = (u2sq / 1024) * (256 + u2sq * (-128 + u2sq * (74 - 47 * u2sq)));
    const long double deltaSigma =
        bigB * sinSigma
        * (cos2SigmaM
           + (bigB / 4)
                 * (cosSigma * (2 * cos2SigmaM * cos2SigmaM - 1)
                    - (bigB / 6) * cos2SigmaM * (4 * sinSigma * sinSigma - 3) * (4 * cos2SigmaM * cos2SigmaM - 3)));
    return b * bigA * (sigma - deltaSigma);
}

double PointDistance(double x1, double y1, double x2, double y2)
{
    const long double dx = static_cast<long double>(x2) - x1;
    const long double dy = static_cast<long double>(y2) - y1;
    return static_cast<double>(sqrtl(dx * dx + dy * dy));
}
