// String functions and integer texts with the class library's semantics.
#include <QString>
#include <algorithm>
#include <cctype>
#include <climits>

#include "platform/vcl/SysUtils.h"

void Abort()
{
    // Throws EAbort with a fixed message.
    throw EAbort("Operation aborted");
}

namespace {

char AsciiUpper(char c)
{
    // ASCII only; the bytes of multi-byte UTF-8 characters pass through unchanged.
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

char AsciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Blanks and control characters; bytes of multi-byte UTF-8 characters are above 0x7F and stay.
bool IsTrimmed(char c)
{
    return static_cast<unsigned char>(c) <= ' ';
}

int HexValue(char c)
{
    // A non-hex character gives -1, which ParseInteger treats as an invalid digit.
    if (c >= '0' && c <= '9')
        return c - '0';
    c = AsciiUpper(c);
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Reads an integer as the class library does: leading blanks, an optional sign, then decimal digits or hex
// digits after "$", "0x" or "x". Hex texts may use the full unsigned range of the target width and wrap to
// negative values ("$FFFFFFFF" is -1 for 32 bits). Trailing characters make the text invalid.
bool ParseInteger(const String& s, int bits, long long& value)
{
    size_t i = 0;
    // Only spaces are skipped here, not tabs or other blanks.
    while (i < s.size() && s[i] == ' ')
        ++i;
    bool negative = false;
    // The sign comes before any hex prefix, so "-$10" reads as -16.
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) {
        negative = s[i] == '-';
        ++i;
    }
    bool hex = false;
    if (i < s.size() && s[i] == '$') {
        hex = true;
        ++i;
    } else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
        hex = true;
        i += 2;
    } else if (i < s.size() && (s[i] == 'x' || s[i] == 'X')) {
        hex = true;
        ++i;
    }
    // A text with nothing after the sign and prefix, such as "", "-" or "$", is invalid.
    if (i == s.size())
        return false;
    // The 64-bit case is separate because shifting 1ULL by 64 is undefined. For 32 bits the maxima
    // are 0xFFFFFFFF and 0x7FFFFFFF.
    const unsigned long long unsignedMax = bits == 64 ? ULLONG_MAX : (1ULL << bits) - 1;
    const unsigned long long signedMax = unsignedMax >> 1;
    // A negative decimal may reach one more than the signed maximum, so "-2147483648" is accepted
    // for 32 bits and "2147483648" is not.
    const unsigned long long limit = hex ? unsignedMax : signedMax + (negative ? 1 : 0);
    const unsigned base = hex ? 16 : 10;
    unsigned long long magnitude = 0;
    for (; i < s.size(); ++i) {
        const int digit = hex ? HexValue(s[i]) : (std::isdigit(static_cast<unsigned char>(s[i])) ? s[i] - '0' : -1);
        if (digit < 0)
            return false;
        // This checks for overflow before multiplying: with limit 2147483647, magnitude 214748364
        // and digit 8, (2147483647-8)/10 is 214748363, so the text is rejected.
        if (magnitude > (limit - static_cast<unsigned>(digit)) / base)
            return false;
        magnitude = magnitude * base + static_cast<unsigned>(digit);
    }
    // Two's complement of the target width, so hex patterns above the signed range wrap.
    const unsigned long long pattern = negative ? 0ULL - magnitude : magnitude;
    // For 32 bits only the low 32 bits are kept and read as a signed int, so "$FFFFFFFF" becomes
    // -1.
    value = bits == 64 ? static_cast<long long>(pattern) : static_cast<int>(static_cast<unsigned>(pattern));
    return true;
}

[[noreturn]] void ThrowNotInteger(const String& s)
{
    throw EConvertError("'" + s + "' is not a valid integer value");
}

}  // namespace

String IntToStr(long long value)
{
    return std::to_string(value);
}

String IntToHex(long long value, int digits)
{
    static const char hexDigits[] = "0123456789ABCDEF";
    // A negative value is shown in 64-bit two's complement, so -1 gives sixteen F digits.
    unsigned long long bits = static_cast<unsigned long long>(value);
    String text;
    do {
        text.insert(text.begin(), hexDigits[bits & 0xF]);
        bits >>= 4;
    } while (bits != 0);
    // digits is a minimum width and never truncates: IntToHex(255, 4) gives "00FF". The do-while
    // makes 0 give "0".
    if (static_cast<int>(text.size()) < digits)
        text.insert(0, static_cast<size_t>(digits) - text.size(), '0');
    return text;
}

bool TryStrToInt(const String& s, int& value)
{
    long long parsed = 0;
    if (!ParseInteger(s, 32, parsed))
        return false;
    // ParseInteger already kept the value within 32 bits, so this narrowing loses nothing.
    value = static_cast<int>(parsed);
    return true;
}

