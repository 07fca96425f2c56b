// Transverse Mercator projection and the grid conversions across datums.
#include <cmath>

#include <gtest/gtest.h>

#include "geodesy/EngineSettings.h"
#include "geodesy/PointChains.h"
#include "geodesy/TransverseMercator.h"
#include "tests/geodesy/GeodesyTestSupport.h"

namespace geodesy_test {

namespace {

const String Wgs84Pair = "6378137 0.0033528106647474 6378137 0.0033528106647474";
const String Utm39 = "51 0 0.9996 500000 0";

String TmText(const std::vector<long double>& row) // CM lat0 k0 FE FN of a tmerc_proj.txt row
{
    return JoinGeneral({row[0], row[1], row[2], row[3], row[4]}, BlankSeparator);
}

// Longitude difference in (−180, 180].
long double LongitudeDifference(long double a, long double b)
{
    long double d = std::remainder(a - b, 360.0L);
    return d <= -180 ? d + 360 : d;
}

TEST(GeodeticToTm, ProjectsTheReferencePoint)
{
    const auto en = Numbers(GeodeticToTm("30 52", Utm39, Wgs84Pair));
    ASSERT_EQ(en.size(), 2u);
    EXPECT_NEAR(en[0], 596450.152567017L, 1e-6);
    EXPECT_NEAR(en[1], 3319206.22278395L, 1e-6);
    EXPECT_EQ(GeodeticToTm("0 51", "51 0 1 0 0", Wgs84Pair), "0 0");
    EXPECT_EQ(GeodeticToTm("0 51", "51 0 1 9500000 0", Wgs84Pair), "9500000 0");
}

// Reference: tests/data/geodesy/tmerc_proj.txt, PROJ's exact tmerc, points up to 3° from the central meridian
// at latitudes -80..80 on grids with reference latitudes 0, 49 and -33, and points across the antimeridian
// from their central meridian; tolerance 1 mm.
TEST(GeodeticToTm, AgreesWithExactTransverseMercatorWithinThreeDegrees)
{
    for (const auto& row : ReadTable("tmerc_proj.txt")) {
        ASSERT_EQ(row.size(), 9u);
        const String point = JoinGeneral({row[5], row[6]}, BlankSeparator);
        const auto en = Numbers(GeodeticToTm(point, TmText(row), Wgs84Pair));
        ASSERT_EQ(en.size(), 2u) << point;
        EXPECT_NEAR(en[0], row[7], 1e-3) << point << " / " << TmText(row);
        EXPECT_NEAR(en[1], row[8], 1e-3) << point << " / " << TmText(row);
    }
}

// The inverse takes PROJ's grid point back to its geographic point to 1e-8 degrees, whatever the reference
// latitude; across the antimeridian the longitude comes back as CM plus the offset, the same meridian.
TEST(TmToGeodetic, RoundTripsWithinThreeDegrees)
{
    for (const auto& row : ReadTable("tmerc_proj.txt")) {
        ASSERT_EQ(row.size(), 9u);
        const String grid = JoinGeneral({row[7], row[8]}, BlankSeparator);
        const auto latLon = Numbers(TmToGeodetic(grid, TmText(row), Wgs84Pair));
        ASSERT_EQ(latLon.size(), 2u) << grid;
        EXPECT_NEAR(latLon[0], row[5], 1e-8) << grid << " / " << TmText(row);
        EXPECT_NEAR(LongitudeDifference(latLon[1], row[6]), 0, 1e-8) << grid << " / " << TmText(row);
    }
}

TEST(TransverseMercator, ShortTextsGiveTheFailureText)
{
    EXPECT_EQ(GeodeticToTm("30", Utm39, Wgs84Pair), "0");
    EXPECT_EQ(TmToGeodetic("500000", Utm39, Wgs84Pair), "0");
    EXPECT_EQ(GridToGeo("500000", Wgs84Datum + " " + Wgs84Datum, Utm39, Wgs84Pair), "0");
    EXPECT_EQ(GeoToGrid("30", Wgs84Datum + " " + Wgs84Datum, Utm39, Wgs84Pair), "0");
    // Parameter texts short of their numbers, as an empty TM edit or an unchosen datum leaves them.
    for (const String& tm : {String(), String("51 0 0.9996 500000")}) {
        EXPECT_EQ(GeodeticToTm("30 52", tm, Wgs84Pair), "0") << tm;
        EXPECT_EQ(TmToGeodetic("596450 3319206", tm, Wgs84Pair), "0") << tm;
    }
    for (const String& ellipsoids : {String(), String("6378137 0.0033528106647474 6378388")}) {
        EXPECT_EQ(GeodeticToTm("30 52", Utm39, ellipsoids), "0") << ellipsoids;
        EXPECT_EQ(TmToGeodetic("596450 3319206", Utm39, ellipsoids), "0") << ellipsoids;
    }
    EXPECT_EQ(GeoToGrid("30 52", Wgs84Datum, Utm39, Wgs84Pair), "0");
    EXPECT_EQ(GridToGeo("596450 3319206", Wgs84Datum, Utm39, Wgs84Pair), "0");
}

TEST(GeodeticToTm, VelmoraFormProjectsOnTheSecondEllipsoid)
{
    const String pair = "6378137 0.0033528106647474 6378388 0.0033670033670033669";
    const String onIntl = GeodeticToTm("30 52", Utm39, "6378388 0.0033670033670033669 6378137 0.0033528106647474");
    const String onWgs = GeodeticToTm("30 52", Utm39, pair);
    EXPECT_NE(onIntl, onWgs);
    ScopedEngineSettings velmora(VelmoraEngineSettings());
    EXPECT_EQ(GeodeticToTm("30 52", Utm39, pair), onIntl);
}

TEST(GeoToGrid, DatumStepKeepsItsDigitsWhateverTheDegreeDecimals)
{
    // Identical datums: the grid point is the projection of the point itself, not of the point rounded to the
    // output decimals (at 4 decimals that would be metres off).
    const String pair = Wgs84Datum + " " + Wgs84Datum;
    const auto direct = Numbers(GeodeticToTm("30.1234567891 52.9876543219", Utm39, Wgs84Pair));
    ASSERT_EQ(direct.size(), 2u);
    for (const int decimals : {8, 4, 0}) {
        SCOPED_TRACE(decimals);
        EngineSettings settings = ZentovaEngineSettings();
        settings.UDeg = [decimals] { return decimals; };
        const TScopedEngineSettings scope(settings);
        const auto grid = Numbers(GeoToGrid("30.1234567891 52.9876543219", pair, Utm39, Wgs84Pair));
        ASSERT_EQ(grid.size(), 2u);
        EXPECT_NEAR(grid[0], direct[0], 1e-5);
        EXPECT_NEAR(grid[1], direct[1], 1e-5);
        EXPECT_EQ(CurrentEngineSettings().UDeg(), decimals) << "the output decimals are back after the call";
    }
    // A pole of the second datum has no geographic result in the datum step.
    EXPECT_EQ(GeoToGrid("90 52", pair, Utm39, Wgs84Pair), "0");
}

// Prepared once for many points, the conversion gives each point the text the texts' form gives it: across two
// datums, at a pole of the second, for an unreadable point, and "0" for every point when nothing was prepared.
TEST(GeoToGrid, PreparedOnceGivesEachPointTheSameText)
{
    const String intl = "6378388 0.0033670033670034 -1.2 0.2 -0.15 0.6 87.5 98.2 121.4";
    const String pair = Wgs84Datum + " " + intl, ellipsoids = "6378137 0.0033528106647474 6378388 0.0033670033670034";
    const auto prepared = PrepareGeoToGrid(pair, Utm39, ellipsoids);
    ASSERT_TRUE(prepared);
    for (const char* point : {"30.1234567891 52.9876543219", "-12.5 47.25", "90 52", "30", "north east"}) {
        SCOPED_TRACE(point);
        EXPECT_EQ(GeoToGrid(point, prepared), GeoToGrid(point, pair, Utm39, ellipsoids));
    }
    EXPECT_EQ(GeoToGrid("30 52", PrepareGeoToGrid(Wgs84Datum, Utm39, ellipsoids)), "0");
}

// The grid conversion across two datums hands the datum step's latitude to the projection without writing it
// in degrees: the grid point is the projection of the geographic point the chain gives, at the poles of the
// second datum nothing, on either side of the antimeridian and far from the central meridian too.
TEST(GeoToGrid, ProjectsThePointTheDatumChainGives)
{
    const String intl = "6378388 0.0033670033670034 -1.2 0.2 -0.15 0.6 87.5 98.2 121.4";
    const String ellipsoids = "6378137 0.0033528106647474 6378388 0.0033670033670034";
    for (const char* tm : {"27 0 0.9996 500000 0", "-177 49 0.9996 500000 0", "0 -33 1 0 10000000"}) {
        for (const String& pair : {Wgs84Datum + " " + intl, intl + " " + Wgs84Datum}) {
            const auto grid = PrepareGeoToGrid(pair, tm, ellipsoids);
            ASSERT_TRUE(grid);
            for (const auto& [lat, lon] : {std::pair{41.0L, 29.0L}, {-33.5L, 1.25L}, {0.0L, -179.9999999L},
                                          {1e-9L, 180.0L}, {-89.99L, 27.0L}, {89.9999L, -177.0L}, {90.0L, 0.0L},
                                          {-90.0L, 12.0L}, {60.0L, 117.0L}, {-45.0L, -100.0L}}) {
                SCOPED_TRACE(String(tm) + " " + FloatToStr(lat) + " " + FloatToStr(lon));
                const auto point = GeoToGridPoint(*grid, lat, lon);
                const auto shifted = ChainGeographic(grid->Chain, {lat, lon, 0});
                ASSERT_EQ(point.has_value(), shifted.has_value());
                if (!point)
                    continue;
                const Point2 projected = ProjectTm(grid->Projection, (*shifted)[0], (*shifted)[1]);
                for (int i = 0; i < 2; ++i)
                    EXPECT_NEAR((*point)[i], projected[i], 1e-7L + fabsl(projected[i]) * 1e-15L) << i;
            }
        }
    }
}

TEST(GridToGeo, DatumStepKeepsItsDigitsWhateverTheDegreeDecimals)
{
    // Identical datums: the result is the unprojected point with all its digits, not the point rounded to the
    // output decimals (at 2 decimals that would be a kilometre off).
    const String pair = Wgs84Datum + " " + Wgs84Datum;
    const auto direct = Numbers(TmToGeodetic("596450.152 3319206.223", Utm39, Wgs84Pair));
    ASSERT_EQ(direct.size(), 2u);
    for (const int decimals : {8, 2, 0}) {
        SCOPED_TRACE(decimals);
        EngineSettings settings = ZentovaEngineSettings();
        settings.UDeg = [decimals] { return decimals; };
        const TScopedEngineSettings scope(settings);
        const auto latLon = Numbers(GridToGeo("596450.152 3319206.223", pair, Utm39, Wgs84Pair));
        ASSERT_EQ(latLon.size(), 2u);
        EXPECT_NEAR(latLon[0], direct[0], 1e-11);
        EXPECT_NEAR(latLon[1], direct[1], 1e-11);
        EXPECT_EQ(CurrentEngineSettings().UDeg(), decimals) << "the output decimals are back after the call";
    }
}

TEST(GridToGeo, InvertsGeoToGridAcrossTwoDatums)
{
    const String intl = "6378388 0.0033670033670033669 1.2 -0.5 0.2 0.9 -87 -98 -121";
    const String intlPair = "6378388 0.0033670033670033669 6378388 0.0033670033670033669";
    const String grid = GeoToGrid("41 29", Wgs84Datum + " " + intl, "27 0 0.9996 500000 0", intlPair);
    ASSERT_EQ(Numbers(grid).size(), 2u);
    const auto latLon = Numbers(GridToGeo(grid, intl + " " + Wgs84Datum, "27 0 0.9996 500000 0", intlPair));
    ASSERT_EQ(latLon.size(), 2u);
    EXPECT_NEAR(latLon[0], 41, 2e-8);
    EXPECT_NEAR(latLon[1], 29, 2e-8);
}

} // namespace

} // namespace geodesy_test
