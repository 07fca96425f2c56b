#include "transformcore/CoordinateLines.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "geodesy/AngleReading.h"
#include "geodesy/NumberText.h"
#include "geodesy/PointChains.h"
#include "platform/vcl/LeadingNumber.h"
#include "platform/vcl/SysUtils.h"
#include "transformcore/CoordinateFields.h"

namespace {

// Bytes that must stand ahead of a chunk's start to decide where it ends: 499 characters, a CR and a LF.
constexpr std::size_t Lookahead = LineChunkLimit + 2;

// True when one of the bytes of `word` is a LF, a CR or a NUL: (w − 1…1) & ~w & 80…80 is not zero exactly when
// a byte of w is zero.
bool HoldsBreakOrNul(std::uint64_t word)
{
    constexpr std::uint64_t Ones = 0x0101010101010101, Highs = 0x8080808080808080;
    const auto zeroByte = [](std::uint64_t w) { return (w - Ones) & ~w & Highs; };
    return (zeroByte(word ^ (Ones * '\n')) | zeroByte(word ^ (Ones * '\r')) | zeroByte(word)) != 0;
}

// The chunk at the start of `data`, whose `available` bytes end where a chunk ends: the bytes it takes, its
// break included.
std::size_t TakeChunkAt(const char* data, std::size_t available, std::string_view& chunk)
{
    const std::size_t window = std::min(available, Lookahead);
    // The line ends at the first LF or CR; a CR and the LF right after it are one break. One pass finds the
    // break and the first NUL before it: most lines are short, and a search each cost more than the line.
    std::size_t at = 0;
    // Eight bytes at a time up to the word that holds a break or a NUL, then byte by byte.
    for (std::uint64_t word = 0; at + sizeof word <= window; at += sizeof word) {
        std::memcpy(&word, data + at, sizeof word);
        if (HoldsBreakOrNul(word))
            break;
    }
    std::size_t nul = window;
    for (; at < window; ++at) {
        const char c = data[at];
        if (c == '\n' || c == '\r')
            break;
        if (c == '\0' && nul == window)
            nul = at;
    }
    if (at < window && at < LineChunkLimit) {
        const bool pair = data[at] == '\r' && at + 1 < available && data[at + 1] == '\n';
        chunk = std::string_view(data, std::min(nul, at));
        return at + (pair ? 2 : 1);
    }
    const std::size_t length = std::min<std::size_t>(available, LineChunkLimit);
    chunk = std::string_view(data, std::min(nul, length));
    return length;
}

// How much of a block read on from a chunk's start (and not the file's last) ends where a chunk ends: up to
// its last break (a CR LF whole: a CR only with the next byte read), or, in a line without one, the chunks of
// the most characters.
std::size_t WholeChunksLength(const char* data, std::size_t size)
{
    for (std::size_t i = size; i-- > 0;)
        if (data[i] == '\n' || (data[i] == '\r' && i + 1 < size))
            return i + 1;
    return size / LineChunkLimit * LineChunkLimit;
}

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

// No survey point lies further than this from the ellipsoid, above or below.
constexpr long double SurveyHeightLimit = 20000;

// The ellipsoid an ECEF point's distance is taken from; every earth ellipsoid lies within a kilometre of it.
constexpr long double ReferenceA = 6378137;
constexpr long double ReferenceF = 1 / 298.257223563L;

// Why a height or elevation is none a survey point has; empty when it is one.
String HeightFault(const char* what, const TField& field)
{
    if (std::fabs(field.Value) <= SurveyHeightLimit)
        return {};
    return String(what) + " " + String(field.Text) + " lies beyond 20 km from the ellipsoid, where no survey point lies";
}

// Why an ECEF point is none a survey point has; empty when it is one.
String EcefFault(const TCoordinateLine& line)
{
    const long double x = line.Numbers[0], y = line.Numbers[1], z = line.Numbers[2];
    const auto geodetic = EcefToGeodeticPoint(x, y, z, ReferenceA, ReferenceF);
    // On the polar axis the distance is the one from the pole.
    const long double distance =
        std::fabs(geodetic ? (*geodetic)[2] : std::fabs(z) - ReferenceA * (1 - ReferenceF));
    if (distance <= SurveyHeightLimit)
        return {};
    return "X, Y, Z " + String(line.Texts[0]) + " " + String(line.Texts[1]) + " " + String(line.Texts[2]) +
           " lie " + FixedText(distance / 1000, 1) +
           " km from the ellipsoid, where no survey point lies (20 km at most)";
}

// What a point of the forms is made of, for the reason of a line of no form.
const char* PointMadeOf(const TLineForms& forms)
{
    switch (forms.Kind) {
    case TCoordinateKind::Geographic:
        return forms.WithoutHeight ? "latitude and longitude, with a height or without" : "latitude, longitude and height";
    case TCoordinateKind::Projected:
        return "easting and northing, with an elevation or without";
    case TCoordinateKind::Ecef:
        return "X, Y and Z";
    }
    return "";
}

// The fields of a line: the first, then the numbers after it (a hemisphere letter standing alone joined to the
// number before it), up to Limit of them. Further: the first field after those, when there is one.
struct TLineFields {
    static constexpr int Limit = 9; // the most fields of a form, and one more to see that a line holds too many
    std::array<TField, Limit> Fields;
    int Count = 0;
    std::string_view Further; // a field after the numbers that is no number, or one more than Limit
};

// Scans the chunk's fields; false, with `huge` naming it, at a field written as a number that is none.
bool ScanLine(std::string_view chunk, bool geographic, TLineFields& line, std::string_view& huge)
{
    std::size_t at = 0;
    std::string_view text;
    while (NextField(chunk, at, text)) {
        const TField field = ReadField(text, geographic);
        if (field.Kind == TFieldKind::Huge) {
            huge = text;
            return false;
        }
        TField* last = line.Count > 0 ? &line.Fields[static_cast<std::size_t>(line.Count - 1)] : nullptr;
        if (line.Count > 0 && field.Kind == TFieldKind::Letter && last->Kind == TFieldKind::Number &&
            last->Hemisphere == 0) {
            last->Hemisphere = field.Hemisphere;
            continue;
        }
        if (line.Count > 0 && (field.Kind != TFieldKind::Number || line.Count == TLineFields::Limit)) {
            // A word after the numbers, or a number beyond the most a form holds: the caller refuses it.
            line.Further = text;
            return true;
        }
        line.Fields[static_cast<std::size_t>(line.Count++)] = field;
    }
    return true;
}

// One reading of a geographic line: whether its first field is the ID, the numbers of the latitude and of the
// longitude, and whether a height follows.
struct TGeographicReading {
    bool WithId = false;
    std::array<int, 2> Angles{};
    bool Height = false;
};

// Splits the numbers fields[first...count) into latitude, longitude and height: by the hemisphere letters where
// the numbers carry any, else into two angles of one form. False when they do not split.
bool SplitGeographic(const TLineFields& line, int first, bool withoutHeight, TGeographicReading& reading)
{
    const int count = line.Count - first;
    if (first == 1 && line.Fields[0].Hemisphere != 0)
        return false; // a letter ends an angle, never an ID
    std::array<int, 2> letters{};
    int found = 0;
    for (int i = 0; i < count; ++i) {
        if (line.Fields[static_cast<std::size_t>(first + i)].Hemisphere == 0)
            continue;
        if (found == 2)
            return false;
        letters[static_cast<std::size_t>(found++)] = i;
    }
    int angles = 0; // the numbers of both angles
    if (found == 0) {
        reading.Angles = {count / 2, count / 2};
        angles = count / 2 * 2;
    } else if (found == 2) {
        reading.Angles = {letters[0] + 1, letters[1] - letters[0]};
        angles = letters[1] + 1;
    } else {
        const char letter = static_cast<char>(line.Fields[static_cast<std::size_t>(first + letters[0])].Hemisphere & ~0x20);
        const int latitude = letter == 'N' || letter == 'S' ? letters[0] + 1 : (letters[0] + 1) / 2;
        if (letter != 'N' && letter != 'S' && (letters[0] + 1) % 2 != 0)
            return false;
        reading.Angles = {latitude, latitude};
        angles = 2 * latitude;
    }
    const int rest = count - angles;
    reading.Height = rest == 1;
    return rest >= 0 && rest <= 1 && (reading.Height || withoutHeight) &&
           std::all_of(reading.Angles.begin(), reading.Angles.end(), [](int n) { return n >= 1 && n <= 3; });
}

bool IsWhole(double value)
{
    return value == std::trunc(value);
}

// Whether a reading looks like a point as people write one: a whole number for an ID, whole degrees and
// minutes before the last field of an angle, and both angles in one form.
bool LooksLikePoint(const TLineFields& line, const TGeographicReading& reading)
{
    if (reading.WithId && !IsWhole(line.Fields[0].Value))
        return false;
    if (reading.Angles[0] != reading.Angles[1])
        return false;
    int at = reading.WithId ? 1 : 0;
    for (const int fields : reading.Angles) {
        for (int i = 0; i + 1 < fields; ++i)
            if (!IsWhole(line.Fields[static_cast<std::size_t>(at + i)].Value))
                return false;
        at += fields;
    }
    return true;
}

// How a reading came out: a point, a point beyond the range of angles, or no point (with the reason).
struct TReadingResult {
    TLineRead Read = TLineRead::Refused;
    String Reason;
};

// Fills `line` by a reading that splits, reading its angles.
TReadingResult FillGeographic(const TLineFields& fields, const TGeographicReading& reading, TCoordinateLine& line)
{
    line = TCoordinateLine{};
    line.HasId = reading.WithId;
    const int first = reading.WithId ? 1 : 0;
    if (line.HasId)
        line.Id = fields.Fields[0].Text;
    line.AngleFields = reading.Angles;
    line.HasElevation = reading.Height;
    const int numbers = reading.Angles[0] + reading.Angles[1] + (reading.Height ? 1 : 0);
    for (int i = 0; i < numbers; ++i) {
        const TField& field = fields.Fields[static_cast<std::size_t>(first + i)];
        line.Numbers[static_cast<std::size_t>(i)] = field.Value;
        line.Texts[static_cast<std::size_t>(i)] = field.Text;
    }
    TReadingResult result{TLineRead::Point, {}};
    int start = 0;
    for (int which = 0; which < 2; ++which) {
        AngleParts parts;
        parts.Count = reading.Angles[static_cast<std::size_t>(which)];
        for (int i = 0; i < parts.Count; ++i)
            parts.Values[static_cast<std::size_t>(i)] = line.Numbers[static_cast<std::size_t>(start + i)];
        parts.MinusDegrees = line.Texts[static_cast<std::size_t>(start)][0] == '-';
        parts.Hemisphere = fields.Fields[static_cast<std::size_t>(first + start + parts.Count - 1)].Hemisphere;
        start += parts.Count;
        const AngleReading angle = ReadAngleParts(parts, which == 0 ? AngleAxis::Latitude : AngleAxis::Longitude);
        const auto why = [&] { return (which == 0 ? "latitude " : "longitude ") + angle.Fault; };
        if (!angle.Read() && !angle.BeyondRange)
            return {TLineRead::Refused, why()};
        if (angle.BeyondRange && result.Read == TLineRead::Point)
            result = {TLineRead::NotGeographical, why()};
        line.Angles[static_cast<std::size_t>(which)] = static_cast<double>(angle.Degrees);
        line.Hemispheres[static_cast<std::size_t>(which)] = parts.Hemisphere;
    }
    if (reading.Height && fields.Fields[static_cast<std::size_t>(first + numbers - 1)].Hemisphere != 0)
        return {TLineRead::Refused, String("letter ") + fields.Fields[static_cast<std::size_t>(first + numbers - 1)].Hemisphere +
                                        " follows the height"};
    if (reading.Height) {
        const String fault = HeightFault("height", fields.Fields[static_cast<std::size_t>(first + numbers - 1)]);
        if (!fault.empty())
            return {TLineRead::Refused, fault};
    }
    return result;
}

// A reading in words, for the reason of a line that reads two ways: 'ID "41", latitude 30 15, longitude 29 10,
// height 5'.
String DescribeReading(const TLineFields& fields, const TGeographicReading& reading)
{
    int at = reading.WithId ? 1 : 0;
    String text = reading.WithId ? "ID " + Quoted(fields.Fields[0].Text) + ", " : String();
    for (int which = 0; which < 2; ++which) {
        text += which == 0 ? "latitude" : ", longitude";
        for (int i = 0; i < reading.Angles[static_cast<std::size_t>(which)]; ++i)
            text += " " + String(fields.Fields[static_cast<std::size_t>(at++)].Text);
    }
    return text + (reading.Height ? ", height " + String(fields.Fields[static_cast<std::size_t>(at)].Text)
                                  : String(", no height"));
}

// One way of reading a line: the point it gives or why it gives none, and whether it looks like a point as
// people write one.
struct TReading {
    TCoordinateLine Line;
    TReadingResult Result;
    bool Likely = false;
};

// Takes one of a line's readings (one or two, the first the one a line of its count was always read by): the
// one that makes a point, or that looks like one. When both do, the line reads two ways: refused with both
// readings named (`describe` gives reading i in words), unless the file settles which is meant.
template <typename Describe>
TLineRead ChooseReading(const std::array<TReading, 2>& readings, int count, const TLineForms& forms,
                        TCoordinateLine& line, String& reason, const Describe& describe)
{
    const auto point = [&](int i) { return readings[static_cast<std::size_t>(i)].Result.Read != TLineRead::Refused; };
    int chosen = 0;
    bool oneWay = true;
    if (count == 2 && point(0) && point(1)) {
        if (readings[0].Likely && readings[1].Likely) {
            const std::array<int, 2> lineForms{LineForm(readings[0].Line), LineForm(readings[1].Line)};
            chosen = forms.File ? forms.File->Settled(lineForms[0], lineForms[1]) : -1;
            if (chosen < 0) {
                const auto described = [&](int i) {
                    const TReadingResult& r = readings[static_cast<std::size_t>(i)].Result;
                    return describe(i) +
                           (r.Read == TLineRead::NotGeographical ? " (no position: " + r.Reason + ")" : String());
                };
                line = TCoordinateLine{};
                line.TwoWayForms = lineForms;
                reason = "its numbers read two ways: " + described(0) + "; or " + described(1) +
                         ". Start the line with a point ID that is not a number (such as P1) to read it one way";
                return TLineRead::TwoWays;
            }
            oneWay = false;
        } else {
            chosen = readings[1].Likely ? 1 : 0;
        }
    } else if (count == 2 && point(1)) {
        chosen = 1;
    }
    const TReading& taken = readings[static_cast<std::size_t>(chosen)];
    line = taken.Line;
    line.OneWay = oneWay;
    reason = taken.Result.Reason;
    return taken.Result.Read;
}

// The reason of a line whose count of numbers makes no point of the forms.
String CountReason(const TLineFields& fields, const TLineForms& forms)
{
    const bool firstIsNumber = fields.Fields[0].Kind == TFieldKind::Number;
    const int read = firstIsNumber ? fields.Count : fields.Count - 1;
    return IntToStr(read) + (read == 1 ? " number" : " numbers") + (firstIsNumber ? "" : " after the ID") +
           ": a point is " + PointMadeOf(forms);
}

TLineRead ReadGeographicLine(const TLineFields& fields, const TLineForms& forms, TCoordinateLine& line,
                             String& reason)
{
    const bool firstIsNumber = fields.Fields[0].Kind == TFieldKind::Number;
    // The readings to weigh: with the first field as the ID, and, when it is a number, without; the first of
    // them is the one a line of this count was always read by (an ID before an odd count of numbers).
    std::array<TGeographicReading, 2> readings;
    int candidates = 0;
    const bool idFirst = !firstIsNumber || (fields.Count - 1) % 2 == 1;
    for (const bool withId : {idFirst, !idFirst}) {
        if (!withId && !firstIsNumber)
            continue;
        TGeographicReading reading;
        reading.WithId = withId;
        if (SplitGeographic(fields, withId ? 1 : 0, forms.WithoutHeight, reading))
            readings[static_cast<std::size_t>(candidates++)] = reading;
    }
    if (candidates == 0) {
        reason = CountReason(fields, forms);
        for (int i = 0; i < fields.Count; ++i)
            if (fields.Fields[static_cast<std::size_t>(i)].Hemisphere != 0)
                reason = "the hemisphere letters do not end a latitude of 1 to 3 numbers and a longitude of 1 to 3 "
                         "numbers, followed by the height or nothing";
        return TLineRead::Refused;
    }
    if (candidates == 1) {
        // One reading: taken as it is, as ChooseReading takes it, without weighing copies of it.
        TReadingResult result = FillGeographic(fields, readings[0], line);
        reason = std::move(result.Reason);
        return result.Read;
    }
    std::array<TReading, 2> read;
    for (int i = 0; i < candidates; ++i) {
        TReading& r = read[static_cast<std::size_t>(i)];
        r.Result = FillGeographic(fields, readings[static_cast<std::size_t>(i)], r.Line);
        r.Likely = r.Result.Read != TLineRead::Refused && LooksLikePoint(fields, readings[static_cast<std::size_t>(i)]);
    }
    return ChooseReading(read, candidates, forms, line, reason,
                         [&](int i) { return DescribeReading(fields, readings[static_cast<std::size_t>(i)]); });
}

// Fills `line` with the numbers fields[first...first + numbers) of a plane point: easting, northing and
// elevation, or X, Y and Z.
TReadingResult FillPlane(const TLineFields& fields, int first, int numbers, const TLineForms& forms,
                         TCoordinateLine& line)
{
    line = TCoordinateLine{};
    line.HasId = first == 1;
    if (line.HasId)
        line.Id = fields.Fields[0].Text;
    line.HasElevation = numbers == 3;
    for (int i = 0; i < numbers; ++i) {
        const TField& field = fields.Fields[static_cast<std::size_t>(first + i)];
        line.Numbers[static_cast<std::size_t>(i)] = field.Value;
        line.Texts[static_cast<std::size_t>(i)] = field.Text;
    }
    String fault;
    if (forms.Kind == TCoordinateKind::Ecef)
        fault = EcefFault(line);
    else if (line.HasElevation)
        fault = HeightFault("elevation", fields.Fields[static_cast<std::size_t>(first + 2)]);
    return fault.empty() ? TReadingResult{TLineRead::Point, {}} : TReadingResult{TLineRead::Refused, fault};
}

// A projected reading in words, for the reason of a line that reads two ways: 'ID "101", easting 5000,
// northing 120'.
String DescribePlane(const TLineFields& fields, int first)
{
    const auto text = [&](int i) { return String(fields.Fields[static_cast<std::size_t>(i)].Text); };
    return first == 1 ? "ID " + Quoted(fields.Fields[0].Text) + ", easting " + text(1) + ", northing " + text(2)
                      : "easting " + text(0) + ", northing " + text(1) + ", elevation " + text(2);
}

TLineRead ReadPlaneLine(const TLineFields& fields, const TLineForms& forms, TCoordinateLine& line, String& reason)
{
    const bool firstIsNumber = fields.Fields[0].Kind == TFieldKind::Number;
    const bool projected = forms.Kind == TCoordinateKind::Projected;
    // The readings as {first coordinate, numbers}: the one a line of this count was always read by first.
    std::array<std::array<int, 2>, 2> ways{};
    int candidates = 0;
    if (fields.Count == 4) {
        ways[candidates++] = {1, 3};
    } else if (fields.Count == 3) {
        if (firstIsNumber)
            ways[candidates++] = {0, 3};
        if (projected)
            ways[candidates++] = {1, 2};
    } else if (fields.Count == 2 && firstIsNumber && projected) {
        ways[candidates++] = {0, 2};
    }
    if (candidates == 0) {
        reason = CountReason(fields, forms);
        return TLineRead::Refused;
    }
    if (candidates == 1) {
        // One reading: taken as it is, as ChooseReading takes it.
        TReadingResult result = FillPlane(fields, ways[0][0], ways[0][1], forms, line);
        reason = std::move(result.Reason);
        return result.Read;
    }
    std::array<TReading, 2> read;
    for (int i = 0; i < candidates; ++i) {
        const auto [first, numbers] = ways[static_cast<std::size_t>(i)];
        TReading& r = read[static_cast<std::size_t>(i)];
        r.Result = FillPlane(fields, first, numbers, forms, r.Line);
        r.Likely = r.Result.Read == TLineRead::Point && (first == 0 || IsWhole(fields.Fields[0].Value));
    }
    return ChooseReading(read, candidates, forms, line, reason,
                         [&](int i) { return DescribePlane(fields, ways[static_cast<std::size_t>(i)][0]); });
}

} // namespace

