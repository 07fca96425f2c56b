#pragma once
// The building blocks of the least-squares fits, read straight from a control-point grid.
//
// Every builder returns a new LongDoubleMatrix that the caller owns and frees with MatrixFree and the row
// count given below; n is the grid's point count (RowCount − 1, every row after the header). Cells are read
// with StrToFloat when they are used: a cell that is not a number raises EConvertError, and the rows built so
// far are released before it leaves.
//
// Control-point grids:
// - 2-D (affine, similarity): columns 1, 2 the source x (easting), y (northing); 3, 4 the target X, Y (m).
// - 3-D (seven parameters): columns 1-3 WGS-84 ECEF X, Y, Z; 4-6 local ECEF X, Y, Z (m).
#include "geodesy/LongDoubleMatrix.h"
#include "geodesy/PointGrid.h"

// 2n x 6 design matrix of the affine model X = A0 + A1·x + A2·y, Y = B0 + B1·x + B2·y, parameters
// [A0, A1, A2, B0, B1, B2]: per point the rows [1, x, y, 0, 0, 0] and [0, 0, 0, 1, x, y].
LongDoubleMatrix AffineDesignMatrix(const TPointGrid& grid);

// 2n x 2n identity: equal weights. The size comes from the row count alone; no cell is read.
LongDoubleMatrix IdentityWeights(const TPointGrid& grid);
LongDoubleMatrix SimilarityWeights(const TPointGrid& grid);

// 2n x 1 observation vector of the 2-D fits: per point the target X then Y (columns 3, 4). The three are the
// same vector; the fits take one as the observations and another as the copy the residuals are added to.
LongDoubleMatrix ControlPointObservations(const TPointGrid& grid);
LongDoubleMatrix ControlPointObservations2(const TPointGrid& grid);
LongDoubleMatrix SimilarityObservations(const TPointGrid& grid);

// 2n x 4 design matrix of the similarity model X = X0 + a·x + b·y, Y = Y0 + a·y − b·x, parameters
// [X0, Y0, a, b] (a = m·cos θ, b = m·sin θ): per point the rows [1, 0, x, y] and [0, 1, y, −x].
LongDoubleMatrix SimilarityDesignMatrix(const TPointGrid& grid);

// 3n x 3n identity: equal weights of the 3-D fit. No cell is read.
LongDoubleMatrix HelmertWeights(const TPointGrid& grid);

// 3n x 1 observation vector of the 3-D fit: per point WGS-84 X, Y, Z (columns 1-3). Both are the same vector.
LongDoubleMatrix HelmertWgsVector(const TPointGrid& grid);
LongDoubleMatrix HelmertWgsVector2(const TPointGrid& grid);

// 3n x 7 Jacobian of the seven-parameter model Xwgs = T + λ·M(ω, φ, κ)·Xloc with respect to
// [λ, ω, φ, κ, tX, tY, tZ], evaluated at the given scale λ (a factor, not ppm) and angles (radians). M is the
// coordinate frame rotation R3(κ)·R2(φ)·R1(ω) of the datum shift (CoordinateFrameRotation.h). Per point, with
// Xloc from columns 4-6: column 0 is M·Xloc, columns 1-3 λ·(∂M/∂ω)·Xloc, λ·(∂M/∂φ)·Xloc, λ·(∂M/∂κ)·Xloc,
// columns 4-6 the unit vector of the row's axis. At λ = 1 and zero angles a point (X, Y, Z) gives
// [X, 0, −Z, Y, 1, 0, 0], [Y, Z, 0, −X, 0, 1, 0], [Z, −Y, X, 0, 0, 0, 1].
LongDoubleMatrix HelmertJacobian(const TPointGrid& grid, long double lambda, long double omega, long double phi,
                                 long double kappa);
