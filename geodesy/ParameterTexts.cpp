#include "geodesy/ParameterTexts.h"

#include <array>

#include "geodesy/AngleReading.h"
#include "geodesy/NumberText.h"
#include "platform/vcl/SysUtils.h"

namespace {

// Flattening in general form from an inverse-flattening text (EConvertError when it is not a number). An
// inverse of 0 is a sphere, flattening 0, as datum definitions write it. Any other inverse of 1 or less gives no
// ellipsoid: the flattening itself typed there (0.00335...) would send every point far off without a word, so it
// is refused the same way.
String FlatteningText(const String& inverseFlattening)
{
    const long double inverse = StrToFloat(inverseFlattening);
    if (inverse == 0)
        return GeneralText(0);
    if (!(inverse > 1))
        throw EConvertError("'" + inverseFlattening + "' is not an inverse flattening: it must be above 1, or 0 "
                            "for a sphere (WGS-84: 298.257223563)");
    return GeneralText(1 / inverse);
}

// One datum's nine fields of a DatumPairText: a, f (from 1/f), ppm, rx, ry, rz, dx, dy, dz, one blank between.
String DatumText(const DatumParameterTexts& d)
{
    return JoinTexts({d.a, FlatteningText(d.f_1), d.m, d.rx, d.ry, d.rz, d.dx, d.dy, d.dz}, BlankSeparator);
}

} // namespace

std::optional<DatumOrder> SelectedDatumOrder(const String& nameA, const String& nameB, const String& first,
                                             const String& second)
{
    using enum DatumChoice;
    if (first == nameA && second == nameB)
        return DatumOrder{A, B};
    if (first == nameB && second == nameA)
        return DatumOrder{B, A};
    if (first == nameA && second == nameA)
        return DatumOrder{A, A};
    if (first == nameB && second == nameB)
        return DatumOrder{B, B};
    return std::nullopt;
}

String ComposeDatumPair(const String& nameA, const String& nameB, const String& first, const String& second,
                        const DatumParameterTexts& datumA, const DatumParameterTexts& datumB)
{
    const auto order = SelectedDatumOrder(nameA, nameB, first, second);
    if (!order)
        return String();
    const auto datum = [&](DatumChoice c) { return DatumText(c == DatumChoice::A ? datumA : datumB); };
    return datum(order->First) + BlankSeparator + datum(order->Second);
}

String ComposeEllipsoidPair(const String& nameA, const String& nameB, const String& first, const String& second,
                            const String& aA, const String& f_1A, const String& aB, const String& f_1B)
{
    const auto order = SelectedDatumOrder(nameA, nameB, first, second);
    if (!order)
        return String();
    const auto ellipsoid = [&](DatumChoice c) {
        return c == DatumChoice::A ? aA + BlankSeparator + FlatteningText(f_1A)
                                   : aB + BlankSeparator + FlatteningText(f_1B);
    };
    return ellipsoid(order->First) + BlankSeparator + ellipsoid(order->Second);
}

String ComposeTmParameters(const String& cm, const String& rl, const String& sf, const String& fe,
                           const String& fn)
{
    return JoinTexts({GeneralText(ParseDms(cm, AngleAxis::Longitude)), GeneralText(ParseDms(rl, AngleAxis::Latitude)),
                      sf, fe, fn}, BlankSeparator);
}
