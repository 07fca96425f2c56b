// libFuzzer entry for the readers of the main window's grid files: any bytes, read by each of the five readers,
// must neither crash nor trip a sanitizer; no reader makes more than one row of a line; and the points that the
// ECEF, projected and geographic readers read come back unchanged through the saver and the same reader.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/vcl/Answerer.h"
#include "platform/vcl/Grids.h"
#include "tests/fuzz/FuzzSupport.h"
#include "transform/GridFileReaders.h"
#include "transform/GridTextFiles.h"

namespace {
// The saver syncs every file to the disk; in memory (/dev/shm, unless TMPDIR says otherwise) that costs nothing,
// so the fuzzer runs hundreds of inputs a second instead of a few.
const char* FolderPrefix()
{
    if (!std::getenv("TMPDIR") && std::filesystem::is_directory("/dev/shm"))
        setenv("TMPDIR", "/dev/shm", 1);
    return "fuzz_grid_files";
}

// A private folder for the input and the saved file, made once per process and removed at its exit.
const TFuzzFolder Folder(FolderPrefix());

using Reader = TGridLoad (*)(const String&, TStringGrid*);

std::vector<std::vector<String>> Points(TStringGrid& grid)
{
    std::vector<std::vector<String>> rows;
    for (int r = 1; r < grid.RowCount; ++r) {
        std::vector<String> row;
        for (int c = 0; c < grid.ColCount; ++c)
            row.push_back(grid.Cells[c][r]);
        rows.push_back(row);
    }
    return rows;
}

// Reads the input; checks the row count against the lines; with `roundTrip` saves and reads again.
void ReadAndCheck(Reader read, const std::string& input, int lines, int separator, bool roundTrip)
{
    TStringGrid grid(nullptr);
    if (!read(input, &grid).Opened)
        return;
    if (grid.RowCount < 1 || grid.RowCount > lines + 1)
        std::abort();
    if (!roundTrip)
        return;
    const std::string saved = Folder.File("saved.txt");
    SaveGridAsText(&grid, saved, separator);
    TStringGrid again(nullptr);
    if (!read(saved, &again).Opened || Points(again) != Points(grid))
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Scripted afresh for every input, so that the recorded warnings do not pile up.
    Answerer::UseScript();
    const std::string input = Folder.File("input.txt");
    WriteFuzzInput(input, data, size);
    int lines = 1;
    for (std::size_t i = 0; i < size; ++i)
        lines += data[i] == '\n' || data[i] == '\r';
    const int separator = static_cast<int>(size % 3);
    ReadAndCheck(LoadEcefFile, input, lines, separator, true);
    ReadAndCheck(LoadProjectedFile, input, lines, separator, true);
    ReadAndCheck(LoadGeographicFile, input, lines, separator, true);
    ReadAndCheck(LoadControlPointFile, input, lines, separator, false);
    ReadAndCheck(LoadHelmertControlFile, input, lines, separator, false);
    return 0;
}