TLineBlocks::TLineBlocks(std::FILE* file, std::size_t blockSize) : FFile(file), FSize(BlockFor(file, blockSize))
{
}

std::size_t TLineBlocks::Next(std::unique_ptr<char[]>& block)
{
    if (!block)
        block = std::make_unique_for_overwrite<char[]>(FSize);
    // What the last block left after its last whole line starts this one (nothing at first: no copy).
    std::size_t size = FCarried.size();
    if (size > 0)
        std::memcpy(block.get(), FCarried.data(), size);
    while (size < FSize && !FAtEnd) {
        const std::size_t read = std::fread(block.get() + size, 1, FSize - size, FFile);
        size += read;
        if (read == 0) {
            FAtEnd = true;
            FFailed = std::ferror(FFile) != 0;
        }
    }
    if (FFailed)
        return 0;
    const std::size_t length = FAtEnd ? size : WholeChunksLength(block.get(), size);
    FCarried.assign(block.get() + length, block.get() + size);
    return length;
}

void SplitLineChunks(std::string_view block, std::vector<std::string_view>& chunks)
{
    std::string_view chunk;
    for (std::size_t at = 0; at < block.size(); chunks.push_back(chunk))
        at += TakeChunkAt(block.data() + at, block.size() - at, chunk);
}

