#include "geodesy/TransverseMercator.h"

#include <array>
#include <cmath>
#include <optional>

#include "geodesy/Angles.h"
#include "geodesy/EngineSettings.h"
#include "geodesy/Helmert.h"
#include "geodesy/NumberText.h"

namespace {

struct TmParameters {
    long double lambda0 = 0; // central meridian, rad
    long double phi0 = 0;    // latitude of origin, rad
    long double k0 = 0;      // scale factor on the central meridian
    long double falseEasting = 0;  // m
    long double falseNorthing = 0; // m
};

struct Ellipsoid {
    long double a = 0;  // semi-major axis, m
    long double e2 = 0; // first eccentricity squared
};

// Reads "CM RL SF FE FN" ("%Lf"), CM and RL from degrees to radians. False when fewer than five numbers.
bool ReadTmParameters(const String& text, TmParameters& parameters)
{
    std::array<long double, 5> v{};
    if (!ReadAllNumbers(text, v, NumberWidth::Extended))
        return false;
    parameters = {ConvertAngle(v[0], "R"), ConvertAngle(v[1], "R"), v[2], v[3], v[4]};
    return true;
}

// Reads the pair "a1 f1 a2 f2" ("%Lf"; a in m, f the flattening) and keeps the ellipsoid `which`, with
// e² = (2 − f)·f. False when fewer than four numbers.
bool ReadEllipsoid(const String& text, TmEllipsoid which, Ellipsoid& ellipsoid)
{
    std::array<long double, 4> v{};
    if (!ReadAllNumbers(text, v, NumberWidth::Extended))
        return false;
    const std::size_t first = which == TmEllipsoid::First ? 0 : 2;
    const long double f = v[first + 1];
    ellipsoid = {v[first], (2 - f) * f};
    return true;
}

// The factor of φ in the meridian arc series, 1 − e²/4 − 3e⁴/64 − 5e⁶/256 (e2 = e², dimensionless).
long double ArcLatitudeFactor(long double e2)
{
    const long double e4 = e2 * e2;
    const long double e6 = e4 * e2;
    return 1 - e2 / 4 - 3 * e4 / 64 - 5 * e6 / 256;
}

// Meridian arc length (m) from the equator to latitude phi (rad, north positive), series to e⁶.
long double MeridianArc(const Ellipsoid& ell, long double phi)
{
    const long double e2 = ell.e2;
    const long double e4 = e2 * e2;
    const long double e6 = e4 * e2;
    return ell.a * (ArcLatitudeFactor(e2) * phi
                    - (3 * e2 / 8 + 3 * e4 / 32 + 45 * e6 / 1024) * sinl(2 * phi)
                    + (15 * e4 / 256 + 45 * e6 / 1024) * sinl(4 * phi) - (35 * e6 / 3072) * sinl(6 * phi));
}

// The powers x, x², .. x⁶ of a series argument.
std::array<long double, 6> Powers(long double x)
{
    const long double x2 = x * x;
    const long double x3 = x2 * x;
    const long double x4 = x2 * x2;
    return {x, x2, x3, x4, x4 * x, x3 * x3};
}

// What both projection directions read: the point's two numbers, the TM parameters and one ellipsoid of the
// pair, all with "%Lf". Nothing when a text holds too few numbers.
struct TmInput {
    std::array<long double, 2> point{};
    TmParameters p;
    Ellipsoid ell;
};

std::optional<TmInput> ReadTmInput(const String& point, const String& tmParameters, const String& ellipsoidPair,
                                   TmEllipsoid which)
{
    TmInput in;
    if (!ReadAllNumbers(point, in.point, NumberWidth::Extended) || !ReadTmParameters(tmParameters, in.p)
        || !ReadEllipsoid(ellipsoidPair, which, in.ell))
        return std::nullopt;
    return in;
}

// Longitude difference reduced to (−π, π].
long double ReducedLongitudeDifference(long double lambda, long double lambda0)
{
    long double d = remainderl(lambda - lambda0, 2 * EnginePi);
    if (d <= -EnginePi)
        d += 2 * EnginePi;
    return d;
}

// The datum step of the grid conversions: geographic "lat lon" on the pair's first datum, at height 0, to the
// second datum; reads back latitude and longitude. False when the step gives no two numbers.
bool DatumStep(const String& geographic, const String& datumPair, std::array<long double, 2>& latLon)
{
    const String shifted = ConvertCoordinates("BLH", geographic + " 0", datumPair);
    return ReadAllNumbers(shifted, latLon, NumberWidth::Extended);
}

} // namespace

