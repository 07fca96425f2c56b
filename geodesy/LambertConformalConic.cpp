#include "geodesy/LambertConformalConic.h"

#include <cmath>

#include "geodesy/SurveyAngles.h"

namespace {

constexpr double HalfPi = SurveyPi / 2;
constexpr double Wgs84A = 6378137.0;
constexpr double Wgs84F = 1 / 298.257223563;
// Half-widths around the false origin that the inverse accepts (m).
constexpr double EastingRange = 40000000;
constexpr double NorthingRange = 40000000;
// Latitude step at which the inverse stops iterating (radians, about 3 mm), and its step limit.
constexpr double InverseTolerance = 4.85e-10;
constexpr int InverseSteps = 30;

// Eccentricity √(2f − f²) of the flattening f.
double Eccentricity(double f)
{
    return std::sqrt(2 * f - f * f);
}

// m(φ) = cos φ / √(1 − e² sin²φ): the parallel radius of latitude φ in units of a.
double ParallelRadius(double latitude, double es)
{
    const double s = es * std::sin(latitude);
    return std::cos(latitude) / std::sqrt(1 - s * s);
}

// t(φ) = tan(π/4 − φ/2) · ((1 + e sin φ) / (1 − e sin φ))^(e/2): the isometric function of latitude φ, 0 at the
// north pole and growing without bound toward the south pole.
double Isometric(double latitude, double es)
{
    const double s = es * std::sin(latitude);
    return std::tan(SurveyPi / 4 - latitude / 2) / std::pow((1 - s) / (1 + s), es / 2);
}

// A central meridian in [−π, 2π] as stored: in (−π, π].
double StoredMeridian(double centralMeridian)
{
    return centralMeridian > SurveyPi ? centralMeridian - 2 * SurveyPi : centralMeridian;
}

bool WithinMaxLatitude(double latitude)
{
    return std::fabs(latitude) <= LccMaxLatitude;
}

// The range tests are written so that a value that is not a number fails them.
bool MeridianInRange(double centralMeridian)
{
    return centralMeridian >= -SurveyPi && centralMeridian <= 2 * SurveyPi;
}

bool InverseFlatteningInRange(double f)
{
    const double inverse = 1 / f;
    return inverse >= 250 && inverse <= 350;
}

// The one-parallel cone and its derived constants.
struct Cone1SP {
    double a, f;
    double es, esHalf;
    double n;         // cone constant sin φ0
    double rho0;      // radius a k0 m(φ0) / n at the origin latitude; negative for a southern cone
    double rhoOrigin; // radius whose northing is the false northing (the same as rho0)
    double t0;        // t(φ0)
    double originLatitude, centralMeridian;
    double falseEasting, falseNorthing;
    double scaleFactor;
};

// A one-parallel cone from values already checked (the caller's or derived from a checked two-parallel set-up).
Cone1SP MakeCone1SP(double a, double f, double originLatitude, double centralMeridian, double falseEasting,
                    double falseNorthing, double scaleFactor)
{
    Cone1SP c{};
    c.a = a;
    c.f = f;
    c.originLatitude = originLatitude;
    c.centralMeridian = StoredMeridian(centralMeridian);
    c.falseEasting = falseEasting;
    c.falseNorthing = falseNorthing;
    c.scaleFactor = scaleFactor;
    c.es = Eccentricity(f);
    c.esHalf = c.es / 2;
    c.n = std::sin(originLatitude);
    c.t0 = Isometric(originLatitude, c.es);
    c.rho0 = a * scaleFactor * ParallelRadius(originLatitude, c.es) / c.n;
    c.rhoOrigin = c.rho0;
    return c;
}

// The two-parallel set-up and the equivalent one-parallel cone it projects with.
struct Cone2SP {
    double a, f;
    double n;                    // cone constant
    double derivedLatitude;      // latitude asin n where the equivalent cone touches
    double derivedScaleFactor;   // its scale factor there
    double derivedFalseNorthing; // its false northing, which keeps the northing at the origin latitude
    double firstParallel, secondParallel;
    double originLatitude, centralMeridian;
    double falseNorthing, falseEasting;
};

// A two-parallel set-up from checked values. With the parallels equal within 1e-10 the cone is tangent at the
// first parallel (n = sin φ1, scale 1 there); the origin latitude keeps its northing in both cases.
Cone2SP MakeCone2SP(double a, double f, double originLatitude, double centralMeridian, double firstParallel,
                    double secondParallel, double falseEasting, double falseNorthing)
{
    Cone2SP c{};
    c.a = a;
    c.f = f;
    c.originLatitude = originLatitude;
    c.firstParallel = firstParallel;
    c.secondParallel = secondParallel;
    c.centralMeridian = StoredMeridian(centralMeridian);
    c.falseEasting = falseEasting;
    c.falseNorthing = falseNorthing;
    const double es = Eccentricity(f);

    const double m1 = ParallelRadius(firstParallel, es);
    const double t1 = Isometric(firstParallel, es);
    if (std::fabs(firstParallel - secondParallel) > 1e-10) {
        const double m2 = ParallelRadius(secondParallel, es);
        const double t2 = Isometric(secondParallel, es);
        c.n = std::log(m1 / m2) / std::log(t1 / t2);
        c.derivedLatitude = std::asin(c.n);
    } else {
        c.n = std::sin(firstParallel);
        c.derivedLatitude = firstParallel;
    }
    const double tc = Isometric(c.derivedLatitude, es);
    c.derivedScaleFactor = m1 / ParallelRadius(c.derivedLatitude, es) * std::pow(tc / t1, c.n);
    // ρ(φ) = C t(φ)^n; the equivalent cone's origin radius is ρ(φc), and the northing at φ0 must stay FN.
    const double cc = a * m1 / (c.n * std::pow(t1, c.n));
    c.derivedFalseNorthing =
        cc * std::pow(Isometric(originLatitude, es), c.n) - cc * std::pow(tc, c.n) + falseNorthing;
    return c;
}

Cone1SP EquivalentCone(const Cone2SP& c)
{
    return MakeCone1SP(c.a, c.f, c.derivedLatitude, c.centralMeridian, c.falseEasting, c.derivedFalseNorthing,
                       c.derivedScaleFactor);
}

// The process-wide stores, set up at start with WGS-84 and the 45°N defaults.
Cone1SP LccStore1SP = MakeCone1SP(Wgs84A, Wgs84F, SurveyPi / 4, 0, 0, 0, 1.0);
Cone2SP LccStore2SP = MakeCone2SP(Wgs84A, Wgs84F, SurveyPi / 4, 0, Radians(40), Radians(50), 0, 0);

int Setup1SPErrors(double a, double f, double originLatitude, double centralMeridian, double scaleFactor)
{
    int bits = 0;
    if (!WithinMaxLatitude(originLatitude) || originLatitude == 0)
        bits |= 0x10;
    if (!MeridianInRange(centralMeridian))
        bits |= 0x20;
    if (!(scaleFactor >= 0.3 && scaleFactor <= 3.0))
        bits |= 0x40;
    if (!(a > 0))
        bits |= 0x80;
    if (!InverseFlatteningInRange(f))
        bits |= 0x100;
    return bits;
}

int Setup2SPErrors(double a, double f, double originLatitude, double centralMeridian, double firstParallel,
                   double secondParallel)
{
    int bits = 0;
    if (!WithinMaxLatitude(firstParallel))
        bits |= 0x10;
    if (!WithinMaxLatitude(secondParallel))
        bits |= 0x20;
    if (!WithinMaxLatitude(originLatitude))
        bits |= 0x40;
    if (!MeridianInRange(centralMeridian))
        bits |= 0x80;
    if (!(a > 0))
        bits |= 0x100;
    if (!InverseFlatteningInRange(f))
        bits |= 0x200;
    if (firstParallel == -secondParallel)
        bits |= 0x400;
    if (firstParallel == 0 && secondParallel == 0)
        bits |= 0x800;
    return bits;
}

int ForwardErrors(double latitude, double longitude)
{
    int bits = 0;
    if (!(latitude >= -HalfPi && latitude <= HalfPi))
        bits |= LccLatitudeError;
    if (!(longitude >= -SurveyPi && longitude <= 2 * SurveyPi))
        bits |= LccLongitudeError;
    return bits;
}

// A latitude or longitude within 2e-7 rad of 0 is taken as 0.
double SnapZero(double angle)
{
    return std::fabs(angle) < 2e-7 ? 0 : angle;
}

// A longitude beyond ±π by less than 3.5e-6 rad is ±π, further beyond it is taken a turn back; what still lies
// beyond ±π after that is clamped.
double InverseLongitude(double longitude)
{
    if (longitude > SurveyPi)
        longitude = longitude - SurveyPi < 3.5e-6 ? SurveyPi : longitude - 2 * SurveyPi;
    if (longitude < -SurveyPi)
        longitude = -SurveyPi - longitude < 3.5e-6 ? -SurveyPi : longitude + 2 * SurveyPi;
    longitude = SnapZero(longitude);
    if (longitude > SurveyPi)
        return SurveyPi;
    if (longitude < -SurveyPi)
        return -SurveyPi;
    return longitude;
}

} // namespace

