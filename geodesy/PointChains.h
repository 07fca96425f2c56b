#pragma once
// The engine's conversions on numbers: the datum chain through WGS-84, geographic and ECEF coordinates, and the
// Transverse Mercator projection, with their parameters prepared once (rotation matrices and their inverses,
// the projection's constants) and then applied to any number of points.
//
// The text functions of Ecef.h, Helmert.h and TransverseMercator.h read their texts, call these and write the
// result, so a point computed here is the point those functions give, before their results are written. Units
// and conventions are theirs: degrees, metres, arc-seconds and ppm, the coordinate frame rotation of Helmert.h.
#include <array>
#include <optional>

#include "geodesy/CoordinateFrameRotation.h"
#include "geodesy/EngineSettings.h"
#include "platform/vcl/Types.h"

using Point3 = std::array<long double, 3>;
using Point2 = std::array<long double, 2>;

// A datum: ellipsoid (a in m, flattening f) and its seven parameters to WGS-84 (ppm, rx, ry, rz in arc-seconds,
// dx, dy, dz in m).
struct TDatum {
    long double a = 0;
    long double f = 0;
    std::array<long double, 7> ToWgs{};
};

// One seven-parameter shift: X' = k·R·X + d, and its inverse (k·R)⁻¹·(X' − d) when k·R has one.
struct THelmertShift {
    Matrix3 R{};
    long double K = 1;
    Point3 D{};
    Matrix3 Inverse{};
    bool Invertible = false;
};
THelmertShift PrepareHelmertShift(const std::array<long double, 7>& parameters);
Point3 ShiftToWgs(const THelmertShift& shift, const Point3& xyz);
// Nothing when the shift has no inverse (a scale of zero).
std::optional<Point3> ShiftFromWgs(const THelmertShift& shift, const Point3& xyz);

// Geographic (degrees, m) to ECEF (m) on the ellipsoid a, f.
Point3 GeodeticToEcefPoint(long double latitude, long double longitude, long double height, long double a,
                           long double f);
// ECEF (m) to latitude, longitude (degrees) and height (m) on the ellipsoid a, f; nothing on or next to the
// polar axis, where the iteration gives no height.
std::optional<Point3> EcefToGeodeticPoint(long double x, long double y, long double z, long double a, long double f);

// The datum chain from one datum through WGS-84 to another, prepared once.
struct TDatumChain {
    TDatum From, To;
    THelmertShift FromShift, ToShift;
    // One datum on both sides: ellipsoid and parameters alike.
    bool SameDatum = false;
};
TDatumChain PrepareDatumChain(const TDatum& from, const TDatum& to);
// ECEF on `From` to ECEF on `To`; nothing when `To`'s shift has no inverse.
std::optional<Point3> ChainEcef(const TDatumChain& chain, const Point3& ecef);
// Geographic on `From` to geographic on `To` (degrees, m); nothing as ChainEcef, or at a pole of `To`.
std::optional<Point3> ChainGeographic(const TDatumChain& chain, const Point3& geographic);

// The Transverse Mercator projection on one ellipsoid, its constants computed once. Parameters: central meridian
// and latitude of origin in degrees, scale factor, false easting and northing in m.
struct TTmProjection {
    long double Lambda0 = 0, Phi0 = 0, K0 = 0, FalseEasting = 0, FalseNorthing = 0; // radians, m
    long double A = 0, E2 = 0, Ep2 = 0, Arc0 = 0;
    long double ArcFactor = 0, ArcSin2 = 0, ArcSin4 = 0, ArcSin6 = 0; // the meridian arc's terms in φ, sin 2φ, 4φ, 6φ
    long double ArcRadius = 0;            // A · ArcFactor: the arc per radian of the rectifying latitude
    long double FootSin2 = 0, FootSin4 = 0, FootSin6 = 0, FootSin8 = 0; // the footpoint latitude's terms in sin 2μ..8μ
    long double MeridianRadiusFactor = 0; // A · (1 − E2)
};
TTmProjection PrepareTmProjection(const std::array<long double, 5>& parameters, long double a, long double f);
// Latitude, longitude (degrees) to easting, northing (m).
Point2 ProjectTm(const TTmProjection& tm, long double latitude, long double longitude);
// Easting, northing (m) to latitude, longitude (degrees).
Point2 UnprojectTm(const TTmProjection& tm, long double easting, long double northing);

// The four conversions of the window, prepared from their parameter texts as the text functions read them.
// Nothing when a text holds too few numbers (the text functions then give "0" for every point).
struct TGridConversion {
    TDatumChain Chain;
    TTmProjection Projection;
};
// GeoToGrid: the pair's first datum to its second, projected on the ellipsoid the engine settings choose.
std::optional<TGridConversion> PrepareGeoToGrid(const String& datumPair, const String& tmParameters,
                                                const String& ellipsoidPair);
// GridToGeo: unprojected on the pair's first ellipsoid, then the pair's first datum to its second.
std::optional<TGridConversion> PrepareGridToGeo(const String& datumPair, const String& tmParameters,
                                                const String& ellipsoidPair);
// Nothing when the datum step fails (a pole of the second datum, a shift without inverse).
std::optional<Point2> GeoToGridPoint(const TGridConversion& conversion, long double latitude, long double longitude);
std::optional<Point2> GridToGeoPoint(const TGridConversion& conversion, long double easting, long double northing);

// ConvertCoordinates' chain (pair read with "%lf": first datum to second) and ConvertEcefCoordinates' (pair read
// with "%Lf": second datum to first).
std::optional<TDatumChain> PrepareGeographicChain(const String& datumPair);
std::optional<TDatumChain> PrepareEcefChain(const String& datumPair);
