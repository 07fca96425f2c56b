#pragma once
// Lambert conformal conic projection (ellipsoidal, EPSG methods 9801 and 9802) with one or two standard
// parallels, for the vessel's grid position.
//
// There is no projection object: each variant keeps its set-up in a process-wide store that lives for the
// whole run and starts with WGS-84, origin 45°N on the Greenwich meridian, no false origin, and scale factor 1
// (one parallel) or standard parallels 40°N and 50°N (two parallels). A set-up that refuses its arguments leaves
// its store as it was. The two-parallel functions work through the equivalent one-parallel cone: every
// two-parallel set-up and projection replaces the one-parallel store, so a caller that alternates the variants
// runs the matching set-up before each one-parallel projection. Main thread only; the stores have no lock.
//
// Units: angles in radians, distances in metres, f the flattening (not its inverse). Latitudes are north
// positive, longitudes east positive. Easting grows eastward and northing northward from the false origin; the
// northing is 0 at the origin latitude on the central meridian. Double precision, π = 3.141592653589793.
// The cone constant n is positive for a cone whose apex lies over the north pole and negative for the south.

// Error bits of the projections. A projection that returns bits leaves its outputs unwritten.
inline constexpr int LccLatitudeError = 0x1;  // latitude outside ±π/2, or the pole on the far side of the cone
inline constexpr int LccLongitudeError = 0x2; // longitude outside [−π, 2π]
inline constexpr int LccEastingError = 0x4;   // easting more than 40000 km from the false easting (inverse)
inline constexpr int LccNorthingError = 0x8;  // northing more than 40000 km from the false northing, or the
                                              // latitude did not converge (inverse)

// Latitude bound of the set-ups: 89°59'59" in radians.
inline constexpr double LccMaxLatitude = 1.5707914786580854;

// Sets up the one-parallel cone: ellipsoid a (m) and f; origin latitude φ0, where the cone touches (radians,
// within ±LccMaxLatitude, not 0); central meridian (radians, [−π, 2π], stored in (−π, π]); false easting and
// false northing (m); scale factor k0 at φ0 (0.3 to 3). 1/f must lie within 250 to 350 and a be positive.
// Returns the cone constant n = sin φ0 of the new set-up, or the unchanged n of the stored one when the
// arguments are refused (the only sign of a refusal).
double LccSetup1SP(double a, double f, double originLatitude, double centralMeridian, double falseEasting,
                   double falseNorthing, double scaleFactor);

// Projects a latitude and longitude (radians) with the one-parallel store into easting and northing (m).
// The longitude difference from the central meridian is taken the short way round. The pole on the cone's side
// is the apex (easting = false easting); the other pole cannot be projected. Returns 0 or LccLatitudeError /
// LccLongitudeError bits.
int LccForward(double latitude, double longitude, double& easting, double& northing);

// Inverse of LccForward with the one-parallel store: easting and northing (m) to latitude in [−π/2, π/2] and
// longitude in [−π, π] (radians), iterating the latitude to 4.85e-10 rad in at most 30 steps. Values within
// 2e-7 rad of 0 are returned as 0. Returns 0 or LccEastingError / LccNorthingError bits.
int LccInverse(double easting, double northing, double& latitude, double& longitude);

// Copies out the one-parallel store (after a two-parallel set-up or projection: its equivalent cone).
void LccGetParams1SP(double& a, double& f, double& originLatitude, double& centralMeridian, double& falseEasting,
                     double& falseNorthing, double& scaleFactor);

// Sets up the two-parallel cone: ellipsoid a (m) and f (1/f within 250 to 350, a positive); origin latitude φ0
// where the northing is the false northing; central meridian (radians, [−π, 2π], stored in (−π, π]); standard
// parallels φ1 and φ2 where the scale is 1 (radians, within ±LccMaxLatitude, not both 0, not φ1 = −φ2); false
// easting and false northing (m). Derives the equivalent one-parallel cone (its latitude asin n, its scale factor
// and the false northing that keeps φ0's northing) and installs it in the one-parallel store.
// Returns the cone constant n; with φ1 = φ2 (within 1e-10) the cone is tangent at φ1 and n = sin φ1. When the
// arguments are refused, nothing is stored and the n of the stored two-parallel set-up is returned.
double LccSetup2SP(double a, double f, double originLatitude, double centralMeridian, double firstParallel,
                   double secondParallel, double falseEasting, double falseNorthing);

// Projects like LccForward with the two-parallel store: reinstalls its equivalent cone in the one-parallel store,
// then projects. Returns 0 or LccLatitudeError / LccLongitudeError bits.
int LccForward2SP(double latitude, double longitude, double& easting, double& northing);

// Copies out the two-parallel store's defining values.
void LccGetParams2SP(double& a, double& f, double& originLatitude, double& centralMeridian, double& firstParallel,
                     double& secondParallel, double& falseEasting, double& falseNorthing);