bool TLineChunks::NextBatch(std::vector<std::string_view>& chunks)
{
    chunks.clear();
    FPending.clear();
    FPendingIndex = 0;
    const std::size_t length = FBlocks.Next(FBlock);
    SplitLineChunks(std::string_view(FBlock.get(), length), chunks);
    return length > 0;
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
    line = TCoordinateLine{};
    String why;
    const auto said = [&](TLineRead read) {
        if (reason)
            *reason = why;
        return read;
    };
    TLineFields fields;
    std::string_view huge;
    if (!ScanLine(chunk, geographic, fields, huge)) {
        why = Quoted(huge) + " is not a number";
        return said(TLineRead::Refused);
    }
    if (fields.Count == 0)
        return TLineRead::Blank;
    if (fields.Count == 1 && fields.Fields[0].Kind != TFieldKind::Number) {
        std::size_t at = 0;
        std::string_view first;
        NextField(chunk, at, first);
        if (!HoldsNumber(chunk, at, geographic))
            return TLineRead::Title;
    }
    // Nothing may follow the point: a word or a number more would be lost without a word.
    if (!fields.Further.empty()) {
        why = fields.Fields[static_cast<std::size_t>(fields.Count - 1)].Kind == TFieldKind::Number &&
                      ReadField(fields.Further, geographic).Kind == TFieldKind::Number
                  ? CountReason(fields, forms) + ", and more numbers follow"
                  : Quoted(fields.Further) + " is not a number";
        return said(TLineRead::Refused);
    }
    return said(geographic ? ReadGeographicLine(fields, forms, line, why) : ReadPlaneLine(fields, forms, line, why));
}

