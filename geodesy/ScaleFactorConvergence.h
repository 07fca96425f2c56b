#pragma once
// Point scale factor and grid convergence of the Transverse Mercator projection, for turning a true heading
// into a grid heading on the vessel's grid.
#include "platform/vcl/Types.h"

// The Transverse Mercator point scale factor or grid convergence at a geographic point, by Redfearn's series
// in the longitude difference ω from the central meridian (terms to ω⁶ for the scale, ω⁷ for the convergence).
//
// word: "GrdConv" gives the grid convergence γ in degrees, "PtScFac" the point scale factor k; any other word
//   (the comparison is exact and case-sensitive, "grdconv" included) gives 0.
// a: semi-major axis (m); f: flattening (not its inverse).
// latitude, longitude, centralMeridian: decimal degrees. ω is reduced to (−180°, 180°], so a point across the
//   antimeridian from its central meridian gets the convergence of its true offset.
// scaleFactor: k0 on the central meridian; k is k0 there and grows with ω.
// referenceLatitude, falseEasting, falseNorthing: accepted so that callers pass the grid's whole parameter set;
//   neither γ nor k depends on them.
//
// Sign of γ: negative east of the central meridian in the northern hemisphere (and west of it in the southern);
// a grid bearing is the true bearing plus γ. GeographicLib and PROJ report the opposite sign.
// Double precision, π = 3.141592653589793. The series agrees with the exact projection to 1e-10° and 1e-10 in k
// within 3° of the central meridian; it is not meant for points far from it.
double ScaleFactorConvergence(const AnsiString& word, double a, double f, double latitude, double longitude,
                              double centralMeridian, double referenceLatitude, double scaleFactor,
                              double falseEasting, double falseNorthing);
