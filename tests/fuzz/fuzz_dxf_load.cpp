// libFuzzer entry for the canvas's DXF import: any bytes, imported twice into one canvas (the second import
// empties the import layer and uses the blocks of the first), must neither crash nor trip a sanitizer nor run
// unbounded; the result says whether shapes were added, and every imported shape lies on the import layer.
// A file refused because of a logic error inside the loader is a finding, not a rejected file.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "canvas/DxfReader.h"
#include "platform/vcl/Answerer.h"
#include "platform/vcl/RecordingCanvas.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {
// A private folder for the input, made once per process and removed at its exit.
const TFuzzFolder Folder("fuzz_dxf_load");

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
    // Painted as imported, at the canvas's own size, where a coordinate beyond the pixel range must not overflow.
    TRecordingCanvas painted;
    canvas.DrawAllShapes(&painted);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    AbortOnCaughtLogicErrors();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Answerer::UseScript(); // forgets the messages of the inputs before
    const std::string input = Folder.File("input.dxf");
    WriteFuzzInput(input, data, size);
    TQuarexCanvas canvas(nullptr);
    ImportAndCheck(canvas, input);
    ImportAndCheck(canvas, input);
    return 0;
}