String GeodeticToTm(const String& geographic, const String& tmParameters, const String& ellipsoidPair)
{
    const auto in = ReadTmInput(geographic, tmParameters, ellipsoidPair, CurrentEngineSettings().TmProjectionEllipsoid);
    if (!in)
        return FailureText;
    const auto& [point, p, ell] = *in;

    const long double phi = ConvertAngle(point[0], "R");
    const long double lambda = ConvertAngle(point[1], "R");
    const long double ep2 = ell.e2 / (1 - ell.e2);
    const long double sinPhi = sinl(phi);
    const long double cosPhi = cosl(phi);
    const long double tanPhi = tanl(phi);
    const long double t = tanPhi * tanPhi;
    const long double c = ep2 * cosPhi * cosPhi;
    const auto [aa, a2, a3, a4, a5, a6] = Powers(ReducedLongitudeDifference(lambda, p.lambda0) * cosPhi);
    const long double n = ell.a / sqrtl(1 - ell.e2 * sinPhi * sinPhi);

    const long double easting =
        p.k0 * n * (aa + (1 - t + c) * a3 / 6 + (5 - 18 * t + t * t + 72 * c - 58 * ep2) * a5 / 120)
        + p.falseEasting;
    const long double northing =
        p.k0
            * (MeridianArc(ell, phi) - MeridianArc(ell, p.phi0)
               + n * tanPhi
                     * (a2 / 2 + (5 - t + 9 * c + 4 * c * c) * a4 / 24
                        + (61 - 58 * t + t * t + 600 * c - 330 * ep2) * a6 / 720))
        + p.falseNorthing;
    return JoinGeneral({easting, northing}, BlankSeparator);
}

String TmToGeodetic(const String& grid, const String& tmParameters, const String& ellipsoidPair)
{
    const auto in = ReadTmInput(grid, tmParameters, ellipsoidPair, TmEllipsoid::First);
    if (!in)
        return FailureText;
    const auto& [point, p, ell] = *in;

    const long double e2 = ell.e2;
    const long double ep2 = e2 / (1 - e2);
    const long double root = sqrtl(1 - e2);
    const long double e1 = (1 - root) / (1 + root);
    const long double m = (point[1] - p.falseNorthing) / p.k0 + MeridianArc(ell, p.phi0);
    const long double mu = m / (ell.a * ArcLatitudeFactor(e2));
    const long double phi1 = mu + (3 * e1 / 2 - 27 * powl(e1, 3) / 32) * sinl(2 * mu)
                             + (21 * e1 * e1 / 16 - 55 * powl(e1, 4) / 32) * sinl(4 * mu)
                             + (151 * powl(e1, 3) / 96) * sinl(6 * mu) + (1097 * powl(e1, 4) / 512) * sinl(8 * mu);

    const long double sin1 = sinl(phi1);
    const long double cos1 = cosl(phi1);
    const long double tan1 = tanl(phi1);
    const long double t1 = tan1 * tan1;
    const long double c1 = ep2 * cos1 * cos1;
    const long double w = 1 - e2 * sin1 * sin1;
    const long double n1 = ell.a / sqrtl(w);
    const long double r1 = ell.a * (1 - e2) / powl(w, 1.5L);
    const auto [d, d2, d3, d4, d5, d6] = Powers((point[0] - p.falseEasting) / (n1 * p.k0));

    const long double phi =
        phi1
        - (n1 * tan1 / r1)
              * (d2 / 2 - (5 + 3 * t1 + 10 * c1 - 4 * c1 * c1 - 9 * ep2) * d4 / 24
                 + (61 + 90 * t1 + 298 * c1 + 45 * t1 * t1 - 252 * ep2 - 3 * c1 * c1) * d6 / 720);
    const long double lambda =
        p.lambda0
        + (d - (1 + 2 * t1 + c1) * d3 / 6 + (5 - 2 * c1 + 28 * t1 - 3 * c1 * c1 + 8 * ep2 + 24 * t1 * t1) * d5 / 120)
              / cos1;
    return JoinGeneral({ConvertAngle(phi, "D"), ConvertAngle(lambda, "D")}, BlankSeparator);
}

String GeoToGrid(const String& geographic, const String& datumPair, const String& tmParameters,
                 const String& ellipsoidPair)
{
    std::array<long double, 2> latLon{};
    {
        // The datum step's geographic text is only an intermediate here: rounded to the output decimals it
        // would move the grid point by metres at 4 decimals, so it keeps all the digits the engine writes.
        EngineSettings fullPrecision = CurrentEngineSettings();
        fullPrecision.UDeg = [] { return String("15"); };
        const TScopedEngineSettings scope(std::move(fullPrecision));
        if (!DatumStep(geographic, datumPair, latLon))
            return FailureText;
    }
    return GeodeticToTm(JoinGeneral(latLon, BlankSeparator), tmParameters, ellipsoidPair);
}

String GridToGeo(const String& grid, const String& datumPair, const String& tmParameters,
                 const String& ellipsoidPair)
{
    std::array<long double, 2> latLon{};
    if (!DatumStep(TmToGeodetic(grid, tmParameters, ellipsoidPair), datumPair, latLon))
        return FailureText;
    return JoinGeneral(latLon, BlankSeparator);
}
