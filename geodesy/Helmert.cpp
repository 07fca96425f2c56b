#include "geodesy/Helmert.h"

#include <array>

#include "geodesy/Ecef.h"
#include "geodesy/NumberText.h"
#include "geodesy/PointChains.h"

namespace {

String EcefText(const Point3& xyz)
{
    return JoinGeneral(xyz, TabSeparator);
}

// The result of a chain that ends on `datum`: the ECEF text for mode "XYZ", otherwise the geographic text
// (EcefToGeodetic) on the datum's ellipsoid. The failure text "0" when the chain gave no point.
String InMode(const String& mode, const std::optional<Point3>& ecef, const TDatum& datum)
{
    if (!ecef)
        return FailureText;
    if (mode == "XYZ")
        return EcefText(*ecef);
    return EcefToGeodetic((*ecef)[0], (*ecef)[1], (*ecef)[2], datum.a, datum.f);
}

} // namespace

String HelmertTransform(const String& direction, const String& input)
{
    std::array<long double, 10> v{};
    if (!ReadAllNumbers(input, v, NumberWidth::Double))
        return FailureText;
    const THelmertShift shift = PrepareHelmertShift({v[3], v[4], v[5], v[6], v[7], v[8], v[9]});
    const Point3 xyz = {v[0], v[1], v[2]};
    if (direction == "WGS")
        return EcefText(ShiftToWgs(shift, xyz));
    const auto local = ShiftFromWgs(shift, xyz);
    return local ? EcefText(*local) : FailureText;
}

String ConvertCoordinates(const String& mode, const String& geographic, const String& datumPair)
{
    std::array<long double, 3> point{};
    const auto chain = PrepareGeographicChain(datumPair);
    if (!ReadAllNumbers(geographic, point, NumberWidth::Double) || !chain)
        return FailureText;
    const Point3 ecef = GeodeticToEcefPoint(point[0], point[1], point[2], chain->From.a, chain->From.f);
    return InMode(mode, ChainEcef(*chain, ecef), chain->To);
}

String ConvertEcefCoordinates(const String& mode, const String& ecef, const String& datumPair)
{
    std::array<long double, 3> point{};
    const auto chain = PrepareEcefChain(datumPair);
    if (!chain || !ReadAllNumbers(ecef, point, NumberWidth::Double))
        return FailureText;
    return InMode(mode, ChainEcef(*chain, point), chain->To);
}
