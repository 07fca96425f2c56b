#include "transform/CoordinateLines.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>

#include "transform/CoordinateFields.h"

namespace {

// Bytes that must stand ahead of a chunk's start to decide where it ends: 499 characters, a CR and a LF.
constexpr std::size_t Lookahead = LineChunkLimit + 2;

// The block for reading the file: no larger than what is left of it when it is a regular file, so that a small
// file costs a small buffer; never smaller than four lookaheads.
std::size_t BlockFor(std::FILE* file, std::size_t blockSize)
{
    struct stat status;
    const int descriptor = fileno(file);
    if (descriptor >= 0 && fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode)) {
        const long at = std::ftell(file);
        const auto left = static_cast<std::size_t>(std::max<off_t>(status.st_size - std::max(at, 0L), 0));
        blockSize = std::min(blockSize, left + 1);
    }
    return std::max(blockSize, 4 * Lookahead);
}

// The chunk's text up to its first NUL.
std::string_view UpToNul(const char* data, std::size_t length)
{
    const void* nul = std::memchr(data, '\0', length);
    return {data, nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - data) : length};
}

// Which ID form a count of fields read after an ID names: the angle fields of a geographic line, or 0.
int GeographicIdForm(int count, const TLineForms& forms)
{
    switch (count) {
    case 8:
        return 3;
    case 6:
        return forms.DegreesMinutesWithId ? 2 : 0;
    case 4:
        return 1;
    default:
        return 0;
    }
}

int GeographicNumbersForm(int count, const TLineForms& forms)
{
    switch (count) {
    case 7:
        return 3;
    case 5:
        return forms.DegreesMinutesWithoutId ? 2 : 0;
    case 3:
        return 1;
    default:
        return 0;
    }
}

} // namespace

TLineChunks::TLineChunks(std::FILE* file, std::size_t blockSize)
    : FFile(file),
      FSize(BlockFor(file, blockSize)),
      FBuffer(std::make_unique_for_overwrite<char[]>(FSize))
{
}

bool TLineChunks::Fill()
{
    if (FAtEnd)
        return false;
    if (FStart > 0) {
        std::memmove(FBuffer.get(), FBuffer.get() + FStart, FEnd - FStart);
        FEnd -= FStart;
        FStart = 0;
    }
    while (FEnd < FSize) {
        const std::size_t read = std::fread(FBuffer.get() + FEnd, 1, FSize - FEnd, FFile);
        FEnd += read;
        if (read == 0) {
            FAtEnd = true;
            FFailed = std::ferror(FFile) != 0;
            break;
        }
    }
    return true;
}

// The chunk at FStart when enough bytes stand ahead to decide its end (or the file has ended).
bool TLineChunks::TakeChunk(std::string_view& chunk)
{
    const std::size_t available = FEnd - FStart;
    if (available == 0 || (available < Lookahead && !FAtEnd))
        return false;
    const char* data = FBuffer.get() + FStart;
    const std::size_t window = std::min(available, Lookahead);
    // The line ends at the first LF or CR; a CR and the LF right after it are one break.
    const auto* lineFeed = static_cast<const char*>(std::memchr(data, '\n', window));
    const std::size_t searched = lineFeed ? static_cast<std::size_t>(lineFeed - data) : window;
    const auto* carriageReturn = static_cast<const char*>(std::memchr(data, '\r', searched));
    const char* end = carriageReturn ? carriageReturn : lineFeed;
    if (end) {
        const auto length = static_cast<std::size_t>(end - data);
        if (length < LineChunkLimit) {
            const bool pair = end == carriageReturn && length + 1 < available && end[1] == '\n';
            chunk = UpToNul(data, length);
            FStart += length + (pair ? 2 : 1);
            return true;
        }
    }
    const std::size_t length = std::min<std::size_t>(available, LineChunkLimit);
    chunk = UpToNul(data, length);
    FStart += length;
    return true;
}

