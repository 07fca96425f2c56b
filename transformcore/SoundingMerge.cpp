#include "transformcore/SoundingMerge.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "geodesy/NumberText.h"
#include "gnss/sentences/NmeaChecksum.h"
#include "gnss/sentences/GgaSentence.h"
#include "platform/vcl/CLocaleScope.h"
#include "platform/vcl/SysUtils.h"
#include "sounding/VelocityProfile.h"

namespace {

constexpr long long MsPerDay = 86400000LL;

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Days from 0001-01-01 to the date (proleptic Gregorian calendar).
long long DaysFromCivil(int year, int month, int day)
{
    year -= month <= 2;
    const long long era = year / 400;
    const int yoe = year - static_cast<int>(era * 400);
    const int doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe;
}

int DaysInMonth(int year, int month)
{
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

// Reads exactly `count` digits at `i`.
bool ReadDigits(std::string_view text, size_t& i, int count, int& value)
{
    value = 0;
    for (int k = 0; k < count; ++k, ++i) {
        if (i >= text.size() || !IsDigit(text[i]))
            return false;
        value = value * 10 + (text[i] - '0');
    }
    return true;
}

// Signed decimal degrees as a signed ddmm.mmmm value.
long double DegreesToDdmm(long double degrees)
{
    const long double magnitude = std::fabs(degrees);
    const long double whole = std::floor(magnitude);
    const long double ddmm = whole * 100 + (magnitude - whole) * 60;
    return degrees < 0 ? -ddmm : ddmm;
}

// The longitude a fraction of the way from lon1 to lon2, the short way round: a pair across the 180th meridian
// does not sweep the whole globe.
long double InterpolateLongitude(long double lon1, long double lon2, long double f)
{
    if (lon2 - lon1 > 180)
        lon2 -= 360;
    else if (lon1 - lon2 > 180)
        lon2 += 360;
    long double lon = lon1 + (lon2 - lon1) * f;
    if (lon > 180)
        lon -= 360;
    else if (lon <= -180)
        lon += 360;
    return lon;
}

// A GGA line that takes part in the bracket search: its time and where it stands in the log. Its position is
// read again when it brackets, so a long log's list of fixes takes 16 bytes a line.
struct TStampedFix {
    long long Time;
    int Line;
};

// Why a GGA line takes no part in the bracket search, empty when it does; `time` and `fix` then hold its time
// and fix.
String GgaLineUnusable(const String& line, long long& time, TGgaFix& fix)
{
    size_t rest = 0;
    if (!ScanStampTime(line, time, &rest))
        return "its date and time stamp does not read";
    if (LoggedChecksumWrong(line, rest))
        return "its checksum is wrong";
    if (!ScanGgaSentence(line, rest, fix))
        return "its time, position or fix quality does not read";
    if (fix.Fix <= 0)
        return "fix quality " + IntToStr(fix.Fix);
    return String();
}

} // namespace

bool ScanStampTime(const String& line, long long& ms, size_t* rest)
{
    const std::string_view text(line);
    size_t i = 0;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    int year = 0, month = 0, day = 0;
    if (!ReadDigits(text, i, 4, year) || i >= text.size() || text[i++] != '-' || !ReadDigits(text, i, 2, month) ||
        i >= text.size() || text[i++] != '-' || !ReadDigits(text, i, 2, day))
        return false;
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
        return false;
    if (i >= text.size() || !IsBlank(text[i]))
        return false;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    long long clock = 0;
    int digits = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i, ++digits) {
        if (digits == 9)
            return false;
        clock = clock * 10 + (text[i] - '0');
    }
    if (digits == 0 || (i < text.size() && !IsBlank(text[i])))
        return false;
    const long long hours = clock / 10000000, minutes = clock / 100000 % 100, seconds = clock / 1000 % 100;
    if (hours > 23 || minutes > 59 || seconds > 59)
        return false;
    ms = DaysFromCivil(year, month, day) * MsPerDay + hours * 3600000 + minutes * 60000 + seconds * 1000 +
         clock % 1000;
    if (rest)
        *rest = i;
    return true;
}

bool LoggedChecksumWrong(const String& line, size_t offset)
{
    std::string_view sentence(line);
    sentence = sentence.substr(std::min(offset, sentence.size()));
    while (!sentence.empty() && IsBlank(sentence.front()))
        sentence.remove_prefix(1);
    while (!sentence.empty() && IsBlank(sentence.back()))
        sentence.remove_suffix(1);
    return NmeaChecksumWrong(sentence);
}

bool ScanGgaSentence(const String& line, size_t offset, TGgaFix& fix)
{
    std::string_view sentence(line);
    sentence = sentence.substr(std::min(offset, sentence.size()));
    while (!sentence.empty() && IsBlank(sentence.front()))
        sentence.remove_prefix(1);
    const TGgaSentence gga = ReadGgaSentence(sentence);
    const std::string_view head = sentence.substr(0, sentence.find(','));
    if (gga.FieldCount < GgaFieldsThroughQuality || !head.ends_with("GGA") || !gga.Time || !gga.Latitude ||
        !gga.Longitude || !gga.Quality.Value)
        return false;
    fix = {*gga.Latitude, *gga.Longitude, *gga.Quality.Value};
    return true;
}

