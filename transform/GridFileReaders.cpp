#include "transform/GridFileReaders.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string_view>

#include <sys/stat.h>

#include "geodesy/EngineSettings.h"
#include "geodesy/NumberText.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Grids.h"
#include "transform/CoordinateFields.h"
#include "transform/GridTextFiles.h"

namespace {

using ScannedLine = TScannedFields<long double>;

// A line whose separators are blanks: the first field and then the numbers, at most `limit` fields.
ScannedLine ScanLine(std::string_view line, int limit)
{
    return ScanFields<long double>(line, limit);
}

// An open text file, closed when it goes.
using FileHandle = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// A folder opens like a file but holds no lines: it is refused like a missing file.
FileHandle OpenForReading(const String& fileName)
{
    FileHandle file(std::fopen(fileName.c_str(), "r"), &std::fclose);
    struct stat status {};
    if (file && (::fstat(::fileno(file.get()), &status) != 0 || S_ISDIR(status.st_mode)))
        file.reset();
    return file;
}

// Whole lines of a file, however long, without their line breaks.
class LineSource {
public:
    explicit LineSource(std::FILE* file) : FFile(file) {}
    ~LineSource() { std::free(FBuffer); }
    LineSource(const LineSource&) = delete;
    LineSource& operator=(const LineSource&) = delete;

    // The next line; false at the end of the file.
    bool Next(std::string_view& line)
    {
        const ssize_t length = ::getline(&FBuffer, &FCapacity, FFile);
        if (length < 0)
            return false;
        line = std::string_view(FBuffer, static_cast<size_t>(length));
        if (!line.empty() && line.back() == '\n')
            line.remove_suffix(1);
        return true;
    }

private:
    std::FILE* FFile;
    char* FBuffer = nullptr;
    size_t FCapacity = 0;
};

// The writer of one accepted line: puts its cells into `row` of the grid, or refuses the line (false).
using LineReader = std::function<bool(const ScannedLine& scan, TGridCells& cells, int row)>;

// Reads every line of the file into the grid: `colCount` columns, one row per line that `reader` accepts.
// Returns the number of points, or -1 when the file cannot be opened.
int ReadGridFile(const String& fileName, TStringGrid* grid, int colCount, int fieldLimit, const LineReader& reader)
{
    const FileHandle file = OpenForReading(fileName);
    if (!file)
        return -1;
    LineSource source(file.get());
    std::string_view line;
    int lines = 0;
    while (source.Next(line))
        ++lines;
    std::rewind(file.get());
    grid->ColCount = colCount;
    grid->RowCount = lines + 1;
    TGridCells& cells = grid->Texts();
    int row = 1;
    String normalized;
    while (source.Next(line)) {
        normalized.assign(line);
        NormalizeSeparators(normalized);
        if (reader(ScanLine(normalized, fieldLimit), cells, row))
            ++row;
    }
    grid->RowCount = row;
    return row - 1;
}

// Writes fields [first, first + count) of the scan as metres into columns from `column` on.
void PutMetres(const ScannedLine& scan, int first, int count, TGridCells& cells, int column, int row, int decimals)
{
    for (int i = 0; i < count; ++i)
        cells.Ref(column + i, row) = FixedText(scan.Values[first + i], decimals);
}

// The angle text of `fields` numbers (1: degrees, 2: d m, 3: d m s) from Values[first] on.
String AngleText(const ScannedLine& scan, int first, int fields, int degreeDecimals)
{
    return AngleCellText(&scan.Values[static_cast<size_t>(first)], std::signbit(scan.Values[static_cast<size_t>(first)]),
                         fields, degreeDecimals);
}

} // namespace

bool CanReadFile(const String& fileName)
{
    return OpenForReading(fileName) != nullptr;
}

