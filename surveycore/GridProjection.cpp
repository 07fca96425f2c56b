/*
 * Projects a WGS-84 position with the run's cache. Transverse Mercator goes through the engine's
 * text call GeoToGrid and a separate convergence call. Lambert first shifts the datum to local
 * latitude and longitude, then sets up the one- or two-parallel cone and projects forward. `grid`
 * is written only after every step succeeds, and both branches give convergence with the same
 * sign.
 */
#include "surveycore/GridProjection.h"

#include <cmath>
#include <cstdio>

#include "geodesy/Helmert.h"
#include "geodesy/TransverseMercator.h"
#include "platform/vcl/CLocaleScope.h"
#include "platform/vcl/SysUtils.h"
#include "geodesy/LambertConformalConic.h"
#include "geodesy/ScaleFactorConvergence.h"

namespace {

constexpr double Pi = 3.141592653589793;
constexpr double Radian = Pi / 180;

bool ScanNumbers(const String& text, double& first, double& second, double* third = nullptr)
{
    const TCLocaleScope cLocale;
    double unused = 0;
    const int wanted = third ? 3 : 2;
    // Needs at least two numbers, or three when a third is asked for; text after them is ignored.
    return std::sscanf(text.c_str(), "%lf %lf %lf", &first, &second, third ? third : &unused) >= wanted &&
           std::isfinite(first) && std::isfinite(second);
}

} // namespace

double GridCentralMeridian(const TMapTickCache& cache, TGridProjection projection)
{
    // The Transverse Mercator meridian is stored in degrees and the Lambert one in radians, so the
    // Lambert value is converted.
    return projection == TGridProjection::TransverseMercator ? cache.CentralMeridian
                                                             : cache.LccCentralMeridian / Radian;
}

bool ProjectToGrid(const TMapTickCache& c, TGridProjection projection, double latitude, double longitude,
                   double altitude, TGridPosition& grid)
{
    if (projection == TGridProjection::TransverseMercator) {
        const String text = GeoToGrid(FloatToStr(latitude) + " " + FloatToStr(longitude), c.DatumPair,
                                      c.TmParameters, c.EllipsoidPair);
        TGridPosition next;
        // Results go into `next`, so `grid` is left untouched when this or a later step fails.
        if (!ScanNumbers(text, next.Easting, next.Northing))
            return false;
        // Convergence is taken from the WGS-84 latitude and longitude with the local ellipsoid and
        // the Transverse Mercator parameters.
        next.Convergence = ScaleFactorConvergence("GrdConv", c.A, c.F, latitude, longitude, c.CentralMeridian,
                                                  c.ReferenceLatitude, c.ScaleFactor, c.FalseEasting,
                                                  c.FalseNorthing);
        grid = next;
        return true;
    }
    const String local = ConvertCoordinates(
        "BLH", FloatToStr(latitude) + " " + FloatToStr(longitude) + " " + FloatToStr(altitude), c.DatumPair);
    // The engine returns local latitude, longitude and height in that order.
    double localLatitude = 0, localLongitude = 0, height = 0;
    if (!ScanNumbers(local, localLatitude, localLongitude, &height))
        return false;
    TGridPosition next;
    double n = 0;
    int errors = 0;
    // Every projection sets its cone up first: the two variants share the one-parallel store.
    if (projection == TGridProjection::Lambert1SP) {
        n = LccSetup1SP(c.A, c.F, c.LccOriginLatitude, c.LccCentralMeridian, c.LccFalseEasting, c.LccFalseNorthing,
                        c.LccScaleFactor);
        // The forward routines take radians and return a count of errors.
        errors = LccForward(localLatitude * Radian, localLongitude * Radian, next.Easting, next.Northing);
    } else {
        n = LccSetup2SP(c.A, c.F, c.LccOriginLatitude, c.LccCentralMeridian, c.LccFirstParallel,
                        c.LccSecondParallel, c.LccFalseEasting, c.LccFalseNorthing);
        errors = LccForward2SP(localLatitude * Radian, localLongitude * Radian, next.Easting, next.Northing);
    }
    // Any error refuses the position.
    if (errors != 0)
        return false;
    // The same sign as the Transverse Mercator convergence: negative east of the central meridian where the
    // cone's apex is over the north pole, so that grid heading = true heading + convergence in both.
    next.Convergence = -n * std::remainder(localLongitude - c.LccCentralMeridian / Radian, 360.0);
    grid = next;
    return true;
}
