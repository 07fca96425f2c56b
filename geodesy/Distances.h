#pragma once
// Distances of the geodetic engine: on the ellipsoid (Vincenty) and in the plane.

// Geodesic distance (m) between two geographic points on the ellipsoid (a in m, flattening f), by Vincenty's
// inverse formula (Survey Review 23(176), 1975) iterated in 80-bit until the auxiliary longitude changes by at
// most 1e-12 rad. Latitudes and longitudes in decimal degrees; the longitude difference is not reduced to ±180°.
// Accurate to well below a millimetre for ordinary pairs. For nearly antipodal points the iteration may not
// settle: it stops after 100 iterations and returns the distance of the last one, without any report (the
// result may then be wrong by kilometres). The azimuths are not computed.
long double VincentyDistance(long double a, long double f, long double latitude1, long double longitude1,
                             long double latitude2, long double longitude2);

// Plane distance √((x2 − x1)² + (y2 − y1)²) of two grid points (any one unit), computed in 80-bit and rounded
// to a double.
double PointDistance(double x1, double y1, double x2, double y2);
