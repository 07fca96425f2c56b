#include "transformcore/CoordinateFields.h"

#include <cfloat>
#include <cmath>

#include "platform/vcl/LeadingNumber.h"

namespace {

// A field is a number only as a whole: "12m", "36E" or "0x1A" are texts.
template <class T>
bool ReadWholeField(std::string_view field, T& value)
{
    return !field.empty() && ReadLeadingNumber(field, value) == field.size();
}

} // namespace

bool ReadDecimalField(std::string_view field, double& value)
{
    return ReadWholeField(field, value);
}

bool ReadDecimalField(std::string_view field, long double& value)
{
    return ReadWholeField(field, value) && fabsl(value) <= DBL_MAX;
}
