// The 2-D fits of the main window: the affine and similarity estimates with their reports and parameter
// labels, and the four buttons that apply the labels' parameters to the SOURCE or TARGET grid.
#include <cmath>
#include <initializer_list>

#include "geodesy/EngineSettings.h"
#include "geodesy/GridAppliers.h"
#include "geodesy/TransformationFits.h"
#include "transform/ConversionGrid.h"
#include "transform/FitGrids.h"
#include "transform/FitReport.h"
#include "transform/uGeoForm.h"
#include "transform/uProgressBar.h"
#include "transformcore/PointCells.h"
#include "transformcore/TypedNumbers.h"

namespace {

const String AffineFewPoints = "Warning: There is no solution; \nThe minimum control points required are 3.";
const String AffineBadData =
    "Warning: Possibly incorrect data file; \nOpen a coordinate file containing minimum 3 pares of points.";
const String SimilarityFewPoints = "Warning: There is no solution; \nThe minimum control points required are 2.";
const String SimilarityBadData =
    "Warning: Possibly incorrect data file; \nOpen a coordinate file containing minimum 2 pares of points.";
const String ApplyFailed = "Please first calculate the transformation\nparameters. Than load a file into the cells.";

// Parameters that are not finite never reach a label: the points did not determine the transformation.
void RequireFinite(std::initializer_list<long double> values)
{
    for (const long double value : values)
        if (!std::isfinite(value))
            throw ESingularMatrix(ControlPointGeometryMessage);
}

// The sections after the echo of the control points: adjusted coordinates and residuals when the fit has
// degrees of freedom, then the heading of the parameters.
void AddFitSections(TFitReport& report, const TFitPoints& points, const FitResiduals& fit)
{
    if (fit.DegreesOfFreedom > 0) {
        const auto addPointLines = [&](const std::vector<long double>& values) {
            report.AddPointLines(points.RowCount(), [&](int row) {
                const size_t i = size_t(2 * (row - 1));
                return points.At(0, row) + "\t" + MetreText(values[i]) + "\t" + MetreText(values[i + 1]);
            });
        };
        report.Add("");
        report.Add("ADJUSTED COORDINATES");
        report.Add("");
        addPointLines(fit.Adjusted);
        report.Add("");
        report.Add("RESIDUALS OF TARGET COORDINATES");
        report.Add("");
        addPointLines(fit.Residuals);
    }
    report.Add("");
    report.Add("TRANSFORMATION PARAMETERS");
    report.Add("");
}

struct ParameterLine {
    const char* Prefix;
    TLabel* Label;
    long double Value;
};

// Estimates with `estimate` and writes the report off the window's thread, then empties the `cleared` grids
// (their points belong to the parameters being replaced), sets the labels and shows the report. Nothing
// changes before the whole report was written: a refused estimate, or one stopped before, leaves the grids and
// labels as they were. Every failure shows a message: the engine's own for points that do not determine the
// transformation, a cell's own refusal for a cell that holds no number, `badData` for anything else. A stopped
// estimate says nothing.
template <class Fit, class Estimate, class Parameters>
void RunFit(TGeoForm* form, TStringGrid* grid, int minimumRows, const String& fewPoints, const String& badData,
            std::initializer_list<TStringGrid*> cleared, const char* title, TCheckBox* reportBox, Estimate estimate,
            Parameters parameters)
{
    if (grid->RowCount < minimumRows) {
        ShowMessage(fewPoints);
        return;
    }
    if (const String refusal = FitPointsRefusal(grid->RowCount - 1); !refusal.empty()) {
        ShowMessage(refusal);
        return;
    }
    try {
        const TGridCells texts = grid->Texts();
        // The echo, the adjusted coordinates and the residuals: a line per grid row and two per point.
        TFitReport report(3LL * texts.RowCount() + 20);
        std::vector<ParameterLine> lines;
        report.Run([&] {
            const TFitPoints points(texts);
            // x, y and X, Y of every point: the cells the estimate reads.
            RequireNumberCells(points, 1, 4);
            report.Add(title);
            report.Add("");
            report.Add("INPUT DATA; IDENTICAL CONTROL POINTS IN BOTH SYSTEM");
            report.Add("");
            report.AddGrid(points, points.ColCount());
            const Fit fit = estimate(points);
            lines = parameters(fit);
            for (const ParameterLine& line : lines)
                RequireFinite({line.Value});
            AddFitSections(report, points, fit);
            for (const ParameterLine& line : lines)
                report.Add(String(line.Prefix) + "\t" + FloatToStr(line.Value));
        });
        for (TStringGrid* list : cleared)
            ClearGrid(list);
        for (const ParameterLine& line : lines)
            line.Label->Caption = FloatToStr(line.Value);
        if (reportBox->Checked)
            report.Show(form);
    } catch (const ESingularMatrix& e) {
        ShowMessage(e.Message);
    } catch (const ETypedNumber& e) {
        ShowMessage(e.Message);
    } catch (const EAbort&) {
        throw;
    } catch (...) {
        ShowMessage(badData);
    }
}

// Applies the labels' parameters over the grid `read` into the grid `written` with the progress window shown;
// `apply` gets the two as point grids, `written` emptied at the applier's first write. A grid without a point
// says so and changes nothing. Refusals change nothing either: a cell of `read` that holds no number and
// distance decimals the precision window cannot give show their own message, a transformation that has no
// inverse the engine's, a parameter that is no number the message to estimate and load first.
template <class Apply>
void RunApply(TStringGrid* read, TStringGrid* written, Apply apply)
{
    if (!HoldsAPoint(read)) {
        ShowMessage(NothingToConvert);
        return;
    }
    fProgressBar->Show();
    try {
        TStringPointGrid readPoints(read);
        // x and y of every point and the decimals they are written with, before the other grid is touched.
        RequireNumberCells(readPoints, 1, 2);
        static_cast<void>(DistanceDecimals());
        TWrittenPointGrid writtenPoints(written);
        TProgressBarProgress progress(fProgressBar->progbar);
        apply(&progress, readPoints, writtenPoints);
    } catch (const ETypedNumber& e) {
        ShowMessage(e.Message);
    } catch (const EConvertError&) {
        ShowMessage(ApplyFailed);
    } catch (const Exception& e) {
        ShowMessage(e.Message);
    } catch (...) {
        ShowMessage(ApplyFailed);
    }
    fProgressBar->Hide();
}

} // namespace

