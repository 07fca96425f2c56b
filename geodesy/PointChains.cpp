#include "geodesy/PointChains.h"

#include <cmath>

#include "geodesy/Angles.h"
#include "geodesy/LongDoubleMatrix.h"
#include "geodesy/NumberText.h"

namespace {

// sin and cos of an angle in 80 bits by the floating-point unit's own instruction, within an ulp of the
// library's functions and at a third of their cost (the points of a file pass here three times each). The
// instruction reduces its argument with a 66-bit π, exact enough for the angles of the earth; far larger
// ones, and those it does not take at all (2⁶³ and up, NaN), go to the library.
void SinCos(long double x, long double& sine, long double& cosine)
{
    if (!(fabsl(x) <= 1e4L)) {
        sincosl(x, &sine, &cosine);
        return;
    }
    __asm__("fsincos" : "=t"(cosine), "=u"(sine) : "0"(x));
}

// An angle (rad) with its sine and cosine.
struct TAngle {
    long double Value, Sin, Cos;
};

TAngle AngleOf(long double degrees)
{
    TAngle angle{DegreesToRadians(degrees), 0, 0};
    SinCos(angle.Value, angle.Sin, angle.Cos);
    return angle;
}

// ECEF (m) of a latitude and longitude and a height (m) on the ellipsoid a, e2.
Point3 EcefOf(const TAngle& phi, const TAngle& lambda, long double height, long double a, long double e2)
{
    const long double n = a / sqrtl(1 - e2 * phi.Sin * phi.Sin);
    const long double x = (n + height) * phi.Cos * lambda.Cos;
    const long double y = (n + height) * phi.Cos * lambda.Sin;
    const long double z = (n * (1 - e2) + height) * phi.Sin;
    return {x, y, z};
}

// `angle` turned by the angle whose tangent is numerator / denominator, for the small turns of a datum shift:
// by the series u − u³/3 + u⁵/5, whose next term stays below 2e-22 rad up to 1e-3 rad, without the arc tangent
// of the whole angle. Nothing for a larger turn or one beyond a quarter turn (a denominator not above 0).
std::optional<long double> TurnedBy(long double angle, long double numerator, long double denominator)
{
    if (!(denominator > 0))
        return std::nullopt;
    const long double u = numerator / denominator;
    if (!(fabsl(u) <= 1e-3L))
        return std::nullopt;
    const long double u2 = u * u;
    return angle + (u - u * u2 / 3 + u * u2 * u2 / 5);
}

// Below this |cos φ| the point is taken as on the polar axis: p / cos φ no longer gives a usable height.
constexpr long double PoleCosineLimit = 1e-10L;

// The geodetic latitude's tangent of a point at distance p (m) from the polar axis and z (m) from the equator
// plane, on the ellipsoid a, e2; nothing on or next to the polar axis. Iterated as tan φ = z / (p − e²·N·cos φ),
// where N·cos φ = a / s with s = √(1 + (1 − e²)·tan²φ): z·s / (p·s − e²·a), one root and one division a turn, no
// sine; the first turn takes latitude and height
// 0, and the iteration ends when the latitude changes by at most 1e-12 rad, the change of two latitudes being
// atan((t − t')/(1 + t·t')).
std::optional<long double> GeodeticLatitudeTangent(long double p, long double z, long double a, long double e2)
{
    // |cos φ| = 1/√(1 + tan²φ) at or below the limit.
    constexpr long double PoleTangentSquare = 1 / (PoleCosineLimit * PoleCosineLimit) - 1;
    long double tanPhi = (z / p) / (1 - e2);
    long double previous = 0;
    for (int iteration = 1;; ++iteration) {
        const long double square = tanPhi * tanPhi;
        if (std::isnan(tanPhi) || square >= PoleTangentSquare)
            return std::nullopt;
        if (fabsl(tanPhi - previous) <= 1e-12L * fabsl(1 + tanPhi * previous) || iteration >= 100)
            return tanPhi;
        previous = tanPhi;
        const long double root = sqrtl(1 + (1 - e2) * square);
        tanPhi = z * root / (p * root - e2 * a);
    }
}

// The datum of a pair text's 18 numbers that starts at `base` (0 or 9).
TDatum DatumAt(const std::array<long double, 18>& v, std::size_t base)
{
    TDatum datum{v[base], v[base + 1], {}};
    for (std::size_t i = 0; i < 7; ++i)
        datum.ToWgs[i] = v[base + 2 + i];
    return datum;
}

// The two datums of a DatumPairText; nothing when it holds fewer than 18 numbers.
std::optional<std::pair<TDatum, TDatum>> ReadDatumPair(const String& text, NumberWidth width)
{
    std::array<long double, 18> v{};
    if (!ReadAllNumbers(text, v, width))
        return std::nullopt;
    return std::make_pair(DatumAt(v, 0), DatumAt(v, 9));
}

// The meridian arc series' factors of φ, sin 2φ, sin 4φ and sin 6φ, to e⁶ (e2 = e², dimensionless).
std::array<long double, 4> ArcSeries(long double e2)
{
    const long double e4 = e2 * e2;
    const long double e6 = e4 * e2;
    return {1 - e2 / 4 - 3 * e4 / 64 - 5 * e6 / 256, 3 * e2 / 8 + 3 * e4 / 32 + 45 * e6 / 1024,
            15 * e4 / 256 + 45 * e6 / 1024, 35 * e6 / 3072};
}

// Meridian arc length (m) from the equator to latitude phi (rad, north positive); sinPhi and cosPhi are its
// sine and cosine, from which the multiple angles come without further sines.
long double MeridianArc(const TTmProjection& tm, long double phi, long double sinPhi, long double cosPhi)
{
    const long double sin2 = 2 * sinPhi * cosPhi;
    const long double cos2 = (cosPhi - sinPhi) * (cosPhi + sinPhi);
    const long double sin4 = 2 * sin2 * cos2;
    const long double cos4 = (cos2 - sin2) * (cos2 + sin2);
    const long double sin6 = sin4 * cos2 + cos4 * sin2;
    return tm.A * (tm.ArcFactor * phi - tm.ArcSin2 * sin2 + tm.ArcSin4 * sin4 - tm.ArcSin6 * sin6);
}

// The powers x, x², .. x⁶ of a series argument.
std::array<long double, 6> Powers(long double x)
{
    const long double x2 = x * x;
    const long double x3 = x2 * x;
    const long double x4 = x2 * x2;
    return {x, x2, x3, x4, x4 * x, x3 * x3};
}

// Longitude difference reduced to (−π, π].
long double ReducedLongitudeDifference(long double lambda, long double lambda0)
{
    long double d = lambda - lambda0;
    // Within half a turn the remainder is the difference itself, exactly: the library call only beyond.
    if (!(fabsl(d) <= EnginePi))
        d = remainderl(d, 2 * EnginePi);
    if (d <= -EnginePi)
        d += 2 * EnginePi;
    return d;
}

// A latitude (rad) with its sine, cosine and tangent.
struct TLatitude {
    long double Phi, Sin, Cos, Tan;
};

// The projection of a latitude and a longitude difference from the central meridian (rad, within half a turn).
Point2 ProjectTmAt(const TTmProjection& tm, const TLatitude& latitude, long double longitudeDifference)
{
    const auto [phi, sinPhi, cosPhi, tanPhi] = latitude;
    const long double ep2 = tm.Ep2;
    const long double t = tanPhi * tanPhi;
    const long double c = ep2 * cosPhi * cosPhi;
    const auto [aa, a2, a3, a4, a5, a6] = Powers(longitudeDifference * cosPhi);
    const long double n = tm.A / sqrtl(1 - tm.E2 * sinPhi * sinPhi);

    const long double easting =
        tm.K0 * n * (aa + (1 - t + c) * a3 * (1 / 6.0L) + (5 - 18 * t + t * t + 72 * c - 58 * ep2) * a5 * (1 / 120.0L))
        + tm.FalseEasting;
    const long double northing =
        tm.K0
            * (MeridianArc(tm, phi, sinPhi, cosPhi) - tm.Arc0
               + n * tanPhi
                     * (a2 / 2 + (5 - t + 9 * c + 4 * c * c) * a4 * (1 / 24.0L)
                        + (61 - 58 * t + t * t + 600 * c - 330 * ep2) * a6 * (1 / 720.0L)))
        + tm.FalseNorthing;
    return {easting, northing};
}

// Within one datum a point in the usual ranges stays as it is: the way through ECEF and back would only add
// rounding. Others take that way, which brings a longitude into range and refuses the poles.
bool StaysGeographic(const TDatumChain& chain, long double latitude, long double longitude)
{
    return chain.SameDatum && chain.ToShift.Invertible && fabsl(latitude) < 89.9L && fabsl(longitude) < 180;
}

// The TM parameters "CM RL SF FE FN" and the ellipsoid `which` of "a1 f1 a2 f2", both read with "%Lf".
std::optional<TTmProjection> ReadProjection(const String& tmParameters, const String& ellipsoidPair,
                                            TmEllipsoid which)
{
    std::array<long double, 5> parameters{};
    std::array<long double, 4> ellipsoids{};
    if (!ReadAllNumbers(tmParameters, parameters, NumberWidth::Extended)
        || !ReadAllNumbers(ellipsoidPair, ellipsoids, NumberWidth::Extended))
        return std::nullopt;
    const std::size_t first = which == TmEllipsoid::First ? 0 : 2;
    return PrepareTmProjection(parameters, ellipsoids[first], ellipsoids[first + 1]);
}

std::optional<TGridConversion> PrepareGridConversion(const String& datumPair, const String& tmParameters,
                                                     const String& ellipsoidPair, TmEllipsoid which)
{
    const auto chain = PrepareGeographicChain(datumPair);
    const auto projection = ReadProjection(tmParameters, ellipsoidPair, which);
    if (!chain || !projection)
        return std::nullopt;
    return TGridConversion{*chain, *projection};
}

} // namespace

