#include "geodesy/Ecef.h"

#include <cmath>

#include "geodesy/Angles.h"
#include "geodesy/EngineSettings.h"
#include "geodesy/NumberText.h"

namespace {

// Below this |cos φ| the point is taken as on the polar axis: p / cos φ no longer gives a usable height.
constexpr long double PoleCosineLimit = 1e-10L;

} // namespace

String GeodeticToEcef(long double latitude, long double longitude, long double height, long double a,
                      long double f)
{
    const long double e2 = f * (2 - f);
    const long double phi = ConvertAngle(latitude, "R");
    const long double lambda = ConvertAngle(longitude, "R");
    const long double sinPhi = sinl(phi);
    const long double n = a / sqrtl(1 - e2 * sinPhi * sinPhi);
    const long double x = (n + height) * cosl(phi) * cosl(lambda);
    const long double y = (n + height) * cosl(phi) * sinl(lambda);
    const long double z = (n * (1 - e2) + height) * sinPhi;
    return JoinGeneral({x, y, z}, TabSeparator);
}

String EcefToGeodetic(long double x, long double y, long double z, long double a, long double f)
{
    const long double e2 = f * (2 - f);
    const long double p = sqrtl(x * x + y * y);
    long double phi = 0;
    long double phiPrev = 1e-9L;
    long double lambda = 0;
    long double h = 0;
    for (int iteration = 0; fabsl(phi - phiPrev) > 1e-12L && iteration < 100; ++iteration) {
        phiPrev = phi;
        const long double sinPrev = sinl(phiPrev);
        const long double n = a / sqrtl(1 - e2 * sinPrev * sinPrev);
        phi = atanl((z / p) / (1 - e2 * n / (n + h)));
        lambda = atan2l(y, x);
        const long double cosPhi = cosl(phi);
        if (std::isnan(cosPhi) || fabsl(cosPhi) <= PoleCosineLimit)
            return String();
        const long double sinPhi = sinl(phi);
        h = p / cosPhi - a / sqrtl(1 - e2 * sinPhi * sinPhi);
    }
    const int degreeDecimals = DegreeDecimals();
    const int distanceDecimals = DistanceDecimals();
    return JoinTexts({FixedText(ConvertAngle(phi, "D"), degreeDecimals),
                      FixedText(ConvertAngle(lambda, "D"), degreeDecimals), FixedText(h, distanceDecimals)},
                     TabSeparator);
}
