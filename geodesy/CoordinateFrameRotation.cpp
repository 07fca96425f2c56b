#include "geodesy/CoordinateFrameRotation.h"

#include <cmath>

namespace {

struct SinCos {
    long double cx, sx, cy, sy, cz, sz;
};

// The cosines and sines of the three rotation angles (radians).
SinCos Angles(long double rx, long double ry, long double rz)
{
    return {cosl(rx), sinl(rx), cosl(ry), sinl(ry), cosl(rz), sinl(rz)};
}

} // namespace

Matrix3 CoordinateFrameRotation(long double rx, long double ry, long double rz)
{
    const auto [cx, sx, cy, sy, cz, sz] = Angles(rx, ry, rz);
    return {{{cy * cz, cx * sz + sx * sy * cz, sx * sz - cx * sy * cz},
             {-cy * sz, cx * cz - sx * sy * sz, sx * cz + cx * sy * sz},
             {sy, -sx * cy, cx * cy}}};
}

Matrix3 CoordinateFrameRotationByRx(long double rx, long double ry, long double rz)
{
    const auto [cx, sx, cy, sy, cz, sz] = Angles(rx, ry, rz);
    return {{{0, -sx * sz + cx * sy * cz, cx * sz + sx * sy * cz},
             {0, -sx * cz - cx * sy * sz, cx * cz - sx * sy * sz},
             {0, -cx * cy, -sx * cy}}};
}

Matrix3 CoordinateFrameRotationByRy(long double rx, long double ry, long double rz)
{
    const auto [cx, sx, cy, sy, cz, sz] = Angles(rx, ry, rz);
    return {{{-sy * cz, sx * cy * cz, -cx * cy * cz},
             {sy * sz, -sx * cy * sz, cx * cy * sz},
             {cy, sx * sy, -cx * sy}}};
}

Matrix3 CoordinateFrameRotationByRz(long double rx, long double ry, long double rz)
{
    const auto [cx, sx, cy, sy, cz, sz] = Angles(rx, ry, rz);
    return {{{-cy * sz, cx * cz - sx * sy * sz, sx * cz + cx * sy * sz},
             {-cy * cz, -cx * sz - sx * sy * cz, -sx * sz + cx * sy * cz},
             {0, 0, 0}}};
}

std::array<long double, 3> Rotate(const Matrix3& r, const std::array<long double, 3>& v)
{
    std::array<long double, 3> out{};
    for (int i = 0; i < 3; ++i)
        out[i] = r[i][0] * v[0] + r[i][1] * v[1] + r[i][2] * v[2];
    return out;
}
