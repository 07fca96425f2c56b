#pragma once
// The building blocks of the least-squares fits, read straight from a control-point grid.
//
// Every builder returns a TFitRows of the size given below; n is the grid's point count (RowCount − 1, every row
// after the header). Cells are read with StrToFloat when they are used: a cell that is not a number raises
// EConvertError. The fits weigh every observation alike, so no weight matrix is built: one of 2n x 2n would
// outgrow the memory at some thousands of points.
//
// Control-point grids:
// - 2-D (affine, similarity): columns 1, 2 the source x (easting), y (northing); 3, 4 the target X, Y (m).
// - 3-D (seven parameters): columns 1-3 WGS-84 ECEF X, Y, Z; 4-6 local ECEF X, Y, Z (m).
#include <cstddef>
#include <vector>

#include "geodesy/PointGrid.h"
#include "platform/vcl/LargeText.h"

// A rows x cols table of values in one block, row after row: 16 bytes a value and nothing a row.
class TFitRows {
public:
    TFitRows(int rows, int cols) : FRows(rows), FCols(cols)
    {
        // A fit of many points fills tens of megabytes: on huge pages, not one fault per 4 KiB page.
        const std::size_t values = std::size_t(rows) * std::size_t(cols);
        FValues.reserve(values);
        AskHugePages(FValues.data(), values * sizeof(long double));
        FValues.resize(values);
    }
    int Rows() const { return FRows; }
    int Cols() const { return FCols; }
    long double* operator[](int row) { return FValues.data() + std::size_t(row) * std::size_t(FCols); }
    const long double* operator[](int row) const { return FValues.data() + std::size_t(row) * std::size_t(FCols); }

private:
    int FRows, FCols;
    std::vector<long double> FValues;
};

// 2n x 6 design matrix of the affine model X = A0 + A1·x + A2·y, Y = B0 + B1·x + B2·y, parameters
// [A0, A1, A2, B0, B1, B2]: per point the rows [1, x, y, 0, 0, 0] and [0, 0, 0, 1, x, y].
TFitRows AffineDesignMatrix(const TPointGrid& grid);

// 2n x 1 observation vector of the 2-D fits: per point the target X then Y (columns 3, 4).
TFitRows ControlPointObservations(const TPointGrid& grid);

// 2n x 4 design matrix of the similarity model X = X0 + a·x + b·y, Y = Y0 + a·y − b·x, parameters
// [X0, Y0, a, b] (a = m·cos θ, b = m·sin θ): per point the rows [1, 0, x, y] and [0, 1, y, −x].
TFitRows SimilarityDesignMatrix(const TPointGrid& grid);

// 3n x 1 observation vector of the 3-D fit: per point WGS-84 X, Y, Z (columns 1-3).
TFitRows HelmertWgsVector(const TPointGrid& grid);

// n x 3 local ECEF coordinates of the 3-D fit: per point columns 4-6, read once for every Jacobian.
TFitRows HelmertLocalPoints(const TPointGrid& grid);

// 3n x 7 Jacobian of the seven-parameter model Xwgs = T + λ·M(ω, φ, κ)·Xloc with respect to
// [λ, ω, φ, κ, tX, tY, tZ], evaluated at the given scale λ (a factor, not ppm) and angles (radians), for the
// local points of HelmertLocalPoints. M is the coordinate frame rotation R3(κ)·R2(φ)·R1(ω) of the datum shift
// (CoordinateFrameRotation.h). Per point: column 0 is M·Xloc, columns 1-3 λ·(∂M/∂ω)·Xloc, λ·(∂M/∂φ)·Xloc,
// λ·(∂M/∂κ)·Xloc, columns 4-6 the unit vector of the row's axis. At λ = 1 and zero angles a point (X, Y, Z) gives
// [X, 0, −Z, Y, 1, 0, 0], [Y, Z, 0, −X, 0, 1, 0], [Z, −Y, X, 0, 0, 0, 1].
TFitRows HelmertJacobian(const TFitRows& local, long double lambda, long double omega, long double phi,
                         long double kappa);

// The same Jacobian written over `m` (3n x 7, every element written): the estimate's steps need one at a time,
// and a new one of a hundred thousand points is 34 MB of fresh pages to fault in.
void FillHelmertJacobian(TFitRows& m, const TFitRows& local, long double lambda, long double omega, long double phi,
                         long double kappa);