THelmertShift PrepareHelmertShift(const std::array<long double, 7>& parameters)
{
    const auto [ppm, rx, ry, rz, dx, dy, dz] = parameters;
    THelmertShift shift;
    shift.K = ppm * 1e-6L + 1;
    shift.R = CoordinateFrameRotation(DegreesToRadians(rx / 3600), DegreesToRadians(ry / 3600),
                                      DegreesToRadians(rz / 3600));
    shift.D = {dx, dy, dz};
    ScopedMatrix m(MatrixAllocate(3, 3), 3);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            m.get()[i][j] = shift.K * shift.R[i][j];
    try {
        MatrixInvert(m.get(), 3);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                shift.Inverse[i][j] = m.get()[i][j];
        shift.Invertible = true;
    } catch (const ESingularMatrix&) {
        shift.Invertible = false; // a scale of zero (ppm = −1e6) has no inverse
    }
    return shift;
}

Point3 ShiftToWgs(const THelmertShift& shift, const Point3& xyz)
{
    const Point3 rotated = Rotate(shift.R, xyz);
    return {rotated[0] * shift.K + shift.D[0], rotated[1] * shift.K + shift.D[1], rotated[2] * shift.K + shift.D[2]};
}

std::optional<Point3> ShiftFromWgs(const THelmertShift& shift, const Point3& xyz)
{
    if (!shift.Invertible)
        return std::nullopt;
    const Point3 moved = {xyz[0] - shift.D[0], xyz[1] - shift.D[1], xyz[2] - shift.D[2]};
    Point3 out{};
    for (int i = 0; i < 3; ++i) {
        long double sum = 0; // accumulated as the matrix product does
        for (int l = 0; l < 3; ++l)
            sum += shift.Inverse[i][l] * moved[l];
        out[i] = sum;
    }
    return out;
}

