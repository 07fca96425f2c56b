#include "transform/GridFileReaders.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string_view>

#include <sys/stat.h>

#include "geodesy/EngineSettings.h"
#include "geodesy/NumberText.h"
#include "platform/vcl/SysError.h"
#include "platform/vcl/Grids.h"
#include "transform/CoordinateFields.h"
#include "transform/GridTextFiles.h"

namespace {

using ScannedLine = TScannedFields<long double>;

// At most this many refused lines are named one by one; the count covers them all.
constexpr int ListedRefusals = 10;

// An open text file, closed when it goes.
using FileHandle = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// A folder opens like a file but holds no lines: it is refused like a missing file. `error` is the system's
// reason when the file cannot be read.
FileHandle OpenForReading(const String& fileName, int& error)
{
    FileHandle file(std::fopen(fileName.c_str(), "r"), &std::fclose);
    error = file ? 0 : errno;
    struct stat status {};
    if (file && ::fstat(::fileno(file.get()), &status) != 0) {
        error = errno;
        file.reset();
    } else if (file && S_ISDIR(status.st_mode)) {
        error = EISDIR;
        file.reset();
    }
    return file;
}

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

// A line whose fields look like numbers written with decimal commas ("41,5 29,5"): a blank-separated field of
// digits, one comma and digits, beside another field. Such a comma separates two numbers here.
bool LooksLikeDecimalCommas(std::string_view line)
{
    int fields = 0;
    bool commaNumber = false;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        if (i == line.size())
            break;
        const size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t')
            ++i;
        std::string_view field = line.substr(start, i - start);
        ++fields;
        if (field[0] == '-' || field[0] == '+')
            field.remove_prefix(1);
        const size_t comma = field.find(',');
        commaNumber = commaNumber ||
                      (comma != std::string_view::npos && comma > 0 && comma + 1 < field.size() &&
                       field.find_first_not_of("0123456789", 0) == comma &&
                       field.find_first_not_of("0123456789", comma + 1) == std::string_view::npos);
    }
    return commaNumber && fields > 1;
}

// What a reader notes about the lines it refuses or doubts, for the load's warnings.
struct TLineNotes {
    int Line = 0; // the line being read, from 1
    int Refused = 0;
    String Refusals;
    int NotAngles = 0; // the first line whose values cannot be angles
    // A line refused for a reason the line's own text does not show (its angles).
    void Refuse(const String& reason)
    {
        if (++Refused <= ListedRefusals)
            Refusals += "\nLine " + IntToStr(Line) + ": " + reason;
    }
};

// The writer of one accepted line: puts its cells into `row` of the grid, or refuses the line (false).
using LineReader = std::function<bool(const ScannedLine& scan, TGridCells& cells, int row, TLineNotes& notes)>;

// Reads every line of the file into the grid: `colCount` columns, one row per line that `reader` accepts.
TGridLoad ReadGridFile(const String& fileName, TStringGrid* grid, int colCount, int fieldLimit,
                       const LineReader& reader)
{
    TGridLoad load;
    int error = 0;
    const FileHandle file = OpenForReading(fileName, error);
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
    int decimalCommas = 0;
    TLineNotes notes;
    String normalized;
    while (again.Next(line)) {
        notes.Line = load.Lines + 1;
        if (decimalCommas == 0 && LooksLikeDecimalCommas(line))
            decimalCommas = notes.Line;
        normalized.assign(line);
        NormalizeSeparators(normalized);
        const bool taken = reader(ScanFields<long double>(normalized, fieldLimit), cells, row, notes);
        load.Count(taken);
        if (taken)
            ++row;
    }
    grid->RowCount = row;
    if (notes.Refused > 0)
        load.Warnings.push_back(IntToStr(notes.Refused) + (notes.Refused == 1 ? " line" : " lines") +
                                " refused:" + notes.Refusals);
    if (decimalCommas > 0)
        load.Warnings.push_back("Line " + IntToStr(decimalCommas) +
                                " looks like numbers written with decimal commas. A comma separates two numbers "
                                "in these files: write the decimals with '.'.");
    if (notes.NotAngles > 0)
        load.Warnings.push_back("The coordinates seems are not geographical. \nCheck the fields before processing "
                                "it.\nLine " + IntToStr(notes.NotAngles) + " holds a latitude beyond 90 or a "
                                "longitude beyond 180 degrees.");
    return load;
}

// Writes fields [first, first + count) of the scan as metres into columns from `column` on.
void PutMetres(const ScannedLine& scan, int first, int count, TGridCells& cells, int column, int row, int decimals)
{
    for (int i = 0; i < count; ++i)
        cells.Ref(column + i, row) = FixedText(scan.Values[static_cast<size_t>(first + i)], decimals);
}

// The line form of an ID and `numbers` metres after it, into columns 0 to `numbers`.
bool PutIdAndMetres(const ScannedLine& scan, TGridCells& cells, int row, int decimals, int numbers)
{
    if (scan.Count != numbers + 1)
        return false;
    cells.Ref(0, row) = String(scan.Fields[0]);
    PutMetres(scan, 1, numbers, cells, 1, row, decimals);
    return true;
}

