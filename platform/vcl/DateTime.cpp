// Dates and times as the class library has them: TDateTime counts days since 1899-12-30 00:00 local time,
// the fraction being the time of day.
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <mutex>

#include "platform/vcl/SysUtils.h"

namespace {

// 24 × 60 × 60 × 1000. Multiplying a TDateTime by it gives milliseconds since 1899-12-30, which is
// how SplitDateTime gets whole days and the time of day.
constexpr long long MSecsPerDay = 86400000;
// TDateTime of 1970-01-01, the POSIX epoch.
constexpr double UnixDateDelta = 25569;

// AppendFormatted indexes these by Month - 1. The names are fixed English and do not come from
// FormatSettings.
const char* const ShortMonthNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const LongMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                      "July",    "August",   "September", "October", "November", "December"};
// Indexed by DateTimeParts::DayOfWeek, where 0 is Sunday.
const char* const ShortDayNames[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const LongDayNames[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// Guards NowClock, so SetNowClock can swap the clock while other threads call Now.
std::mutex ClockMutex;
std::function<TDateTime()> NowClock;

// Gregorian rule: 1900 is not a leap year and 2000 is.
bool IsLeapYear(int year)
{
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

// The month must be 1 to 12, because it indexes days[month - 1]. EncodeDate checks the month
// before calling this.
int DaysInMonth(int year, int month)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

// Days since 1970-01-01 of a proleptic Gregorian date (Howard Hinnant's days_from_civil).
long long DaysFromCivil(long long y, unsigned m, unsigned d)
{
    // Years are counted from March, so the leap day falls at the end of the year. January and
    // February therefore belong to the year before.
    y -= m <= 2;
    // Floors the division for negative years. Each era is 400 years of 146097 days.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Day of the year counted from March 1. For April, m is 4, the shifted month is 1, and (153 +
    // 2) / 5 gives 31.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // Moves zero from 0000-03-01 to 1970-01-01. Example: 2000-03-01 gives era 5, yoe 0 and doy 0,
    // so 5 × 146097 − 719468 = 11017.
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

// Inverse of DaysFromCivil. It takes days since 1970-01-01, so 0 gives 1970-01-01.
void CivilFromDays(long long z, int& year, int& month, int& day)
{
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // The subtracted and added quotients cancel the leap days inside the era, so the division by
    // 365 gives the year of the era.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February were counted in the year before, so they move back to their own year.
    year = static_cast<int>(static_cast<long long>(yoe) + era * 400 + (month <= 2));
}

// The whole days and the milliseconds of the day, rounded to the nearest millisecond. Before 1899-12-30 the
// time of day is the absolute value of the fraction, as the class library counts it.
void SplitDateTime(TDateTime value, long long& days, long long& msOfDay)
{
    // Rounds before splitting, so a value a fraction of a millisecond short of midnight lands on
    // the next day rather than at 23:59:59.999.
    const long long total = std::llround(value * MSecsPerDay);
    // Division truncates toward zero. For -1.25, total is -108000000, so days is -1 (1899-12-29)
    // and msOfDay is 21600000 (06:00).
    days = total / MSecsPerDay;
    msOfDay = std::llabs(total) % MSecsPerDay;
}

// Example: 86400 seconds and 0 milliseconds give 25570, which is 1970-01-02.
TDateTime FromUnixTime(long long seconds, long long milliseconds)
{
    return UnixDateDelta + (static_cast<double>(seconds) * 1000 + static_cast<double>(milliseconds)) / MSecsPerDay;
}

// std::tm counts years from 1900 and months from 0. EncodeDate and EncodeTime throw EConvertError
// on fields out of range.
TDateTime FromTm(const std::tm& tm, int millisecond)
{
    return EncodeDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday) +
           EncodeTime(tm.tm_hour, tm.tm_min, tm.tm_sec, millisecond);
}

// Wall-clock time converted to local time. Nanoseconds are truncated, not rounded, to
// milliseconds.
TDateTime SystemNow()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::tm local{};
    localtime_r(&now.tv_sec, &local);
    return FromTm(local, static_cast<int>(now.tv_nsec / 1000000));
}

// Pads on the left with zeros but never cuts. Padded(7, 2) gives "07" and Padded(2024, 2) gives
// "2024".
String Padded(int value, int width)
{
    String text = std::to_string(value);
    if (static_cast<int>(text.size()) < width)
        text.insert(0, static_cast<size_t>(width) - text.size(), '0');
    return text;
}

// ASCII only, so the result does not depend on the locale.
char Upper(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool IsLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// True when the next specifier letter after position i (past separators, not past quoted text) is 's'.
bool SecondsFollow(const String& format, size_t i)
{
    for (; i < format.size(); ++i) {
        const char c = format[i];
        // Quoted text ends the search. In "mm'x'ss" the m run therefore stays a month.
        if (c == '"' || c == '\'')
            return false;
        if (IsLetter(c))
            return Upper(c) == 'S';
    }
    return false;
}

// The fields of one value, decoded once per formatting run. Midnight is true when the time of day
// is exactly 0 ms; 'c' then leaves out the time.
struct DateTimeParts {
    int Year, Month, Day, DayOfWeek, Hour, Minute, Second, Millisecond;
    bool Midnight;
};

DateTimeParts PartsOf(TDateTime value)
{
    DateTimeParts p{};
    DecodeDate(value, p.Year, p.Month, p.Day);
    DecodeTime(value, p.Hour, p.Minute, p.Second, p.Millisecond);
    long long days = 0;
    long long ms = 0;
    SplitDateTime(value, days, ms);
    // Day 0 of DaysFromCivil is a Thursday. The % 7 can be negative before 1970, and + 11 makes it
    // non-negative and puts Sunday at 0. Example: 0 gives 4 (Thursday), and -1 gives 3
    // (Wednesday).
    p.DayOfWeek = static_cast<int>(((DaysFromCivil(p.Year, static_cast<unsigned>(p.Month), static_cast<unsigned>(p.Day)) % 7) + 11) % 7);
    p.Midnight = ms == 0;
    return p;
}

void AppendFormatted(String& out, const String& format, const DateTimeParts& p, int depth);

// "am/pm", "a/p" and "ampm": the marker present at position i, or empty.
String AmPmMarkerAt(const String& format, size_t i)
{
    // Returns the marker as written, keeping its case, so the caller can read the case of its
    // first letter.
    for (const char* marker : {"am/pm", "a/p", "ampm"}) {
        const String m(marker);
        // The length check keeps substr inside the string near its end.
        if (format.size() - i >= m.size() && SameText(format.substr(i, m.size()), m))
            return format.substr(i, m.size());
    }
    return {};
}

// Any marker anywhere switches every h in that format to 12 hours. A nested format ("t" inside
// "c") decides this for itself.
bool UsesTwelveHours(const String& format)
{
    for (size_t i = 0; i < format.size(); ++i)
        if (!AmPmMarkerAt(format, i).empty())
            return true;
    return false;
}

void AppendFormatted(String& out, const String& format, const DateTimeParts& p, int depth)
{
    if (depth > 2)  // a format setting that names itself ("c" inside the short date format) stops here
        return;
    const bool twelveHours = UsesTwelveHours(format);
    char lastLetter = 0;
    size_t i = 0;
    while (i < format.size()) {
        const char c = format[i];
        size_t count = 1;
        // Only letters form runs, compared without regard to case, so "yyyy" gives a count of 4.
        // Any other character is handled one at a time.
        while (i + count < format.size() && Upper(format[i + count]) == Upper(c) && IsLetter(c))
            ++count;
        // Markers are tested before letters, so the "a" of "am/pm" is not copied as plain text.
        const String marker = AmPmMarkerAt(format, i);
        if (!marker.empty()) {
            const bool pm = p.Hour >= 12;
            // Output case follows the first letter only: "AM/PM" gives PM, "am/pm" gives pm, and
            // "ampm" always gives uppercase.
            if (SameText(marker, "am/pm"))
                out += pm ? (marker[0] == 'A' ? "PM" : "pm") : (marker[0] == 'A' ? "AM" : "am");
            else if (SameText(marker, "a/p"))
                out += pm ? (marker[0] == 'A' ? "P" : "p") : (marker[0] == 'A' ? "A" : "a");
            else
                out += pm ? "PM" : "AM";
            i += marker.size();
            continue;
        }
        char token = Upper(c);
        // An m run means minutes right after an hour letter (as in "h:mm"), or when one or two m
        // are followed by seconds (as in "mm:ss"). "mmm" stays a month name.
        if (token == 'M' && (lastLetter == 'H' || (count <= 2 && SecondsFollow(format, i + count))))
            token = 'N';
        // Separators do not reset lastLetter, so the ':' in "hh:mm" keeps the tie to the hour.
        if (IsLetter(c))
            lastLetter = token;
        switch (token) {
        case 'Y':
            // One or two y give two digits: 2024 gives "24". Longer runs give the full year padded
            // to four digits.
            out += count <= 2 ? Padded(p.Year % 100, 2) : Padded(p.Year, 4);
            break;
        case 'M':
            if (count <= 2)
                out += Padded(p.Month, static_cast<int>(count));
            else
                out += count == 3 ? ShortMonthNames[p.Month - 1] : LongMonthNames[p.Month - 1];
            break;
        case 'D':
            // "d" and "dd" give the day number, "ddd" and "dddd" the day name. "ddddd" gives the
            // short date format, and six or more give the long date format.
            if (count <= 2)
                out += Padded(p.Day, static_cast<int>(count));
            else if (count == 3)
                out += ShortDayNames[p.DayOfWeek];
            else if (count == 4)
                out += LongDayNames[p.DayOfWeek];
            else if (count == 5)
                AppendFormatted(out, FormatSettings.ShortDateFormat, p, depth + 1);
            else
                AppendFormatted(out, FormatSettings.LongDateFormat, p, depth + 1);
            break;
        case 'H': {
            int hour = p.Hour;
            // 0 becomes 12 and 13 becomes 1.
            if (twelveHours) {
                hour %= 12;
                if (hour == 0)
                    hour = 12;
            }
            out += Padded(hour, count >= 2 ? 2 : 1);
            break;
        }
        case 'N':
            out += Padded(p.Minute, count >= 2 ? 2 : 1);
            break;
        case 'S':
            out += Padded(p.Second, count >= 2 ? 2 : 1);
            break;
        case 'Z':
            // "z" is unpadded. Three or more z give three digits, while "zz" still gives one.
            out += Padded(p.Millisecond, count >= 3 ? 3 : 1);
            break;
        case 'T':
            AppendFormatted(out, count >= 2 ? FormatSettings.LongTimeFormat : FormatSettings.ShortTimeFormat, p,
                            depth + 1);
            break;
        case 'C':
            // Example: 45000.0 is exactly midnight, so it gives the date alone.
            AppendFormatted(out, FormatSettings.ShortDateFormat, p, depth + 1);
            if (!p.Midnight) {
                out += ' ';
                AppendFormatted(out, FormatSettings.LongTimeFormat, p, depth + 1);
            }
            break;
        case '/':
            out += FormatSettings.DateSeparator;
            break;
        case ':':
            out += FormatSettings.TimeSeparator;
            break;
        case '"':
        case '\'': {
            // Copies text up to the next quote of the same kind. An unclosed quote runs to the
            // end, and count then moves i past the end, which ends the loop. Example: "'at' h"
            // gives a count of 4 at the first quote.
            const size_t close = format.find(c, i + 1);
            const size_t end = close == String::npos ? format.size() : close;
            out += format.substr(i + 1, end - i - 1);
            count = end + 1 - i;
            break;
        }
        default:
            // Unknown letters, spaces and other punctuation are copied unchanged, the whole run at
            // once.
            out.append(format, i, count);
            break;
        }
        i += count;
    }
}

}  // namespace

// An empty function brings back the system clock in Now.
void SetNowClock(std::function<TDateTime()> clock)
{
    const std::lock_guard<std::mutex> lock(ClockMutex);
    NowClock = std::move(clock);
}

TDateTime Now()
{
    // Copies the clock under the lock and calls it outside. A clock that called SetNowClock while
    // the mutex was held would deadlock.
    std::function<TDateTime()> clock;
    {
        const std::lock_guard<std::mutex> lock(ClockMutex);
        clock = NowClock;
    }
    return clock ? clock() : SystemNow();
}

TDateTime Date()
{
    // Today with a time of day of zero.
    return std::floor(Now());
}

TDateTime Time()
{
    const TDateTime now = Now();
    return now - std::floor(now);
}

TDateTime EncodeDate(int year, int month, int day)
{
    // Only years 1 to 9999 and days that exist in the month are accepted; anything else throws
    // EConvertError.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
        throw EConvertError("Invalid argument to date encode");
    // Rebases the day count on 1899-12-30, so that date gives 0 and 1970-01-01 gives
    // UnixDateDelta.
    return static_cast<TDateTime>(DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) -
                                  DaysFromCivil(1899, 12, 30));
}

TDateTime EncodeTime(int hour, int minute, int second, int millisecond)
{
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 ||
        millisecond > 999)
        throw EConvertError("Invalid argument to time encode");
    // Example: 12:00:00.000 is 43200000 ms, which gives 0.5.
    return static_cast<TDateTime>(((hour * 60LL + minute) * 60 + second) * 1000 + millisecond) / MSecsPerDay;
}