Point3 GeodeticToEcefPoint(long double latitude, long double longitude, long double height, long double a,
                           long double f)
{
    return EcefOf(AngleOf(latitude), AngleOf(longitude), height, a, f * (2 - f));
}

std::optional<Point3> EcefToGeodeticPoint(long double x, long double y, long double z, long double a, long double f)
{
    const long double e2 = f * (2 - f);
    const long double p = sqrtl(x * x + y * y);
    const auto tanPhi = GeodeticLatitudeTangent(p, z, a, e2);
    if (!tanPhi)
        return std::nullopt;
    const long double cosPhi = 1 / sqrtl(1 + *tanPhi * *tanPhi);
    const long double sinPhi = *tanPhi * cosPhi;
    const long double h = p / cosPhi - a / sqrtl(1 - e2 * sinPhi * sinPhi);
    return Point3{RadiansToDegrees(atanl(*tanPhi)), RadiansToDegrees(atan2l(y, x)), h};
}

TDatumChain PrepareDatumChain(const TDatum& from, const TDatum& to)
{
    return {from, to, PrepareHelmertShift(from.ToWgs), PrepareHelmertShift(to.ToWgs),
            from.a == to.a && from.f == to.f && from.ToWgs == to.ToWgs};
}

std::optional<Point3> ChainEcef(const TDatumChain& chain, const Point3& ecef)
{
    return ShiftFromWgs(chain.ToShift, ShiftToWgs(chain.FromShift, ecef));
}

