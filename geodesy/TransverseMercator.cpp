/*
 * Text front ends of the Transverse Mercator routines. Each function parses its number texts,
 * calls the projection or grid-conversion routine and formats the result point with GridText. Any
 * read or routine failure becomes FailureText. ReadTmInput serves the plain projections. The
 * datum-crossing pair reads only the point here and takes its prepared conversion from
 * PrepareGeoToGrid or PrepareGridToGeo.
 */
#include "geodesy/TransverseMercator.h"

#include <array>

#include "geodesy/EngineSettings.h"
#include "geodesy/NumberText.h"
#include "geodesy/PointChains.h"

namespace {

// The point's two numbers, the TM parameters and one ellipsoid of the pair, all read with "%Lf".
std::optional<std::pair<Point2, TTmProjection>> ReadTmInput(const String& point, const String& tmParameters,
                                                            const String& ellipsoidPair, TmEllipsoid which)
{
    Point2 values{};
    std::array<long double, 5> parameters{};
    std::array<long double, 4> ellipsoids{};
    // If any of the three texts fails to read, no value is returned and the callers give
    // FailureText without projecting.
    if (!ReadAllNumbers(point, values, NumberWidth::Extended)
        || !ReadAllNumbers(tmParameters, parameters, NumberWidth::Extended)
        || !ReadAllNumbers(ellipsoidPair, ellipsoids, NumberWidth::Extended))
        return std::nullopt;
    // Picks indices 0 and 1 (a1, f1) for the first ellipsoid or 2 and 3 (a2, f2) for the second,
    // so the pair text must be readable as four numbers either way.
    const std::size_t first = which == TmEllipsoid::First ? 0 : 2;
    return std::make_pair(values, PrepareTmProjection(parameters, ellipsoids[first], ellipsoids[first + 1]));
}

// An empty result from the projection or conversion routine becomes the failure text.
String GridText(const std::optional<Point2>& point)
{
    return point ? JoinGeneral(*point, BlankSeparator) : FailureText;
}

} // namespace

String GeodeticToTm(const String& geographic, const String& tmParameters, const String& ellipsoidPair)
{
    // The ellipsoid choice is read from the current engine settings on each call, while
    // TmToGeodetic always uses the first.
    const auto in = ReadTmInput(geographic, tmParameters, ellipsoidPair, CurrentEngineSettings().TmProjectionEllipsoid);
    if (!in)
        return FailureText;
    return GridText(ProjectTm(in->second, in->first[0], in->first[1]));
}

String TmToGeodetic(const String& grid, const String& tmParameters, const String& ellipsoidPair)
{
    const auto in = ReadTmInput(grid, tmParameters, ellipsoidPair, TmEllipsoid::First);
    if (!in)
        return FailureText;
    return GridText(UnprojectTm(in->second, in->first[0], in->first[1]));
}

String GeoToGrid(const String& geographic, const String& datumPair, const String& tmParameters,
                 const String& ellipsoidPair)
{
    // The conversion is prepared for this single point, then handled exactly as the many-point
    // overload handles it.
    return GeoToGrid(geographic, PrepareGeoToGrid(datumPair, tmParameters, ellipsoidPair));
}

String GeoToGrid(const String& geographic, const std::optional<TGridConversion>& conversion)
{
    // The point is read as the datum step reads it ("%lf"), the parameters as their steps read them.
    Point2 point{};
    // An unreadable point gives FailureText even when a conversion is prepared.
    if (!ReadAllNumbers(geographic, point, NumberWidth::Double) || !conversion)
        return FailureText;
    return GridText(GeoToGridPoint(*conversion, point[0], point[1]));
}

String GridToGeo(const String& grid, const String& datumPair, const String& tmParameters,
                 const String& ellipsoidPair)
{
    Point2 point{};
    const auto conversion = PrepareGridToGeo(datumPair, tmParameters, ellipsoidPair);
    if (!ReadAllNumbers(grid, point, NumberWidth::Extended) || !conversion)
        return FailureText;
    return GridText(GridToGeoPoint(*conversion, point[0], point[1]));
}
