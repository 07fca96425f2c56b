/*
 * Converts between preview rows and text: coordinates and entity numbers parse and format, while
 * each kind list keeps its own table of texts, seeded to match TCadKind. CadNumber tries a strict
 * whole-text parse, then TryStrToFloat, then 0.
 */
#include "transformcore/CadLists.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "platform/vcl/SysUtils.h"
#include "transformcore/KmzToDxf.h"

namespace {

double DxfNumber(const String& text)
{
    long double value = 0;
    return TryStrToFloat(text, value) ? static_cast<double>(value) : 0;
}

} // namespace

String TCadCoordinateList::RowText(double row) const
{
    return DxfCoordinate(row);
}

double TCadCoordinateList::RowOf(const String& text)
{
    return CadNumber(text);
}

// This order gives ckPoint=0, ckLine=1, ckPolygon=2.
TCadKindList::TCadKindList() : FTexts{"POINT", "LINE", "POLYGON"} {}

void TCadKindList::Swap(TCadKindList& other) noexcept
{
    SwapRows(other);
    // Rows and table move together, so each stored number keeps pointing at its own text.
    FTexts.swap(other.FTexts);
}

String TCadKindList::RowText(std::uint16_t row) const
{
    return FTexts[row];
}

std::uint16_t TCadKindList::RowOf(const String& text)
{
    const auto known = std::find(FTexts.begin(), FTexts.end(), text);
    if (known != FTexts.end())
        return static_cast<std::uint16_t>(known - FTexts.begin());
    // At 65,536 known texts the next index would no longer fit in 16 bits.
    if (FTexts.size() > std::numeric_limits<std::uint16_t>::max())
        throw EStringListError("Too many kinds in the DXF preview");
    FTexts.push_back(text);
    return static_cast<std::uint16_t>(FTexts.size() - 1);
}

String TCadIdList::RowText(std::int32_t row) const
{
    return IntToStr(row);
}

std::int32_t TCadIdList::RowOf(const String& text)
{
    return CadEntityNumber(text);
}

double CadNumber(const String& text)
{
    double value = 0;
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    // Accepted only if all of the text parsed to a finite value; "1.5x" or "inf" goes on to
    // DxfNumber.
    return result.ec == std::errc() && result.ptr == end && std::isfinite(value) ? value : DxfNumber(text);
}

int CadEntityNumber(const String& text)
{
    return StrToIntDef(text, -1);
}