double LccSetup1SP(double a, double f, double originLatitude, double centralMeridian, double falseEasting,
                   double falseNorthing, double scaleFactor)
{
    if (Setup1SPErrors(a, f, originLatitude, centralMeridian, scaleFactor) == 0)
        LccStore1SP = MakeCone1SP(a, f, originLatitude, centralMeridian, falseEasting, falseNorthing, scaleFactor);
    return LccStore1SP.n;
}

int LccForward(double latitude, double longitude, double& easting, double& northing)
{
    if (const int bits = ForwardErrors(latitude, longitude))
        return bits;
    const Cone1SP& c = LccStore1SP;
    double rho = 0; // at the pole on the cone's side: the apex
    if (std::fabs(std::fabs(latitude) - HalfPi) > 1e-10)
        rho = c.rho0 * std::pow(Isometric(latitude, c.es) / c.t0, c.n);
    else if (latitude * c.n <= 0)
        return LccLatitudeError; // the far pole has no image on the cone
    const double theta = c.n * WrapLongitude(longitude - c.centralMeridian);
    easting = rho * std::sin(theta) + c.falseEasting;
    northing = c.rhoOrigin - rho * std::cos(theta) + c.falseNorthing;
    return 0;
}

int LccInverse(double easting, double northing, double& latitude, double& longitude)
{
    const Cone1SP& c = LccStore1SP;
    int bits = 0;
    if (!(std::fabs(easting - c.falseEasting) <= EastingRange))
        bits |= LccEastingError;
    if (!(std::fabs(northing - c.falseNorthing) <= NorthingRange))
        bits |= LccNorthingError;
    if (bits)
        return bits;

    double dx = easting - c.falseEasting;
    double r = c.rhoOrigin - (northing - c.falseNorthing);
    double rho = std::sqrt(dx * dx + r * r);
    if (c.n < 0) { // a southern cone has negative radii
        rho = -rho;
        dx = -dx;
        r = -r;
    }
    if (rho == 0) {
        latitude = c.n > 0 ? HalfPi : -HalfPi;
        longitude = c.centralMeridian;
        return 0;
    }
    const double theta = std::atan2(dx, r) / c.n;
    const double t = c.t0 * std::pow(rho / c.rho0, 1 / c.n);
    double phi = HalfPi - 2 * std::atan(t);
    double previous = 0;
    for (int step = 0; std::fabs(phi - previous) > InverseTolerance && step < InverseSteps; ++step) {
        previous = phi;
        const double s = c.es * std::sin(phi);
        phi = HalfPi - 2 * std::atan(t * std::pow((1 - s) / (1 + s), c.esHalf));
    }
    if (!(std::fabs(phi - previous) <= InverseTolerance))
        return LccNorthingError;

    phi = SnapZero(phi);
    latitude = phi > HalfPi ? HalfPi : phi < -HalfPi ? -HalfPi : phi;
    longitude = InverseLongitude(theta + c.centralMeridian);
    return 0;
}