bool TLineChunks::NextBatch(std::vector<std::string_view>& chunks)
{
    chunks.clear();
    FPending.clear();
    FPendingIndex = 0;
    for (;;) {
        std::string_view chunk;
        while (TakeChunk(chunk))
            chunks.push_back(chunk);
        if (!chunks.empty())
            return true;
        if (!Fill())
            return false;
    }
}

void TLineChunks::SwapBuffer(std::unique_ptr<char[]>& spare)
{
    if (!spare)
        spare = std::make_unique_for_overwrite<char[]>(FSize);
    std::memcpy(spare.get(), FBuffer.get() + FStart, FEnd - FStart);
    FEnd -= FStart;
    FStart = 0;
    std::swap(FBuffer, spare);
}

bool TLineChunks::Next(std::string_view& chunk)
{
    if (FPendingIndex == FPending.size()) {
        std::vector<std::string_view> batch;
        if (!NextBatch(batch))
            return false;
        FPending = std::move(batch);
    }
    chunk = FPending[FPendingIndex++];
    return true;
}

long long CountLineChunks(std::FILE* file, std::size_t blockSize)
{
    TLineChunks chunks(file, blockSize);
    std::vector<std::string_view> batch;
    long long count = 0;
    while (chunks.NextBatch(batch))
        count += static_cast<long long>(batch.size());
    return count;
}

bool ReadCoordinateLine(std::string_view chunk, const TLineForms& forms, TCoordinateLine& line)
{
    const int limit = forms.Kind == TCoordinateKind::Geographic ? 8 : 4;
    const auto scan = ScanFields<double>(chunk, limit);
    line = TCoordinateLine{};
    int first = 1; // index of the first coordinate among the fields
    int numbers = 0;

    switch (forms.Kind) {
    case TCoordinateKind::Geographic: {
        int angleFields = GeographicIdForm(scan.Count, forms);
        if (angleFields == 0) {
            if (!scan.FirstIsNumber)
                return false;
            angleFields = GeographicNumbersForm(scan.Count, forms);
            if (angleFields == 0)
                return false;
            first = 0;
        }
        line.AngleFields = angleFields;
        numbers = 2 * angleFields + 1;
        line.NegativeDegrees = {NegativeDegreesField(scan.Fields[static_cast<std::size_t>(first)]),
                                NegativeDegreesField(scan.Fields[static_cast<std::size_t>(first + angleFields)])};
        break;
    }
    case TCoordinateKind::Projected:
        if (scan.Count == 4) {
            numbers = 3;
        } else if (scan.Count == 3) {
            first = scan.FirstIsNumber ? 0 : 1;
            numbers = scan.FirstIsNumber ? 3 : 2;
        } else if (scan.Count == 2 && scan.FirstIsNumber) {
            first = 0;
            numbers = 2;
        } else {
            return false;
        }
        line.HasElevation = numbers == 3;
        break;
    case TCoordinateKind::Ecef:
        if (scan.Count == 4) {
            numbers = 3;
        } else if (scan.Count == 3 && scan.FirstIsNumber) {
            first = 0;
            numbers = 3;
        } else {
            return false;
        }
        break;
    }
    line.HasId = first == 1;
    if (line.HasId)
        line.Id = scan.Fields[0];
    for (int i = 0; i < numbers; ++i)
        line.Numbers[static_cast<std::size_t>(i)] = scan.Values[static_cast<std::size_t>(first + i)];
    return true;
}

double LineAngle(const TCoordinateLine& line, int which)
{
    const std::size_t at = static_cast<std::size_t>(which * line.AngleFields);
    long double degrees = line.Numbers[at];
    const bool negative = line.NegativeDegrees[static_cast<std::size_t>(which)];
    for (int field = 1; field < line.AngleFields; ++field) {
        const long double part = line.Numbers[at + static_cast<std::size_t>(field)] / (field == 1 ? 60.0L : 3600.0L);
        degrees = negative ? degrees - part : degrees + part;
    }
    return static_cast<double>(degrees);
}

double LineHeight(const TCoordinateLine& line)
{
    return line.Numbers[static_cast<std::size_t>(line.AngleFields > 0 ? 2 * line.AngleFields : 2)];
}