std::optional<Point3> ChainGeographic(const TDatumChain& chain, const Point3& geographic)
{
    if (StaysGeographic(chain, geographic[0], geographic[1]))
        return geographic;
    const auto ecef = ChainEcef(
        chain, GeodeticToEcefPoint(geographic[0], geographic[1], geographic[2], chain.From.a, chain.From.f));
    if (!ecef)
        return std::nullopt;
    return EcefToGeodeticPoint((*ecef)[0], (*ecef)[1], (*ecef)[2], chain.To.a, chain.To.f);
}

TTmProjection PrepareTmProjection(const std::array<long double, 5>& parameters, long double a, long double f)
{
    TTmProjection tm;
    tm.Lambda0 = DegreesToRadians(parameters[0]);
    tm.Phi0 = DegreesToRadians(parameters[1]);
    tm.K0 = parameters[2];
    tm.FalseEasting = parameters[3];
    tm.FalseNorthing = parameters[4];
    tm.A = a;
    tm.E2 = (2 - f) * f;
    tm.Ep2 = tm.E2 / (1 - tm.E2);
    const auto series = ArcSeries(tm.E2);
    tm.ArcFactor = series[0];
    tm.ArcSin2 = series[1];
    tm.ArcSin4 = series[2];
    tm.ArcSin6 = series[3];
    long double sinPhi0 = 0, cosPhi0 = 0;
    sincosl(tm.Phi0, &sinPhi0, &cosPhi0);
    tm.Arc0 = MeridianArc(tm, tm.Phi0, sinPhi0, cosPhi0);
    const long double root = sqrtl(1 - tm.E2);
    const long double e1 = (1 - root) / (1 + root);
    tm.FootSin2 = 3 * e1 / 2 - 27 * powl(e1, 3) / 32;
    tm.FootSin4 = 21 * e1 * e1 / 16 - 55 * powl(e1, 4) / 32;
    tm.FootSin6 = 151 * powl(e1, 3) / 96;
    tm.FootSin8 = 1097 * powl(e1, 4) / 512;
    tm.ArcRadius = a * tm.ArcFactor;
    tm.MeridianRadiusFactor = a * (1 - tm.E2);
    return tm;
}

Point2 ProjectTm(const TTmProjection& tm, long double latitude, long double longitude)
{
    const long double phi = DegreesToRadians(latitude);
    long double sinPhi = 0, cosPhi = 0;
    SinCos(phi, sinPhi, cosPhi);
    return ProjectTmAt(tm, {phi, sinPhi, cosPhi, sinPhi / cosPhi},
                       ReducedLongitudeDifference(DegreesToRadians(longitude), tm.Lambda0));
}

Point2 UnprojectTm(const TTmProjection& tm, long double easting, long double northing)
{
    const long double e2 = tm.E2;
    const long double ep2 = tm.Ep2;
    const long double m = (northing - tm.FalseNorthing) / tm.K0 + tm.Arc0;
    const long double mu = m / tm.ArcRadius;
    const long double phi1 = mu + tm.FootSin2 * sinl(2 * mu) + tm.FootSin4 * sinl(4 * mu) + tm.FootSin6 * sinl(6 * mu)
                             + tm.FootSin8 * sinl(8 * mu);

    const long double sin1 = sinl(phi1);
    const long double cos1 = cosl(phi1);
    const long double tan1 = tanl(phi1);
    const long double t1 = tan1 * tan1;
    const long double c1 = ep2 * cos1 * cos1;
    const long double w = 1 - e2 * sin1 * sin1;
    const long double n1 = tm.A / sqrtl(w);
    const long double r1 = tm.MeridianRadiusFactor / powl(w, 1.5L);
    const auto [d, d2, d3, d4, d5, d6] = Powers((easting - tm.FalseEasting) / (n1 * tm.K0));

    const long double phi =
        phi1
        - (n1 * tan1 / r1)
              * (d2 / 2 - (5 + 3 * t1 + 10 * c1 - 4 * c1 * c1 - 9 * ep2) * d4 / 24
                 + (61 + 90 * t1 + 298 * c1 + 45 * t1 * t1 - 252 * ep2 - 3 * c1 * c1) * d6 / 720);
    const long double lambda =
        tm.Lambda0
        + (d - (1 + 2 * t1 + c1) * d3 / 6 + (5 - 2 * c1 + 28 * t1 - 3 * c1 * c1 + 8 * ep2 + 24 * t1 * t1) * d5 / 120)
              / cos1;
    return {RadiansToDegrees(phi), RadiansToDegrees(lambda)};
}

