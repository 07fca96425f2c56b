#pragma once
// Strings, numbers, dates, exceptions and files with the class library's semantics.
#include <cstdint>
#include <cstdarg>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "platform/vcl/Types.h"

// ---- Exceptions ----------------------------------------------------------------------------------
class Exception : public std::exception {
public:
    explicit Exception(String message) : Message(std::move(message)) {}
    const char* what() const noexcept override { return Message.c_str(); }
    String Message;
};
class EConvertError : public Exception { using Exception::Exception; };
// Silent exception: handlers abandon their work and nothing is shown.
class EAbort : public Exception { using Exception::Exception; };
class EInOutError : public Exception { using Exception::Exception; };
class EStringListError : public Exception { using Exception::Exception; };
// A file that cannot be opened for reading or created for writing.
class EFOpenError : public Exception { using Exception::Exception; };
class EFCreateError : public Exception { using Exception::Exception; };
[[noreturn]] void Abort();

// ---- Format settings -----------------------------------------------------------------------------
struct TFormatSettings {
    char DecimalSeparator = '.';
    char ThousandSeparator = ',';
    char ListSeparator = ',';
    char DateSeparator = '-';
    char TimeSeparator = ':';
    String ShortDateFormat = "yyyy-mm-dd";
    String LongDateFormat = "yyyy-mm-dd";
    String ShortTimeFormat = "hh:nn";
    String LongTimeFormat = "hh:nn:ss";
};
// The one global set of format settings; each program sets it at start-up.
extern TFormatSettings FormatSettings;
// The number separators of the desktop's locale (LC_ALL, LC_NUMERIC, LANG), the rest as the defaults: for
// numbers the user types and reads, never for files.
TFormatSettings DesktopFormatSettings();

// ---- Strings -------------------------------------------------------------------------------------
String IntToStr(long long value);
String IntToHex(long long value, int digits);
int StrToInt(const String& s);                       // EConvertError when not an integer; "$1F" and "0x1F" are hex
int StrToIntDef(const String& s, int def);
bool TryStrToInt(const String& s, int& value);
long long StrToInt64(const String& s);
long long StrToInt64Def(const String& s, long long def);
String Trim(const String& s);                        // drops control characters and blanks at both ends
String TrimLeft(const String& s);
String TrimRight(const String& s);
String UpperCase(const String& s);                   // ASCII letters only
String LowerCase(const String& s);
String AnsiUpperCase(const String& s);               // all letters
String AnsiLowerCase(const String& s);
int CompareText(std::string_view a, std::string_view b); // case-insensitive (ASCII)
bool SameText(const String& a, const String& b);
int Pos(const String& sub, const String& s);         // 1-based; 0 when not found
String Copy(const String& s, int index, int count);  // 1-based, clamped
String StringReplace(const String& s, const String& oldPattern, const String& newPattern, bool all = true,
                     bool ignoreCase = false);
String StringOfChar(char c, int count);
String QuotedStr(const String& s);
bool StartsText(const String& sub, const String& s);
bool EndsText(const String& sub, const String& s);
bool ContainsText(const String& s, const String& sub);

// ---- Numbers -------------------------------------------------------------------------------------
enum TFloatFormat { ffGeneral, ffExponent, ffFixed, ffNumber, ffCurrency };

// All number texts use the decimal separator of the settings (the global FormatSettings unless given), never
// the C library's LC_NUMERIC. Rounding is half away from zero on the exact binary value. A result that shows
// only zeros, and a negative zero, are written without a minus sign. NaN and infinities: "NAN", "INF", "-INF".
//
// General form with 15 significant digits, trailing zeros dropped: fixed notation while the value rounded to 15
// digits is at least 0.0001 and has at most 15 integer digits, else scientific with no '+' ("1.5E-7", "1E15").
String FloatToStr(long double value);
String FloatToStr(long double value, const TFormatSettings& settings);
// Precision P: significant digits, 1 to 18. ffGeneral: the general form with P digits, exponent of at least
// D digits. ffExponent: "d.dddE+dd" with P digits and at least D exponent digits. ffFixed: exactly D decimals
// (at most 18) of at most P significant digits (zeros beyond), the general form when the integer part has more
// than P digits. ffNumber and ffCurrency: ffFixed with thousands separators (no currency symbol).
String FloatToStrF(long double value, TFloatFormat format, int precision, int digits);
String FloatToStrF(long double value, TFloatFormat format, int precision, int digits,
                   const TFormatSettings& settings);
