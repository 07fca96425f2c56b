// libFuzzer entry for the XYZ point file import: any bytes, loaded onto a new canvas, must neither crash nor
// trip a sanitizer nor run unbounded; every shape must carry a ramp colour; and the drawing must come back
// whole through the R12 DXF export and the canvas's own DXF import: one entity for each point or cell.
// A file refused because of a logic error inside the loader is a finding, not a rejected file.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "canvas/QuarexCanvas.h"
#include "platform/vcl/RecordingCanvas.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {
// A private folder for the input and the exported file, made once per process and removed at its exit.
const TFuzzFolder Folder("fuzz_xyz_load");
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    AbortOnCaughtLogicErrors();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input = Folder.File("input.xyz");
    WriteFuzzInput(input, data, size);
    TQuarexCanvas canvas(nullptr);
    if (!canvas.XYZLoad(input, 0, 0, 0))
        return 0;
    // Painted as loaded, at the canvas's own size, where a coordinate beyond the pixel range must not overflow.
    TRecordingCanvas painted;
    canvas.DrawAllShapes(&painted);
    for (const auto& shape : canvas.Shapes)
        if (shape->PenColor < 0 || shape->PenColor > 0xFFFFFF || shape->PenWidth != 0)
            std::abort();

    const std::string exported = Folder.File("exported.dxf");
    if (!canvas.DXFSave(exported))
        std::abort();
    // Imported into the same canvas (a second canvas would cost a window image): the import layer is its own.
    const auto points = canvas.Shapes.size();
    if (!canvas.DXFLoad(exported))
        std::abort();
    std::size_t imported = 0;
    for (const auto& shape : canvas.Shapes)
        imported += shape->LayerId == canvas.DxfLayerId ? 1 : 0;
    if (imported != points || canvas.Shapes.size() != 2 * points)
        std::abort();
    return 0;
}
