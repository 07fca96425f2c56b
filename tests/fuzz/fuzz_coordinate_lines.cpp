// libFuzzer entry for the coordinate-line reader of the open-or-convert handlers and the file converters: any
// bytes, cut into line chunks and read by the forms of every kind, must neither crash nor trip a sanitizer; a
// chunk is never longer than the line buffer allows and is a piece of the input; the count agrees with the
// chunks read; an accepted line's ID is a field of its chunk; and the whole file converts through one of the
// converter's members with no more records than lines.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <string_view>

#include "tests/fuzz/FuzzSupport.h"
#include "transform/CoordinateLines.h"
#include "transform/FileConverter.h"

namespace {
const TFuzzFolder Folder("fuzz_coordinate_lines");

const TLineForms AllForms[] = {
    {TCoordinateKind::Geographic, false, false},
    {TCoordinateKind::Geographic, true, true},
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
    while (chunks.Next(chunk)) {
        ++count;
        if (chunk.size() > static_cast<std::size_t>(LineChunkLimit))
            std::abort();
        // The chunk is a copy of bytes of the input, at most its size.
        if (std::string_view(begin, size).find(chunk) == std::string_view::npos)
            std::abort();
        for (const TLineForms& forms : AllForms) {
            TCoordinateLine line;
            if (!ReadCoordinateLine(chunk, forms, line))
                continue;
            if (line.HasId && chunk.find(line.Id) == std::string_view::npos)
                std::abort();
            if (forms.Kind == TCoordinateKind::Geographic
                && (line.AngleFields < 1 || line.AngleFields > 3 || !std::isfinite(LineAngle(line, 0))
                    || !std::isfinite(LineAngle(line, 1))))
                std::abort();
        }
    }
    std::rewind(file);
    if (CountLineChunks(file) != count)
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
    CheckChunks(data, size, 1 << 20);
    CheckChunks(data, size, 2048); // blocks shorter than many lines: chunks across block edges

    const std::string input = Folder.File("input.txt");
    WriteFuzzInput(input, data, size);
    TFileConversion conversion;
    conversion.InputFile = input;
    conversion.OutputFile = Folder.File("output.txt");
    conversion.Threads = 2;
    conversion.DatumPair = "6378388 0.00336700336700337 -1.2 0.3 -0.5 0.8 -84 -107 -120 "
                           "6378137 0.00335281066474748 0 0 0 0 0 0 0";
    conversion.EllipsoidPair = "6378137 0.00335281066474748 6378388 0.00336700336700337";
    conversion.TmParameters = "27 0 0.9996 500000 0";
    // One member a run, chosen by the input's first byte: each conversion syncs its output to the disk.
    const int members[] = {1, 2, 5, 6, 10, 12};
    conversion.Member = members[data[0] % std::size(members)];
    if (conversion.Member == 10)
        conversion.FitParameters = {"1000.5", "0.9999", "0.0002", "-2000.25", "-0.0003", "1.0001"};
    if (conversion.Member == 12)
        conversion.FitParameters = {"1000.5", "-2000.25", "0.75", "1.00002"};
    const TConversionReport report = ConvertCoordinateFile(conversion);
    if (report.Outcome != TConversionOutcome::Converted || report.Records > report.Lines)
        std::abort();
    return 0;
}
