#include "transform/GridFileReaders.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string_view>

#include "platform/vcl/ReadingFile.h"
#include "platform/vcl/SysError.h"
#include "platform/vcl/Grids.h"
#include "transform/CoordinateFields.h"
#include "transform/GridTextFiles.h"
#include "transform/LineFindings.h"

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

// The writer of one line: puts its cells into `row` of the grid and gives true, or gives false, noting in
// `findings` why the line (number `line`, from 1) is refused when it says something.
using LineReader = std::function<bool(std::string_view text, TGridCells& cells, int row, long long line,
                                      TLineFindings& findings)>;

// Reads every line of the file into the grid: `colCount` columns, one row per line that `reader` accepts.
TGridLoad ReadGridFile(const String& fileName, TStringGrid* grid, int colCount, const LineReader& reader,
                       int* notAngles = nullptr)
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
        const bool taken = reader(line, cells, row, number, findings);
        load.Count(taken);
        if (taken)
            ++row;
    }
    grid->RowCount = row;
    load.Warnings = findings.Warnings();
    if (notAngles && *notAngles > 0)
        load.Warnings.push_back("The coordinates seems are not geographical. \nCheck the fields before processing "
                                "it.\nLine " + IntToStr(*notAngles) + " holds a latitude beyond 90 or a "
                                "longitude beyond 180 degrees.");
    return load;
}

// A reader of the line forms of a coordinate file: every field as the file writes it.
TGridLoad ReadCoordinateFile(const String& fileName, TStringGrid* grid, const TLineForms& forms)
{
    int notAngles = 0; // the first line whose values cannot be angles
    TCoordinateLine parsed;
    String reason;
    return ReadGridFile(
        fileName, grid, 4,
        [&](std::string_view text, TGridCells& cells, int row, long long line, TLineFindings& findings) {
            switch (ReadCoordinateLine(text, forms, parsed, &reason)) {
            case TLineRead::Point:
                break;
            case TLineRead::Refused:
                findings.Refuse(line, reason);
                return false;
            case TLineRead::Blank:
            case TLineRead::Title:
                return false;
            }
            if (notAngles == 0 && forms.Kind == TCoordinateKind::Geographic &&
                (std::fabs(parsed.Angles[0]) > 90 || std::fabs(parsed.Angles[1]) > 180))
                notAngles = static_cast<int>(line);
            PutLineCells(parsed, cells, row);
            return true;
        },
        &notAngles);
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
                                                   numbers);
                        });
}

const TLineForms GeographicGridForms{TCoordinateKind::Geographic, true};
const TLineForms ProjectedGridForms{TCoordinateKind::Projected};
const TLineForms EcefGridForms{TCoordinateKind::Ecef};

} // namespace

bool CanReadFile(const String& fileName)
{
    int error = 0;
    return OpenReadingFile(fileName, error) != nullptr;
}

void PutLineCells(const TCoordinateLine& line, TGridCells& cells, int row)
{
    if (line.HasId)
        cells.Set(0, row, String(line.Id));
    const auto text = [&](int i) { return String(line.Texts[static_cast<size_t>(i)]); };
    if (line.AngleFields == 0) {
        for (int i = 0; i < (line.HasElevation ? 3 : 2); ++i)
            cells.Set(1 + i, row, text(i));
        return;
    }
    for (int which = 0; which < 2; ++which) {
        const int start = which * line.AngleFields;
        String angle = text(start);
        for (int i = start + 1; i < start + line.AngleFields; ++i)
            angle += " " + text(i);
        if (const char letter = line.Hemispheres[static_cast<size_t>(which)])
            angle += letter;
        cells.Set(1 + which, row, angle);
    }
    if (line.HasElevation)
        cells.Set(3, row, text(2 * line.AngleFields));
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

TGridLoad LoadControlPointFile(const String& fileName, TStringGrid* grid)
{
    return ReadIdAndNumbersFile(fileName, grid, 4);
}

TGridLoad LoadHelmertControlFile(const String& fileName, TStringGrid* grid)
{
    return ReadIdAndNumbersFile(fileName, grid, 6);
}
