// Geodesic and plane distances.
#include <cmath>

#include <gtest/gtest.h>

#include "geodesy/Angles.h"
#include "geodesy/Distances.h"
#include "tests/geodesy/GeodesyTestSupport.h"

namespace geodesy_test {

namespace {

// Reference: tests/data/geodesy/vincenty_geodsolve.txt (GeographicLib GeodSolve, exact geodesics) on three
// ellipsoids. Tolerance 1e-5 m below 1000 km; 1e-4 m beyond, where the truncated series of Vincenty's
// formula leaves tens of micrometres.
TEST(VincentyDistance, AgreesWithGeodSolve)
{
    for (const auto& row : ReadTable("vincenty_geodsolve.txt")) {
        ASSERT_EQ(row.size(), 7u);
        const long double s = VincentyDistance(row[0], row[1], row[2], row[3], row[4], row[5]);
        EXPECT_NEAR(s, row[6], row[6] < 1e6 ? 1e-5 : 1e-4)
            << row[0] << ": " << (double)row[2] << ' ' << (double)row[3] << " -> " << (double)row[4] << ' '
            << (double)row[5];
    }
    // Flinders Peak to Buninyong on WGS-84.
    EXPECT_NEAR(VincentyDistance(Wgs84A, Wgs84F, -37.951033416666667L, 144.424867888888889L, -37.652821138888889L,
                                 143.926495527777778L),
                54972.271139202L, 1e-5);
}

TEST(VincentyDistance, EdgeCases)
{
    EXPECT_EQ(VincentyDistance(Wgs84A, Wgs84F, 52.5L, 13.4L, 52.5L, 13.4L), 0);
    EXPECT_NEAR(VincentyDistance(Wgs84A, Wgs84F, 0, 0, 0, 1), Wgs84A * EnginePi / 180, 1e-6);
    // More than a quarter of the globe apart.
    EXPECT_GT(VincentyDistance(Wgs84A, Wgs84F, 52.5L, 13.4L, -33.9L, 151.2L), 1e7);
}

// Nearly antipodal points where the longitude iteration never settles: it stops after 100 iterations and
// returns the last distance (GeodSolve: 19995624.89 m; Vincenty's answer is tens of kilometres short).
TEST(VincentyDistance, StopsAfterOneHundredIterationsNearTheAntipode)
{
    const long double s = VincentyDistance(Wgs84A, Wgs84F, 0, 0, 0, 179.7L);
    EXPECT_TRUE(std::isfinite(s));
    EXPECT_GT(s, 1.9e7);
    EXPECT_LT(s, 2.0004e7); // at most half a meridian
}

TEST(PointDistance, IsThePlaneDistance)
{
    EXPECT_EQ(PointDistance(0, 0, 3, 4), 5);
    EXPECT_EQ(PointDistance(500003, 3319210, 500000, 3319206), 5);
    EXPECT_EQ(PointDistance(1, 1, 1, 1), 0);
}

} // namespace

} // namespace geodesy_test
