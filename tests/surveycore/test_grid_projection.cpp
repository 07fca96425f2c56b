// A WGS-84 position projected into the run's grid, Transverse Mercator and both Lambert kinds, on WGS-84 and on a
// local datum with its own ellipsoid, against PROJ's cs2cs and the convergence of proj -V.
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "geodesy/EngineSettings.h"
#include "surveycore/GridProjection.h"
#include "tests/support/RunCommand.h"
#include "tests/surveycore/ProjTesting.h"

namespace {

constexpr double Radian = 3.141592653589793 / 180;

// A local datum as the settings window's edits hold it, and the same for PROJ.
struct TDatum {
    const char* Ellipsoid; // "a f"
    const char* Shift;     // "ppm rx ry rz dx dy dz"
    double A, F;
    const char* Proj;
};

const TDatum Wgs84{"6378137 0.0033528106647474", "0 0 0 0 0 0 0", 6378137, 0.0033528106647474, " +ellps=WGS84"};
// International 1924 with a geocentric translation, as PROJ's +towgs84 gives it.
const TDatum Intl{"6378388 0.0033670033670033669", "0 0 0 0 -87 -98 -121", 6378388, 0.0033670033670033669,
                  " +ellps=intl +towgs84=-87,-98,-121"};

// The cache as the run reads it from the settings window: the engine texts of the datum pair and Transverse
// Mercator (UTM zone 35), the Lambert cone's angles in radians.
TMapTickCache Cache(const TDatum& datum, double lat1, double lat2, double lat0, double lon0, double k0)
{
    TMapTickCache c;
    c.DatumPair = "6378137.0 0.0033528106647474 0 0 0 0 0 0 0 " + String(datum.Ellipsoid) + " " + datum.Shift;
    c.EllipsoidPair = "6378137.0 0.0033528106647474 " + String(datum.Ellipsoid);
    c.A = datum.A;
    c.F = datum.F;
    c.TmParameters = "27 0 0.9996 500000 0";
    c.CentralMeridian = 27;
    c.ScaleFactor = 0.9996;
    c.FalseEasting = 500000;
    c.LccFirstParallel = lat1 * Radian;
    c.LccSecondParallel = lat2 * Radian;
    c.LccOriginLatitude = lat0 * Radian;
    c.LccCentralMeridian = lon0 * Radian;
    c.LccScaleFactor = k0;
    c.LccFalseEasting = 500000;
    c.LccFalseNorthing = 100000;
    c.Filled = true;
    return c;
}

TEST(GridProjection, ProjectsAsPROJDoesInEveryProjection)
{
    XQM_SKIP_WITHOUT_TOOL(RunCommand("command -v cs2cs >/dev/null && command -v proj >/dev/null").second == 0,
                          "PROJ's cs2cs and proj (proj-bin)");
    // The survey program's engine: Transverse Mercator on the local datum's ellipsoid.
    const TScopedEngineSettings velmora(VelmoraEngineSettings());
    const std::string utm = "+proj=utm +zone=35";
    const std::string lcc2 = "+proj=lcc +lat_1=40 +lat_2=43 +lat_0=41 +lon_0=28 +x_0=500000 +y_0=100000";
    const std::string lcc1 = "+proj=lcc +lat_1=41 +lat_0=41 +lon_0=28 +k_0=0.9996 +x_0=500000 +y_0=100000";
    const struct {
        const char* Name;
        TGridProjection Projection;
        const TDatum& Datum;
        double Lat1, Lat2, Lat0, Lon0, K0;
        std::string Proj;
        double ConvergenceTolerance; // degrees
    } cases[] = {
        {"TM", TGridProjection::TransverseMercator, Wgs84, 40, 43, 41, 28, 1, utm, 1e-4},
        // Transverse Mercator's convergence is that of the WGS-84 latitude and longitude on the local ellipsoid,
        // a few 1e-4 degrees from that of the position on the local datum.
        {"TM on a local datum", TGridProjection::TransverseMercator, Intl, 40, 43, 41, 28, 1, utm, 1e-3},
        {"LCC two parallels", TGridProjection::Lambert2SP, Wgs84, 40, 43, 41, 28, 1, lcc2, 1e-4},
        {"LCC two parallels on a local datum", TGridProjection::Lambert2SP, Intl, 40, 43, 41, 28, 1, lcc2, 1e-4},
        {"LCC one parallel", TGridProjection::Lambert1SP, Wgs84, 41, 41, 41, 28, 0.9996, lcc1, 1e-4},
        {"LCC one parallel on a local datum", TGridProjection::Lambert1SP, Intl, 41, 41, 41, 28, 0.9996, lcc1, 1e-4},
    };
    // East and west of both central meridians, north and south of the cone's parallels.
    const std::vector<std::pair<double, double>> points{{29.5, 41.2}, {25.0, 40.8}, {27.0, 36.1}, {31.7, 44.9}};
    for (const auto& c : cases) {
        const TMapTickCache cache = Cache(c.Datum, c.Lat1, c.Lat2, c.Lat0, c.Lon0, c.K0);
        const std::string proj = c.Proj + c.Datum.Proj;
        const std::string wgs84 = "+proj=longlat +ellps=WGS84 +towgs84=0,0,0";
        const std::vector<survey_test::TGridPoint> expected = survey_test::Cs2cs(wgs84, proj, points);
        // PROJ's convergence is that of the position on the grid's own datum.
        const std::vector<survey_test::TGridPoint> local =
            survey_test::Cs2cs(wgs84, "+proj=longlat" + std::string(c.Datum.Proj), points);
        ASSERT_EQ(expected.size(), points.size()) << c.Name;
        ASSERT_EQ(local.size(), points.size()) << c.Name;
        for (size_t i = 0; i < points.size(); ++i) {
            const auto [lon, lat] = points[i];
            SCOPED_TRACE(std::string(c.Name) + " at " + std::to_string(lat) + " " + std::to_string(lon));
            TGridPosition grid;
            ASSERT_TRUE(ProjectToGrid(cache, c.Projection, lat, lon, 0, grid));
            EXPECT_NEAR(grid.Easting, expected[i].E, 0.01);
            EXPECT_NEAR(grid.Northing, expected[i].N, 0.01);
            // PROJ's convergence is positive east of the central meridian; the grid's is the angle from true to
            // grid north, of the other sign.
            EXPECT_NEAR(grid.Convergence, -survey_test::ProjConvergence(proj, local[i].E, local[i].N),
                        c.ConvergenceTolerance);
        }
    }
}

// A position the cone has no grid for leaves the last grid position as it was.
TEST(GridProjection, ARefusedPositionLeavesTheGridUntouched)
{
    const TMapTickCache cache = Cache(Wgs84, 40, 43, 41, 28, 1);
    TGridPosition grid{1, 2, 3};
    EXPECT_FALSE(ProjectToGrid(cache, TGridProjection::Lambert2SP, -90, 28, 0, grid));
    EXPECT_EQ(grid.Easting, 1);
    EXPECT_EQ(grid.Northing, 2);
    EXPECT_EQ(grid.Convergence, 3);
}

} // namespace
