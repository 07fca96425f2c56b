/*
 * Parses TAB-separated profile lines. ProfileName decides which lines count as profiles, and the
 * public functions list their names, split their fields or find one by name and occurrence.
 */
#include "gnss/NTRIPProfiles.h"

namespace {

// The profile name of a line, or false for a line that is no profile.
bool ProfileName(const String& line, String& name)
{
    const size_t tab = line.find('\t');
    if (tab == String::npos)
        return false;
    name = line.substr(0, tab);
    return true;
}

} // namespace

bool FitsProfileField(const String& text)
{
    return text.find_first_of("\t\r\n") == String::npos;
}

std::vector<String> SplitProfileFields(const String& line)
{
    std::vector<String> fields;
    size_t start = 0;
    // Each TAB closes a field and the text after the last TAB is the final one, so "a\t\tb" gives
    // "a", "", "b".
    for (size_t tab = line.find('\t'); tab != String::npos; tab = line.find('\t', start)) {
        fields.push_back(line.substr(start, tab - start));
        start = tab + 1;
    }
    fields.push_back(line.substr(start));
    return fields;
}

std::vector<String> ProfileNames(const TStringList& lines)
{
    std::vector<String> names;
    String name;
    for (int i = 0; i < lines.Count(); ++i)
        if (ProfileName(lines[i], name))
            names.push_back(name);
    return names;
}

bool FindProfile(const TStringList& lines, const String& name, int occurrence, std::vector<String>& fields)
{
    String lineName;
    for (int i = 0; i < lines.Count(); ++i) {
        // occurrence counts down only on lines with the matching name, so occurrence 1 skips the
        // first match and returns the second.
        if (!ProfileName(lines[i], lineName) || lineName != name || occurrence-- > 0)
            continue;
        fields = SplitProfileFields(lines[i]);
        return true;
    }
    return false;
}
