// The seven-parameter shift and the datum chain through WGS-84.
#include <gtest/gtest.h>

#include "geodesy/Ecef.h"
#include "geodesy/Helmert.h"
#include "geodesy/PointChains.h"
#include "tests/geodesy/GeodesyTestSupport.h"

namespace geodesy_test {

namespace {

// International 1924 with 1.2 ppm, rotations -0.5", 0.2", 0.9" and shifts -87, -98, -121 m to WGS-84
// (f = 1/297 written to 17 digits).
const String Intl1924Datum = "6378388 0.0033670033670033669 1.2 -0.5 0.2 0.9 -87 -98 -121";

String HelmertInput(const std::vector<long double>& point, const std::vector<long double>& parameters)
{
    std::vector<long double> all(point.begin(), point.end());
    all.insert(all.end(), parameters.begin(), parameters.end());
    return JoinGeneral(all, BlankSeparator);
}

// Reference: tests/data/geodesy/helmert_cct.txt, made with
// cct +proj=helmert +convention=coordinate_frame +exact; tolerance 1e-6 m both ways.
TEST(HelmertTransform, MatchesPROJCoordinateFrameExactBothWays)
{
    for (const auto& row : ReadTable("helmert_cct.txt")) {
        ASSERT_EQ(row.size(), 13u);
        const std::vector<long double> point(row.begin(), row.begin() + 3);
        const std::vector<long double> parameters(row.begin() + 3, row.begin() + 10);
        const std::vector<long double> shifted(row.begin() + 10, row.end());

        const auto forward = Numbers(HelmertTransform("WGS", HelmertInput(point, parameters)));
        const auto back = Numbers(HelmertTransform("Local", HelmertInput(shifted, parameters)));
        ASSERT_EQ(forward.size(), 3u);
        ASSERT_EQ(back.size(), 3u);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(forward[i], shifted[i], 1e-6) << HelmertInput(point, parameters);
            EXPECT_NEAR(back[i], point[i], 1e-6) << HelmertInput(shifted, parameters);
        }
    }
}

TEST(HelmertTransform, RotatesTheCoordinateFrameNotThePoint)
{
    // +1" about Z moves a point on the X axis to negative Y in the coordinate frame convention.
    const auto xyz = Numbers(HelmertTransform("WGS", "6378137 0 0 0 0 0 1 0 0 0"));
    ASSERT_EQ(xyz.size(), 3u);
    EXPECT_NEAR(xyz[1], -30.9221, 1e-4);
}

TEST(HelmertTransform, ZeroParametersAndDirectionWords)
{
    EXPECT_EQ(HelmertTransform("WGS", "4180483.88588479 851795.523647769 4725999.76871695 0 0 0 0 0 0 0"),
              "4180483.88588479\t851795.523647769\t4725999.76871695");
    EXPECT_EQ(HelmertTransform("Local", "4180483.88588479 851795.523647769 4725999.76871695 0 0 0 0 0 0 0"),
              "4180483.88588479\t851795.523647769\t4725999.76871695");
    // Only the exact word "WGS" goes forward.
    const String input = "3565285 855949 5201383 1.2 -0.5 0.2 0.9 -87 -98 -121";
    EXPECT_EQ(HelmertTransform("wgs", input), HelmertTransform("Local", input));
    EXPECT_NE(HelmertTransform("WGS", input), HelmertTransform("Local", input));
}

TEST(HelmertTransform, FailsWithFewerThanTenNumbers)
{
    EXPECT_EQ(HelmertTransform("WGS", "1 2 3 0 0 0 0 0 0"), "0");
    EXPECT_EQ(HelmertTransform("Local", ""), "0");
    // A scale of zero has no inverse.
    EXPECT_EQ(HelmertTransform("Local", "1 2 3 -1000000 0 0 0 0 0 0"), "0");
}

TEST(ConvertCoordinates, ShiftsFromWgs84ToInternational1924AndBack)
{
    EXPECT_EQ(ConvertCoordinates("BLH", "41 29 0", Wgs84Datum + " " + Intl1924Datum),
              "41.00079062\t29.00084905\t-46.766");
    const String back = ConvertCoordinates("BLH", "41.00079062 29.00084905 -46.766", Intl1924Datum + " " + Wgs84Datum);
    EXPECT_EQ(back.substr(0, back.rfind('\t')), "41.00000000\t29.00000000");
    const auto blh = Numbers(back);
    ASSERT_EQ(blh.size(), 3u);
    EXPECT_NEAR(blh[2], 0, 0.001);
}

TEST(ConvertCoordinates, IdenticalDatumsReturnThePoint)
{
    EXPECT_EQ(ConvertCoordinates("BLH", "-33.8688 151.2093 58", Intl1924Datum + " " + Intl1924Datum),
              "-33.86880000\t151.20930000\t58.000");
    // Only the exact word "XYZ" asks for ECEF.
    EXPECT_EQ(ConvertCoordinates("xyz", "-33.8688 151.2093 58", Wgs84Datum + " " + Wgs84Datum),
              "-33.86880000\t151.20930000\t58.000");
}

// ConvertCoordinates "XYZ" and ConvertEcefCoordinates "BLH" with one pair are inverse to each other.
TEST(ConvertEcefCoordinates, MirrorsConvertCoordinates)
{
    const String pair = Intl1924Datum + " " + Wgs84Datum;
    const String ecef = ConvertCoordinates("XYZ", "41.5 28.75 120", pair);
    EXPECT_EQ(Numbers(ecef).size(), 3u);
    EXPECT_EQ(ConvertEcefCoordinates("BLH", ecef, pair), "41.50000000\t28.75000000\t120.000");
    const auto back = Numbers(ConvertEcefCoordinates("XYZ", ecef, pair));
    const auto direct = Numbers(GeodeticToEcef(41.5L, 28.75L, 120, 6378388, 0.0033670033670033669L));
    ASSERT_EQ(back.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(back[i], direct[i], 1e-6);
}

TEST(ConvertEcefCoordinates, UsesOnlyTheFirstThreeNumbersOfThePoint)
{
    const String pair = Intl1924Datum + " " + Wgs84Datum;
    const String three = ConvertEcefCoordinates("BLH", "4213285 2313142 4162393", pair);
    EXPECT_NE(three, "0");
    EXPECT_EQ(ConvertEcefCoordinates("BLH", "4213285 2313142 4162393 17 -5", pair), three);
    EXPECT_EQ(ConvertEcefCoordinates("BLH", "4213285 2313142", pair), "0");
}

// A pair text short of its 18 numbers (an unchosen datum gives the empty text) fails instead of reading unset
// values.
TEST(DatumChains, FailWithAShortDatumPair)
{
    for (const String& pair : {String(), Wgs84Datum, Wgs84Datum + " 6378388 0.00336700336700337 1.2 0 0 0 1 2"}) {
        EXPECT_EQ(ConvertCoordinates("BLH", "41 29 0", pair), "0") << pair;
        EXPECT_EQ(ConvertCoordinates("XYZ", "41 29 0", pair), "0") << pair;
        EXPECT_EQ(ConvertEcefCoordinates("BLH", "4213285 2313142 4162393", pair), "0") << pair;
    }
    EXPECT_EQ(ConvertCoordinates("BLH", "41 29", Wgs84Datum + " " + Wgs84Datum), "0");
}

// A chain within one datum gives the point as it is, where the way through ECEF and back agrees with it to its
// rounding; outside the usual ranges it still takes that way: a longitude is brought into range, a pole and a
// shift without inverse are refused.
TEST(DatumChains, OneDatumKeepsThePoint)
{
    const TDatum intl{6378388, 0.0033670033670033669L, {1.2L, -0.5L, 0.2L, 0.9L, -87, -98, -121}};
    const TDatumChain same = PrepareDatumChain(intl, intl);
    ASSERT_TRUE(same.SameDatum);
    TDatumChain roundTrip = same;
    roundTrip.SameDatum = false;
    for (const Point3& point : {Point3{41.5L, 28.75L, 0}, Point3{-33.8688L, 151.2093L, 58}, Point3{89.89L, 10, 0},
                                Point3{-45, -179.99L, -20}, Point3{0, 0, 0}}) {
        const auto kept = ChainGeographic(same, point);
        const auto through = ChainGeographic(roundTrip, point);
        ASSERT_TRUE(kept && through);
        EXPECT_EQ(*kept, point);
        EXPECT_NEAR((*through)[0], point[0], 1e-12L);
        EXPECT_NEAR((*through)[1], point[1], 1e-12L);
        EXPECT_NEAR((*through)[2], point[2], 1e-6L);
    }

    const auto wrapped = ChainGeographic(same, {10, 190, 0});
    ASSERT_TRUE(wrapped);
    EXPECT_NEAR((*wrapped)[1], -170, 1e-9L);
    EXPECT_FALSE(ChainGeographic(same, {90, 0, 0}));
    const TDatum noInverse{6378388, 0.0033670033670033669L, {-1e6L, 0, 0, 0, 0, 0, 0}};
    EXPECT_FALSE(ChainGeographic(PrepareDatumChain(noInverse, noInverse), {41.5L, 28.75L, 0}));
    EXPECT_FALSE(PrepareDatumChain(intl, TDatum{6378388, 0.0033670033670033669L, {}}).SameDatum);
}

} // namespace

} // namespace geodesy_test
