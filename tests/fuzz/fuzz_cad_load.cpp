// libFuzzer entry for the project file reader: any bytes, loaded in replace mode into a new canvas and then
// in add mode on top, must neither crash nor trip a sanitizer nor run unbounded; and whatever was read must
// come back whole through a save and a load: one shape for each shape.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "canvas/QuarexCanvas.h"

namespace {
// A private folder for the input and the saved file, made once per process and removed at its exit.
struct TWorkFolder {
    TWorkFolder()
    {
        const char* tmp = std::getenv("TMPDIR");
        Path = std::string(tmp && *tmp ? tmp : "/tmp") + "/fuzz_cad_load.XXXXXX";
        if (!mkdtemp(Path.data()))
            std::abort();
    }
    ~TWorkFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(Path, ignored);
    }
    std::string Path;
};

const std::string& WorkFolder()
{
    static const TWorkFolder folder;
    return folder.Path;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input = WorkFolder() + "/input.xqm";
    {
        std::ofstream file(input, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        if (!file)
            std::abort();
    }
    TQuarexCanvas canvas(nullptr);
    if (!canvas.CadLoad(input, -1, -1, 0))
        return 0;
    canvas.CadLoad(input, -1, -1, 2);
    const std::string saved = WorkFolder() + "/saved.xqm";
    if (!canvas.CadSave(saved, -1))
        std::abort();
    TQuarexCanvas reloaded(nullptr);
    if (!reloaded.CadLoad(saved, -1, -1, 0))
        std::abort();
    if (canvas.Shapes.size() != reloaded.Shapes.size())
        std::abort();
    return 0;
}
