#include "transform/CoordinateLines.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>

#include "geodesy/AngleReading.h"
#include "platform/vcl/LeadingNumber.h"
#include "platform/vcl/SysUtils.h"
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

// The fields of a geographic ID form: 8 (d m s), 6 (d m) or 4 (degrees), counting the ID; the angle fields.
int GeographicIdForm(int count)
{
    return count == 8 ? 3 : count == 6 ? 2 : count == 4 ? 1 : 0;
}

int GeographicNumbersForm(int count, const TLineForms& forms)
{
    return count == 7 ? 3 : count == 5 ? 2 : count == 3 || (count == 2 && forms.WithoutHeight) ? 1 : 0;
}

// One field of a line: a number (with the hemisphere letter glued to it in a geographic line), a hemisphere
// letter alone, or any other text; Huge for a field that is written as a number but is no finite double.
enum class TFieldKind { Number, Letter, Huge, Other };

struct TField {
    TFieldKind Kind = TFieldKind::Other;
    std::string_view Text; // the number without its letter
    double Value = 0;
    char Hemisphere = 0;
};

TField ReadField(std::string_view text, bool geographic)
{
    TField field;
    field.Text = text;
    if (ReadDecimalField(text, field.Value)) {
        field.Kind = TFieldKind::Number;
    } else if (geographic && text.size() == 1 && IsHemisphereLetter(text[0])) {
        field.Kind = TFieldKind::Letter;
        field.Hemisphere = text[0];
    } else if (geographic && text.size() > 1 && IsHemisphereLetter(text.back()) &&
               ReadDecimalField(text.substr(0, text.size() - 1), field.Value)) {
        field.Kind = TFieldKind::Number;
        field.Text = text.substr(0, text.size() - 1);
        field.Hemisphere = text.back();
    } else if (LeadingNumberLength(text) == text.size() ||
               (geographic && IsHemisphereLetter(text.back()) &&
                LeadingNumberLength(text.substr(0, text.size() - 1)) == text.size() - 1)) {
        field.Kind = TFieldKind::Huge;
    }
    return field;
}

// The next field of the line from `at` on; false at its end.
bool NextField(std::string_view chunk, std::size_t& at, std::string_view& field)
{
    while (at < chunk.size() && IsFieldSeparator(chunk[at]))
        ++at;
    if (at == chunk.size())
        return false;
    const std::size_t start = at;
    while (at < chunk.size() && !IsFieldSeparator(chunk[at]))
        ++at;
    field = chunk.substr(start, at - start);
    return true;
}

// True when any field from `at` on is a number.
bool HoldsNumber(std::string_view chunk, std::size_t at, bool geographic)
{
    std::string_view text;
    while (NextField(chunk, at, text))
        if (ReadField(text, geographic).Kind != TFieldKind::Other)
            return true;
    return false;
}

String Quoted(std::string_view text)
{
    return "\"" + String(text) + "\"";
}

