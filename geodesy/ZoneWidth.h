#pragma once

#include <cmath>

// The Transverse Mercator series of this engine stay within 5 mm up to 6 degrees of longitude from the central
// meridian; beyond that their error grows to metres, so positions out there are said, not converted silently.
inline constexpr double TmSeriesHalfWidthDegrees = 6.0;

// True when the longitude (degrees) lies more than TmSeriesHalfWidthDegrees from the central meridian (degrees),
// the difference taken the short way round the globe.
inline bool BeyondTmSeriesWidth(double longitudeDeg, double centralMeridianDeg) {
  return std::fabs(std::remainder(longitudeDeg - centralMeridianDeg, 360.0)) > TmSeriesHalfWidthDegrees;
}
