// The seven-parameter estimate of the main window's tab "Datum Param Estimation": local ECEF coordinates to
// WGS-84 ECEF from common points, with its report, the seven labels and the button that takes the
// parameters over as a datum.
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

#include "geodesy/Distances.h"
#include "geodesy/Ecef.h"
#include "geodesy/EngineSettings.h"
#include "geodesy/PointChains.h"
#include "geodesy/TransformationFits.h"
#include "transform/FitGrids.h"
#include "transform/FitReport.h"
#include "transform/uGeoForm.h"
#include "transformcore/PointCells.h"
#include "transformcore/TypedNumbers.h"

namespace {

const String HelmertFewPoints = "Warning: There is no solution; \nThe minimum control points required are 3.";
const String HelmertBadData =
    "Warning: Possibly incorrect data file; \nOpen a coordinate file containing minimum 3 pares of points.";

// Rotations keep four decimals of an arc-second at least, whatever the seconds of the DMS texts show: 0.3''
// turns a point at the earth's surface by some 10 m, so a rotation rounded to whole seconds is no parameter.
constexpr int RotationDecimalsAtLeast = 4;

String SecondsText(long double value)
{
    return FloatToStrF(value, ffFixed, 20, std::max(SecondDecimals(), RotationDecimalsAtLeast));
}

// The per-point lines of three values of a report section, optionally ending with a tab.
void AddTriples(TFitReport& report, const TFitPoints& points, const std::vector<long double>& values,
                bool trailingTab)
{
    report.AddPointLines(points.RowCount(), [&](int row) {
        const size_t i = size_t(3 * (row - 1));
        return points.At(0, row) + "\t" + MetreText(values[i]) + "\t" + MetreText(values[i + 1]) + "\t" +
               MetreText(values[i + 2]) + (trailingTab ? "\t" : "");
    });
}

// The geodetic sections: adjusted and observed WGS-84 coordinates as latitude, longitude and height, and
// their differences in metres north, east and up. The differences come from the unrounded geographic values;
// one arc-second is measured on the ellipsoid at the mean of the two positions.
void AddGeodeticSections(TFitReport& report, const TFitPoints& grid, const HelmertFit& fit, long double a,
                         long double f)
{
    const int points = grid.RowCount() - 1;
    std::vector<long double> observed(size_t(3 * points));
    for (int row = 1; row <= points; ++row)
        for (int k = 0; k < 3; ++k)
            observed[size_t(3 * (row - 1) + k)] = StrToFloat(grid.At(1 + k, row));
    // Each point's geographic coordinates are kept from its line for the residuals: each line writes its own.
    std::vector<std::optional<Point3>> adjustedPoints(static_cast<size_t>(points)),
        initialPoints(static_cast<size_t>(points));
    const auto geodeticLines = [&](const std::vector<long double>& ecef, std::vector<std::optional<Point3>>& kept) {
        report.AddPointLines(grid.RowCount(), [&](int row) {
            const size_t i = size_t(3 * (row - 1));
            std::optional<Point3>& point = kept[size_t(row - 1)];
            point = EcefToGeodeticPoint(ecef[i], ecef[i + 1], ecef[i + 2], a, f);
            return grid.At(0, row) + "\t" + GeodeticText(point);
        });
    };
    report.Add("");
    report.Add("ADJUSTED WGS-84 ELLIPSOIDAL COORDINATES (DECIMAL DEGREES & METERS)");
    geodeticLines(fit.Adjusted, adjustedPoints);
    report.Add("");
    report.Add("INITIAL WGS-84 ELLIPSOIDAL COORDINATES (DECIMAL DEGREES & METERS)");
    geodeticLines(observed, initialPoints);
    report.Add("");
    report.Add("RESIDUALS OF ELLIPSOIDAL COORDINATES (METERS)");
    report.AddPointLines(grid.RowCount(), [&](int row) {
        const std::optional<Point3>& adjusted = adjustedPoints[size_t(row - 1)];
        const std::optional<Point3>& initial = initialPoints[size_t(row - 1)];
        // A point on the polar axis has no longitude: its line holds the ID alone, as its geodetic lines.
        if (!adjusted || !initial)
            return grid.At(0, row) + "\t";
        const long double lat = ((*adjusted)[0] + (*initial)[0]) / 2;
        const long double lon = ((*adjusted)[1] + (*initial)[1]) / 2;
        const long double northPerSecond = VincentyDistance(a, f, lat, lon, lat + 1.0L / 3600, lon);
        const long double eastPerSecond = VincentyDistance(a, f, lat, lon, lat, lon + 1.0L / 3600);
        const long double dN = ((*adjusted)[0] - (*initial)[0]) * 3600 * northPerSecond;
        const long double dE = ((*adjusted)[1] - (*initial)[1]) * 3600 * eastPerSecond;
        const long double dh = (*adjusted)[2] - (*initial)[2];
        return grid.At(0, row) + "\t" + MetreText(dN) + "\t" + MetreText(dE) + "\t" + MetreText(dh);
    });
}

} // namespace

