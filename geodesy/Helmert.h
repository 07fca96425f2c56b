#pragma once
// Seven-parameter datum shift and the datum chain through WGS-84.
//
// Each user datum has an ellipsoid (a in m, flattening f) and seven parameters that take its ECEF coordinates
// to WGS-84 ECEF: scale difference (ppm), rotations rx, ry, rz about the X, Y and Z axes (arc-seconds) and
// translations dx, dy, dz (m). The rotation convention is COORDINATE FRAME (EPSG method 1032/9607, PROJ
// "+convention=coordinate_frame"), applied exactly with the full matrix R = R3(rz)·R2(ry)·R1(rx):
// for small angles R ≈ [1, rz, −ry; −rz, 1, rx; ry, −rx, 1]. Parameters published in the position-vector
// convention (EPSG 1033/9606, "+towgs84") need their three rotations negated.
//
// DatumPairText: 18 numbers, "a f ppm rx ry rz dx dy dz" of the first datum, then of the second.
// A pair text with fewer than 18 numbers gives the failure text "0".
//
// The chains compute on numbers from the texts read to the result written (PointChains.h): no step rounds.
#include "platform/vcl/Types.h"

// Applies one seven-parameter similarity to an ECEF point. `input`: "X Y Z ppm rx ry rz dx dy dz", read with
// "%lf". Direction exactly "WGS" (case-sensitive): from the datum the parameters describe to WGS-84,
// X' = k·R·X + d with k = 1 + ppm·1e-6; any other word: the exact inverse, X = (k·R)⁻¹·(X' − d).
// Result "X\tY\tZ" (m), general form; "0" when fewer than ten numbers are read, and for the inverse of a scale
// of zero (ppm = −1e6), which has none.
String HelmertTransform(const String& direction, const String& input);

// Geographic point "latitude longitude height" (degrees, m; "%lf") on the pair's FIRST datum to the SECOND:
// geographic -> ECEF -> WGS-84 -> second datum. Mode exactly "XYZ": the second datum's ECEF text
// (HelmertTransform's form); any other mode: EcefToGeodetic's text on the second ellipsoid (fixed decimals of
// UDeg and UDist; empty at a pole). "0" when the point holds fewer than three numbers or the pair fewer than 18.
String ConvertCoordinates(const String& mode, const String& geographic, const String& datumPair);

// ECEF point "X Y Z" (m) on the pair's SECOND datum to the FIRST (the mirror of ConvertCoordinates).
// Only the first three numbers of the point are used. Mode "XYZ": ECEF text; otherwise EcefToGeodetic on the
// first ellipsoid. "0" when the point holds fewer than three numbers or the pair fewer than 18.
String ConvertEcefCoordinates(const String& mode, const String& ecef, const String& datumPair);