std::optional<TDatumChain> PrepareGeographicChain(const String& datumPair)
{
    const auto pair = ReadDatumPair(datumPair, NumberWidth::Double);
    if (!pair)
        return std::nullopt;
    return PrepareDatumChain(pair->first, pair->second);
}

std::optional<TDatumChain> PrepareEcefChain(const String& datumPair)
{
    const auto pair = ReadDatumPair(datumPair, NumberWidth::Extended);
    if (!pair)
        return std::nullopt;
    return PrepareDatumChain(pair->second, pair->first);
}

std::optional<TGridConversion> PrepareGeoToGrid(const String& datumPair, const String& tmParameters,
                                                const String& ellipsoidPair)
{
    return PrepareGridConversion(datumPair, tmParameters, ellipsoidPair,
                                 CurrentEngineSettings().TmProjectionEllipsoid);
}

std::optional<TGridConversion> PrepareGridToGeo(const String& datumPair, const String& tmParameters,
                                                const String& ellipsoidPair)
{
    return PrepareGridConversion(datumPair, tmParameters, ellipsoidPair, TmEllipsoid::First);
}

std::optional<Point2> GeoToGridPoint(const TGridConversion& conversion, long double latitude, long double longitude)
{
    const TDatumChain& chain = conversion.Chain;
    if (StaysGeographic(chain, latitude, longitude))
        return ProjectTm(conversion.Projection, latitude, longitude);
    // The datum step at height 0 keeps all its digits: the output decimals round only the written result. Its
    // latitude goes to the projection in radians with the sine and cosine its tangent gives, without a sine;
    // latitude and longitude as the given ones turned by the shift, where the turn is small.
    const TAngle phi = AngleOf(latitude);
    const TAngle lambda = AngleOf(longitude);
    const auto ecef = ChainEcef(chain, EcefOf(phi, lambda, 0, chain.From.a, chain.From.f * (2 - chain.From.f)));
    if (!ecef)
        return std::nullopt;
    const auto [x, y, z] = *ecef;
    const auto tanPhi = GeodeticLatitudeTangent(sqrtl(x * x + y * y), z, chain.To.a, chain.To.f * (2 - chain.To.f));
    if (!tanPhi)
        return std::nullopt;
    const long double cosPhi = 1 / sqrtl(1 + *tanPhi * *tanPhi);
    const long double tanGiven = phi.Sin / phi.Cos;
    const auto turnedPhi = TurnedBy(phi.Value, *tanPhi - tanGiven, 1 + *tanPhi * tanGiven);
    const auto turnedLambda = TurnedBy(lambda.Value, y * lambda.Cos - x * lambda.Sin, x * lambda.Cos + y * lambda.Sin);
    const TTmProjection& tm = conversion.Projection;
    return ProjectTmAt(tm, {turnedPhi ? *turnedPhi : atanl(*tanPhi), *tanPhi * cosPhi, cosPhi, *tanPhi},
                       ReducedLongitudeDifference(turnedLambda ? *turnedLambda : atan2l(y, x), tm.Lambda0));
}

std::optional<Point2> GridToGeoPoint(const TGridConversion& conversion, long double easting, long double northing)
{
    const Point2 geographic = UnprojectTm(conversion.Projection, easting, northing);
    const auto shifted = ChainGeographic(conversion.Chain, {geographic[0], geographic[1], 0});
    if (!shifted)
        return std::nullopt;
    return Point2{(*shifted)[0], (*shifted)[1]};
}
