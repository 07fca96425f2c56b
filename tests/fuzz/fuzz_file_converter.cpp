// libFuzzer entry for the file converter: any bytes, converted as a whole file through one of the converter's
// members (chosen by the first byte), must neither crash nor trip a sanitizer, and give a converted file with
// no more records than lines.
#include <cstdint>
#include <iterator>
#include <string>

#include "tests/fuzz/FuzzSupport.h"
#include "transformcore/FileConverter.h"

namespace {
const TFuzzFolder Folder("fuzz_file_converter");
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
    const std::string input = Folder.File("input.txt");
    WriteFuzzInput(input, data, size);
    TFileConversion conversion;
    conversion.InputFile = input;
    conversion.OutputFile = Folder.File("output.txt");
    conversion.Threads = 1; // an input of at most 8 KB is one block: a second converter would have nothing to do
    conversion.DatumPair = "6378388 0.00336700336700337 -1.2 0.3 -0.5 0.8 -84 -107 -120 "
                           "6378137 0.00335281066474748 0 0 0 0 0 0 0";
    conversion.EllipsoidPair = "6378137 0.00335281066474748 6378388 0.00336700336700337";
    conversion.TmParameters = "27 0 0.9996 500000 0";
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
