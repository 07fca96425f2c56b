#pragma once
// A string list of the given lines, as a memo or a file's lines hand them to the sound velocity steps.
#include <vector>

#include "platform/vcl/StringList.h"

namespace survey_test {

inline TStringList StringListOf(const std::vector<String>& lines)
{
    TStringList list;
    for (const auto& line : lines)
        list.Add(line);
    return list;
}

} // namespace survey_test
