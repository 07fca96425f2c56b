// libFuzzer entry for settings files: any bytes read as an INI file must neither crash nor trip a sanitizer;
// a value written is read back as written, and the write leaves every other section's values as they were.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/vcl/IniFiles.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {
const TFuzzFolder Folder("fuzz_ini");

// Every section's "key=value" lines, in file order.
std::string AllValues(const TIniFile& ini)
{
    TStringList sections;
    ini.ReadSections(&sections);
    std::string all;
    for (int i = 0; i < sections.Count(); ++i) {
        TStringList values;
        ini.ReadSectionValues(sections[i], &values);
        all += "[" + sections[i] + "]\n" + values.Text();
    }
    return all;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = Folder.File("Velmora.INI");
    WriteFuzzInput(path, data, size);
    TIniFile ini(path);
    TStringList sections;
    ini.ReadSections(&sections);
    for (int i = 0; i < sections.Count(); ++i) {
        TStringList keys;
        ini.ReadSection(sections[i], &keys);
        for (int k = 0; k < keys.Count(); ++k) {
            ini.ReadString(sections[i], keys[k], "");
            ini.ReadInteger(sections[i], keys[k], 0);
            ini.ReadBool(sections[i], keys[k], false);
            ini.ReadFloat(sections[i], keys[k], 0);
        }
    }
    // A section name no input can hold: it is made at the end of the file.
    const String section = "fuzz check \x01";
    TStringList before;
    ini.ReadSections(&before);
    const std::string others = AllValues(ini);
    ini.WriteString(section, "Port No", " COM3 ");
    if (ini.ReadString(section, "Port No", "") != "COM3" || ini.ReadInteger(section, "Port No", 7) != 7)
        std::abort();
    ini.EraseSection(section);
    if (AllValues(ini) != others)
        std::abort();
    return 0;
}
