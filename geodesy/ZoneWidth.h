#pragma once

#include <cmath>

// The Transverse Mercator series of this engine stay within 5 mm up to 6 degrees of longitude from the central
// meridian; beyond that their error grows to metres, so positions out there are said, not converted silently.
inline constexpr double TmSeriesHalfWidthDegrees = 6.0;

// True when the longitude (degrees) lies more than TmSeriesHalfWidthDegrees from the central meridian (degrees),
// the difference taken the short way round the globe.
inline bool BeyondTmSeriesWidth(double longitudeDeg, double centralMeridianDeg) {
  // Within half a turn the remainder is the difference itself: the library call only beyond (a file's every
  // point passes here).
  const double difference = longitudeDeg - centralMeridianDeg;
  const double shortWay = std::fabs(difference) <= 180 ? difference : std::remainder(difference, 360.0);
  return std::fabs(shortWay) > TmSeriesHalfWidthDegrees;
}
