#include "sounding/ProfileVelocity.h"

#include <charconv>
#include <cmath>
#include <string_view>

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
    const char* first = line.data() + start;
    const char* last = line.data() + end;
    if (first != last && *first == '+')
        ++first;
    double read = 0;
    const auto [stop, error] = std::from_chars(first, last, read);
    if (first == last || error != std::errc() || stop != last || !std::isfinite(read))
        return false;
    value = read;
    return true;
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