void DecodeDate(TDateTime value, int& year, int& month, int& day)
{
    long long days = 0;
    long long ms = 0;
    SplitDateTime(value, days, ms);
    // Turns days since 1899-12-30 back into days since 1970-01-01 for CivilFromDays. Example: 0.75
    // gives 1899-12-30.
    CivilFromDays(days + DaysFromCivil(1899, 12, 30), year, month, day);
}

void DecodeTime(TDateTime value, int& hour, int& minute, int& second, int& millisecond)
{
    long long days = 0;
    long long ms = 0;
    SplitDateTime(value, days, ms);
    millisecond = static_cast<int>(ms % 1000);
    second = static_cast<int>(ms / 1000 % 60);
    minute = static_cast<int>(ms / 60000 % 60);
    // msOfDay is below MSecsPerDay, so hour is 0 to 23.
    hour = static_cast<int>(ms / 3600000);
}

String FormatDateTime(const String& format, TDateTime value)
{
    String out;
    // An empty format acts as "c".
    AppendFormatted(out, format.empty() ? "c" : format, PartsOf(value), 0);
    return out;
}

String DateTimeToStr(TDateTime value)
{
    return FormatDateTime("c", value);
}

String DateToStr(TDateTime value)
{
    return FormatDateTime(FormatSettings.ShortDateFormat, value);
}

