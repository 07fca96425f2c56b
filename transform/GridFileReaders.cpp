#include "transform/GridFileReaders.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string_view>

#include "platform/vcl/ReadingFile.h"
#include "platform/vcl/SysError.h"
#include "platform/vcl/Grids.h"
#include "transformcore/CoordinateFields.h"
#include "transform/GridTextFiles.h"
#include "transformcore/LineFindings.h"

namespace {

using ScannedLine = TScannedFields<long double>;

// Whole lines of a file, however long, without their line ends: LF, CR LF or a CR alone.
class LineSource {
public:
    explicit LineSource(std::FILE* file) : FFile(file) {}
    ~LineSource() { std::free(FBuffer); }
    LineSource(const LineSource&) = delete;
    LineSource& operator=(const LineSource&) = delete;

    // The next line; false at the end of the file.
    bool Next(std::string_view& line)
    {
        if (!FRest) {
            const ssize_t length = ::getline(&FBuffer, &FCapacity, FFile);
            if (length < 0)
                return false;
            std::string_view read(FBuffer, static_cast<size_t>(length));
            if (!read.empty() && read.back() == '\n')
                read.remove_suffix(1);
            if (!read.empty() && read.back() == '\r')
                read.remove_suffix(1);
            FPending = read;
            FRest = true;
        }
        const size_t cr = FPending.find('\r');
        line = FPending.substr(0, cr);
        if (cr == std::string_view::npos)
            FRest = false;
        else
            FPending.remove_prefix(cr + 1);
        return true;
    }

private:
    std::FILE* FFile;
    char* FBuffer = nullptr;
    size_t FCapacity = 0;
    std::string_view FPending;
    bool FRest = false; // FPending holds lines still to give
};

// The writer of one line: puts its cells into `row` of the grid and gives how the line was counted (taken,
// skipped or blank), noting in `findings` why the line (number `line`, from 1) is refused when it says
// something.
enum class TLineTaken { Taken, Shown, Skipped, Blank }; // Shown: a row that no conversion takes
using LineReader = std::function<TLineTaken(std::string_view text, TGridCells& cells, int row, long long line,
                                            TLineFindings& findings)>;

// Reads every line of the file into the grid: `colCount` columns, one row per line that `reader` shows.
TGridLoad ReadGridFile(const String& fileName, TStringGrid* grid, int colCount, const LineReader& reader)
{
    TGridLoad load;
    int error = 0;
    const TReadingFile file = OpenReadingFile(fileName, error);
    if (!file) {
        load.Error = "Cannot open file \"" + fileName + "\": " + SysErrorMessage(error);
        return load;
    }
    load.Opened = true;
    LineSource source(file.get());
    std::string_view line;
    int lines = 0;
    while (source.Next(line))
        ++lines;
    std::rewind(file.get());
    LineSource again(file.get());
    grid->ColCount = colCount;
    grid->RowCount = lines + 1;
    TGridCells& cells = grid->Texts();
    int row = 1;
    TLineFindings findings;
    while (again.Next(line)) {
        const long long number = load.Lines + 1;
        if (LooksLikeDecimalCommas(line))
            findings.NoteDecimalCommas(number);
        switch (reader(line, cells, row, number, findings)) {
        case TLineTaken::Taken:
            load.Count(true);
            ++row;
            break;
        case TLineTaken::Shown:
            load.Count(false);
            ++row;
            break;
        case TLineTaken::Skipped:
            load.Count(false);
            break;
        case TLineTaken::Blank:
            load.CountBlank();
            break;
        }
    }
    grid->RowCount = row;
    load.Warnings = findings.Warnings();
    return load;
}

// Reads the file by the forms into the grid, every field as the file writes it; the ways its lines read are
// added to `ways`.
TGridLoad ReadCoordinateFileAs(const String& fileName, TStringGrid* grid, const TLineForms& forms, bool heightNeeded,
                               TLineWays& ways)
{
    TCoordinateLine parsed;
    String reason;
    return ReadGridFile(
        fileName, grid, 4,
        [&](std::string_view text, TGridCells& cells, int row, long long line, TLineFindings& findings) {
            const TLineRead read = ReadCoordinateLine(text, forms, parsed, &reason);
            ways.Count(read, parsed);
            switch (read) {
            case TLineRead::Point:
                // Taken now and refused at the conversion would be a load that says too much.
                if (heightNeeded && !parsed.HasElevation) {
                    findings.Refuse(line, NoHeightReason);
                    return TLineTaken::Skipped;
                }
                PutLineCells(parsed, cells, row);
                return TLineTaken::Taken;
            case TLineRead::NotGeographical:
                // Shown for the user to see what the file holds; the conversions refuse it by its cells.
                findings.NoteNotGeographical(line, reason);
                PutLineCells(parsed, cells, row);
                return TLineTaken::Shown;
            case TLineRead::Refused:
            case TLineRead::TwoWays:
                findings.Refuse(line, reason);
                return TLineTaken::Skipped;
            case TLineRead::Title:
                return TLineTaken::Skipped;
            case TLineRead::Blank:
                break;
            }
            return TLineTaken::Blank;
        });
}

// A reader of the line forms of a coordinate file. When the file's lines settle any of its lines that read two
// ways, it is read again with them.
TGridLoad ReadCoordinateFile(const String& fileName, TStringGrid* grid, const TLineForms& forms,
                             bool heightNeeded = false)
{
    TLineWays ways;
    const TGridLoad load = ReadCoordinateFileAs(fileName, grid, forms, heightNeeded, ways);
    if (!load.Opened || !ways.SettlesAny())
        return load;
    TLineForms settled = forms;
    settled.File = &ways;
    TLineWays again;
    return ReadCoordinateFileAs(fileName, grid, settled, heightNeeded, again);
}

// The line form of an ID and `numbers` numbers after it, into columns 0 to `numbers`, as the file writes them.
bool PutIdAndNumbers(const ScannedLine& scan, TGridCells& cells, int row, int numbers)
{
    if (scan.Count != numbers + 1)
        return false;
    for (int i = 0; i <= numbers; ++i)
        cells.Set(i, row, scan.Fields[static_cast<size_t>(i)]);
    return true;
}

// A reader of ID forms only: ID and `numbers` numbers on every line.
TGridLoad ReadIdAndNumbersFile(const String& fileName, TStringGrid* grid, int numbers)
{
    String normalized;
    return ReadGridFile(fileName, grid, numbers + 1,
                        [&](std::string_view text, TGridCells& cells, int row, long long, TLineFindings&) {
                            normalized.assign(text);
                            NormalizeSeparators(normalized);
                            return PutIdAndNumbers(ScanFields<long double>(normalized, numbers + 1), cells, row,
                                                   numbers)
                                       ? TLineTaken::Taken
                                       : TLineTaken::Skipped;
                        });
}

const TLineForms GeographicGridForms{TCoordinateKind::Geographic, true};
const TLineForms ProjectedGridForms{TCoordinateKind::Projected};
const TLineForms EcefGridForms{TCoordinateKind::Ecef};

// The preview reads a few lines: blocks no larger than needed.
constexpr std::size_t PreviewBlockBytes = 1 << 16;

// Reads from the start of `file` the lines of its first `rows` points, passing over lines without a height when
// `heightNeeded`, and gives each point with its row to `take` (when there is one). True when a line on the way
// read two ways.
bool ReadPreviewLines(std::FILE* file, const TLineForms& forms, bool heightNeeded, int rows,
                      const std::function<void(const TCoordinateLine&, int)>& take)
{
    std::rewind(file);
    TLineChunks chunks(file, PreviewBlockBytes);
    std::string_view chunk;
    TCoordinateLine line;
    bool twoWays = false;
    for (int row = 1; row <= rows && chunks.Next(chunk);) {
        const TLineRead read = ReadCoordinateLine(chunk, forms, line);
        twoWays = twoWays || read == TLineRead::TwoWays;
        if (read != TLineRead::Point || (heightNeeded && !line.HasElevation))
            continue;
        if (take)
            take(line, row);
        ++row;
    }
    return twoWays;
}

// How the lines of the whole file read.
TLineWays FileLineWays(std::FILE* file, const TLineForms& forms)
{
    std::rewind(file);
    TLineChunks chunks(file);
    std::string_view chunk;
    TCoordinateLine line;
    TLineWays ways;
    while (chunks.Next(chunk))
        ways.Count(ReadCoordinateLine(chunk, forms, line), line);
    return ways;
}

} // namespace

