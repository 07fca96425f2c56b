#include "geodesy/TransformationFits.h"

#include <cmath>
#include <string>

#include "geodesy/Angles.h"
#include "geodesy/FitMatrices.h"
#include "geodesy/LongDoubleMatrix.h"
#include "platform/vcl/SysUtils.h"

namespace {

void RequirePoints(const TPointGrid& grid, int minimum)
{
    if (PointCount(grid) < minimum)
        throw Exception("Warning: There is no solution; \nThe minimum control points required are "
                        + std::to_string(minimum) + ".");
}

// Steps of iterative refinement after the first solve of the normal equations. Grid and ECEF coordinates of
// millions of metres beside a column of ones make N so ill-conditioned that the plain solution of exact points
// is off by up to millimetres (a site of 100 m at a false easting of 500 km); each step solves the normal
// equations once more for the residual of the current solution and gains the lost digits back.
constexpr int kRefinementSteps = 3;

// The least-squares solution of A·x ≈ l with weights P, for an m x u design matrix A, with N⁻¹ = (AᵀPA)⁻¹.
struct Solution {
    std::vector<long double> x;
    std::vector<std::vector<long double>> inverseNormal; // u x u
};

Solution Solve(LongDoubleMatrix A, LongDoubleMatrix P, LongDoubleMatrix l, int m, int u)
{
    ScopedMatrix At(MatrixTranspose(A, m, u), u);
    ScopedMatrix AtP(MatrixMultiply(At.get(), u, m, P, m, m), u);
    ScopedMatrix N(MatrixMultiply(AtP.get(), u, m, A, m, u), u);
    try {
        MatrixInvert(N.get(), u);
    } catch (const ESingularMatrix&) {
        throw ESingularMatrix(ControlPointGeometryMessage);
    }
    // N⁻¹·AᵀP·b, as a new u x 1 matrix.
    auto solveFor = [&](LongDoubleMatrix b) {
        ScopedMatrix AtPb(MatrixMultiply(AtP.get(), u, m, b, m, 1), u);
        return MatrixMultiply(N.get(), u, u, AtPb.get(), u, 1);
    };
    ScopedMatrix x(solveFor(l), u);
    for (int step = 0; step < kRefinementSteps; ++step) {
        ScopedMatrix fitted(MatrixMultiply(A, m, u, x.get(), u, 1), m);
        ScopedMatrix misfit(MatrixSubtract(l, m, 1, fitted.get(), m, 1), m);
        ScopedMatrix correction(solveFor(misfit.get()), u);
        for (int i = 0; i < u; ++i)
            x[i][0] += correction[i][0];
    }

    Solution s{std::vector<long double>(u), std::vector<std::vector<long double>>(u)};
    for (int i = 0; i < u; ++i) {
        s.x[i] = x[i][0];
        s.inverseNormal[i].assign(N[i], N[i] + u);
    }
    return s;
}

// v = A·x − l and the adjusted observations l2 + v (l2 the caller's second copy of the observations).
void FillResiduals(FitResiduals& fit, LongDoubleMatrix A, const std::vector<long double>& x, LongDoubleMatrix l2,
                   LongDoubleMatrix l, int m, int u)
{
    ScopedMatrix column(MatrixAllocate(u, 1), u);
    for (int i = 0; i < u; ++i)
        column[i][0] = x[i];
    ScopedMatrix fitted(MatrixMultiply(A, m, u, column.get(), u, 1), m);
    ScopedMatrix v(MatrixSubtract(fitted.get(), m, 1, l, m, 1), m);
    ScopedMatrix adjusted(MatrixAdd(l2, m, 1, v.get(), m, 1), m);
    fit.Residuals.resize(m);
    fit.Adjusted.resize(m);
    for (int i = 0; i < m; ++i) {
        fit.Residuals[i] = v[i][0];
        fit.Adjusted[i] = adjusted[i][0];
    }
    fit.DegreesOfFreedom = m - u;
}

} // namespace

