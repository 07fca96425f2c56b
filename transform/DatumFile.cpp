/*
 * Reads and writes a datum as a text file of one field per line, in the order of the field list
 * below. ReadDatumFile loads the file within a byte bound and refuses it when it is empty or
 * shorter than DatumFileLineCount lines. It cuts each of the leading lines to a maximum length and
 * checks it with DatumLineFault, throwing EConvertError at the first fault with the line number
 * and field named. WriteDatumFile saves the texts as they are, one per line, without checking
 * them.
 */
#include "transform/DatumFile.h"

#include <array>
#include <cfloat>
#include <cmath>

#include "geodesy/NumberText.h"
#include "platform/vcl/SysUtils.h"
#include "platform/vcl/TextFileBounds.h"

namespace {

// What each line of a datum file holds, in the file's order.
const std::array<const char*, DatumFileLineCount> DatumFileFields = {
    "the name",    "the Scale Difference", "the X Rotation", "the Y Rotation",     "the Z Rotation",
    "the X Shift", "the Y Shift",          "the Z Shift",    "the Semi major axis", "the Inverse flattening"};

// The last field is the inverse flattening, the only line on which a zero is refused.
constexpr int InverseFlatteningLine = DatumFileLineCount - 1;

// Why line `index` of a datum file holds no usable value; empty when it does.
String DatumLineFault(const String& text, int index)
{
    if (index == 0)
        return Trim(text).empty() ? String("is blank") : String();
    std::array<long double, 1> value{};
    // Refused unless ReadNumberFields reports exactly one field whose size fits a double; e.g.
    // "6378137,0" fails and gets the decimal comma hint.
    if (ReadNumberFields(text, value) != 1 || std::fabs(value[0]) > DBL_MAX) {
        if (text.find(',') != String::npos)
            return "\"" + text + "\" looks like a number written with a decimal comma: write the decimals with '.'";
        return "\"" + text + "\" is not a number";
    }
    if (index == InverseFlatteningLine && value[0] == 0)
        return "\"" + text + "\" is no inverse flattening: the flattening is 1 divided by it";
    return String();
}

} // namespace

DatumFileTexts ReadDatumFile(const String& fileName)
{
    TStringList lines;
    // The bound limits how many bytes are read, so an oversized file cannot fill memory.
    LoadLinesWithin(lines, fileName, TTextFileBounds{DatumFileMaxBytes});
    const String refused = "Cannot read the datum file \"" + fileName + "\": ";
    if (lines.Count() == 0)
        throw EConvertError(refused + "the file is empty.");
    // Lines beyond DatumFileLineCount are ignored, not refused.
    if (lines.Count() < DatumFileLineCount)
        throw EConvertError(refused + "it has " + IntToStr(lines.Count()) + (lines.Count() == 1 ? " line" : " lines") +
                            ", a datum takes ten: the name, the Scale Difference, the X, Y and Z Rotations, the X, Y "
                            "and Z Shifts, the Semi major axis and the Inverse flattening.");
    DatumFileTexts texts;
    for (int i = 0; i < DatumFileLineCount; ++i) {
        // The cut is made before the check, so the check and the returned text see the same
        // characters.
        texts[i] = lines[i].substr(0, DatumFileMaxLineLength);
        if (const String fault = DatumLineFault(texts[i], i); !fault.empty())
            throw EConvertError(refused + "line " + IntToStr(i + 1) + ", " + DatumFileFields[size_t(i)] + ", " +
                                fault + ".");
    }
    return texts;
}

void WriteDatumFile(const String& fileName, const DatumFileTexts& texts)
{
    TStringList lines;
    for (const String& text : texts)
        lines.Add(text);
    // Nothing is checked here: a text the reader would refuse is written as it stands.
    lines.SaveToFile(fileName);
}