void LccGetParams1SP(double& a, double& f, double& originLatitude, double& centralMeridian, double& falseEasting,
                     double& falseNorthing, double& scaleFactor)
{
    const Cone1SP& c = LccStore1SP;
    a = c.a;
    f = c.f;
    originLatitude = c.originLatitude;
    centralMeridian = c.centralMeridian;
    falseEasting = c.falseEasting;
    falseNorthing = c.falseNorthing;
    scaleFactor = c.scaleFactor;
}

double LccSetup2SP(double a, double f, double originLatitude, double centralMeridian, double firstParallel,
                   double secondParallel, double falseEasting, double falseNorthing)
{
    if (Setup2SPErrors(a, f, originLatitude, centralMeridian, firstParallel, secondParallel) != 0)
        return LccStore2SP.n;
    const Cone2SP cone = MakeCone2SP(a, f, originLatitude, centralMeridian, firstParallel, secondParallel,
                                     falseEasting, falseNorthing);
    // Parallels opposite within rounding make a flat cone that cannot be set up.
    if (!(cone.n != 0 && std::isfinite(cone.n)))
        return LccStore2SP.n;
    LccStore2SP = cone;
    LccStore1SP = EquivalentCone(cone);
    return cone.n;
}

int LccForward2SP(double latitude, double longitude, double& easting, double& northing)
{
    if (const int bits = ForwardErrors(latitude, longitude))
        return bits;
    LccStore1SP = EquivalentCone(LccStore2SP);
    return LccForward(latitude, longitude, easting, northing);
}

void LccGetParams2SP(double& a, double& f, double& originLatitude, double& centralMeridian, double& firstParallel,
                     double& secondParallel, double& falseEasting, double& falseNorthing)
{
    const Cone2SP& c = LccStore2SP;
    a = c.a;
    f = c.f;
    originLatitude = c.originLatitude;
    centralMeridian = c.centralMeridian;
    firstParallel = c.firstParallel;
    secondParallel = c.secondParallel;
    falseEasting = c.falseEasting;
    falseNorthing = c.falseNorthing;
}