int PreviewCoordinateFile(std::FILE* file, const TLineForms& forms, bool heightNeeded, TGridCells& cells, int rows)
{
    TLineForms settled = forms;
    TLineWays ways;
    if (ReadPreviewLines(file, forms, heightNeeded, rows, nullptr)) {
        ways = FileLineWays(file, forms);
        if (ways.SettlesAny())
            settled.File = &ways;
    }
    int written = 0;
    ReadPreviewLines(file, settled, heightNeeded, rows, [&](const TCoordinateLine& line, int row) {
        PutLineCells(line, cells, row);
        written = row;
    });
    return written;
}

bool CanReadFile(const String& fileName)
{
    int error = 0;
    if (OpenReadingFile(fileName, error))
        return true;
    errno = error;
    return false;
}

void PutLineCells(const TCoordinateLine& line, TGridCells& cells, int row)
{
    // Every cell of the row is written, the empty ones too: a file read again in its settled way writes over the
    // rows of the first reading.
    cells.Set(0, row, line.HasId ? String(line.Id) : String());
    cells.Set(3, row, String());
    const auto text = [&](int i) { return String(line.Texts[static_cast<size_t>(i)]); };
    if (line.AngleFields[0] == 0) {
        for (int i = 0; i < (line.HasElevation ? 3 : 2); ++i)
            cells.Set(1 + i, row, text(i));
        return;
    }
    int start = 0;
    for (int which = 0; which < 2; ++which) {
        const int fields = line.AngleFields[static_cast<size_t>(which)];
        String angle = text(start);
        for (int i = start + 1; i < start + fields; ++i)
            angle += " " + text(i);
        if (const char letter = line.Hemispheres[static_cast<size_t>(which)])
            angle += letter;
        cells.Set(1 + which, row, angle);
        start += fields;
    }
    if (line.HasElevation)
        cells.Set(3, row, text(start));
}

TGridLoad LoadEcefFile(const String& fileName, TStringGrid* grid)
{
    return ReadCoordinateFile(fileName, grid, EcefGridForms);
}

TGridLoad LoadProjectedFile(const String& fileName, TStringGrid* grid)
{
    return ReadCoordinateFile(fileName, grid, ProjectedGridForms);
}

TGridLoad LoadGeographicFile(const String& fileName, TStringGrid* grid)
{
    return ReadCoordinateFile(fileName, grid, GeographicGridForms);
}

TGridLoad LoadGeographicFileWithHeights(const String& fileName, TStringGrid* grid)
{
    return ReadCoordinateFile(fileName, grid, GeographicGridForms, true);
}

TGridLoad LoadControlPointFile(const String& fileName, TStringGrid* grid)
{
    return ReadIdAndNumbersFile(fileName, grid, 4);
}

TGridLoad LoadHelmertControlFile(const String& fileName, TStringGrid* grid)
{
    return ReadIdAndNumbersFile(fileName, grid, 6);
}