String TimeToStr(TDateTime value)
{
    return FormatDateTime(FormatSettings.LongTimeFormat, value);
}

TDateTime LocalTimeToUTC(TDateTime value)
{
    const DateTimeParts p = PartsOf(value);
    std::tm local{};
    local.tm_year = p.Year - 1900;
    local.tm_mon = p.Month - 1;
    local.tm_mday = p.Day;
    local.tm_hour = p.Hour;
    local.tm_min = p.Minute;
    local.tm_sec = p.Second;
    // -1 lets mktime decide whether daylight saving applies.
    local.tm_isdst = -1;
    // mktime reads the fields as local time and returns seconds since 1970 in UTC. The
    // milliseconds do not pass through it and are added back here.
    return FromUnixTime(static_cast<long long>(mktime(&local)), p.Millisecond);
}

TDateTime UTCToLocalTime(TDateTime value)
{
    const DateTimeParts p = PartsOf(value);
    // Reads the parts as UTC seconds since 1970 without any zone. localtime_r then applies the
    // local offset.
    const time_t seconds = static_cast<time_t>(
        (DaysFromCivil(p.Year, static_cast<unsigned>(p.Month), static_cast<unsigned>(p.Day)) * 24 + p.Hour) * 3600LL +
        p.Minute * 60LL + p.Second);
    std::tm local{};
    localtime_r(&seconds, &local);
    return FromTm(local, p.Millisecond);
}

unsigned GetTickCount()
{
    const auto elapsed = std::chrono::steady_clock::now().time_since_epoch();
    // Milliseconds of the steady clock, which setting the wall clock does not move. Its zero is
    // left to the library, and the conversion to unsigned wraps around.
    return static_cast<unsigned>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}
