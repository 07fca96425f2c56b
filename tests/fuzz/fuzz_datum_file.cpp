// libFuzzer entry for datum files (".datum"): any bytes read as a datum file must neither crash nor trip a
// sanitizer; a file is taken whole or refused with its reason, every text taken is one line within the length
// bound, and the ten texts come back unchanged through a write and a read (except a name beginning with a byte
// order mark).
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/vcl/SysUtils.h"
#include "tests/fuzz/FuzzSupport.h"
#include "transformcore/DatumFile.h"

namespace {
const TFuzzFolder Folder("fuzz_datum_file");
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input = Folder.File("input.datum");
    WriteFuzzInput(input, data, size);
    DatumFileTexts texts;
    try {
        texts = ReadDatumFile(input);
    } catch (const EConvertError&) {
        return 0; // no whole datum in it
    } catch (const Exception&) {
        std::abort(); // the file exists and is readable
    }
    for (const String& text : texts)
        if (text.size() > static_cast<size_t>(DatumFileMaxLineLength) || text.find_first_of("\r\n") != String::npos)
            std::abort();
    // A name that itself begins with a byte order mark loses it on the way back, as the file's own mark.
    if (texts[0].rfind("\xEF\xBB\xBF", 0) == 0)
        return 0;
    const std::string saved = Folder.File("saved.datum");
    WriteDatumFile(saved, texts);
    if (ReadDatumFile(saved) != texts)
        std::abort();
    return 0;
}