// What a point of the kind is made of, for the reason of a line of no form.
const char* PointMadeOf(TCoordinateKind kind)
{
    switch (kind) {
    case TCoordinateKind::Geographic:
        return "latitude, longitude and height";
    case TCoordinateKind::Projected:
        return "easting and northing, with an elevation or without";
    case TCoordinateKind::Ecef:
        return "X, Y and Z";
    }
    return "";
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

TLineRead ReadCoordinateLine(std::string_view chunk, const TLineForms& forms, TCoordinateLine& line,
                             String* reason)
{
    const bool geographic = forms.Kind == TCoordinateKind::Geographic;
    const int limit = geographic ? 8 : 4;
    line = TCoordinateLine{};
    const auto refuse = [&](const String& why) {
        if (reason)
            *reason = why;
        return TLineRead::Refused;
    };

    // The first field, then the numbers after it (hemisphere letters joined to the number before them), up to
    // the most fields of the forms; reading stops at a field that is no number.
    std::array<TField, 8> fields;
    int count = 0;
    std::size_t at = 0;
    std::string_view text;
    std::string_view stop; // the field reading stopped at, when it was not the end of the line or the limit
    while (count < limit && NextField(chunk, at, text)) {
        TField field = ReadField(text, geographic);
        if (field.Kind == TFieldKind::Huge)
            return refuse(Quoted(text) + " is not a number");
        if (count == 0) {
            fields[0] = field;
            ++count;
            continue;
        }
        if (field.Kind == TFieldKind::Letter && fields[static_cast<std::size_t>(count - 1)].Kind ==
                                                    TFieldKind::Number &&
            fields[static_cast<std::size_t>(count - 1)].Hemisphere == 0) {
            fields[static_cast<std::size_t>(count - 1)].Hemisphere = field.Hemisphere;
            continue;
        }
        if (field.Kind != TFieldKind::Number) {
            stop = text;
            break;
        }
        fields[static_cast<std::size_t>(count++)] = field;
    }
    if (count == 0)
        return TLineRead::Blank;
    const bool firstIsNumber = fields[0].Kind == TFieldKind::Number;
    // A letter after the limit still belongs to the last number.
    if (count == limit && fields[static_cast<std::size_t>(limit - 1)].Hemisphere == 0 && NextField(chunk, at, text)) {
        const TField next = ReadField(text, geographic);
        if (next.Kind == TFieldKind::Letter)
            fields[static_cast<std::size_t>(limit - 1)].Hemisphere = next.Hemisphere;
    }
    if (!firstIsNumber && count == 1 && !HoldsNumber(chunk, at, geographic))
        return TLineRead::Title;

    int first = 1; // index of the first coordinate among the fields
    int numbers = 0;
    switch (forms.Kind) {
    case TCoordinateKind::Geographic: {
        int angleFields = GeographicIdForm(count);
        if (angleFields == 0 && firstIsNumber) {
            angleFields = GeographicNumbersForm(count, forms);
            first = 0;
        }
        if (angleFields > 0) {
            line.AngleFields = angleFields;
            numbers = std::min(2 * angleFields + 1, count - first);
        }
        break;
    }
    case TCoordinateKind::Projected:
        if (count == 4) {
            numbers = 3;
        } else if (count == 3) {
            first = firstIsNumber ? 0 : 1;
            numbers = firstIsNumber ? 3 : 2;
        } else if (count == 2 && firstIsNumber) {
            first = 0;
            numbers = 2;
        }
        break;
    case TCoordinateKind::Ecef:
        if (count == 4) {
            numbers = 3;
        } else if (count == 3 && firstIsNumber) {
            first = 0;
            numbers = 3;
        }
        break;
    }
    if (numbers == 0) {
        if (!stop.empty())
            return refuse(Quoted(stop) + " is not a number");
        const int read = firstIsNumber ? count : count - 1;
        return refuse(IntToStr(read) + (read == 1 ? " number" : " numbers") + (firstIsNumber ? "" : " after the ID") +
                      ": a point is " + PointMadeOf(forms.Kind));
    }

    line.HasId = first == 1;
    if (line.HasId)
        line.Id = fields[0].Text;
    line.HasElevation = numbers == 3 || numbers == 2 * line.AngleFields + 1;
    for (int i = 0; i < numbers; ++i) {
        const TField& field = fields[static_cast<std::size_t>(first + i)];
        line.Numbers[static_cast<std::size_t>(i)] = field.Value;
        line.Texts[static_cast<std::size_t>(i)] = field.Text;
        const bool endsAngle = geographic && (i == line.AngleFields - 1 || i == 2 * line.AngleFields - 1);
        if (field.Hemisphere != 0 && !endsAngle)
            return refuse(String("letter ") + field.Hemisphere + " does not end the latitude or the longitude");
    }
    if (geographic) {
        for (int which = 0; which < 2; ++which) {
            const int start = which * line.AngleFields;
            AngleParts parts;
            parts.Count = line.AngleFields;
            for (int i = 0; i < parts.Count; ++i)
                parts.Values[static_cast<std::size_t>(i)] = line.Numbers[static_cast<std::size_t>(start + i)];
            parts.MinusDegrees = line.Texts[static_cast<std::size_t>(start)][0] == '-';
            parts.Hemisphere = fields[static_cast<std::size_t>(first + start + parts.Count - 1)].Hemisphere;
            const AngleReading angle =
                ReadAngleParts(parts, which == 0 ? AngleAxis::Latitude : AngleAxis::Longitude);
            if (!angle.Read())
                return refuse((which == 0 ? "latitude " : "longitude ") + angle.Fault);
            line.Angles[static_cast<std::size_t>(which)] = static_cast<double>(angle.Degrees);
            line.Hemispheres[static_cast<std::size_t>(which)] = parts.Hemisphere;
        }
    }
    return TLineRead::Point;
}

bool LooksLikeDecimalCommas(std::string_view line)
{
    int fields = 0;
    bool commaNumber = false;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        if (i == line.size())
            break;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t')
            ++i;
        std::string_view field = line.substr(start, i - start);
        ++fields;
        if (field[0] == '-' || field[0] == '+')
            field.remove_prefix(1);
        const std::size_t comma = field.find(',');
        commaNumber = commaNumber ||
                      (comma != std::string_view::npos && comma > 0 && comma + 1 < field.size() &&
                       field.find_first_not_of("0123456789", 0) == comma &&
                       field.find_first_not_of("0123456789", comma + 1) == std::string_view::npos);
    }
    return commaNumber && fields > 1;
}

double LineHeight(const TCoordinateLine& line)
{
    return line.HasElevation ? line.Numbers[static_cast<std::size_t>(line.AngleFields > 0 ? 2 * line.AngleFields : 2)]
                             : 0;
}
