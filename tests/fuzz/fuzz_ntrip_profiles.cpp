// libFuzzer entry for the NTRIP settings window's reading of "profiles.txt": the input is written as the file
// and read as the window reads it, names for the profile box and the profile of each listed name. Every listed
// name must load a line that carries that name (its own line, also when a name is listed twice), the fields
// must put the line back together, and a name that is not listed must load nothing.
#include <cstdint>
#include <cstdlib>
#include <map>

#include "gnss/NTRIPProfiles.h"
#include "platform/vcl/SysUtils.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

String Joined(const std::vector<String>& fields)
{
    String line;
    for (size_t i = 0; i < fields.size(); ++i)
        line += (i ? "\t" : "") + fields[i];
    return line;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const TFuzzFolder folder("xqm-fuzz-profiles");
    const std::string path = folder.File("profiles.txt");
    WriteFuzzInput(path, data, size);
    TStringList lines;
    try {
        lines.LoadFromFile(path);
    } catch (const Exception&) {
        std::abort(); // the file was just written
    }
    std::map<String, int> seen;
    std::vector<String> loaded;
    for (const String& name : ProfileNames(lines)) {
        std::vector<String> fields;
        if (!FindProfile(lines, name, seen[name]++, fields) || fields.size() < 2 || fields[0] != name)
            std::abort();
        loaded.push_back(Joined(fields));
    }
    // The listed profiles are exactly the lines with a TAB, in file order.
    size_t next = 0;
    for (int i = 0; i < lines.Count(); ++i) {
        if (lines[i].find('\t') == String::npos)
            continue;
        if (next >= loaded.size() || loaded[next++] != lines[i])
            std::abort();
    }
    if (next != loaded.size())
        std::abort();
    std::vector<String> none;
    for (const auto& [name, count] : seen)
        if (FindProfile(lines, name, count, none))
            std::abort(); // one more than listed
    return 0;
}