// Picture formats: "0.00", "0.#", "#,##0.000", "0.###E+00", quoted literals; sections "positive;negative;zero"
// (the negative section is written without a sign). An empty pattern gives the general form.
String FormatFloat(const String& pattern, long double value);
String FormatFloat(const String& pattern, long double value, const TFormatSettings& settings);
long double StrToFloat(const String& s);             // EConvertError "'abc' is not a valid floating point value"
long double StrToFloat(const String& s, const TFormatSettings& settings);
long double StrToFloatDef(const String& s, long double def);
bool TryStrToFloat(const String& s, long double& value);
bool TryStrToFloat(const String& s, double& value);
bool TryStrToFloat(const String& s, long double& value, const TFormatSettings& settings);
// "True" or "False" in any letter case, or a number (non-zero is true); false for any other text.
bool TryStrToBool(const String& s, bool& value);
// printf-style formatting with C arguments. Floating-point conversions use FormatSettings.DecimalSeparator;
// %f rounds as FloatToStrF does (0.125 with "%.2f" is "0.13"), %e, %g and %a as the C library does.
String Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
String FormatV(const char* format, va_list args);

// ---- Dates and times -----------------------------------------------------------------------------
// Now() reads this clock; tests replace it to get fixed times. An empty function restores the system clock.
void SetNowClock(std::function<TDateTime()> clock);
TDateTime Now();
// Milliseconds of a monotonic clock, wrapping at 2^32 (about 49.7 days): for elapsed times only.
unsigned GetTickCount();
TDateTime Date();
TDateTime Time();
TDateTime EncodeDate(int year, int month, int day);
TDateTime EncodeTime(int hour, int minute, int second, int millisecond);
void DecodeDate(TDateTime value, int& year, int& month, int& day);
void DecodeTime(TDateTime value, int& hour, int& minute, int& second, int& millisecond);
// "yyyy-mm-dd", "hhnnsszzz", "dd/mm/yyyy hh:nn:ss"; "mm" right after "h" or before "s" means minutes.
String FormatDateTime(const String& format, TDateTime value);
String DateTimeToStr(TDateTime value);               // no time part at exactly midnight
String DateToStr(TDateTime value);
String TimeToStr(TDateTime value);
// Local time to UTC and back, with the system's time zone.
TDateTime LocalTimeToUTC(TDateTime value);
TDateTime UTCToLocalTime(TDateTime value);

// ---- Files ---------------------------------------------------------------------------------------
bool FileExists(const String& path);
bool DirectoryExists(const String& path);
bool ForceDirectories(const String& path);
bool CreateDir(const String& path);
bool DeleteFile(const String& path);
bool RenameFile(const String& oldName, const String& newName);
String ExtractFileName(const String& path);          // after the last '/' or '\'
String ExtractFilePath(const String& path);          // up to and including the last '/' or '\'
String ExtractFileDir(const String& path);           // without the trailing separator
String ExtractFileExt(const String& path);           // with the dot; "" when none
String ChangeFileExt(const String& path, const String& ext);
String IncludeTrailingPathDelimiter(const String& path);
String ExcludeTrailingPathDelimiter(const String& path);
String GetCurrentDir();
// Appends one line to a text file (created when missing), ending it with CR LF, whole or not at all (see
// TAppendFile). False when it cannot write.
bool AppendTextLine(const String& path, const String& line);
// Writes a whole file through a temporary file beside it and a rename: all or nothing. A replaced file keeps its
// mode (the temporary file has it from its creation), a link is replaced, never written through, and a read-only
// file is kept (EACCES). Temporaries that ended processes left are removed. False when it fails, errno says why.
bool WriteFileAtomically(const String& path, const String& contents);
// Removes the temporary files of saves in `dir` whose process has ended, whatever file they were saving: a save
// that a crash or a kill cut short (a direct conversion's output among them) would otherwise leave a hidden copy
// of up to the file's size for ever. A file of a process that still runs, or of a process id that is now
// another program's, is left alone, and so is every name not of the form the writers give them.
void RemoveStaleTemporaries(const String& dir);
// The same for a file made in pieces, never held whole: `produce` hands each piece to `write` in turn and
// returns false when a write failed.
using TWritePiece = std::function<bool(std::string_view piece)>;
bool WriteFileAtomically(const String& path, const std::function<bool(const TWritePiece& write)>& produce);
// The bytes of a regular file of at most `maxBytes` bytes, opened through OpenReadingFile. False, errno then
// saying why (EFBIG beyond the bound), when it cannot be read whole.
bool ReadFileBytes(const String& path, String& contents, std::uint64_t maxBytes = std::numeric_limits<std::uint64_t>::max());
// The file errors with the file and the system's reason for the call that just failed (errno):
//     throw FileCreateError(fileName);   // Cannot create file "/data/points.txt": Permission denied
EFOpenError FileOpenError(const String& fileName);
EFCreateError FileCreateError(const String& fileName);
// "<what> "<file>": <the system's reason>" for a message of a call that just failed (errno).
String FileFailureText(const String& what, const String& fileName);
