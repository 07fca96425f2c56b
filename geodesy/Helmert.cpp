#include "geodesy/Helmert.h"

#include <array>
#include <cmath>

#include "geodesy/Angles.h"
#include "geodesy/CoordinateFrameRotation.h"
#include "geodesy/Ecef.h"
#include "geodesy/LongDoubleMatrix.h"
#include "geodesy/NumberText.h"

namespace {

// One datum of a DatumPairText: ellipsoid and its seven parameters to WGS-84.
struct Datum {
    long double a = 0;
    long double f = 0;
    std::array<long double, 7> toWgs{}; // ppm, rx, ry, rz, dx, dy, dz
};

// The datum of a pair text's 18 numbers that starts at `base` (0 or 9).
Datum DatumAt(const std::array<long double, 18>& v, std::size_t base)
{
    Datum datum{v[base], v[base + 1], {}};
    for (std::size_t i = 0; i < 7; ++i)
        datum.toWgs[i] = v[base + 2 + i];
    return datum;
}

// Reads the 18 numbers of a DatumPairText. False when there are fewer.
bool ReadDatumPair(const String& text, NumberWidth width, Datum& first, Datum& second)
{
    std::array<long double, 18> v{};
    if (!ReadAllNumbers(text, v, width))
        return false;
    first = DatumAt(v, 0);
    second = DatumAt(v, 9);
    return true;
}

// An ECEF text followed by a datum's seven parameters: the input of HelmertTransform.
String WithParameters(const String& ecef, const Datum& datum)
{
    return ecef + BlankSeparator + JoinGeneral(datum.toWgs, BlankSeparator);
}

// The result of a chain that ends on `datum` with the ECEF text `ecef`: that text for mode "XYZ", otherwise the
// geographic text (EcefToGeodetic, "%Lf") on the datum's ellipsoid. The failure text "0" stays the result.
String InMode(const String& mode, const String& ecef, const Datum& datum)
{
    if (ecef == FailureText)
        return FailureText;
    if (mode == "XYZ")
        return ecef;
    std::array<long double, 3> xyz{};
    if (!ReadAllNumbers(ecef, xyz, NumberWidth::Extended))
        return FailureText;
    return EcefToGeodetic(xyz[0], xyz[1], xyz[2], datum.a, datum.f);
}

} // namespace

String HelmertTransform(const String& direction, const String& input)
{
    std::array<long double, 10> v{};
    if (!ReadAllNumbers(input, v, NumberWidth::Double))
        return FailureText;
    const auto [x, y, z, ppm, rx, ry, rz, dx, dy, dz] = v;

    const long double wx = ConvertAngle(rx / 3600, "R");
    const long double wy = ConvertAngle(ry / 3600, "R");
    const long double wz = ConvertAngle(rz / 3600, "R");
    const long double k = ppm * 1e-6L + 1;
    const Matrix3 r = CoordinateFrameRotation(wx, wy, wz);

    if (direction == "WGS") {
        const auto rotated = Rotate(r, {x, y, z});
        return JoinGeneral({rotated[0] * k + dx, rotated[1] * k + dy, rotated[2] * k + dz}, TabSeparator);
    }

    ScopedMatrix m(MatrixAllocate(3, 3), 3);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            m.get()[i][j] = k * r[i][j];
    try {
        MatrixInvert(m.get(), 3);
    } catch (const ESingularMatrix&) {
        return FailureText; // a scale of zero (ppm = −1e6) has no inverse
    }
    ScopedMatrix shifted(MatrixAllocate(3, 1), 3);
    shifted.get()[0][0] = x - dx;
    shifted.get()[1][0] = y - dy;
    shifted.get()[2][0] = z - dz;
    ScopedMatrix out(MatrixMultiply(m.get(), 3, 3, shifted.get(), 3, 1), 3);
    return JoinGeneral({out.get()[0][0], out.get()[1][0], out.get()[2][0]}, TabSeparator);
}

String ConvertCoordinates(const String& mode, const String& geographic, const String& datumPair)
{
    std::array<long double, 3> point{};
    Datum first, second;
    if (!ReadAllNumbers(geographic, point, NumberWidth::Double)
        || !ReadDatumPair(datumPair, NumberWidth::Double, first, second))
        return FailureText;

    const String ecef = GeodeticToEcef(point[0], point[1], point[2], first.a, first.f);
    const String wgs = HelmertTransform("WGS", WithParameters(ecef, first));
    return InMode(mode, HelmertTransform("Local", WithParameters(wgs, second)), second);
}

String ConvertEcefCoordinates(const String& mode, const String& ecef, const String& datumPair)
{
    std::array<long double, 3> point{};
    Datum first, second;
    if (!ReadDatumPair(datumPair, NumberWidth::Extended, first, second)
        || !ReadAllNumbers(ecef, point, NumberWidth::Double))
        return FailureText;

    // Only the first three numbers go on: extra numbers must not shift the parameters behind them.
    const String wgs = HelmertTransform("WGS", WithParameters(JoinGeneral(point, BlankSeparator), second));
    return InMode(mode, HelmertTransform("Local", WithParameters(wgs, first)), first);
}
