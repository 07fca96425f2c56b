#include "geodesy/Ecef.h"

#include "geodesy/EngineSettings.h"
#include "geodesy/NumberText.h"
#include "geodesy/PointChains.h"

String GeodeticToEcef(long double latitude, long double longitude, long double height, long double a,
                      long double f)
{
    return JoinGeneral(GeodeticToEcefPoint(latitude, longitude, height, a, f), TabSeparator);
}

String EcefToGeodetic(long double x, long double y, long double z, long double a, long double f)
{
    return GeodeticText(EcefToGeodeticPoint(x, y, z, a, f));
}

String GeodeticText(const std::optional<Point3>& geographic)
{
    if (!geographic)
        return String();
    const int degreeDecimals = DegreeDecimals();
    const int distanceDecimals = DistanceDecimals();
    return JoinTexts({FixedText((*geographic)[0], degreeDecimals), FixedText((*geographic)[1], degreeDecimals),
                      FixedText((*geographic)[2], distanceDecimals)},
                     TabSeparator);
}