int LineForm(const TCoordinateLine& line)
{
    return (line.HasId ? 1 : 0) | line.AngleFields[0] << 1 | line.AngleFields[1] << 3 | (line.HasElevation ? 32 : 0);
}

void TLineWays::Count(TLineRead read, const TCoordinateLine& line)
{
    if (read == TLineRead::TwoWays) {
        if (std::find(FTwoWays.begin(), FTwoWays.end(), line.TwoWayForms) == FTwoWays.end())
            FTwoWays.push_back(line.TwoWayForms);
    } else if ((read == TLineRead::Point || read == TLineRead::NotGeographical) && line.OneWay) {
        ++FOneWay[static_cast<std::size_t>(LineForm(line))];
    }
}

void TLineWays::Add(const TLineWays& other)
{
    for (std::size_t i = 0; i < FOneWay.size(); ++i)
        FOneWay[i] += other.FOneWay[i];
    for (const std::array<int, 2>& pair : other.FTwoWays)
        if (std::find(FTwoWays.begin(), FTwoWays.end(), pair) == FTwoWays.end())
            FTwoWays.push_back(pair);
}

int TLineWays::Settled(int first, int second) const
{
    const bool firstTaken = FOneWay[static_cast<std::size_t>(first)] > 0;
    const bool secondTaken = FOneWay[static_cast<std::size_t>(second)] > 0;
    return firstTaken == secondTaken ? -1 : firstTaken ? 0 : 1;
}

bool TLineWays::SettlesAny() const
{
    return std::any_of(FTwoWays.begin(), FTwoWays.end(),
                       [this](const std::array<int, 2>& pair) { return Settled(pair[0], pair[1]) >= 0; });
}

bool LooksLikeDecimalCommas(std::string_view line)
{
    if (line.find(',') == std::string_view::npos)
        return false; // most lines: no comma to look at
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
    return line.HasElevation ? line.Numbers[static_cast<std::size_t>(
                                   line.AngleFields[0] > 0 ? line.AngleFields[0] + line.AngleFields[1] : 2)]
                             : 0;
}
