// The Lambert conformal conic stores before any set-up. This program runs no set-up at all. A projection on
// two standard parallels writes its equivalent cone into the one-parallel store, so the stores are read before
// any projection, in the one test that projects.
#include <gtest/gtest.h>

#include "geodesy/LambertConformalConic.h"
#include "geodesy/SurveyAngles.h"

namespace {

TEST(LccInitialSetUp, StoresHoldWgs84AndTheDefaultConesThatProjectionsUse)
{
    double a, f, lat0, cm, fe, fn, k0, lat1, lat2;
    LccGetParams1SP(a, f, lat0, cm, fe, fn, k0);
    EXPECT_EQ(a, 6378137.0);
    EXPECT_EQ(f, 1 / 298.257223563);
    EXPECT_EQ(lat0, SurveyPi / 4);
    EXPECT_EQ(cm, 0);
    EXPECT_EQ(fe, 0);
    EXPECT_EQ(fn, 0);
    EXPECT_EQ(k0, 1);
    LccGetParams2SP(a, f, lat0, cm, lat1, lat2, fe, fn);
    EXPECT_EQ(a, 6378137.0);
    EXPECT_EQ(f, 1 / 298.257223563);
    EXPECT_EQ(lat0, SurveyPi / 4);
    EXPECT_EQ(cm, 0);
    EXPECT_EQ(lat1, 0.6981317007977318);
    EXPECT_EQ(lat2, 0.8726646259971648);
    EXPECT_EQ(fe, 0);
    EXPECT_EQ(fn, 0);

    // Reference: cct -d 9 +proj=lcc +lat_1=45 +lat_0=45 +k_0=1 +ellps=WGS84 (PROJ) for 50°N 5°E; the apex lies
    // at the origin radius 6388838.2901212 m north of the origin.
    double e = 0, n = 0, lat = 0, lon = 0;
    ASSERT_EQ(LccForward(Radians(50), Radians(5), e, n), 0);
    EXPECT_NEAR(e, 359658.401991934, 1e-4);
    EXPECT_NEAR(n, 567724.051299485, 1e-4);
    ASSERT_EQ(LccInverse(e, n, lat, lon), 0);
    EXPECT_NEAR(lat, Radians(50), 1e-11);
    EXPECT_NEAR(lon, Radians(5), 1e-11);
    ASSERT_EQ(LccForward(SurveyPi / 2, 0, e, n), 0);
    EXPECT_NEAR(n, 6388838.2901212, 1e-6);

    ASSERT_EQ(LccForward2SP(Radians(45), Radians(5), e, n), 0);
    EXPECT_NEAR(e, 392488.25, 0.005);
    EXPECT_NEAR(n, 12129.09, 0.005);
}

} // namespace
