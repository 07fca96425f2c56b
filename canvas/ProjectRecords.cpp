// Field writing and reading of project file records.
#include "canvas/ProjectRecords.h"

#include <charconv>
#include <cmath>

namespace {
// White space as the C locale has it.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The number starts here when a digit or a point follows an optional sign: from_chars alone would also take
// "inf" and "nan", which no writer produces.
bool StartsNumber(std::string_view s)
{
    size_t i = s.size() > 0 && (s[0] == '+' || s[0] == '-') ? 1 : 0;
    return i < s.size() && (IsDigit(s[i]) || (s[i] == '.' && i + 1 < s.size() && IsDigit(s[i + 1])));
}

// An integer starts here when a digit follows an optional sign.
bool StartsInteger(std::string_view s)
{
    size_t i = s.size() > 0 && (s[0] == '+' || s[0] == '-') ? 1 : 0;
    return i < s.size() && IsDigit(s[i]);
}

// Whether a number read up to `end` ends its field: a field is one number whole, with nothing glued to it
// ("1.5junk", "10,5", "0x10", "10.5.5" are no numbers, where stream extraction would take their start).
bool EndsField(const char* end, std::string_view field)
{
    return end == field.data() + field.size() || IsSpace(*end);
}

// from_chars rejects a leading '+', which stream extraction accepts.
std::string_view WithoutPlus(std::string_view s) { return !s.empty() && s[0] == '+' ? s.substr(1) : s; }

// Powers of ten that a double holds exactly.
constexpr double ExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                       1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// A real as the writer writes it, "[-]digits.decimals" without exponent, read without from_chars when its
// digits make an integer below 2^53: that integer and the power of ten are then both exact, so their one
// quotient is the correctly rounded value, the very double from_chars gives. The end of the number, or null
// for any other form (a '+', no digit on either side of the point, an exponent, more digits), which is left
// to from_chars.
const char* ReadPlainReal(const char* p, const char* end, double& value)
{
    const bool negative = p < end && *p == '-';
    p += negative ? 1 : 0;
    unsigned long long digits = 0;
    size_t count = 0, decimals = 0;
    for (; p < end && IsDigit(*p); ++p, ++count)
        digits = digits * 10 + static_cast<unsigned>(*p - '0');
    if (count == 0)
        return nullptr;
    if (p < end && *p == '.') {
        ++p;
        for (; p < end && IsDigit(*p); ++p, ++decimals)
            digits = digits * 10 + static_cast<unsigned>(*p - '0');
        if (decimals == 0)
            return nullptr;
    }
    // 19 digits cannot overflow the integer; the power of ten stays in the table.
    if (count + decimals > 19 || digits > (1ULL << 53) || (p < end && (*p == 'e' || *p == 'E')))
        return nullptr;
    const double read = static_cast<double>(digits) / ExactPowersOfTen[decimals];
    value = negative ? -read : read;
    return p;
}
} // namespace

// ---- Writing -------------------------------------------------------------------------------------

namespace {
// A value below 2^43 in millionths, rounded as printf rounds: the exact binary value, halves to even. The
// value is M * 2^-s with an integer M below 2^53, so M * 10^6 is an exact integer of at most 73 bits and the
// millionths are its quotient by 2^s, rounded on the remainder. Such a value has at most 13 integer digits, so
// the millionths stay below 2^63.
unsigned long long Millionths(double magnitude)
{
    int exponent = 0;
    const double fraction = std::frexp(magnitude, &exponent); // magnitude = fraction * 2^exponent, fraction in [0.5, 1)
    const auto mantissa = static_cast<unsigned long long>(std::ldexp(fraction, 53));
    const int shift = 53 - exponent;
    if (magnitude == 0 || shift >= 75)
        return 0; // below half a millionth: M * 10^6 < 2^73 <= 2^(shift - 1)
    const unsigned __int128 scaled = static_cast<unsigned __int128>(mantissa) * 1000000U;
    auto millionths = static_cast<unsigned long long>(scaled >> shift);
    const unsigned __int128 rest = scaled - (static_cast<unsigned __int128>(millionths) << shift);
    const unsigned __int128 half = static_cast<unsigned __int128>(1) << (shift - 1);
    if (rest > half || (rest == half && millionths % 2 == 1))
        ++millionths;
    return millionths;
}
} // namespace

void AppendReal(String& line, double value)
{
    char buffer[400]; // the longest double in fixed notation with six decimals has 316 characters
    if (!(std::fabs(value) < 0x1p43)) {
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
        line.append(buffer, result.ptr);
        return;
    }
    // The coordinates of a drawing, written without the general conversion, to the same characters.
    const unsigned long long millionths = Millionths(std::fabs(value));
    char* end = buffer;
    if (std::signbit(value))
        *end++ = '-';
    end = std::to_chars(end, buffer + sizeof buffer, millionths / 1000000).ptr;
    *end++ = '.';
    unsigned long long decimals = millionths % 1000000;
    for (int i = 6; i > 0; --i, decimals /= 10)
        end[i - 1] = static_cast<char>('0' + decimals % 10);
    line.append(buffer, end + 6);
}

