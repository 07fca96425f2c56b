#pragma once
// The rotation matrix of the seven-parameter datum shift, coordinate frame convention (EPSG method 1032/9607,
// PROJ "+convention=coordinate_frame"): R = R3(rz)·R2(ry)·R1(rx) with
// R1(a) = [1, 0, 0; 0, cos a, sin a; 0, −sin a, cos a], R2(b) = [cos b, 0, −sin b; 0, 1, 0; sin b, 0, cos b],
// R3(c) = [cos c, sin c, 0; −sin c, cos c, 0; 0, 0, 1]; for small angles R ≈ [1, rz, −ry; −rz, 1, rx; ry, −rx, 1].
// Angles in radians. R takes a point's coordinates in the rotated frame: X' = R·X.
#include <array>

using Matrix3 = std::array<std::array<long double, 3>, 3>;

// R(rx, ry, rz) as above.
Matrix3 CoordinateFrameRotation(long double rx, long double ry, long double rz);

// The partial derivatives of R with respect to rx, ry and rz, element by element (per radian).
Matrix3 CoordinateFrameRotationByRx(long double rx, long double ry, long double rz);
Matrix3 CoordinateFrameRotationByRy(long double rx, long double ry, long double rz);
Matrix3 CoordinateFrameRotationByRz(long double rx, long double ry, long double rz);

// R·v, in the units of v.
std::array<long double, 3> Rotate(const Matrix3& r, const std::array<long double, 3>& v);
