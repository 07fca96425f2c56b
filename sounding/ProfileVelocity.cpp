#include "sounding/ProfileVelocity.h"

#include <cmath>
#include <string_view>

#include "platform/vcl/LeadingNumber.h"

namespace {

bool Blank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The number that is the whole last field of the line, read with '.' whatever the locale.
bool LastFieldNumber(std::string_view line, double& value)
{
    size_t end = line.size();
    while (end > 0 && Blank(line[end - 1]))
        --end;
    size_t start = end;
    while (start > 0 && !Blank(line[start - 1]))
        --start;
    return ReadWholeNumber(line.substr(start, end - start), value);
}

} // namespace

bool ProfileVelocity(const TStrings& profile, double depth, TDepthRounding rounding, double& velocity)
{
    if (!(std::fabs(depth) < 1e9))
        return false;
    const double metre = rounding == TDepthRounding::HalfUp ? std::trunc(depth + 0.5) : std::nearbyint(depth);
    if (!(metre >= 0 && metre < profile.Count()))
        return false;
    return LastFieldNumber(std::string_view(profile.Strings(static_cast<int>(metre))), velocity);
}
