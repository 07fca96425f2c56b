// libFuzzer entry for the project file reader: any bytes, loaded in replace mode into a new canvas and then
// in add mode on top, must neither crash nor trip a sanitizer nor run unbounded; and whatever was read must
// come back whole through a save and a load: one shape for each shape. The loaded drawing is painted (shapes
// and grid, onto a recording canvas), where a coordinate beyond the pixel range must not overflow.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "canvas/QuarexCanvas.h"
#include "platform/vcl/RecordingCanvas.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {
// A private folder for the input and the saved file, made once per process and removed at its exit.
const TFuzzFolder Folder("fuzz_cad_load");
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input = Folder.File("input.xqm");
    WriteFuzzInput(input, data, size);
    // One canvas for every input: replace mode starts it afresh, and a new canvas costs a window image.
    static TQuarexCanvas canvas(nullptr);
    if (!canvas.CadLoad(input, -1, -1, 0))
        return 0;
    canvas.CadLoad(input, -1, -1, 2);
    // At the canvas's own size: a canvas (and each change of its size) costs a window image, which would
    // dominate an input's work.
    TRecordingCanvas painted;
    canvas.DrawAllShapes(&painted);
    canvas.DrawGrid(&painted);
    const std::string saved = Folder.File("saved.xqm");
    if (!canvas.CadSave(saved, -1))
        std::abort();
    // Read back in replace mode, which starts the canvas afresh.
    const auto shapes = canvas.Shapes.size();
    if (!canvas.CadLoad(saved, -1, -1, 0) || canvas.Shapes.size() != shapes)
        std::abort();
    return 0;
}