bool ScanSounderDepth(const String& line, size_t offset, const String& type, double& depth)
{
    const char* format = type == "SMT"   ? "%*8s,%lf"
                         : type == "DPT" ? "%*6s,%lf"
                         : type == "DBT" ? "%*6s,%*lf,%*1s,%lf"
                                         : nullptr;
    if (!format || offset > line.size())
        return false;
    double value = 0;
    const TCLocaleScope cLocale;
    if (std::sscanf(line.c_str() + offset, format, &value) != 1 || !std::isfinite(value))
        return false;
    depth = value;
    return true;
}

String DegreesMinutesText(bool negative, long double degrees, long double minutes, int digits)
{
    degrees = std::fabs(degrees);
    // The minutes as they will be written: the text's own rounding decides whether they reach 60 and carry
    // into the degrees (a value just under a half can round up on the way to the text).
    String minutesText = FixedText(std::fabs(minutes), digits);
    int wholeMinutes = 0;
    std::from_chars(minutesText.data(), minutesText.data() + minutesText.size(), wholeMinutes);
    if (wholeMinutes >= 60) {
        degrees += 1;
        minutesText = FixedText(0, digits);
    }
    // Nothing left to carry a sign: no "-0 0.000".
    if (degrees == 0 && minutesText.find_first_not_of("0.") == String::npos)
        negative = false;
    return (negative ? "-" : "") + FixedText(degrees, 0) + " " + minutesText;
}

String FormatMergeCoordinate(long double value, int digits)
{
    const long double magnitude = std::fabs(value);
    const long double degrees = std::trunc(magnitude / 100);
    return DegreesMinutesText(value < 0, degrees, magnitude - 100 * degrees, digits);
}

String MergeHeader(const String& processedOn, const String& tideText, const String& draftText,
                   const String& soundVelocityText, bool profileUsed)
{
    return "Quarex Voskel Automated Processing\r\n"
           "Processed on: " + processedOn + "\r\n"
           "Tide Height: " + tideText + "\r\n"
           "Transducer Draft: " + draftText + "\r\n" +
           (profileUsed ? String("Sound Velocity: SV Profile Used") : "Sound Velocity: " + soundVelocityText) +
           "\r\nTime: UTC\r\n";
}

void TMergeLogCounts::Take(const String& reason)
{
    Count(reason.empty());
    if (FirstSkipped == Lines)
        FirstSkipReason = reason;
}

String MergeCountsText(const TMergeCounts& counts)
{
    const auto first = [](const TMergeLogCounts& log) {
        return log.FirstSkipped > 0 ? " (first: line " + IntToStr(log.FirstSkipped) + ", " + log.FirstSkipReason + ")"
                                    : String();
    };
    String text = IntToStr(counts.Points) + " records written, " + IntToStr(counts.Lines) + " sounder lines read, " +
                  IntToStr(counts.Skipped()) + " passed over" + first(counts) + "; " + IntToStr(counts.Gga.Lines) +
                  " GGA lines read";
    if (counts.Gga.Skipped() > 0)
        text += ", " + IntToStr(counts.Gga.Skipped()) + " without a usable fix" + first(counts.Gga);
    return text;
}

namespace {

// What a merged record says of its sounding besides the two raw lines.
struct TMergedValues {
    long double Latitude, Longitude;
    double Reduced, Depth;
    float Velocity;
    int Fix;
};

void AppendMergedRecord(String& piece, const TMergedValues& values, const TMergeSettings& settings,
                        const String& sounderLine, const String& ggaLine)
{
    piece += FormatMergeCoordinate(DegreesToDdmm(values.Latitude), settings.DegreeDecimals);
    piece += ' ';
    piece += FormatMergeCoordinate(DegreesToDdmm(values.Longitude), settings.DegreeDecimals);
    piece += ' ';
    piece += FixedText(values.Reduced, settings.DistanceDecimals);
    piece += ' ';
    piece += FixedText(values.Depth, settings.DistanceDecimals);
    piece += ' ';
    piece += FixedText(values.Velocity, settings.DistanceDecimals);
    piece += " Fix ";
    piece += std::to_string(values.Fix);
    piece += ",Raw_SBES_Begin->,";
    piece += sounderLine;
    piece += ",<-Raw_SBES_End,Raw_GPS_Begin->,";
    piece += ggaLine;
    piece += ",<-Raw_GPS_End\r\n";
}

} // namespace

