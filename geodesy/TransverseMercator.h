#pragma once
// Transverse Mercator projection with free parameters, and grid conversion across two datums.
//
// Texts (see NumberText.h):
// - geographic text: latitude and longitude in decimal degrees (north and east positive);
// - grid text: easting and northing in metres;
// - TmParameterText "CM RL SF FE FN": central meridian and latitude of origin (degrees), scale factor on the
//   central meridian, false easting and false northing (m); UTM and Gauss-Krüger zones are parameter sets;
// - EllipsoidPairText "a1 f1 a2 f2": semi-major axes (m) and flattenings of two ellipsoids;
// - DatumPairText: 18 numbers, see Helmert.h.
//
// The projection is the series of Snyder (USGS Professional Paper 1395, §8): forward to A⁶, inverse by the
// footpoint latitude, meridian arc to e⁶. It agrees with the exact Transverse Mercator to better than a
// millimetre within 3° of the central meridian and degrades quickly beyond (centimetres at 6°); it is not an
// exact projection and not for points far from the central meridian. All arithmetic is 80-bit.
// A text or parameter text with fewer numbers than a function needs gives the failure text "0".
#include <optional>

#include "geodesy/PointChains.h"
#include "platform/vcl/Types.h"

// Projects a geographic point: "easting northing" (m), general form, one blank. Reads the point and the
// parameters with "%Lf". The longitude difference from CM is reduced to (−180°, 180°], so zones at the
// antimeridian work. The ellipsoid is the first pair of the EllipsoidPairText in `Zentova`'s form and the
// second pair in `Velmora`'s (EngineSettings::TmProjectionEllipsoid).
String GeodeticToTm(const String& geographic, const String& tmParameters, const String& ellipsoidPair);

// Unprojects a grid point on the first ellipsoid of the pair: "latitude longitude" in decimal degrees, general
// form, one blank. The longitude is CM plus the offset from the central meridian and is not reduced to ±180°.
String TmToGeodetic(const String& grid, const String& tmParameters, const String& ellipsoidPair);

// Geographic point on the pair's first datum (height 0) to grid coordinates on its second datum, projected with
// GeodeticToTm; the datum step keeps all its digits (PointChains.h). "0" when the point is unreadable or at a pole
// of the second datum.
String GeoToGrid(const String& geographic, const String& datumPair, const String& tmParameters,
                 const String& ellipsoidPair);
// The same with the conversion prepared once from those texts (PrepareGeoToGrid), for many points: the same
// text for every point; "0" for each when nothing was prepared.
String GeoToGrid(const String& geographic, const std::optional<TGridConversion>& conversion);

// Grid point of the first datum's grid (TmToGeodetic on the pair's first ellipsoid) to "latitude longitude" on
// the second datum (height 0), general form, one blank; no step between rounds. "0" when the point is unreadable
// or the datum step fails.
String GridToGeo(const String& grid, const String& datumPair, const String& tmParameters,
                 const String& ellipsoidPair);
