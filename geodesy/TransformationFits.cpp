#include "geodesy/TransformationFits.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "geodesy/Angles.h"
#include "geodesy/FitMatrices.h"
#include "geodesy/LongDoubleMatrix.h"
#include "platform/vcl/SysUtils.h"

namespace {

// Raises the estimates' message when the grid holds fewer than `minimum` points.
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

// The normal equations N = AᵀPA of A·x ≈ l for an m x u design matrix A and weights P, inverted once.
class NormalEquations {
public:
    NormalEquations(LongDoubleMatrix A, LongDoubleMatrix P, int m, int u)
        : A_(A), m_(m), u_(u), AtP_(TransposeTimes(A, P, m, u), u),
          inverse_(MatrixMultiply(AtP_.get(), u, m, A, m, u), u)
    {
        try {
            MatrixInvert(inverse_.get(), u);
        } catch (const ESingularMatrix&) {
            throw ESingularMatrix(ControlPointGeometryMessage);
        }
    }

    // The least-squares solution x = N⁻¹·AᵀP·l, refined.
    std::vector<long double> Solve(LongDoubleMatrix l) const
    {
        ScopedMatrix x(SolveOnce(l), u_);
        for (int step = 0; step < kRefinementSteps; ++step) {
            ScopedMatrix fitted(MatrixMultiply(A_, m_, u_, x.get(), u_, 1), m_);
            ScopedMatrix misfit(MatrixSubtract(l, m_, 1, fitted.get(), m_, 1), m_);
            ScopedMatrix correction(SolveOnce(misfit.get()), u_);
            for (int i = 0; i < u_; ++i)
                x[i][0] += correction[i][0];
        }
        std::vector<long double> solution(u_);
        for (int i = 0; i < u_; ++i)
            solution[i] = x[i][0];
        return solution;
    }

    // Element (j, k) of N⁻¹.
    long double Inverse(int j, int k) const { return inverse_[j][k]; }

private:
    static LongDoubleMatrix TransposeTimes(LongDoubleMatrix A, LongDoubleMatrix P, int m, int u)
    {
        ScopedMatrix At(MatrixTranspose(A, m, u), u);
        return MatrixMultiply(At.get(), u, m, P, m, m);
    }

    // N⁻¹·AᵀP·b as a new u x 1 matrix.
    LongDoubleMatrix SolveOnce(LongDoubleMatrix b) const
    {
        ScopedMatrix AtPb(MatrixMultiply(AtP_.get(), u_, m_, b, m_, 1), u_);
        return MatrixMultiply(inverse_.get(), u_, u_, AtPb.get(), u_, 1);
    }

    LongDoubleMatrix A_;
    int m_, u_;
    ScopedMatrix AtP_;
    ScopedMatrix inverse_;
};

// x as a new u x 1 matrix.
LongDoubleMatrix ColumnOf(const std::vector<long double>& x)
{
    const int u = int(x.size());
    LongDoubleMatrix column = MatrixAllocate(u, 1);
    for (int i = 0; i < u; ++i)
        column[i][0] = x[i];
    return column;
}

// Residuals v = fitted − l and the adjusted observations l2 + v (l2 the second copy of the observations), for
// m observations and u parameters.
void FillResiduals(FitResiduals& fit, LongDoubleMatrix fitted, LongDoubleMatrix l, LongDoubleMatrix l2, int m,
                   int u)
{
    ScopedMatrix v(MatrixSubtract(fitted, m, 1, l, m, 1), m);
    ScopedMatrix adjusted(MatrixAdd(l2, m, 1, v.get(), m, 1), m);
    fit.Residuals.resize(m);
    fit.Adjusted.resize(m);
    for (int i = 0; i < m; ++i) {
        fit.Residuals[i] = v[i][0];
        fit.Adjusted[i] = adjusted[i][0];
    }
    fit.DegreesOfFreedom = m - u;
}

// A 2-D model that is linear in its parameters, X and Y per point: the builders of its matrices.
struct LinearModel {
    using Builder = LongDoubleMatrix (*)(const TPointGrid&);
    int MinimumPoints;
    int ParameterCount;
    Builder Design, Weights, Observations;
};

// The least-squares parameters of a linear 2-D model, with the residuals filled in `fit` (fitted = A·x); the
// adjusted observations take their second copy from ControlPointObservations2.
std::vector<long double> FitLinear(const TPointGrid& grid, const LinearModel& model, FitResiduals& fit)
{
    RequirePoints(grid, model.MinimumPoints);
    const int m = 2 * PointCount(grid);
    const int u = model.ParameterCount;
    ScopedMatrix l(model.Observations(grid), m);
    ScopedMatrix l2(ControlPointObservations2(grid), m);
    ScopedMatrix A(model.Design(grid), m);
    ScopedMatrix P(model.Weights(grid), m);
    const std::vector<long double> x = NormalEquations(A.get(), P.get(), m, u).Solve(l.get());

    ScopedMatrix column(ColumnOf(x), u);
    ScopedMatrix fitted(MatrixMultiply(A.get(), m, u, column.get(), u, 1), m);
    FillResiduals(fit, fitted.get(), l.get(), l2.get(), m, u);
    return x;
}

// Gauss-Newton steps of the seven-parameter fit after its linearised start, at most; they stop once a step
// moves no fitted coordinate by more than kConvergedMove.
constexpr int kMaxNonlinearSteps = 10;
constexpr long double kConvergedMove = 1e-9L; // m

// The seven-parameter model t + k·M(ω, φ, κ)·Xloc at parameters x = [k, ω, φ, κ, tX, tY, tZ], for m
// observations, from the Jacobian J at x (its column 0 is M·Xloc).
LongDoubleMatrix HelmertModel(LongDoubleMatrix J, const std::vector<long double>& x, int m)
{
    LongDoubleMatrix f = MatrixAllocate(m, 1);
    for (int i = 0; i < m; ++i)
        f[i][0] = x[0] * J[i][0] + x[4 + i % 3];
    return f;
}

} // namespace

