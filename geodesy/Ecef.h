#pragma once
// Geographic coordinates and earth-centred, earth-fixed (ECEF) coordinates on one ellipsoid.
//
// Both functions compute in 80-bit extended precision. The ellipsoid is given by its semi-major axis a (m) and
// its flattening f (a fraction, not the inverse flattening). Latitude and longitude are geodetic, in decimal
// degrees, east and north positive; heights are ellipsoidal, in metres. Neither function changes datum.
#include <optional>

#include "geodesy/PointChains.h"
#include "platform/vcl/Types.h"

// Geographic (latitude, longitude in degrees, ellipsoidal height h in m) to ECEF X, Y, Z in metres:
// N = a / √(1 − e² sin²φ), X = (N + h) cos φ cos λ, Y = (N + h) cos φ sin λ, Z = (N(1 − e²) + h) sin φ with
// e² = f(2 − f). Result "X\tY\tZ" in the general form (15 significant digits). Closed form: no limits.
String GeodeticToEcef(long double latitude, long double longitude, long double height, long double a,
                      long double f);

// ECEF X, Y, Z (m) to geographic coordinates by fixed-point iteration on the latitude, started at φ = 0, h = 0
// and stopped when φ changes by at most 1e-12 rad or after 100 iterations (the last values are then written).
// Result "latitude\tlongitude\theight": degrees with the decimals of UDeg, the height with those of UDist, fixed
// form, read from the engine settings at each call (EConvertError for a decimals text that is not an integer).
// The longitude is atan2(Y, X), in (−180°, 180°].
// Returns the empty text for a point on or next to the polar axis (|cos φ| ≤ 1e-10) and for the centre of the
// ellipsoid (p = 0 makes the latitude not a number): the iteration cannot give a height there.
String EcefToGeodetic(long double x, long double y, long double z, long double a, long double f);

// The text of EcefToGeodetic for a point EcefToGeodeticPoint gave (PointChains.h): the empty text for none.
String GeodeticText(const std::optional<Point3>& geographic);