TMergeCounts MergeSoundings(const TStrings& sonar, const TStrings& gga, const TMergeSettings& settings,
                            const TMergeWrite& write, const std::function<void(int)>& progress,
                            const TMergeStop& stop)
{
    TMergeCounts counts;
    const auto stopAsked = [&](int line) {
        if (stop && line % MergeStopBlockLines == 0 && stop())
            counts.Stopped = true;
        return counts.Stopped;
    };
    // Every GGA line that can take part in a bracket, read once. A line without a usable fix (no position, a
    // field missing, quality 0) is passed over, so the fixes on either side of it still bracket.
    std::vector<TStampedFix> fixes;
    fixes.reserve(gga.Count());
    for (int i = 0; i < gga.Count(); ++i) {
        if (stopAsked(i))
            return counts;
        TStampedFix fix{0, i};
        TGgaFix position;
        const String reason = GgaLineUnusable(gga.Strings(i), fix.Time, position);
        counts.Gga.Take(reason);
        if (reason.empty())
            fixes.push_back(fix);
    }
    // The positions of the last two fixes that bracketed: a pair moves on by one fix at a time.
    std::pair<int, TGgaFix> read[2] = {{-1, {}}, {-1, {}}};
    const auto positionOf = [&](const TStampedFix& stamped) {
        for (const auto& [line, position] : read)
            if (line == stamped.Line)
                return position;
        TGgaFix position;
        long long time = 0;
        GgaLineUnusable(gga.Strings(stamped.Line), time, position);
        read[1] = read[0];
        read[0] = {stamped.Line, position};
        return position;
    };

    // Records gather here and go to `write` a megabyte at a time.
    constexpr size_t PieceBytes = size_t{1} << 20;
    String piece;
    piece.reserve(PieceBytes + 4096);
    int fixLine = -1;
    String fixText;
    size_t k = 0;
    for (int p = 0; p < sonar.Count(); ++p) {
        if (stopAsked(p))
            return counts;
        if (progress)
            progress(p);
        const String line = sonar.Strings(p);
        long long t = 0;
        size_t rest = 0;
        if (!ScanStampTime(line, t, &rest)) {
            counts.Take("its date and time stamp does not read");
            continue;
        }
        // The last fix at or before t and the first one after it.
        size_t before = fixes.size(), after = fixes.size();
        for (size_t i = k; i < fixes.size(); ++i) {
            if (fixes[i].Time > t) {
                after = i;
                break;
            }
            before = i;
        }
        if (before == fixes.size() || after == fixes.size()) {
            counts.Take(before == fixes.size() ? "no usable GGA fix before it" : "no usable GGA fix after it");
            continue;
        }
        const TStampedFix& first = fixes[before];
        const TStampedFix& second = fixes[after];
        if (second.Time - first.Time > settings.GapLimit) {
            counts.Take("its usable GGA fixes are " + IntToStr(second.Time - first.Time) + " ms apart, more than " +
                     IntToStr(settings.GapLimit) + " ms");
            continue;
        }
        k = before;
        if (LoggedChecksumWrong(line, rest)) {
            counts.Take("its checksum is wrong");
            continue;
        }
        double depth = 0;
        if (!ScanSounderDepth(line, rest, settings.SensorType, depth)) {
            counts.Take("no \"" + settings.SensorType + "\" depth in it");
            continue;
        }

        const TGgaFix from = positionOf(first);
        const TGgaFix to = positionOf(second);
        const long double f = static_cast<long double>(t - first.Time) / (second.Time - first.Time);
        const long double latitude = from.Latitude + (to.Latitude - from.Latitude) * f;
        const long double longitude = InterpolateLongitude(from.Longitude, to.Longitude, f);
        float velocity = settings.SoundVelocity;
        double profiled = 0;
        if (settings.Profile && settings.Profile->VelocityAt(depth, profiled))
            velocity = static_cast<float>(profiled);
        const double reduced = (settings.Tide - settings.Draft) - depth * velocity / 1500;

        // A fix brackets several soundings in turn: its line is read from the list once.
        if (fixLine != first.Line) {
            fixLine = first.Line;
            fixText = gga.Strings(fixLine);
        }
        AppendMergedRecord(piece, {latitude, longitude, reduced, depth, velocity, from.Fix}, settings, line, fixText);
        counts.Take(String());
        if (piece.size() >= PieceBytes) {
            if (!write(piece)) {
                counts.Written = false;
                return counts;
            }
            piece.clear();
        }
    }
    counts.Written = piece.empty() || write(piece);
    return counts;
}

TMergeCounts MergeSoundings(const TStrings& sonar, const TStrings& gga, const TMergeSettings& settings,
                            String& output, const std::function<void(int)>& progress)
{
    const TMergeWrite append = [&output](std::string_view piece) {
        output += piece;
        return true;
    };
    return MergeSoundings(sonar, gga, settings, append, progress);
}

bool WriteMergedFile(const String& fileName, const String& header, const TStrings& sonar, const TStrings& gga,
                     const TMergeSettings& settings, TMergeCounts& counts, const std::function<void(int)>& progress,
                     const TMergeStop& stop)
{
    return WriteFileAtomically(fileName, [&](const TWritePiece& write) {
        if (!write(header))
            return false;
        counts = MergeSoundings(sonar, gga, settings, write, progress, stop);
        // A stopped merge is no file: the records written so far are dropped with it.
        return counts.Written && !counts.Stopped;
    });
}
