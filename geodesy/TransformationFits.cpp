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
    if (const String refusal = FitPointsRefusal(PointCount(grid)); !refusal.empty())
        throw Exception(refusal);
}

// Steps of iterative refinement after the first solve of the normal equations. Grid and ECEF coordinates of
// millions of metres beside a column of ones make N so ill-conditioned that the plain solution of exact points
// is off by up to millimetres (a site of 100 m at a false easting of 500 km); each step solves the normal
// equations once more for the residual of the current solution and gains the lost digits back.
constexpr int kRefinementSteps = 3;

// Row i of A times x.
long double RowTimes(const TFitRows& A, int i, const std::vector<long double>& x)
{
    long double sum = 0.0L;
    for (int j = 0; j < A.Cols(); ++j)
        sum += A[i][j] * x[size_t(j)];
    return sum;
}

// A·x for an m x u matrix A: m values.
std::vector<long double> Times(const TFitRows& A, const std::vector<long double>& x)
{
    std::vector<long double> product(size_t(A.Rows()));
    for (int i = 0; i < A.Rows(); ++i)
        product[size_t(i)] = RowTimes(A, i, x);
    return product;
}

// Calls `block(first, last)` for the rows [first, last) of m rows, a few hundred at a time. A sum over the rows
// runs block by block in a register, where a row at a time kept every sum in memory: the same additions in the
// same order, in less than half the time.
template <class Block>
void ForEachBlock(int m, const Block& block)
{
    constexpr int BlockRows = 256; // 28 KiB of a seven-column table: they stay in the first-level cache
    for (int first = 0; first < m; first += BlockRows)
        block(first, std::min(m, first + BlockRows));
}

// The normal equations N = AᵀA of A·x ≈ l for an m x u design matrix A with equal weights, inverted once. N and
// Aᵀ·b are summed observation by observation, so that nothing of size m x m is ever made.
class NormalEquations {
public:
    NormalEquations(const TFitRows& A) : A_(A), m_(A.Rows()), u_(A.Cols()), inverse_(MatrixAllocate(u_, u_), u_)
    {
        // Each sum taken in the order of the observations; N is symmetric.
        std::vector<long double> sums(static_cast<size_t>(u_ * u_), 0.0L);
        ForEachBlock(m_, [&](int first, int last) {
            for (int j = 0; j < u_; ++j)
                for (int k = j; k < u_; ++k) {
                    long double sum = sums[size_t(j * u_ + k)];
                    for (int l = first; l < last; ++l)
                        sum += A_[l][j] * A_[l][k];
                    sums[size_t(j * u_ + k)] = sum;
                }
        });
        for (int j = 0; j < u_; ++j)
            for (int k = j; k < u_; ++k)
                inverse_[j][k] = inverse_[k][j] = sums[size_t(j * u_ + k)];
        try {
            MatrixInvert(inverse_.get(), u_);
        } catch (const ESingularMatrix&) {
            throw ESingularMatrix(ControlPointGeometryMessage);
        }
    }

    // The least-squares solution x = N⁻¹·Aᵀ·l, refined; l holds m values.
    std::vector<long double> Solve(const std::vector<long double>& l) const
    {
        std::vector<long double> x = SolveOnce(l);
        std::vector<long double> misfit(static_cast<size_t>(m_));
        for (int step = 0; step < kRefinementSteps; ++step) {
            for (int i = 0; i < m_; ++i)
                misfit[size_t(i)] = l[size_t(i)] - RowTimes(A_, i, x);
            const std::vector<long double> correction = SolveOnce(misfit);
            for (int i = 0; i < u_; ++i)
                x[size_t(i)] += correction[size_t(i)];
        }
        return x;
    }

    // Element (j, k) of N⁻¹.
    long double Inverse(int j, int k) const { return inverse_[j][k]; }

private:
    // N⁻¹·Aᵀ·b.
    std::vector<long double> SolveOnce(const std::vector<long double>& b) const
    {
        std::vector<long double> Atb(static_cast<size_t>(u_), 0.0L);
        ForEachBlock(m_, [&](int first, int last) {
            for (int j = 0; j < u_; ++j) {
                long double sum = Atb[size_t(j)];
                for (int l = first; l < last; ++l)
                    sum += A_[l][j] * b[size_t(l)];
                Atb[size_t(j)] = sum;
            }
        });
        std::vector<long double> x(static_cast<size_t>(u_));
        for (int i = 0; i < u_; ++i) {
            long double sum = 0.0L;
            for (int k = 0; k < u_; ++k)
                sum += inverse_[i][k] * Atb[size_t(k)];
            x[size_t(i)] = sum;
        }
        return x;
    }

    const TFitRows& A_;
    int m_, u_;
    ScopedMatrix inverse_;
};

// The values of an m x 1 table.
std::vector<long double> ValuesOf(const TFitRows& column)
{
    std::vector<long double> values(size_t(column.Rows()));
    for (int i = 0; i < column.Rows(); ++i)
        values[size_t(i)] = column[i][0];
    return values;
}

// Residuals v = fitted − l and the adjusted observations l + v, for u parameters.
void FillResiduals(FitResiduals& fit, const std::vector<long double>& fitted, const std::vector<long double>& l, int u)
{
    const size_t m = l.size();
    fit.Residuals.resize(m);
    fit.Adjusted.resize(m);
    for (size_t i = 0; i < m; ++i) {
        fit.Residuals[i] = fitted[i] - l[i];
        fit.Adjusted[i] = l[i] + fit.Residuals[i];
    }
    fit.DegreesOfFreedom = int(m) - u;
}

