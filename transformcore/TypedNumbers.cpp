/*
 * Turns an edit's text into a double or an int, or throws ETypedNumber with the caption, the
 * quoted text and a reason. NumberFault picks the reason. TypedNumber checks the text, then reads
 * it again. The whole-number forms add a whole-number and range test on that double.
 */
#include "transformcore/TypedNumbers.h"

#include <array>
#include <cfloat>
#include <climits>
#include <cmath>

#include "geodesy/NumberText.h"

namespace {

// One number and nothing else, finite as a double ("1e999" is none).
bool ReadOneNumber(const String& text, long double& value)
{
    std::array<long double, 1> read{};
    // A value above DBL_MAX would become infinite when TypedNumber casts it to double, so "1e999"
    // is refused here.
    if (ReadNumberFields(text, read) != 1 || fabsl(read[0]) > DBL_MAX)
        return false;
    value = read[0];
    return true;
}

[[noreturn]] void Refuse(const String& caption, const String& text, const String& fault)
{
    throw ETypedNumber(caption + " \"" + text + "\" " + fault);
}

} // namespace

String NumberFault(const String& text)
{
    // The comma test runs before the read, so "12,5" gets the decimal comma reason, not "is not a
    // number.".
    if (text.find(',') != String::npos)
        return "looks like a number written with a decimal comma: write the decimals with '.'.";
    long double value = 0;
    return ReadOneNumber(text, value) ? String() : String("is not a number.");
}

double TypedNumber(const String& caption, const String& text)
{
    if (const String fault = NumberFault(text); !fault.empty())
        Refuse(caption, text, fault);
    long double value = 0;
    ReadOneNumber(text, value);
    return static_cast<double>(value);
}

namespace {

int WholeNumberWithin(const String& caption, const String& text, int least, int most, const String& fault)
{
    const double value = TypedNumber(caption, text);
    // The range is tested on the double before the cast, so 3e9 is refused rather than cast out of
    // int range.
    if (value != std::trunc(value) || value < least || value > most)
        Refuse(caption, text, fault);
    return static_cast<int>(value);
}

} // namespace

int TypedWholeNumber(const String& caption, const String& text)
{
    return WholeNumberWithin(caption, text, INT_MIN, INT_MAX, "is not a whole number.");
}

int TypedWholeNumber(const String& caption, const String& text, int least, int most)
{
    return WholeNumberWithin(caption, text, least, most,
                             "is not a whole number from " + IntToStr(least) + " to " + IntToStr(most) + ".");
}