AffineFit EstimateAffine(const TPointGrid& grid)
{
    RequirePoints(grid, 3);
    const int m = 2 * PointCount(grid);
    ScopedMatrix l(ControlPointObservations(grid), m);
    ScopedMatrix l2(ControlPointObservations2(grid), m);
    ScopedMatrix A(AffineDesignMatrix(grid), m);
    ScopedMatrix P(IdentityWeights(grid), m);
    const Solution s = Solve(A.get(), P.get(), l.get(), m, 6);

    AffineFit fit;
    fit.A0 = s.x[0];
    fit.A1 = s.x[1];
    fit.A2 = s.x[2];
    fit.B0 = s.x[3];
    fit.B1 = s.x[4];
    fit.B2 = s.x[5];
    FillResiduals(fit, A.get(), s.x, l2.get(), l.get(), m, 6);
    return fit;
}

SimilarityFit EstimateSimilarity(const TPointGrid& grid)
{
    RequirePoints(grid, 2);
    const int m = 2 * PointCount(grid);
    ScopedMatrix l(SimilarityObservations(grid), m);
    ScopedMatrix l2(ControlPointObservations2(grid), m);
    ScopedMatrix A(SimilarityDesignMatrix(grid), m);
    ScopedMatrix P(SimilarityWeights(grid), m);
    const Solution s = Solve(A.get(), P.get(), l.get(), m, 4);

    SimilarityFit fit;
    fit.XOrigin = s.x[0];
    fit.YOrigin = s.x[1];
    fit.a = s.x[2];
    fit.b = s.x[3];
    // The arctangent of the quotient, without quadrant correction: θ stays in (−90°, 90°] and the scale takes
    // the sign that reproduces a and b.
    const long double theta = fit.a == 0 ? EnginePi / 2 : std::atan(fit.b / fit.a);
    fit.Scale = fit.b == 0 ? fit.a : fit.b / std::sin(theta);
    fit.RotationDegrees = theta * 180 / EnginePi;
    FillResiduals(fit, A.get(), s.x, l2.get(), l.get(), m, 4);
    return fit;
}

HelmertFit EstimateHelmert(const TPointGrid& grid)
{
    RequirePoints(grid, 3);
    const int m = 3 * PointCount(grid);
    ScopedMatrix l(HelmertWgsVector(grid), m);
    ScopedMatrix l2(HelmertWgsVector2(grid), m);
    ScopedMatrix P(HelmertWeights(grid), m);

    // Pass 1 at unit scale only gives the scale for the rotation terms of pass 2.
    long double firstScale = 0;
    {
        ScopedMatrix J(HelmertJacobian(grid, 1, 0, 0, 0), m);
        firstScale = Solve(J.get(), P.get(), l.get(), m, 7).x[0];
    }
    ScopedMatrix J(HelmertJacobian(grid, firstScale, 0, 0, 0), m);
    const Solution s = Solve(J.get(), P.get(), l.get(), m, 7);

    HelmertFit fit;
    fit.Scale = s.x[0];
    fit.Rotation = {s.x[1], s.x[2], s.x[3]};
    fit.Translation = {s.x[4], s.x[5], s.x[6]};
    FillResiduals(fit, J.get(), s.x, l2.get(), l.get(), m, 7);

    long double weightedSquares = 0; // vᵀPv
    for (int i = 0; i < m; ++i)
        for (int j = 0; j < m; ++j)
            weightedSquares += fit.Residuals[i] * P[i][j] * fit.Residuals[j];
    fit.Sigma0Squared = weightedSquares / fit.DegreesOfFreedom;
    // Only the diagonal of Q = J·N⁻¹·Jᵀ enters the standard deviations.
    fit.StandardDeviations.resize(m);
    for (int i = 0; i < m; ++i) {
        long double q = 0;
        for (int j = 0; j < 7; ++j)
            for (int k = 0; k < 7; ++k)
                q += J[i][j] * s.inverseNormal[j][k] * J[i][k];
        fit.StandardDeviations[i] = std::sqrt(fit.Sigma0Squared * q);
    }
    return fit;
}

long double HelmertFit::ScaleDifferencePpm() const
{
    return (Scale - 1) * 1e6L;
}

std::array<long double, 3> HelmertFit::RotationSeconds() const
{
    return {Rotation[0] * 180 / EnginePi * 3600, Rotation[1] * 180 / EnginePi * 3600,
            Rotation[2] * 180 / EnginePi * 3600};
}
