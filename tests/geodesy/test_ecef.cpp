// Angle units and the conversions between geographic and ECEF coordinates.
#include <cmath>

#include <gtest/gtest.h>

#include "geodesy/Angles.h"
#include "geodesy/Ecef.h"
#include "platform/vcl/SysUtils.h"
#include "tests/geodesy/GeodesyTestSupport.h"

namespace geodesy_test {

namespace {

TEST(ConvertAngle, ConvertsByTheUnitLetterAndGivesZeroForAnyOtherUnit)
{
    // π is the 64-bit value widened, not the 80-bit constant.
    const long double pi = static_cast<long double>(3.141592653589793);
    EXPECT_EQ(ConvertAngle(180, "R"), pi);
    EXPECT_NE(ConvertAngle(180, "R"), 3.14159265358979323846L);
    EXPECT_EQ(ConvertAngle(180, "r"), ConvertAngle(180, "R"));
    EXPECT_EQ(ConvertAngle(30, "R"), (30 * pi) / 180);
    EXPECT_EQ(ConvertAngle(pi, "D"), 180);
    EXPECT_EQ(ConvertAngle(1, "d"), 180 / pi);
    for (const char* unit : {"deg", "", "rad", " R"})
        EXPECT_EQ(ConvertAngle(1, unit), 0) << '"' << unit << '"';
}

TEST(GeodeticToEcef, WritesTheEquatorPointExactly)
{
    EXPECT_EQ(GeodeticToEcef(0, 0, 0, Wgs84A, Wgs84F), "6378137\t0\t0");
}

// Reference: tests/data/geodesy/ecef_cartconvert.txt (GeographicLib CartConvert), tolerance 1e-6 m.
TEST(GeodeticToEcef, AgreesWithCartConvert)
{
    for (const auto& row : ReadTable("ecef_cartconvert.txt")) {
        const auto xyz = Numbers(GeodeticToEcef(row[0], row[1], row[2], Wgs84A, Wgs84F));
        ASSERT_EQ(xyz.size(), 3u);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(xyz[i], row[3 + i], 1e-6) << row[0] << ' ' << row[1] << ' ' << row[2];
    }
    const auto munich = Numbers(GeodeticToEcef(48.1173L, 11.516666666666667L, 545.4L, Wgs84A, Wgs84F));
    EXPECT_NEAR(munich[0], 4180483.885884786L, 1e-6);
    EXPECT_NEAR(munich[1], 851795.523647769L, 1e-6);
    EXPECT_NEAR(munich[2], 4725999.768716950L, 1e-6);
}

TEST(EcefToGeodetic, WritesFixedDecimalsOfThePrecisionWindow)
{
    EXPECT_EQ(EcefToGeodetic(6378137, 0, 0, Wgs84A, Wgs84F), "0.00000000\t0.00000000\t0.000");
    {
        ScopedEngineSettings zero(Precision(0, 0));
        EXPECT_EQ(EcefToGeodetic(6378137, 0, 0, Wgs84A, Wgs84F), "0\t0\t0");
    }
    {
        // The providers are read at every call, like the edits of the precision window.
        int decimals = 2;
        EngineSettings live = ZentovaEngineSettings();
        live.UDeg = [&decimals] { return decimals; };
        ScopedEngineSettings scoped(live);
        EXPECT_EQ(EcefToGeodetic(6378137, 0, 0, Wgs84A, Wgs84F), "0.00\t0.00\t0.000");
        decimals = 5;
        EXPECT_EQ(EcefToGeodetic(6378137, 0, 0, Wgs84A, Wgs84F), "0.00000\t0.00000\t0.000");
    }
}

// The host refuses decimals it cannot read by raising; the refusal leaves the engine function as it was raised.
TEST(EcefToGeodetic, ARefusalOfTheDecimalsPassesOnAsRaised)
{
    EngineSettings refusing = Precision(3, 8);
    refusing.UDeg = []() -> int { throw EConvertError("Units: Degrees \"eight\" is not a number."); };
    ScopedEngineSettings bad(refusing);
    EXPECT_EQ(RaisedMessage<EConvertError>([] { EcefToGeodetic(6378137, 0, 0, Wgs84A, Wgs84F); }),
              "Units: Degrees \"eight\" is not a number.");
}

TEST(EcefToGeodetic, PutsTheLongitudeInItsQuadrant)
{
    for (const long double lon : {120.0L, -120.0L, 90.0L, -90.0L, 179.5L, 180.0L, -30.0L}) {
        const auto xyz = Numbers(GeodeticToEcef(10, lon, 0, Wgs84A, Wgs84F));
        const auto blh = Numbers(EcefToGeodetic(xyz[0], xyz[1], xyz[2], Wgs84A, Wgs84F));
        ASSERT_EQ(blh.size(), 3u) << lon;
        EXPECT_NEAR(blh[1], lon, 1e-8);
    }
    EXPECT_EQ(EcefToGeodetic(0, -6378137, 0, Wgs84A, Wgs84F), "0.00000000\t-90.00000000\t0.000");
    EXPECT_EQ(EcefToGeodetic(0, 6378137, 0, Wgs84A, Wgs84F), "0.00000000\t90.00000000\t0.000");
}

TEST(EcefToGeodetic, GivesTheEmptyTextOnThePolarAxisAndAtTheCentre)
{
    EXPECT_EQ(EcefToGeodetic(0, 0, 6356752.314245L, Wgs84A, Wgs84F), "");
    EXPECT_EQ(EcefToGeodetic(0, 0, -6356752.314245L, Wgs84A, Wgs84F), "");
    EXPECT_EQ(EcefToGeodetic(0, 0, 0, Wgs84A, Wgs84F), "");
    // A tenth of a micrometre off the axis is still on it for the iteration.
    EXPECT_EQ(EcefToGeodetic(1e-7L, 0, 6356752.314245L, Wgs84A, Wgs84F), "");
    // A metre off the axis is an ordinary point.
    const auto blh = Numbers(EcefToGeodetic(1, 0, 6356752.314245L, Wgs84A, Wgs84F));
    ASSERT_EQ(blh.size(), 3u);
    EXPECT_NEAR(blh[0], 90, 1e-4);
}

// Geographic -> ECEF -> geographic over the CartConvert points, tolerance 1e-9 degrees and 0.1 mm: near the
// poles the iteration's stop at 1e-12 rad leaves micrometres in the height (89.9°: 2 µm).
TEST(EcefToGeodetic, RoundTripsGeodeticToEcef)
{
    ScopedEngineSettings fine(Precision(6, 10));
    for (const auto& row : ReadTable("ecef_cartconvert.txt")) {
        const auto xyz = Numbers(GeodeticToEcef(row[0], row[1], row[2], Wgs84A, Wgs84F));
        const auto blh = Numbers(EcefToGeodetic(xyz[0], xyz[1], xyz[2], Wgs84A, Wgs84F));
        ASSERT_EQ(blh.size(), 3u) << row[0];
        EXPECT_NEAR(blh[0], row[0], 1e-9);
        EXPECT_NEAR(blh[1], row[1], 1e-9);
        EXPECT_NEAR(blh[2], row[2], 1e-4);
    }
}

TEST(EcefToGeodetic, VelmoraFormWritesEightAndTwoDecimalsAndGuardsThePole)
{
    ScopedEngineSettings velmora(VelmoraEngineSettings());
    EXPECT_EQ(EcefToGeodetic(6378137, 0, 0, Wgs84A, Wgs84F), "0.00000000\t0.00000000\t0.00");
    // Next to the axis the latitude is not exactly π/2, yet p / cos φ gives no usable height: no result.
    EXPECT_EQ(EcefToGeodetic(1e-7L, 0, 6356752.314245L, Wgs84A, Wgs84F), "");
    EXPECT_EQ(EcefToGeodetic(0, 0, 6356752.314245L, Wgs84A, Wgs84F), "");
}

} // namespace

} // namespace geodesy_test