AffineFit EstimateAffine(const TPointGrid& grid)
{
    AffineFit fit;
    const std::vector<long double> x =
        FitLinear(grid, {3, 6, AffineDesignMatrix, IdentityWeights, ControlPointObservations}, fit);
    fit.A0 = x[0];
    fit.A1 = x[1];
    fit.A2 = x[2];
    fit.B0 = x[3];
    fit.B1 = x[4];
    fit.B2 = x[5];
    return fit;
}

SimilarityFit EstimateSimilarity(const TPointGrid& grid)
{
    SimilarityFit fit;
    const std::vector<long double> x =
        FitLinear(grid, {2, 4, SimilarityDesignMatrix, SimilarityWeights, SimilarityObservations}, fit);
    fit.XOrigin = x[0];
    fit.YOrigin = x[1];
    fit.a = x[2];
    fit.b = x[3];
    // A component below the solution's rounding against the other is zero: a fit without rotation reads θ = 0
    // (not 1e-19°), and one rotated by 90° reads 90° with its own scale (not −90° with the scale negated).
    constexpr long double negligible = 1e-15L;
    if (std::fabs(fit.b) <= negligible * std::fabs(fit.a))
        fit.b = 0;
    else if (std::fabs(fit.a) <= negligible * std::fabs(fit.b))
        fit.a = 0;
    // The arctangent of the quotient, without quadrant correction: θ stays in (−90°, 90°] and the scale takes
    // the sign that reproduces a and b.
    const long double theta = fit.a == 0 ? EnginePi / 2 : std::atan(fit.b / fit.a);
    fit.Scale = fit.b == 0 ? fit.a : fit.b / std::sin(theta);
    fit.RotationDegrees = theta * 180 / EnginePi;
    return fit;
}

HelmertFit EstimateHelmert(const TPointGrid& grid)
{
    RequirePoints(grid, 3);
    const int m = 3 * PointCount(grid);
    ScopedMatrix l(HelmertWgsVector(grid), m);
    ScopedMatrix l2(HelmertWgsVector2(grid), m);
    ScopedMatrix P(HelmertWeights(grid), m);

    // The linearised estimate at zero angles: a solve at unit scale gives the scale of the rotation terms of a
    // second solve. Its rotations are first-order: rotations of a few arc-seconds leave centimetres of
    // misclosure on exact points, which the Gauss-Newton steps on the exact model then remove.
    const auto solveAtZeroAngles = [&](long double scale) {
        ScopedMatrix J(HelmertJacobian(grid, scale, 0, 0, 0), m);
        return NormalEquations(J.get(), P.get(), m, 7).Solve(l.get());
    };
    std::vector<long double> x = solveAtZeroAngles(solveAtZeroAngles(1)[0]);
    // The Jacobian at the parameters x, as a new m x 7 matrix.
    const auto jacobianAt = [&](const std::vector<long double>& p) {
        return HelmertJacobian(grid, p[0], p[1], p[2], p[3]);
    };
    for (int step = 0; step < kMaxNonlinearSteps; ++step) {
        ScopedMatrix J(jacobianAt(x), m);
        ScopedMatrix f(HelmertModel(J.get(), x, m), m);
        ScopedMatrix misfit(MatrixSubtract(l.get(), m, 1, f.get(), m, 1), m);
        const std::vector<long double> dx = NormalEquations(J.get(), P.get(), m, 7).Solve(misfit.get());
        ScopedMatrix column(ColumnOf(dx), 7);
        ScopedMatrix move(MatrixMultiply(J.get(), m, 7, column.get(), 7, 1), m);
        long double largestMove = 0;
        for (int i = 0; i < m; ++i)
            largestMove = std::max(largestMove, std::fabs(move[i][0]));
        for (int j = 0; j < 7; ++j)
            x[j] += dx[j];
        if (largestMove <= kConvergedMove)
            break;
    }

    ScopedMatrix J(jacobianAt(x), m);
    const NormalEquations normal(J.get(), P.get(), m, 7);
    HelmertFit fit;
    fit.Scale = x[0];
    fit.Rotation = {x[1], x[2], x[3]};
    fit.Translation = {x[4], x[5], x[6]};
    {
        ScopedMatrix f(HelmertModel(J.get(), x, m), m);
        FillResiduals(fit, f.get(), l.get(), l2.get(), m, 7);
    }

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
                q += J[i][j] * normal.Inverse(j, k) * J[i][k];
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