bool LoadEcefFile(const String& fileName, TStringGrid* grid)
{
    const int decimals = DistanceDecimals();
    return ReadGridFile(fileName, grid, 4, 4, [&](const ScannedLine& scan, TGridCells& cells, int row) {
               if (scan.Count == 4) {
                   cells.Ref(0, row) = String(scan.Fields[0]);
                   PutMetres(scan, 1, 3, cells, 1, row, decimals);
               } else if (scan.Count == 3 && scan.FirstIsNumber) {
                   PutMetres(scan, 0, 3, cells, 1, row, decimals);
               } else {
                   return false;
               }
               return true;
           }) >= 0;
}

bool LoadProjectedFile(const String& fileName, TStringGrid* grid)
{
    const int decimals = DistanceDecimals();
    return ReadGridFile(fileName, grid, 4, 4, [&](const ScannedLine& scan, TGridCells& cells, int row) {
               if (scan.Count == 4) {
                   cells.Ref(0, row) = String(scan.Fields[0]);
                   PutMetres(scan, 1, 3, cells, 1, row, decimals);
               } else if (scan.Count == 3 && scan.FirstIsNumber) {
                   PutMetres(scan, 0, 3, cells, 1, row, decimals);
               } else if (scan.Count == 3) {
                   cells.Ref(0, row) = String(scan.Fields[0]);
                   PutMetres(scan, 1, 2, cells, 1, row, decimals);
               } else if (scan.Count == 2 && scan.FirstIsNumber) {
                   PutMetres(scan, 0, 2, cells, 1, row, decimals);
               } else {
                   return false;
               }
               return true;
           }) >= 0;
}

bool LoadGeographicFile(const String& fileName, TStringGrid* grid)
{
    const int metres = DistanceDecimals();
    const int degrees = DegreeDecimals();
    // The second number of the latest line that reached it, first as read after an ID, then without one.
    long double secondNumber = 0;
    const int points = ReadGridFile(fileName, grid, 4, 8, [&](const ScannedLine& scan, TGridCells& cells, int row) {
        if (scan.Count >= 3)
            secondNumber = scan.Values[2];
        // Fields per angle: ID forms of 8, 6 and 4 fields, forms without ID of 7, 5, 3 and 2 numbers.
        int angleFields = scan.Count == 8 ? 3 : scan.Count == 6 ? 2 : scan.Count == 4 ? 1 : 0;
        const bool withId = angleFields > 0;
        if (!withId && scan.FirstIsNumber) {
            if (scan.Count >= 2)
                secondNumber = scan.Values[1];
            angleFields = scan.Count == 7 ? 3 : scan.Count == 5 ? 2 : scan.Count == 3 || scan.Count == 2 ? 1 : 0;
        }
        if (angleFields == 0)
            return false;
        const int first = withId ? 1 : 0;
        if (withId)
            cells.Ref(0, row) = String(scan.Fields[0]);
        cells.Ref(1, row) = AngleText(scan, first, angleFields, degrees);
        cells.Ref(2, row) = AngleText(scan, first + angleFields, angleFields, degrees);
        if (scan.Count > first + 2 * angleFields)
            PutMetres(scan, first + 2 * angleFields, 1, cells, 3, row, metres);
        return true;
    });
    if (points < 0)
        return false;
    if (secondNumber > 60)
        ShowMessage("The coordinates seems are not geographical. \nCheck the fields before processing it.");
    return true;
}

bool LoadControlPointFile(const String& fileName, TStringGrid* grid)
{
    const int decimals = DistanceDecimals();
    return ReadGridFile(fileName, grid, 5, 5, [&](const ScannedLine& scan, TGridCells& cells, int row) {
               if (scan.Count != 5)
                   return false;
               cells.Ref(0, row) = String(scan.Fields[0]);
               PutMetres(scan, 1, 4, cells, 1, row, decimals);
               return true;
           }) >= 3;
}

bool LoadHelmertControlFile(const String& fileName, TStringGrid* grid)
{
    const int decimals = DistanceDecimals();
    return ReadGridFile(fileName, grid, 7, 7, [&](const ScannedLine& scan, TGridCells& cells, int row) {
               if (scan.Count != 7)
                   return false;
               cells.Ref(0, row) = String(scan.Fields[0]);
               PutMetres(scan, 1, 6, cells, 1, row, decimals);
               return true;
           }) >= 3;
}
