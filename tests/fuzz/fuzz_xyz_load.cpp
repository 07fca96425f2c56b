// libFuzzer entry for the XYZ point file import: any bytes, loaded onto a new canvas, must neither crash nor
// trip a sanitizer nor run unbounded; every shape must carry a ramp colour; and the drawing must come back
// whole through the R12 DXF export and the canvas's own DXF import: one entity for each point or cell.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "canvas/QuarexCanvas.h"

namespace {
// A private folder for the input and the exported file, made once per process and removed at its exit.
struct TWorkFolder {
    TWorkFolder()
    {
        const char* tmp = std::getenv("TMPDIR");
        Path = std::string(tmp && *tmp ? tmp : "/tmp") + "/fuzz_xyz_load.XXXXXX";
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
    const std::string input = WorkFolder() + "/input.xyz";
    {
        std::ofstream file(input, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        if (!file)
            std::abort();
    }
    TQuarexCanvas canvas(nullptr);
    if (!canvas.XYZLoad(input, 0, 0, 0))
        return 0;
    for (const auto& shape : canvas.Shapes)
        if (shape->PenColor < 0 || shape->PenColor > 0xFFFFFF || shape->PenWidth != 0)
            std::abort();

    const std::string exported = WorkFolder() + "/exported.dxf";
    if (!canvas.DXFSave(exported))
        std::abort();
    TQuarexCanvas imported(nullptr);
    if (!imported.DXFLoad(exported) || imported.Shapes.size() != canvas.Shapes.size())
        std::abort();
    return 0;
}
