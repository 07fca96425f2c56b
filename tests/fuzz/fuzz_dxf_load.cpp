// libFuzzer entry for the canvas's DXF import: any bytes, imported twice into one canvas (the second import
// empties the import layer and uses the blocks of the first), must neither crash nor trip a sanitizer nor run
// unbounded; the result says whether shapes were added, and every imported shape lies on the import layer.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "canvas/DxfReader.h"
#include "platform/vcl/Answerer.h"

namespace {
// A private folder for the input, made once per process and removed at its exit.
struct TWorkFolder {
    TWorkFolder()
    {
        const char* tmp = std::getenv("TMPDIR");
        Path = std::string(tmp && *tmp ? tmp : "/tmp") + "/fuzz_dxf_load.XXXXXX";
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

void ImportAndCheck(TQuarexCanvas& canvas, const std::string& path)
{
    const bool loaded = canvas.DXFLoad(path);
    if (loaded && canvas.Shapes.empty())
        std::abort();
    // The bound on lines inserted from blocks is the only failure that keeps shapes.
    if (!loaded && !canvas.Shapes.empty() && canvas.Shapes.size() < TDxfReader::MaxInsertedLines)
        std::abort();
    for (const auto& shape : canvas.Shapes) {
        if (shape->LayerId != canvas.DxfLayerId)
            std::abort();
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Answerer::UseScript(); // forgets the messages of the inputs before
    const std::string input = WorkFolder() + "/input.dxf";
    {
        std::ofstream file(input, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        if (!file)
            std::abort();
    }
    TQuarexCanvas canvas(nullptr);
    ImportAndCheck(canvas, input);
    ImportAndCheck(canvas, input);
    return 0;
}