// The line form of `numbers` metres without an ID, into columns 1 to `numbers`; column 0 is not written.
bool PutMetresOnly(const ScannedLine& scan, TGridCells& cells, int row, int decimals, int numbers)
{
    if (scan.Count != numbers || !scan.FirstIsNumber)
        return false;
    PutMetres(scan, 0, numbers, cells, 1, row, decimals);
    return true;
}

// A reader of ID forms only: ID and `numbers` metres on every line.
TGridLoad ReadIdAndMetresFile(const String& fileName, TStringGrid* grid, int numbers)
{
    const int decimals = DistanceDecimals();
    return ReadGridFile(fileName, grid, numbers + 1, numbers + 1,
                        [&](const ScannedLine& scan, TGridCells& cells, int row, TLineNotes&) {
                            return PutIdAndMetres(scan, cells, row, decimals, numbers);
                        });
}

const long double* AngleValues(const ScannedLine& scan, int first)
{
    return &scan.Values[static_cast<size_t>(first)];
}

// The angle text of `fields` numbers (1: degrees, 2: d m, 3: d m s) from Values[first] on.
String AngleText(const ScannedLine& scan, int first, int fields, int degreeDecimals)
{
    return AngleCellText(AngleValues(scan, first), std::signbit(scan.Values[static_cast<size_t>(first)]), fields,
                         degreeDecimals);
}

// The size of the angle in degrees, whatever its sign.
long double AngleMagnitude(const ScannedLine& scan, int first, int fields)
{
    const long double* values = AngleValues(scan, first);
    long double degrees = std::fabs(values[0]);
    for (int i = 1; i < fields; ++i)
        degrees += values[i] / (i == 1 ? 60.0L : 3600.0L);
    return degrees;
}

} // namespace

bool CanReadFile(const String& fileName)
{
    int error = 0;
    return OpenForReading(fileName, error) != nullptr;
}

TGridLoad LoadEcefFile(const String& fileName, TStringGrid* grid)
{
    const int decimals = DistanceDecimals();
    return ReadGridFile(fileName, grid, 4, 4, [&](const ScannedLine& scan, TGridCells& cells, int row, TLineNotes&) {
        return PutIdAndMetres(scan, cells, row, decimals, 3) || PutMetresOnly(scan, cells, row, decimals, 3);
    });
}

// The ECEF forms, then ID E N (the ID not a number, as the forms before took a line of three numbers) and E N.
TGridLoad LoadProjectedFile(const String& fileName, TStringGrid* grid)
{
    const int decimals = DistanceDecimals();
    return ReadGridFile(fileName, grid, 4, 4, [&](const ScannedLine& scan, TGridCells& cells, int row, TLineNotes&) {
        return PutIdAndMetres(scan, cells, row, decimals, 3) || PutMetresOnly(scan, cells, row, decimals, 3) ||
               PutIdAndMetres(scan, cells, row, decimals, 2) || PutMetresOnly(scan, cells, row, decimals, 2);
    });
}

TGridLoad LoadGeographicFile(const String& fileName, TStringGrid* grid)
{
    const int metres = DistanceDecimals();
    const int degrees = DegreeDecimals();
    return ReadGridFile(fileName, grid, 4, 8, [&](const ScannedLine& scan, TGridCells& cells, int row,
                                                  TLineNotes& notes) {
        // Fields per angle: ID forms of 8, 6 and 4 fields, forms without ID of 7, 5, 3 and 2 numbers.
        int angleFields = scan.Count == 8 ? 3 : scan.Count == 6 ? 2 : scan.Count == 4 ? 1 : 0;
        const bool withId = angleFields > 0;
        if (!withId && scan.FirstIsNumber)
            angleFields = scan.Count == 7 ? 3 : scan.Count == 5 ? 2 : scan.Count == 3 || scan.Count == 2 ? 1 : 0;
        if (angleFields == 0)
            return false;
        const int first = withId ? 1 : 0;
        const int second = first + angleFields;
        for (const auto& [at, name] : {std::pair{first, "latitude "}, std::pair{second, "longitude "}}) {
            const String fault = AnglePartsFault(AngleValues(scan, at), angleFields);
            if (!fault.empty()) {
                notes.Refuse(name + fault + ".");
                return false;
            }
        }
        if (notes.NotAngles == 0 &&
            (AngleMagnitude(scan, first, angleFields) > 90 || AngleMagnitude(scan, second, angleFields) > 180))
            notes.NotAngles = notes.Line;
        if (withId)
            cells.Ref(0, row) = String(scan.Fields[0]);
        cells.Ref(1, row) = AngleText(scan, first, angleFields, degrees);
        cells.Ref(2, row) = AngleText(scan, second, angleFields, degrees);
        if (scan.Count > first + 2 * angleFields)
            PutMetres(scan, first + 2 * angleFields, 1, cells, 3, row, metres);
        return true;
    });
}

TGridLoad LoadControlPointFile(const String& fileName, TStringGrid* grid)
{
    return ReadIdAndMetresFile(fileName, grid, 4);
}

TGridLoad LoadHelmertControlFile(const String& fileName, TStringGrid* grid)
{
    return ReadIdAndMetresFile(fileName, grid, 6);
}
