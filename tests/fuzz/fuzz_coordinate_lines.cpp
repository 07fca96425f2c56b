// libFuzzer entry for the coordinate-line reader of the open-or-convert handlers and the file converters: any
// bytes, cut into line chunks and read by the forms of every kind, must neither crash nor trip a sanitizer; a
// chunk is never longer than the line buffer allows and is a piece of the input; the count agrees with the
// chunks read; and an accepted line's ID is a field of its chunk. The conversion of whole files is
// fuzz_file_converter's.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "tests/fuzz/FuzzSupport.h"
#include "transformcore/CoordinateLines.h"

namespace {
const TLineForms AllForms[] = {
    {TCoordinateKind::Geographic},
    {TCoordinateKind::Geographic, true},
    {TCoordinateKind::Projected},
    {TCoordinateKind::Ecef},
};

void CheckChunks(const std::uint8_t* data, std::size_t size, std::size_t blockSize)
{
    std::FILE* file = fmemopen(const_cast<std::uint8_t*>(data), size, "r");
    if (!file)
        return;
    TLineChunks chunks(file, blockSize);
    std::string_view chunk;
    long long count = 0;
    const char* begin = reinterpret_cast<const char*>(data);
    std::size_t after = 0;
    while (chunks.Next(chunk)) {
        ++count;
        if (chunk.size() > static_cast<std::size_t>(LineChunkLimit))
            std::abort();
        // The chunk is a copy of bytes of the input, after the chunks before it.
        const std::size_t at = std::string_view(begin, size).find(chunk, after);
        if (at == std::string_view::npos)
            std::abort();
        after = at + chunk.size();
        for (const TLineForms& forms : AllForms) {
            TCoordinateLine line;
            String reason;
            const TLineRead read = ReadCoordinateLine(chunk, forms, line, &reason);
            if ((read == TLineRead::Refused || read == TLineRead::TwoWays || read == TLineRead::NotGeographical)
                && reason.empty())
                std::abort();
            if (read != TLineRead::Point)
                continue;
            if (line.HasId && chunk.find(line.Id) == std::string_view::npos)
                std::abort();
            if (forms.Kind == TCoordinateKind::Geographic
                && (line.AngleFields[0] < 1 || line.AngleFields[0] > 3 || line.AngleFields[1] < 1
                    || line.AngleFields[1] > 3 || !std::isfinite(line.Angles[0]) || !std::isfinite(line.Angles[1])))
                std::abort();
        }
    }
    std::rewind(file);
    if (CountLineChunks(file, blockSize) != count)
        std::abort();
    std::fclose(file);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    AbortOnCaughtLogicErrors();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    CheckChunks(data, size, size + 1); // the whole input in one block
    CheckChunks(data, size, 2048);     // blocks shorter than many lines: chunks across block edges
    return 0;
}