void AppendRealField(String& line, double value)
{
    line += ' ';
    AppendReal(line, value);
}

void AppendIntField(String& line, long long value)
{
    char buffer[24];
    buffer[0] = ' ';
    const auto result = std::to_chars(buffer + 1, buffer + sizeof buffer, value);
    line.append(buffer, result.ptr);
}

String SingleLine(const String& text)
{
    if (text.find_first_of("\r\n") == String::npos)
        return text;
    String line;
    line.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue; // the LF of the pair gives the blank
        line += c == '\r' || c == '\n' ? ' ' : c;
    }
    return line;
}

String FontNameField(const String& name)
{
    bool plain = !name.empty() && name[0] != '"';
    for (char c : name)
        plain = plain && !IsSpace(c);
    if (plain)
        return name;
    String field = "\"";
    for (char c : name) {
        if (c == '"' || c == '\\')
            field += '\\';
        field += c;
    }
    return field + '"';
}

// ---- Reading -------------------------------------------------------------------------------------

void TRecordFields::SkipSpace()
{
    size_t i = 0;
    while (i < FRest.size() && IsSpace(FRest[i]))
        ++i;
    FRest.remove_prefix(i);
}

void TRecordFields::Fail()
{
    size_t end = 0;
    while (end < FRest.size() && !IsSpace(FRest[end]))
        ++end;
    FBadField = FRest.substr(0, end);
    FFailed = true;
}

String TRecordFields::Word()
{
    if (FFailed)
        return {};
    SkipSpace();
    size_t end = 0;
    while (end < FRest.size() && !IsSpace(FRest[end]))
        ++end;
    if (end == 0) {
        FFailed = true;
        return {};
    }
    String word(FRest.substr(0, end));
    FRest.remove_prefix(end);
    return word;
}

template <class T>
bool TRecordFields::Number(T& value, bool (*starts)(std::string_view))
{
    if (FFailed)
        return false;
    SkipSpace();
    if (starts(FRest)) {
        const std::string_view digits = WithoutPlus(FRest);
        T read = 0;
        const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), read);
        if (result.ec == std::errc() && EndsField(result.ptr, FRest)) {
            value = read;
            FRest.remove_prefix(static_cast<size_t>(result.ptr - FRest.data()));
            return true;
        }
    }
    Fail();
    return false;
}

bool TRecordFields::Real(double& value)
{
    if (!FFailed) {
        SkipSpace();
        double read = 0;
        const char* end = ReadPlainReal(FRest.data(), FRest.data() + FRest.size(), read);
        if (end && EndsField(end, FRest)) {
            value = read;
            FRest.remove_prefix(static_cast<size_t>(end - FRest.data()));
            return true;
        }
    }
    return Number(value, StartsNumber);
}

bool TRecordFields::Reals(std::initializer_list<double*> values)
{
    bool all = true;
    for (double* value : values)
        all = Real(*value) && all;
    return all;
}

bool TRecordFields::Int(int& value)
{
    return Number(value, StartsInteger);
}

bool TRecordFields::Int(long long& value)
{
    return Number(value, StartsInteger);
}

bool TRecordFields::Ended()
{
    if (FFailed)
        return false;
    SkipSpace();
    if (FRest.empty())
        return true;
    Fail();
    return false;
}

void TRecordFields::Ints(std::initializer_list<int*> values)
{
    for (int* value : values)
        Int(*value);
}

String TRecordFields::FontName()
{
    if (FFailed)
        return {};
    SkipSpace();
    if (FRest.empty() || FRest[0] != '"')
        return Word();
    String name;
    for (size_t i = 1; i < FRest.size(); ++i) {
        char c = FRest[i];
        if (c == '"') {
            FRest.remove_prefix(i + 1);
            return name;
        }
        if (c == '\\' && i + 1 < FRest.size())
            c = FRest[++i];
        name += c;
    }
    return Word();
}

String TRecordFields::RestAfterBlank()
{
    if (FFailed)
        return {};
    std::string_view rest = FRest;
    if (!rest.empty() && rest[0] == ' ')
        rest.remove_prefix(1);
    FRest = {};
    return String(rest);
}

String TRecordFields::RestAsName()
{
    if (FFailed)
        return {};
    std::string_view rest = FRest;
    if (!rest.empty() && (rest[0] == ' ' || rest[0] == '\t'))
        rest.remove_prefix(1);
    if (!rest.empty() && rest.back() == '\r')
        rest.remove_suffix(1);
    FRest = {};
    return String(rest);
}

bool TTextLines::NextPiece()
{
    // Empty pieces are skipped, so a line never ends at the end of a piece unless its line feed does.
    std::string_view piece;
    do {
        if (!FPieces || !FPieces->Next(piece))
            return false;
    } while (piece.empty());
    FPiece = FRest = piece;
    return true;
}

double TTextLines::Part() const
{
    const size_t offset = FPiece.size() - FRest.size();
    if (FPieces)
        return FPieces->Part(offset);
    return FPiece.empty() ? 1.0 : static_cast<double>(offset) / static_cast<double>(FPiece.size());
}