void TGeoForm::SpeedButton23Click(TObject*)
{
    if (helmStrGrd->RowCount < 4) {
        ShowMessage(HelmertFewPoints);
        return;
    }
    if (const String refusal = FitPointsRefusal(helmStrGrd->RowCount - 1); !refusal.empty()) {
        ShowMessage(refusal);
        return;
    }
    try {
        const TGridCells texts = helmStrGrd->Texts();
        const long double a = StrToFloat(SemiM->Caption);
        const long double f = 1 / StrToFloat(IFlat->Caption);
        // Shown for the opposite direction, WGS-84 to local, to first order.
        struct Shown {
            TLabel* Label;
            const char* Prefix;
            String Text;
            const char* Unit;
        };
        std::vector<Shown> shown;
        std::array<String, 7> datum;
        // The echo and six lines a point in the sections after it.
        TFitReport report(7LL * texts.RowCount() + 40);
        report.Run([&] {
            const TFitPoints points(texts);
            // Both points of every pair, x, y, z and X, Y, Z: the cells the estimate reads.
            RequireNumberCells(points, 1, 6);
            report.Add("INVERSE 3-D HELMERT SOLUTION WITH LEAST SQUARE CALCULATION REPORT");
            report.Add("");
            report.Add("INITIAL CONTROL POINTS IN CARTESIAN COORDINATE SYSTEM");
            report.AddGrid(points, points.ColCount());

            const HelmertFit fit = EstimateHelmert(points);
            const long double ppm = fit.ScaleDifferencePpm();
            const std::array<long double, 3> seconds = fit.RotationSeconds();
            for (const long double value : {ppm, seconds[0], seconds[1], seconds[2], fit.Translation[0],
                                            fit.Translation[1], fit.Translation[2]})
                if (!std::isfinite(value))
                    throw ESingularMatrix(ControlPointGeometryMessage);

            report.Add("");
            report.Add("ADJUSTED WGS-84 ECEF COORDINATES");
            AddTriples(report, points, fit.Adjusted, false);
            report.Add("");
            report.Add("STANDARD DEVIATIONS OF ADJUSTED ECEF COORDINATES");
            AddTriples(report, points, fit.StandardDeviations, false);
            report.Add("");
            report.Add("RESIDUALS OF WGS-84 CARTESIAN COORDINATES");
            AddTriples(report, points, fit.Residuals, true);
            AddGeodeticSections(report, points, fit, a, f);

            shown = {
                {scale, "Scale Diff:", MetreText(-ppm), " ppm"},
                {rx, "X Rotation:", SecondsText(-seconds[0]), " ''"},
                {ry, "Y Rotation:", SecondsText(-seconds[1]), " ''"},
                {rz, "Z Rotation:", SecondsText(-seconds[2]), " ''"},
                {dx, "X Shifting:", MetreText(-fit.Translation[0]), " m"},
                {dy, "Y Shifting:", MetreText(-fit.Translation[1]), " m"},
                {dz, "Z Shifting:", MetreText(-fit.Translation[2]), " m"},
            };
            report.Add("");
            report.Add("ESTIMATED TRANSFORMATION PARAMETERS");
            for (const Shown& line : shown)
                report.Add(String(line.Prefix) + "\t" + line.Text + line.Unit);
            report.Add("PLEASE TEST THE PARAMETERS BEFORE USE");
            datum = {FloatToStr(ppm),           FloatToStr(seconds[0]),         FloatToStr(seconds[1]),
                     FloatToStr(seconds[2]),    FloatToStr(fit.Translation[0]), FloatToStr(fit.Translation[1]),
                     FloatToStr(fit.Translation[2])};
        });

        for (const Shown& line : shown)
            line.Label->Caption = line.Text;
        HelmertDatumParameters = datum;
        if (ChkBoxHlm->Checked)
            report.Show(this);
    } catch (const ESingularMatrix& e) {
        BitBtnHelmert->Enabled = false;
        ShowMessage(e.Message);
        return;
    } catch (const EAbort&) {
        // Stopped by the user or by the program's close: nothing of it is used.
        throw;
    } catch (const ETypedNumber& e) {
        BitBtnHelmert->Enabled = false;
        ShowMessage(e.Message);
        return;
    } catch (...) {
        BitBtnHelmert->Enabled = false;
        ShowMessage(HelmertBadData);
        return;
    }
    BitBtnHelmert->Enabled = true;
}
