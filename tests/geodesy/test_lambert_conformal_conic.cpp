// Lambert conformal conic with one and two standard parallels.
#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "geodesy/LambertConformalConic.h"
#include "geodesy/SurveyAngles.h"
#include "tests/geodesy/GeodesyTestSupport.h"

using geodesy_test::ReadTable;

namespace {

constexpr double Wgs84A = 6378137;
constexpr double Wgs84F = 1 / 298.257223563;
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// One row of tests/data/survey/lcc_proj.txt: the set-up, a point, PROJ's grid coordinates and convergence.
struct LccCase {
    int variant; // 1 or 2 standard parallels
    double a, f, lat0, lon0, lat1, lat2, k0, fe, fn; // degrees
    double lat, lon, easting, northing, convergence; // degrees, metres, degrees

    // Runs the case's set-up and returns the cone constant.
    double SetUp() const
    {
        return variant == 1 ? LccSetup1SP(a, f, Radians(lat0), Radians(lon0), fe, fn, k0)
                            : LccSetup2SP(a, f, Radians(lat0), Radians(lon0), Radians(lat1), Radians(lat2), fe, fn);
    }
    int Forward(double& e, double& n) const
    {
        return variant == 1 ? LccForward(Radians(lat), Radians(lon), e, n)
                            : LccForward2SP(Radians(lat), Radians(lon), e, n);
    }
    String Name() const
    {
        return "variant " + std::to_string(variant) + " origin " + std::to_string(lat0) + " " + std::to_string(lon0)
               + " parallels " + std::to_string(lat1) + " " + std::to_string(lat2) + " point "
               + std::to_string(lat) + " " + std::to_string(lon);
    }
};

// Reference: PROJ's lcc (cct) and its convergence (proj -V), made by tests/data/survey/make_fixtures.sh: one
// parallel on two ellipsoids, both hemispheres and a central meridian given as 200°; two parallels on three
// ellipsoids in both hemispheres, tangent cones given as two equal parallels (at 45°, 30°, -62° and 72°, where
// sine and cosine differ) with their origins elsewhere, and a cone so wide that its equivalent one-parallel scale
// factor lies below 0.3.
std::vector<LccCase> ProjCases()
{
    std::vector<LccCase> cases;
    for (const auto& r : ReadTable("lcc_proj.txt", "survey")) {
        EXPECT_EQ(r.size(), 15u);
        cases.push_back({int(r[0]), double(r[1]), 1 / double(r[2]), double(r[3]), double(r[4]), double(r[5]),
                         double(r[6]), double(r[7]), double(r[8]), double(r[9]), double(r[10]), double(r[11]),
                         double(r[12]), double(r[13]), double(r[14])});
    }
    return cases;
}

// Longitude difference in (−π, π].
double LongitudeDifference(double a, double b)
{
    const double d = std::remainder(a - b, 2 * SurveyPi);
    return d <= -SurveyPi ? d + 2 * SurveyPi : d;
}

// Tolerances: 0.1 mm against PROJ's grid coordinates; 1e-10 rad (under a millimetre) for latitudes and
// longitudes from the inverse; 1e-8° for the convergence, which proj -V writes with 8 decimals.
TEST(LccForward, AgreesWithProj)
{
    for (const LccCase& c : ProjCases()) {
        c.SetUp();
        double e = NaN, n = NaN;
        ASSERT_EQ(c.Forward(e, n), 0) << c.Name();
        EXPECT_NEAR(e, c.easting, 1e-4) << c.Name();
        EXPECT_NEAR(n, c.northing, 1e-4) << c.Name();
    }
}

// The inverse runs on the one-parallel store, which a two-parallel set-up fills with its equivalent cone.
TEST(LccInverse, AgreesWithProjAndRoundTrips)
{
    for (const LccCase& c : ProjCases()) {
        c.SetUp();
        double lat = NaN, lon = NaN;
        ASSERT_EQ(LccInverse(c.easting, c.northing, lat, lon), 0) << c.Name();
        EXPECT_NEAR(lat, Radians(c.lat), 1e-10) << c.Name();
        EXPECT_NEAR(LongitudeDifference(lon, Radians(c.lon)), 0, 1e-10) << c.Name();
        EXPECT_LE(std::fabs(lon), SurveyPi) << c.Name();

        double e = NaN, n = NaN;
        ASSERT_EQ(c.Forward(e, n), 0) << c.Name();
        ASSERT_EQ(LccInverse(e, n, lat, lon), 0) << c.Name();
        EXPECT_NEAR(lat, Radians(c.lat), 1e-11) << c.Name();
        EXPECT_NEAR(LongitudeDifference(lon, Radians(c.lon)), 0, 1e-11) << c.Name();
    }
}

// The map timer's grid convergence is the cone constant times the longitude offset from the central meridian.
TEST(LccSetup, ConeConstantGivesProjConvergence)
{
    for (const LccCase& c : ProjCases()) {
        const double n = c.SetUp();
        const double offset = Degrees(LongitudeDifference(Radians(c.lon), Radians(c.lon0)));
        EXPECT_NEAR(n * offset, c.convergence, 1e-8) << c.Name();
    }
}

TEST(LccSetup2SP, DerivesTheEquivalentCone)
{
    const double n = LccSetup2SP(Wgs84A, Wgs84F, SurveyPi / 4, 0, Radians(40), Radians(50), 0, 0);
    EXPECT_NEAR(n, 0.7080207451636462, 1e-15);
    double a, f, lat0, cm, fe, fn, k0;
    LccGetParams1SP(a, f, lat0, cm, fe, fn, k0);
    EXPECT_EQ(a, Wgs84A);
    EXPECT_EQ(f, Wgs84F);
    EXPECT_NEAR(lat0, 0.7866915404219276, 1e-15);
    EXPECT_NEAR(k0, 0.9962042474518142, 1e-15);
    EXPECT_NEAR(fn, 8204.2214438468, 1e-8);
    EXPECT_EQ(cm, 0);
    EXPECT_EQ(fe, 0);

    double e = NaN, north = NaN;
    ASSERT_EQ(LccForward2SP(SurveyPi / 4, Radians(5), e, north), 0);
    EXPECT_NEAR(e, 392488.25, 0.005);
    EXPECT_NEAR(north, 12129.09, 0.005);
    ASSERT_EQ(LccForward2SP(Radians(40), 0, e, north), 0);
    EXPECT_EQ(e, 0);
    EXPECT_NEAR(north, -554024.20, 0.005);
}

// Equal parallels make a cone tangent at that parallel (n = sin φ1, scale 1 there), and the northing is still
// the false northing at the origin latitude, as for any other pair of parallels.
TEST(LccSetup2SP, EqualParallelsKeepTheOriginNorthing)
{
    const double n = LccSetup2SP(Wgs84A, Wgs84F, Radians(40), Radians(10), Radians(45), Radians(45), 100000, 200000);
    EXPECT_DOUBLE_EQ(n, std::sin(Radians(45)));
    double a, f, lat0, cm, fe, fn, k0;
    LccGetParams1SP(a, f, lat0, cm, fe, fn, k0);
    EXPECT_EQ(lat0, Radians(45));
    EXPECT_EQ(k0, 1);
    double e = NaN, north = NaN;
    ASSERT_EQ(LccForward2SP(Radians(40), Radians(10), e, north), 0);
    EXPECT_NEAR(e, 100000, 1e-6);
    EXPECT_NEAR(north, 200000, 1e-6);
    // Parallels a hair apart give nearly the same grid, not one shifted by the meridian arc from 40° to 45°
    // (the cone constant of so close parallels is rounded to a few centimetres).
    LccSetup2SP(Wgs84A, Wgs84F, Radians(40), Radians(10), Radians(45), Radians(45) + 2e-10, 100000, 200000);
    double e2 = NaN, north2 = NaN;
    ASSERT_EQ(LccForward2SP(Radians(50), Radians(14), e2, north2), 0);
    LccSetup2SP(Wgs84A, Wgs84F, Radians(40), Radians(10), Radians(45), Radians(45), 100000, 200000);
    ASSERT_EQ(LccForward2SP(Radians(50), Radians(14), e, north), 0);
    EXPECT_NEAR(e, e2, 0.1);
    EXPECT_NEAR(north, north2, 0.1);
}

// Parallels far apart give an equivalent cone whose scale factor lies below the one-parallel set-up's 0.3;
// the two-parallel projection still uses it rather than whatever the one-parallel store held before.
TEST(LccSetup2SP, WideConeProjectsWithItsOwnEquivalentCone)
{
    LccSetup1SP(Wgs84A, Wgs84F, Radians(60), 0, 0, 0, 1);
    LccSetup2SP(Wgs84A, Wgs84F, 0, 0, Radians(-80), Radians(89), 0, 0);
    double a, f, lat0, cm, fe, fn, k0;
    LccGetParams1SP(a, f, lat0, cm, fe, fn, k0);
    EXPECT_LT(k0, 0.3);
    double e = NaN, north = NaN;
    ASSERT_EQ(LccForward2SP(0, 0, e, north), 0);
    EXPECT_NEAR(e, 0, 1e-6);
    EXPECT_NEAR(north, 0, 1e-6);
}

struct Setup1SPArguments {
    const char* what;
    double a, f, lat0, cm, k0;
};

// Each refused set-up changes nothing and returns the cone constant of the stored one.
TEST(LccSetup1SP, RefusesArgumentsOutOfRange)
{
    const Setup1SPArguments cases[] = {
        {"origin latitude 0", Wgs84A, Wgs84F, 0, 0, 1},
        {"origin beyond 89°59'59\"", Wgs84A, Wgs84F, LccMaxLatitude + 1e-12, 0, 1},
        {"origin beyond -89°59'59\"", Wgs84A, Wgs84F, -LccMaxLatitude - 1e-12, 0, 1},
        {"origin not a number", Wgs84A, Wgs84F, NaN, 0, 1},
        {"central meridian below -π", Wgs84A, Wgs84F, 0.5, -SurveyPi - 1e-9, 1},
        {"central meridian above 2π", Wgs84A, Wgs84F, 0.5, 2 * SurveyPi + 1e-9, 1},
        {"scale factor 0.2", Wgs84A, Wgs84F, 0.5, 0, 0.2},
        {"scale factor 3.1", Wgs84A, Wgs84F, 0.5, 0, 3.1},
        {"semi-major axis 0", 0, Wgs84F, 0.5, 0, 1},
        {"1/f 200", Wgs84A, 1 / 200.0, 0.5, 0, 1},
        {"1/f 400", Wgs84A, 1 / 400.0, 0.5, 0, 1},
        {"sphere", Wgs84A, 0, 0.5, 0, 1},
    };
    const double stored = LccSetup1SP(6378388, 1 / 297.0, Radians(49.5), Radians(5.4), 1500000, 5400000, 0.9995);
    for (const auto& c : cases) {
        EXPECT_EQ(LccSetup1SP(c.a, c.f, c.lat0, c.cm, 10, 20, c.k0), stored) << c.what;
        double a, f, lat0, cm, fe, fn, k0;
        LccGetParams1SP(a, f, lat0, cm, fe, fn, k0);
        EXPECT_EQ(a, 6378388) << c.what;
        EXPECT_EQ(lat0, Radians(49.5)) << c.what;
        EXPECT_EQ(fe, 1500000) << c.what;
        EXPECT_EQ(k0, 0.9995) << c.what;
    }
}

TEST(LccSetup1SP, StoresTheCentralMeridianWithinHalfATurn)
{
    EXPECT_DOUBLE_EQ(LccSetup1SP(Wgs84A, Wgs84F, Radians(-30), Radians(200), 1, 2, 0.9999), std::sin(Radians(-30)));
    double a, f, lat0, cm, fe, fn, k0;
    LccGetParams1SP(a, f, lat0, cm, fe, fn, k0);
    EXPECT_DOUBLE_EQ(cm, Radians(-160));
    EXPECT_EQ(f, Wgs84F);
    EXPECT_EQ(fe, 1);
    EXPECT_EQ(fn, 2);
    EXPECT_EQ(k0, 0.9999);
}

struct Setup2SPArguments {
    const char* what;
    double a, f, lat0, cm, lat1, lat2;
};

// A refused two-parallel set-up leaves both stores and returns the stored two-parallel cone constant, which the
// map timer keeps using with the stored set-up, even after a one-parallel set-up in between.
TEST(LccSetup2SP, RefusesArgumentsOutOfRange)
{
    const double r40 = Radians(40), r50 = Radians(50);
    const Setup2SPArguments cases[] = {
        {"first parallel beyond 89°59'59\"", Wgs84A, Wgs84F, 0.7, 0, LccMaxLatitude + 1e-12, r50},
        {"second parallel beyond -89°59'59\"", Wgs84A, Wgs84F, 0.7, 0, r40, -LccMaxLatitude - 1e-12},
        {"origin beyond 89°59'59\"", Wgs84A, Wgs84F, SurveyPi / 2, 0, r40, r50},
        {"central meridian below -π", Wgs84A, Wgs84F, 0.7, -4, r40, r50},
        {"central meridian above 2π", Wgs84A, Wgs84F, 0.7, 7, r40, r50},
        {"semi-major axis negative", -1, Wgs84F, 0.7, 0, r40, r50},
        {"1/f 200", Wgs84A, 1 / 200.0, 0.7, 0, r40, r50},
        {"opposite parallels", Wgs84A, Wgs84F, 0.7, 0, r40, -r40},
        {"opposite parallels within rounding", Wgs84A, Wgs84F, 0.7, 0, r40, -r40 + 1e-17},
        {"both parallels 0", Wgs84A, Wgs84F, 0.7, 0, 0, 0},
        {"parallel not a number", Wgs84A, Wgs84F, 0.7, 0, NaN, r50},
    };
    const double stored = LccSetup2SP(6378137, 1 / 298.257222101, Radians(46.5), Radians(3), Radians(49),
                                      Radians(44), 700000, 6600000);
    double e0 = NaN, n0 = NaN;
    ASSERT_EQ(LccForward2SP(Radians(47), Radians(2), e0, n0), 0);
    const double other = LccSetup1SP(Wgs84A, Wgs84F, Radians(-30), 0, 0, 0, 1);
    for (const auto& c : cases) {
        EXPECT_EQ(LccSetup2SP(c.a, c.f, c.lat0, c.cm, c.lat1, c.lat2, 0, 0), stored) << c.what;
        double a, f, lat0, cm, fe, fn, k0;
        LccGetParams1SP(a, f, lat0, cm, fe, fn, k0);
        EXPECT_EQ(std::sin(lat0), other) << c.what;
        double lat1, lat2;
        LccGetParams2SP(a, f, lat0, cm, lat1, lat2, fe, fn);
        EXPECT_EQ(lat0, Radians(46.5)) << c.what;
        EXPECT_EQ(lat1, Radians(49)) << c.what;
        EXPECT_EQ(lat2, Radians(44)) << c.what;
        EXPECT_EQ(fn, 6600000) << c.what;
    }
    double e = NaN, n = NaN;
    ASSERT_EQ(LccForward2SP(Radians(47), Radians(2), e, n), 0);
    EXPECT_EQ(e, e0);
    EXPECT_EQ(n, n0);
}

// A two-parallel projection puts its equivalent cone into the one-parallel store.
TEST(LccForward2SP, ReplacesTheOneParallelSetUp)
{
    LccSetup2SP(Wgs84A, Wgs84F, SurveyPi / 4, 0, Radians(40), Radians(50), 0, 0);
    LccSetup1SP(Wgs84A, Wgs84F, Radians(60), Radians(20), 0, 0, 1);
    double e = NaN, n = NaN;
    ASSERT_EQ(LccForward2SP(Radians(45), Radians(5), e, n), 0);
    double a, f, lat0, cm, fe, fn, k0;
    LccGetParams1SP(a, f, lat0, cm, fe, fn, k0);
    EXPECT_NEAR(lat0, 0.7866915404219276, 1e-15);
    EXPECT_EQ(cm, 0);
    double e1 = NaN, n1 = NaN;
    ASSERT_EQ(LccForward(Radians(45), Radians(5), e1, n1), 0);
    EXPECT_EQ(e1, e);
    EXPECT_EQ(n1, n);
}

// The pole on the cone's side is its apex; the far pole has no image and leaves the outputs alone.
TEST(LccForward, PolesOfNorthernAndSouthernCones)
{
    LccSetup1SP(Wgs84A, Wgs84F, SurveyPi / 4, 0, 1000, 2000, 1);
    double e = NaN, n = NaN;
    ASSERT_EQ(LccForward(SurveyPi / 2, Radians(30), e, n), 0);
    EXPECT_EQ(e, 1000);
    EXPECT_NEAR(n, 6388838.2901212 + 2000, 1e-6);
    double lat = NaN, lon = NaN;
    ASSERT_EQ(LccInverse(e, n, lat, lon), 0);
    EXPECT_EQ(lat, SurveyPi / 2);
    EXPECT_EQ(lon, 0);
    e = n = 7;
    EXPECT_EQ(LccForward(-SurveyPi / 2, 0, e, n), LccLatitudeError);
    EXPECT_EQ(e, 7);
    EXPECT_EQ(n, 7);

    LccSetup1SP(Wgs84A, Wgs84F, Radians(-30), Radians(25), 0, 0, 1);
    EXPECT_EQ(LccForward(SurveyPi / 2, 0, e, n), LccLatitudeError);
    ASSERT_EQ(LccForward(-SurveyPi / 2, Radians(100), e, n), 0);
    EXPECT_EQ(e, 0);
    ASSERT_EQ(LccInverse(e, n, lat, lon), 0);
    EXPECT_EQ(lat, -SurveyPi / 2);
    EXPECT_DOUBLE_EQ(lon, Radians(25));
}

TEST(LccForward, TakesTheLongitudeOffsetTheShortWay)
{
    for (double cm : {0.0, 100.0, -5.0}) {
        LccSetup1SP(Wgs84A, Wgs84F, Radians(50), Radians(cm), 0, 0, 1);
        double e1 = NaN, n1 = NaN, e2 = NaN, n2 = NaN;
        const double east = Radians(cm + 190), west = Radians(cm - 170);
        ASSERT_EQ(LccForward(Radians(55), east, e1, n1), 0) << cm;
        ASSERT_EQ(LccForward(Radians(55), west, e2, n2), 0) << cm;
        EXPECT_NEAR(e1, e2, 1e-6) << cm;
        EXPECT_NEAR(n1, n2, 1e-6) << cm;
        EXPECT_LT(e1, 0) << cm;
    }
}

TEST(LccForward, RefusesPointsOutOfRange)
{
    struct Point {
        double lat, lon;
        int bits;
    };
    const Point points[] = {
        {SurveyPi / 2 + 1e-12, 0, LccLatitudeError},
        {-SurveyPi / 2 - 1e-12, 0, LccLatitudeError},
        {0.5, -SurveyPi - 1e-12, LccLongitudeError},
        {0.5, 2 * SurveyPi + 1e-12, LccLongitudeError},
        {2, 7, LccLatitudeError | LccLongitudeError},
        {NaN, NaN, LccLatitudeError | LccLongitudeError},
    };
    LccSetup2SP(Wgs84A, Wgs84F, SurveyPi / 4, 0, Radians(40), Radians(50), 0, 0);
    for (const Point& p : points) {
        double e = 7, n = 7;
        EXPECT_EQ(LccForward(p.lat, p.lon, e, n), p.bits) << p.lat << " " << p.lon;
        EXPECT_EQ(LccForward2SP(p.lat, p.lon, e, n), p.bits) << p.lat << " " << p.lon;
        EXPECT_EQ(e, 7);
        EXPECT_EQ(n, 7);
    }
    double e = 7, n = 7;
    EXPECT_EQ(LccForward(0.5, 2 * SurveyPi, e, n), 0);
}

TEST(LccInverse, RefusesPointsFarFromTheFalseOrigin)
{
    LccSetup1SP(Wgs84A, Wgs84F, Radians(50), 0, 500000, 1000000, 1);
    struct Point {
        double e, n;
        int bits;
    };
    const Point points[] = {
        {500000 + 40000001, 1000000, LccEastingError},
        {500000 - 40000001, 1000000, LccEastingError},
        {500000, 1000000 + 40000001, LccNorthingError},
        {500000, 1000000 - 40000001, LccNorthingError},
        {1e9, -1e9, LccEastingError | LccNorthingError},
        {NaN, 0, LccEastingError},
    };
    for (const Point& p : points) {
        double lat = 7, lon = 7;
        EXPECT_EQ(LccInverse(p.e, p.n, lat, lon), p.bits) << p.e << " " << p.n;
        EXPECT_EQ(lat, 7);
        EXPECT_EQ(lon, 7);
    }
    // Far but within range: a point beyond the apex comes back as a legal latitude and longitude.
    double lat = NaN, lon = NaN;
    ASSERT_EQ(LccInverse(500000 + 39000000, 1000000 + 39000000, lat, lon), 0);
    EXPECT_LE(std::fabs(lat), SurveyPi / 2);
    EXPECT_LE(std::fabs(lon), SurveyPi);
}

} // namespace