// A 2-D model that is linear in its parameters, X and Y per point: the builder of its design matrix.
struct LinearModel {
    int MinimumPoints;
    TFitRows (*Design)(const TPointGrid&);
};

// The least-squares parameters of a linear 2-D model, with the residuals filled in `fit` (fitted = A·x).
std::vector<long double> FitLinear(const TPointGrid& grid, const LinearModel& model, FitResiduals& fit)
{
    RequirePoints(grid, model.MinimumPoints);
    const std::vector<long double> l = ValuesOf(ControlPointObservations(grid));
    const TFitRows A = model.Design(grid);
    const std::vector<long double> x = NormalEquations(A).Solve(l);
    FillResiduals(fit, Times(A, x), l, A.Cols());
    return x;
}

// Gauss-Newton steps of the seven-parameter fit after its linearised start, at most; they stop once a step
// moves no fitted coordinate by more than kConvergedMove.
constexpr int kMaxNonlinearSteps = 10;
constexpr long double kConvergedMove = 1e-9L; // m

// The seven-parameter model t + k·M(ω, φ, κ)·Xloc at parameters x = [k, ω, φ, κ, tX, tY, tZ], for observation
// i of the Jacobian J at x (its column 0 is M·Xloc); HelmertModel for every observation.
long double HelmertModelAt(const TFitRows& J, int i, const std::vector<long double>& x)
{
    return x[0] * J[i][0] + x[size_t(4 + i % 3)];
}

std::vector<long double> HelmertModel(const TFitRows& J, const std::vector<long double>& x)
{
    std::vector<long double> f(size_t(J.Rows()));
    for (int i = 0; i < J.Rows(); ++i)
        f[size_t(i)] = HelmertModelAt(J, i, x);
    return f;
}

} // namespace

String FitPointsRefusal(int points)
{
    if (points <= MaxFitPoints)
        return String();
    return "The fit is not started: it takes at most " + std::to_string(MaxFitPoints) +
           " common points, and the grid holds " + std::to_string(points) + ".";
}

AffineFit EstimateAffine(const TPointGrid& grid)
{
    AffineFit fit;
    const std::vector<long double> x =
        FitLinear(grid, {3, AffineDesignMatrix}, fit);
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
        FitLinear(grid, {2, SimilarityDesignMatrix}, fit);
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
    const std::vector<long double> l = ValuesOf(HelmertWgsVector(grid));
    const TFitRows local = HelmertLocalPoints(grid);
    const size_t m = l.size();

    // The linearised estimate at zero angles: a solve at unit scale gives the scale of the rotation terms of a
    // second solve. Its rotations are first-order: rotations of a few arc-seconds leave centimetres of
    // misclosure on exact points, which the Gauss-Newton steps on the exact model then remove.
    // One Jacobian, written anew for each solve.
    TFitRows J(int(m), 7);
    const auto solveAtZeroAngles = [&](long double scale) {
        FillHelmertJacobian(J, local, scale, 0, 0, 0);
        return NormalEquations(J).Solve(l);
    };
    std::vector<long double> x = solveAtZeroAngles(solveAtZeroAngles(1)[0]);
    // The Jacobian at the parameters x.
    const auto jacobianAt = [&](const std::vector<long double>& p) {
        FillHelmertJacobian(J, local, p[0], p[1], p[2], p[3]);
    };
    std::vector<long double> misfit(m);
    for (int step = 0; step < kMaxNonlinearSteps; ++step) {
        jacobianAt(x);
        for (size_t i = 0; i < m; ++i)
            misfit[i] = l[i] - HelmertModelAt(J, int(i), x);
        const std::vector<long double> dx = NormalEquations(J).Solve(misfit);
        long double largestMove = 0;
        for (size_t i = 0; i < m; ++i)
            largestMove = std::max(largestMove, std::fabs(RowTimes(J, int(i), dx)));
        for (int j = 0; j < 7; ++j)
            x[size_t(j)] += dx[size_t(j)];
        if (largestMove <= kConvergedMove)
            break;
    }

    jacobianAt(x);
    const NormalEquations normal(J);
    HelmertFit fit;
    fit.Scale = x[0];
    fit.Rotation = {x[1], x[2], x[3]};
    fit.Translation = {x[4], x[5], x[6]};
    FillResiduals(fit, HelmertModel(J, x), l, 7);

    long double squares = 0; // vᵀv
    for (size_t i = 0; i < m; ++i)
        squares += fit.Residuals[i] * fit.Residuals[i];
    fit.Sigma0Squared = squares / fit.DegreesOfFreedom;
    // Only the diagonal of Q = J·N⁻¹·Jᵀ enters the standard deviations.
    fit.StandardDeviations.resize(m);
    for (int i = 0; i < int(m); ++i) {
        long double q = 0;
        for (int j = 0; j < 7; ++j)
            for (int k = 0; k < 7; ++k)
                q += J[i][j] * normal.Inverse(j, k) * J[i][k];
        fit.StandardDeviations[size_t(i)] = std::sqrt(fit.Sigma0Squared * q);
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
