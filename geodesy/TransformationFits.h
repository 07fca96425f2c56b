#pragma once
// Least-squares estimates of the coordinate transformations from common points in a control-point grid:
// the six-parameter 2-D affine, the four-parameter 2-D similarity and the seven-parameter 3-D similarity
// (Helmert) between local ECEF and WGS-84 ECEF coordinates.
//
// Each estimate builds its matrices with FitMatrices.h and solves the normal equations with equal weights:
// N = AᵀA, x = N⁻¹·Aᵀl, residuals v = A·x − l (fitted minus observed), adjusted observations l + v. N and Aᵀl
// are summed point by point, so memory grows with the point count alone (some hundred bytes a point). The
// solution is refined by solving again for the misfit of the current one, since N of uncentred coordinates of
// millions of metres is too ill-conditioned for a single solve. All arithmetic is in 80-bit extended
// precision; coordinates in metres.
//
// Failures raise, and nothing is returned:
// - too few points: Exception "Warning: There is no solution; \nThe minimum control points required are N.";
// - more than MaxFitPoints points: Exception with FitPointsRefusal's reason;
// - points that do not determine the transformation (collinear or coincident, so the normal matrix is
//   singular): ESingularMatrix with ControlPointGeometryMessage;
// - a cell that is not a number: EConvertError from StrToFloat.
#include <array>
#include <vector>

#include "geodesy/LongDoubleMatrix.h"
#include "geodesy/PointGrid.h"
#include "platform/vcl/Types.h"

// The most common points a fit takes: the seven-parameter fit of this many takes some seconds; more are refused
// before any work, with FitPointsRefusal's reason.
constexpr int MaxFitPoints = 100000;

// Why a fit of `points` common points is refused, empty when it is not.
String FitPointsRefusal(int points);

// The message of the estimates for points that do not determine the transformation.
inline const String ControlPointGeometryMessage =
    "Warning: There is no solution; \nThe control points are collinear or coincide, so they do not determine "
    "the transformation.";

// What every estimate reports per observation, in grid order (per point X, Y and, for the 3-D fit, Z).
struct FitResiduals {
    std::vector<long double> Adjusted;  // observed plus residual
    std::vector<long double> Residuals; // fitted minus observed
    int DegreesOfFreedom = 0;           // observations minus parameters
};

// X = A0 + A1·x + A2·y; Y = B0 + B1·x + B2·y (x, y source; X, Y target).
struct AffineFit : FitResiduals {
    long double A0 = 0, A1 = 0, A2 = 0, B0 = 0, B1 = 0, B2 = 0;
};

// Affine estimate from a 2-D control-point grid (columns 1, 2 source x, y; 3, 4 target X, Y). Needs three
// points that are not collinear.
AffineFit EstimateAffine(const TPointGrid& grid);

// X = X0 + m·(x·cos θ + y·sin θ); Y = Y0 + m·(−x·sin θ + y·cos θ), solved linearly as
// X = X0 + a·x + b·y, Y = Y0 + a·y − b·x.
struct SimilarityFit : FitResiduals {
    long double XOrigin = 0, YOrigin = 0;
    long double a = 0, b = 0;          // m·cos θ, m·sin θ
    // θ = arctan(b / a), 90 when a is 0; in (−90, 90]. Either of a and b below 1e-15 of the other counts as 0.
    long double RotationDegrees = 0;
    long double Scale = 0;             // m = b / sin θ (a when b is exactly 0); negative when a < 0
};

// Similarity estimate from a 2-D control-point grid. Needs two distinct source points.
SimilarityFit EstimateSimilarity(const TPointGrid& grid);

// Xwgs = T + k·R(rx, ry, rz)·Xloc, R the coordinate frame rotation of the datum shift (CoordinateFrameRotation.h):
// the parameters take local ECEF coordinates to WGS-84, in the direction that HelmertTransform calls "WGS".
struct HelmertFit : FitResiduals {
    long double Scale = 1;                       // k, a factor
    std::array<long double, 3> Rotation{};       // rx, ry, rz in radians
    std::array<long double, 3> Translation{};    // tX, tY, tZ in metres
    std::vector<long double> StandardDeviations; // of the adjusted coordinates, √(σ0²·Qii), Q = J·N⁻¹·Jᵀ
    long double Sigma0Squared = 0;               // vᵀv / (3n − 7)

    // The parameters in the units of a datum definition: scale difference (k − 1)·1e6 ppm, rotations in
    // arc-seconds.
    long double ScaleDifferencePpm() const;
    std::array<long double, 3> RotationSeconds() const;
};

// Seven-parameter estimate from a 3-D control-point grid (columns 1-3 WGS-84 X, Y, Z; 4-6 local X, Y, Z).
// It starts from the model linearised at zero angles (a first solve at scale 1 gives the scale k1, a second
// solve with the rotation terms scaled by k1 gives the start), then takes Gauss-Newton steps on the exact model
// until a step moves no fitted coordinate by more than 1e-9 m (at most ten steps): the linearised start alone
// leaves centimetres of misclosure on exact points once the rotations reach ten arc-seconds. Meant for the
// rotations of datum shifts; frames rotated by large angles need not converge from the zero-angle start.
// Residuals, standard deviations and σ0 are those of the exact model at the result. Needs three points that are
// not collinear.
HelmertFit EstimateHelmert(const TPointGrid& grid);
