// libFuzzer entry for the DXF reader of the tab "KMZ DXF Tools": any bytes, loaded as the open button loads a
// drawing and read into the preview lists, must neither crash nor trip a sanitizer nor run unbounded; the four
// lists stay parallel, every row has a known kind and an entity number, every vertex is finite and the
// extents hold it read back from its text, and the view maps every vertex to a pixel at the zooms and box
// sizes the window allows.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "tests/fuzz/FuzzSupport.h"
#include "transformcore/DxfPreview.h"

namespace {
// A private folder for the input, made once per process and removed at its exit.
const TFuzzFolder Folder("fuzz_dxf_preview");

// Whether value is finite and lies in [low, high] but for the rounding of the three-decimal text.
bool Within(double value, double low, double high)
{
    return std::isfinite(value) && value >= low - 0.0005 - std::abs(low) * 1e-15 &&
           value <= high + 0.0005 + std::abs(high) * 1e-15;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    AbortOnCaughtLogicErrors();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input = Folder.File("input.dxf");
    WriteFuzzInput(input, data, size);
    TDxfFile file;
    file.CarriageReturnEndsLine = true;
    if (!file.Open(input))
        std::abort();
    TCadCoordinateList xs, ys;
    TCadKindList kinds;
    TCadIdList ids;
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
    TCadListWriter writer(&xs, &ys, &kinds, &ids, minX, maxX, minY, maxY);
    TDxfPreviewRefused refused;
    ReadDxfPreview(file, writer, refused);

    const int n = xs.Count();
    if (ys.Count() != n || kinds.Count() != n || ids.Count() != n)
        std::abort();
    for (int i = 0; i < n; ++i) {
        if (kinds[i] != "POINT" && kinds[i] != "LINE" && kinds[i] != "POLYGON")
            std::abort();
        if (CadEntityNumber(ids[i]) < 0)
            std::abort();
        if (!Within(CadNumber(xs[i]), minX, maxX) || !Within(CadNumber(ys[i]), minY, maxY))
            std::abort();
    }
    if (n == 0)
        return 0;
    // Painted at the zoom's limits and at its start, in a usual box and in one too small to show anything.
    for (const double zoom : {0.1, 1.0, 100.0}) {
        for (const auto& box : {std::pair{640, 480}, std::pair{30, 20}}) {
            const TCadView view(minX, maxX, minY, maxY, zoom, 0, 0, box.first, box.second);
            for (int i = 0; i < n; ++i) {
                view.Column(CadNumber(xs[i]));
                view.Row(CadNumber(ys[i]));
            }
        }
    }
    return 0;
}