void TGeoForm::SpeedButton17Click(TObject*)
{
    RunFit<AffineFit>(
        this, AffineGr, 4, AffineFewPoints, AffineBadData, {affInput, affOutput},
        "SIX PARAMETER 2-D GENERAL AFFINE TRANSFORMATION CALCULATION REPORT", ChkBoxAfn, EstimateAffine,
        [this](const AffineFit& fit) {
            return std::vector<ParameterLine>{{"A0:", A0, fit.A0}, {"A1:", A1, fit.A1}, {"A2:", A2, fit.A2},
                                              {"B0:", B0, fit.B0}, {"B1:", B1, fit.B1}, {"B2:", B2, fit.B2}};
        });
}

void TGeoForm::SpeedButton20Click(TObject*)
{
    RunFit<SimilarityFit>(
        this, SimilarityGrd, 3, SimilarityFewPoints, SimilarityBadData, {SimilSourGrd, SimilTargGrd},
        "4 PARAMETERS 2-D SIMILARITY TRANSFORMATION CALCULATION REPORT", ChkBoxSml, EstimateSimilarity,
        [this](const SimilarityFit& fit) {
            return std::vector<ParameterLine>{{"X Origin:", aa0, fit.XOrigin},
                                              {"Y origin:", aa1, fit.YOrigin},
                                              {"Rotation:", bb0, fit.RotationDegrees},
                                              {"Scl. Fact:", bb1, fit.Scale}};
        });
}

// Forward the SOURCE grid is read and the TARGET grid written; backward the other way round.
void TGeoForm::SpeedButton18Click(TObject*)
{
    RunApply(affInput, affOutput, [this](TGridProgress* progress, TPointGrid& source, TPointGrid& target) {
        ApplyAffineToGrid(12, progress, source, target, A0->Caption, A1->Caption, A2->Caption, B0->Caption,
                          B1->Caption, B2->Caption);
    });
}

void TGeoForm::SpeedButton19Click(TObject*)
{
    RunApply(affOutput, affInput, [this](TGridProgress* progress, TPointGrid& target, TPointGrid& source) {
        ApplyAffineToGrid(21, progress, source, target, A0->Caption, A1->Caption, A2->Caption, B0->Caption,
                          B1->Caption, B2->Caption);
    });
}

void TGeoForm::SpeedButton21Click(TObject*)
{
    RunApply(SimilSourGrd, SimilTargGrd, [this](TGridProgress* progress, TPointGrid& source, TPointGrid& target) {
        ApplySimilarityToGrid(12, progress, source, target, aa0->Caption, aa1->Caption, bb0->Caption, bb1->Caption);
    });
}

void TGeoForm::SpeedButton22Click(TObject*)
{
    RunApply(SimilTargGrd, SimilSourGrd, [this](TGridProgress* progress, TPointGrid& target, TPointGrid& source) {
        ApplySimilarityToGrid(21, progress, source, target, aa0->Caption, aa1->Caption, bb0->Caption, bb1->Caption);
    });
}
