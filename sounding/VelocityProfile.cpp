#include "sounding/VelocityProfile.h"

#include <cctype>
#include <cmath>
#include <string_view>

#include "platform/vcl/LeadingNumber.h"
#include "platform/vcl/SysUtils.h"

namespace {

bool Blank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The next field of `line` from `at` on, `at` moved past it; empty at the end.
std::string_view NextField(std::string_view line, size_t& at)
{
    while (at < line.size() && Blank(line[at]))
        ++at;
    const size_t start = at;
    while (at < line.size() && !Blank(line[at]))
        ++at;
    return line.substr(start, at - start);
}

// Whether the field begins as a number does: a header's first word does not.
bool LooksNumeric(std::string_view field)
{
    const size_t at = !field.empty() && (field[0] == '+' || field[0] == '-') ? 1 : 0;
    return at < field.size() && (std::isdigit(static_cast<unsigned char>(field[at])) || field[at] == '.');
}

String Quoted(std::string_view text)
{
    return "\"" + String(text) + "\"";
}

} // namespace

bool TVelocityProfile::VelocityAt(double depth, double& velocity) const
{
    if (!(std::fabs(depth) < 1e9))
        return false;
    const double index = std::nearbyint(depth) - FirstDepth;
    if (!(index >= 0 && index < static_cast<double>(Velocities.size())))
        return false;
    velocity = Velocities[static_cast<size_t>(index)];
    return true;
}

String ReadVelocityProfile(const TStrings& lines, TVelocityProfile& profile)
{
    profile = TVelocityProfile();
    for (int i = 0; i < lines.Count(); ++i) {
        const String text = lines.Strings(i);
        const std::string_view line(text);
        size_t at = 0;
        const std::string_view depthField = NextField(line, at);
        if (!LooksNumeric(depthField))
            continue; // a header or a blank line
        const String where = "line " + IntToStr(i + 1) + ": ";
        double depth = 0;
        if (!ReadWholeNumber(depthField, depth))
            return where + "depth " + Quoted(depthField) + " is not a number";
        if (depth != std::trunc(depth) || std::fabs(depth) > 1e6)
            return where + "depth " + Quoted(depthField) + " is not a whole metre";
        const std::string_view velocityField = NextField(line, at);
        double velocity = 0;
        if (!ReadWholeNumber(velocityField, velocity) || !NextField(line, at).empty())
            return where + "\"" + Trim(text) + "\" is not a depth and a velocity";
        const int metre = static_cast<int>(depth);
        if (profile.Velocities.empty())
            profile.FirstDepth = metre;
        const int expected = profile.FirstDepth + static_cast<int>(profile.Velocities.size());
        if (metre != expected)
            return where + "depth " + IntToStr(metre) + " m where " + IntToStr(expected) +
                   " m belongs: the depths are whole metres in order, one metre apart";
        profile.Velocities.push_back(velocity);
    }
    return profile.Velocities.empty() ? String("it holds no depth and velocity") : String();
}