int StrToInt(const String& s)
{
    int value = 0;
    if (!TryStrToInt(s, value))
        ThrowNotInteger(s);
    return value;
}

int StrToIntDef(const String& s, int def)
{
    int value = 0;
    return TryStrToInt(s, value) ? value : def;
}

long long StrToInt64(const String& s)
{
    long long value = 0;
    if (!ParseInteger(s, 64, value))
        ThrowNotInteger(s);
    return value;
}

long long StrToInt64Def(const String& s, long long def)
{
    long long value = 0;
    return ParseInteger(s, 64, value) ? value : def;
}

String Trim(const String& s)
{
    // Bytes up to ' ' count as trimmable, so control characters are removed along with blanks.
    return TrimRight(TrimLeft(s));
}

String TrimLeft(const String& s)
{
    size_t first = 0;
    while (first < s.size() && IsTrimmed(s[first]))
        ++first;
    return s.substr(first);
}

String TrimRight(const String& s)
{
    size_t end = s.size();
    while (end > 0 && IsTrimmed(s[end - 1]))
        --end;
    return s.substr(0, end);
}

String UpperCase(const String& s)
{
    String result = s;
    std::transform(result.begin(), result.end(), result.begin(), AsciiUpper);
    return result;
}

String LowerCase(const String& s)
{
    String result = s;
    std::transform(result.begin(), result.end(), result.begin(), AsciiLower);
    return result;
}

String AnsiUpperCase(const String& s)
{
    // The text goes through UTF-16 in QString for Unicode case mapping, unlike UpperCase, which
    // only changes ASCII.
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())).toUpper().toStdString();
}

String AnsiLowerCase(const String& s)
{
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())).toLower().toStdString();
}

int CompareText(std::string_view a, std::string_view b)
{
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        // Only the sign of the result matters: "abc" against "ABD" gives 'C'-'D', which is -1. A
        // shorter prefix sorts first.
        const int diff = static_cast<unsigned char>(AsciiUpper(a[i])) - static_cast<unsigned char>(AsciiUpper(b[i]));
        if (diff != 0)
            return diff;
    }
    return static_cast<int>(a.size()) - static_cast<int>(b.size());
}

bool SameText(const String& a, const String& b)
{
    // Checking the size first skips the byte loop for texts of different lengths.
    return a.size() == b.size() && CompareText(a, b) == 0;
}

int Pos(const String& sub, const String& s)
{
    // Positions are counted from 1; an empty sub or no match gives 0.
    if (sub.empty())
        return 0;
    const size_t at = s.find(sub);
    return at == String::npos ? 0 : static_cast<int>(at) + 1;
}

String Copy(const String& s, int index, int count)
{
    // Index is counted from 1 and clamped up to 1, and substr clips a count past the end, so
    // Copy("hello", 2, 3) gives "ell".
    if (index < 1)
        index = 1;
    if (count <= 0 || index > static_cast<int>(s.size()))
        return {};
    return s.substr(static_cast<size_t>(index - 1), static_cast<size_t>(count));
}

String StringReplace(const String& s, const String& oldPattern, const String& newPattern, bool all, bool ignoreCase)
{
    // An empty pattern would match at every position, so the text is returned unchanged.
    if (oldPattern.empty())
        return s;
    // The search runs on upper-cased copies while the pieces are appended from s; ASCII
    // upper-casing keeps byte offsets equal, so positions match.
    const String haystack = ignoreCase ? UpperCase(s) : s;
    const String needle = ignoreCase ? UpperCase(oldPattern) : oldPattern;
    String result;
    size_t from = 0;
    while (true) {
        const size_t at = haystack.find(needle, from);
        if (at == String::npos)
            break;
        result.append(s, from, at - from);
        result += newPattern;
        // The search continues after the match, so inserted text is never scanned again: replacing
        // "a" with "aa" in "aaa" gives six a's.
        from = at + needle.size();
        if (!all)
            break;
    }
    result.append(s, from, String::npos);
    return result;
}

String StringOfChar(char c, int count)
{
    return count > 0 ? String(static_cast<size_t>(count), c) : String();
}

String QuotedStr(const String& s)
{
    // Embedded single quotes are doubled, so it's becomes 'it''s'.
    return "'" + StringReplace(s, "'", "''") + "'";
}

bool StartsText(const String& sub, const String& s)
{
    return sub.size() <= s.size() && SameText(s.substr(0, sub.size()), sub);
}

bool EndsText(const String& sub, const String& s)
{
    // The size check keeps s.size() - sub.size() from wrapping around.
    return sub.size() <= s.size() && SameText(s.substr(s.size() - sub.size()), sub);
}

bool ContainsText(const String& s, const String& sub)
{
    // The arguments run (s, sub), the reverse of StartsText, and an empty sub always counts as
    // contained.
    return UpperCase(s).find(UpperCase(sub)) != String::npos;
}
