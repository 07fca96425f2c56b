// Transverse Mercator point scale factor and grid convergence.
#include <gtest/gtest.h>

#include "geodesy/ScaleFactorConvergence.h"
#include "tests/geodesy/GeodesyTestSupport.h"

using geodesy_test::ReadTable;

namespace {

constexpr double Wgs84A = 6378137;
constexpr double Wgs84F = 1 / 298.257223563;

double Factor(const char* word, double latitude, double longitude, double centralMeridian, double k0)
{
    return ScaleFactorConvergence(word, Wgs84A, Wgs84F, latitude, longitude, centralMeridian, 0, k0, 500000, 0);
}

// Reference: tests/data/survey/tmerc_factors.txt, the exact projection of GeographicLib (full precision) and of
// PROJ (8 decimals), points up to 3° from the central meridian at latitudes -80..80 on two ellipsoids and points
// across the antimeridian. Both tools give the bearing of grid north, the negative of the convergence here.
// The series stays within 1e-10° of the exact convergence and 1e-10 of the exact scale factor there.
TEST(ScaleFactorConvergence, AgreesWithExactTransverseMercator)
{
    const auto rows = ReadTable("tmerc_factors.txt", "survey");
    for (const auto& row : rows) {
        ASSERT_EQ(row.size(), 10u);
        const double a = row[0], f = 1 / double(row[1]), cm = row[2], k0 = row[3], lat = row[4], lon = row[5];
        const double gamma = ScaleFactorConvergence("GrdConv", a, f, lat, lon, cm, 0, k0, 0, 0);
        const double k = ScaleFactorConvergence("PtScFac", a, f, lat, lon, cm, 0, k0, 0, 0);
        EXPECT_NEAR(gamma, -row[6], 1e-10) << lat << " " << lon << " CM " << cm;
        EXPECT_NEAR(k, row[7], 1e-10) << lat << " " << lon << " CM " << cm;
        EXPECT_NEAR(gamma, -row[8], 6e-9) << lat << " " << lon << " CM " << cm;
        EXPECT_NEAR(k, row[9], 6e-9) << lat << " " << lon << " CM " << cm;
    }
}

TEST(ScaleFactorConvergence, KnownPointAndCentralMeridian)
{
    EXPECT_NEAR(Factor("GrdConv", 45, 3, 0, 0.9996), -2.1222997, 1e-7);
    EXPECT_NEAR(Factor("PtScFac", 45, 3, 0, 0.9996), 1.000287498, 1e-9);
    // East of the central meridian the convergence is negative in the north and positive in the south.
    EXPECT_GT(Factor("GrdConv", -45, 3, 0, 0.9996), 0);
    for (double lat : {-60.0, 0.0, 33.3, 89.0}) {
        EXPECT_EQ(Factor("GrdConv", lat, 51, 51, 0.9996), 0) << lat;
        EXPECT_EQ(Factor("PtScFac", lat, 51, 51, 0.9996), 0.9996) << lat;
    }
}

// The reference latitude and the false origin do not change the result.
TEST(ScaleFactorConvergence, FalseOriginAndReferenceLatitudeAreNotUsed)
{
    for (const char* word : {"GrdConv", "PtScFac"}) {
        const double plain = ScaleFactorConvergence(word, Wgs84A, Wgs84F, 30, 52, 51, 0, 0.9996, 0, 0);
        EXPECT_EQ(ScaleFactorConvergence(word, Wgs84A, Wgs84F, 30, 52, 51, 12, 0.9996, 500000, 1e7), plain);
    }
}

TEST(ScaleFactorConvergence, OtherWordsGiveZero)
{
    for (const char* word : {"grdconv", "GRDCONV", "ptscfac", "GrdConv ", "", "Conv"})
        EXPECT_EQ(Factor(word, 45, 3, 0, 0.9996), 0) << '"' << word << '"';
}

// A point just across the antimeridian from its central meridian is a small offset, not nearly a full turn.
TEST(ScaleFactorConvergence, TakesTheOffsetAcrossTheAntimeridianTheShortWay)
{
    EXPECT_NEAR(Factor("GrdConv", 52, -178.2, 179, 0.9996), Factor("GrdConv", 52, 181.8, 179, 0.9996), 1e-12);
    EXPECT_NEAR(Factor("GrdConv", 52, -178.2, 179, 0.9996), -2.20710103, 1e-8);
    EXPECT_NEAR(Factor("PtScFac", 52, -178.2, 179, 0.9996), 1.00005353, 1e-8);
}

// At the poles the series meets tan φ = ±∞ only through terms that cos φ cancels: finite results.
TEST(ScaleFactorConvergence, PolesGiveFiniteValues)
{
    for (double lat : {90.0, -90.0}) {
        EXPECT_NEAR(Factor("GrdConv", lat, 3, 0, 1), lat > 0 ? -3 : 3, 1e-9) << lat;
        EXPECT_NEAR(Factor("PtScFac", lat, 3, 0, 1), 1, 1e-12) << lat;
    }
}

} // namespace
