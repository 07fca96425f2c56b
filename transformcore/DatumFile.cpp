#include "transformcore/DatumFile.h"

#include <array>
#include <cmath>

#include "geodesy/NumberText.h"
#include "platform/vcl/SysUtils.h"
#include "platform/vcl/TextFileBounds.h"
#include "transformcore/TypedNumbers.h"

namespace {

// What each line of a datum file holds, in the file's order.
const std::array<const char*, DatumFileLineCount> DatumFileFields = {
    "the name",    "the Scale Difference", "the X Rotation", "the Y Rotation",     "the Z Rotation",
    "the X Shift", "the Y Shift",          "the Z Shift",    "the Semi major axis", "the Inverse flattening"};

} // namespace

// The values a datum of the Earth can hold. A file in another order (the ellipsoid first, as the window shows
// it) puts a shift where the axis belongs and an axis where the scale belongs; the ranges refuse it at once.
String DatumRangeFault(long double value, int index)
{
    if (index == ScaleLine && std::fabs(value) > 1000)
        return "is out of range: a scale difference lies within ±1,000 ppm";
    if (index > ScaleLine && index <= LastRotationLine && std::fabs(value) > 60)
        return "is out of range: a rotation lies within ±60 arc-seconds";
    if (index == SemiMajorAxisLine && !(value >= 6000000 && value <= 7000000))
        return "is out of range: a semi-major axis lies between 6,000,000 and 7,000,000 m";
    if (index == InverseFlatteningLine && value != 0 && !(value >= 250 && value <= 350))
        return "is out of range: an inverse flattening lies between 250 and 350, or is 0 for a sphere";
    return String();
}

String DatumValueFault(const String& text, int index)
{
    if (const String fault = NumberFault(text); !fault.empty())
        return "\"" + text + "\" " + fault;
    std::array<long double, 1> value{};
    ReadNumberFields(text, value);
    if (const String fault = DatumRangeFault(value[0], index); !fault.empty())
        return "\"" + text + "\" " + fault + ".";
    return String();
}

namespace {

// Why line `index` of a datum file holds no usable value; empty when it does.
String DatumLineFault(const String& text, int index)
{
    if (index == 0)
        return Trim(text).empty() ? String("is blank.") : String();
    return DatumValueFault(text, index);
}

} // namespace

DatumFileTexts ReadDatumFile(const String& fileName)
{
    TStringList lines;
    LoadLinesWithin(lines, fileName, TTextFileBounds{DatumFileMaxBytes});
    const String refused = "Cannot read the datum file \"" + fileName + "\": ";
    if (lines.Count() == 0)
        throw EConvertError(refused + "the file is empty.");
    if (lines.Count() < DatumFileLineCount)
        throw EConvertError(refused + "it has " + IntToStr(lines.Count()) + (lines.Count() == 1 ? " line" : " lines") +
                            ", a datum takes ten: the name, the Scale Difference, the X, Y and Z Rotations, the X, Y "
                            "and Z Shifts, the Semi major axis and the Inverse flattening.");
    DatumFileTexts texts;
    for (int i = 0; i < DatumFileLineCount; ++i) {
        texts[i] = lines[i].substr(0, DatumFileMaxLineLength);
        if (const String fault = DatumLineFault(texts[i], i); !fault.empty())
            throw EConvertError(refused + "line " + IntToStr(i + 1) + ", " + DatumFileFields[size_t(i)] + ", " +
                                fault);
    }
    return texts;
}

void WriteDatumFile(const String& fileName, const DatumFileTexts& texts)
{
    TStringList lines;
    for (const String& text : texts)
        lines.Add(text);
    lines.SaveToFile(fileName);
}
