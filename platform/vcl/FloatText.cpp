// Floating-point numbers to text and back with the class library's formats. Nothing here reads the C
// library's LC_NUMERIC: the decimal separator comes from the format settings.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/vcl/DecimalNumber.h"
#include "platform/vcl/SysUtils.h"

TFormatSettings FormatSettings;

namespace {

constexpr int MaxPrecision = 18;

// "NAN", "INF", "-INF" as the class library writes them; empty for finite values.
String SpecialValueText(long double value)
{
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";
    return {};
}

String SignOf(const DecimalNumber& number)
{
    return number.Negative ? "-" : "";
}

// "E" and the decimal exponent: with a '+' for positive exponents only when asked, zero-padded to minDigits.
String ExponentText(int exponent, bool plusSign, int minDigits, char letter = 'E')
{
    String digits = std::to_string(std::abs(exponent));
    if (static_cast<int>(digits.size()) < minDigits)
        digits.insert(0, static_cast<size_t>(minDigits) - digits.size(), '0');
    return String(1, letter) + (exponent < 0 ? "-" : (plusSign ? "+" : "")) + digits;
}

// The mantissa d.ddd of a scientific form with at least minDigits digits (zeros appended).
String MantissaText(const DecimalNumber& number, int minDigits, char decimalSeparator)
{
    String digits = number.IsZero() ? "0" : number.Digits;
    if (static_cast<int>(digits.size()) < minDigits)
        digits.append(static_cast<size_t>(minDigits) - digits.size(), '0');
    String text(1, digits[0]);
    if (digits.size() > 1)
        text += decimalSeparator + digits.substr(1);
    return text;
}

// General form: fixed notation when the rounded value lies in [0.0001, 10^precision), else scientific with
// no '+' and an exponent of at least expDigits digits. Trailing zeros and a bare decimal point are dropped.
String GeneralText(long double value, int precision, int expDigits, char decimalSeparator)
{
    const DecimalNumber number = RoundDecimal(value, precision);
    if (number.IsZero())
        return "0";
    String text = SignOf(number);
    if (number.Exponent > precision || number.Exponent < -3) {
        text += MantissaText(number, 1, decimalSeparator);
        text += ExponentText(number.Exponent - 1, false, expDigits);
    } else {
        AppendFixedDigits(text, number, std::max(0, static_cast<int>(number.Digits.size()) - number.Exponent),
                          decimalSeparator);
    }
    return text;
}

}  // namespace

String FloatToStr(long double value)
{
    return FloatToStr(value, FormatSettings);
}

String FloatToStr(long double value, const TFormatSettings& settings)
{
    return FloatToStrF(value, ffGeneral, 15, 0, settings);
}

String FloatToStrF(long double value, TFloatFormat format, int precision, int digits)
{
    return FloatToStrF(value, format, precision, digits, FormatSettings);
}

String FloatToStrF(long double value, TFloatFormat format, int precision, int digits, const TFormatSettings& settings)
{
    const String special = SpecialValueText(value);
    if (!special.empty())
        return special;
    precision = std::clamp(precision, 1, MaxPrecision);
    const char separator = settings.DecimalSeparator;
    switch (format) {
    case ffGeneral:
        return GeneralText(value, precision, std::clamp(digits, 0, 4), separator);
    case ffExponent: {
        const DecimalNumber number = RoundDecimal(value, precision);
        const int exponent = number.IsZero() ? 0 : number.Exponent - 1;
        return SignOf(number) + MantissaText(number, precision, separator) +
               ExponentText(exponent, true, std::clamp(digits, 0, 4));
    }
    case ffFixed:
    case ffNumber:
    case ffCurrency: {
        // No currency symbol is configured, so the currency format is the number format.
        digits = std::clamp(digits, 0, MaxPrecision);
        const DecimalNumber number = RoundFixed(value, precision, digits);
        if (number.Exponent > precision)
            return GeneralText(value, precision, 0, separator);
        String text = SignOf(number);
        AppendFixedDigits(text, number, digits, separator, format == ffFixed ? 0 : settings.ThousandSeparator);
        return text;
    }
    }
    return {};
}

// ---- Picture formats -----------------------------------------------------------------------------------------

namespace {

// One section of a picture such as "#,##0.00" or "0.###E+00", split into what the digits need.
struct Picture {
    String Text;             // the section with its literals, quotes still in place
    int IntegerPlaces = 0;   // '0' and '#' before the decimal point
    int IntegerZeros = 0;    // integer places from the first '0' on: always written
    int FractionZeros = 0;   // fraction places up to the last '0': always written
    int FractionPlaces = 0;  // '0' and '#' after the decimal point
    bool Thousands = false;
    bool Scientific = false;
};

// Calls visit(index, c) for every format character outside quotes and skips quoted literals.
template <typename Visit>
void ForEachFormatChar(const String& text, Visit visit)
{
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"' || c == '\'') {
            const size_t close = text.find(c, i + 1);
            i = close == String::npos ? text.size() : close;
            continue;
        }
        if (!visit(i, c))
            return;
    }
}

bool IsExponentAt(const String& text, size_t i)
{
    return (text[i] == 'E' || text[i] == 'e') && i + 1 < text.size() && (text[i + 1] == '+' || text[i + 1] == '-');
}

Picture ParsePicture(const String& text)
{
    Picture picture;
    picture.Text = text;
    bool inFraction = false;
    ForEachFormatChar(text, [&](size_t i, char c) {
        if (IsExponentAt(text, i)) {
            picture.Scientific = true;
            return false;
        }
        if (c == '0' || c == '#') {
            if (inFraction) {
                ++picture.FractionPlaces;
                if (c == '0')
                    picture.FractionZeros = picture.FractionPlaces;
            } else {
                ++picture.IntegerPlaces;
                if (c == '0' || picture.IntegerZeros > 0)
                    ++picture.IntegerZeros;
            }
        } else if (c == '.') {
            inFraction = true;
        } else if (c == ',') {
            picture.Thousands = true;
        }
        return true;
    });
    return picture;
}

std::vector<String> SplitSections(const String& pattern)
{
    std::vector<String> sections;
    size_t start = 0;
    ForEachFormatChar(pattern, [&](size_t i, char c) {
        if (c == ';') {
            sections.push_back(pattern.substr(start, i - start));
            start = i + 1;
        }
        return true;
    });
    sections.push_back(pattern.substr(start));
    return sections;
}

// The value rounded as the picture shows it.
DecimalNumber RoundForPicture(const Picture& picture, long double value)
{
    if (picture.Scientific)
        return RoundDecimal(value, std::clamp(std::max(1, picture.IntegerPlaces) + picture.FractionPlaces, 1,
                                              MaxPrecision));
    return RoundDecimal(value, MaxPrecision, picture.FractionPlaces);
}

// Writes the digits into the picture: the integer digits right-aligned on the integer places (extra digits go
// in front of the first place), the fraction digits left-aligned, literals where they stand.
String ApplyPicture(const Picture& picture, const DecimalNumber& number, const TFormatSettings& settings)
{
    const String& text = picture.Text;
    int exponent = 0;
    String integerDigits;
    String fractionDigits;
    if (picture.Scientific) {
        const int integerCount = std::max(1, picture.IntegerPlaces);
        exponent = number.IsZero() ? 0 : number.Exponent - integerCount;
        DecimalNumber shifted = number;
        shifted.Exponent = number.IsZero() ? 0 : integerCount;
        const String fixed = FixedDigits(shifted, picture.FractionPlaces, '.');
        integerDigits = fixed.substr(0, fixed.find('.'));
        if (fixed.find('.') != String::npos)
            fractionDigits = fixed.substr(fixed.find('.') + 1);
    } else {
        const String fixed = FixedDigits(number, picture.FractionPlaces, '.');
        integerDigits = fixed.substr(0, fixed.find('.'));
        if (fixed.find('.') != String::npos)
            fractionDigits = fixed.substr(fixed.find('.') + 1);
    }
    if (integerDigits == "0")
        integerDigits.clear();
    if (static_cast<int>(integerDigits.size()) < picture.IntegerZeros)
        integerDigits.insert(0, static_cast<size_t>(picture.IntegerZeros) - integerDigits.size(), '0');
    while (static_cast<int>(fractionDigits.size()) > picture.FractionZeros && !fractionDigits.empty() &&
           fractionDigits.back() == '0')
        fractionDigits.pop_back();

    const int integerCount = static_cast<int>(integerDigits.size());
    auto integerDigitText = [&](int position) {  // position counts from the decimal point leftwards, from 0
        String out(1, integerDigits[static_cast<size_t>(integerCount - 1 - position)]);
        if (picture.Thousands && position > 0 && position % 3 == 0)
            out += settings.ThousandSeparator;
        return out;
    };

    String result;
    int integerPlace = 0;
    int fractionPlace = 0;
    bool inFraction = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"' || c == '\'') {
            const size_t close = text.find(c, i + 1);
            const size_t end = close == String::npos ? text.size() : close;
            result += text.substr(i + 1, end - i - 1);
            i = end;
        } else if (IsExponentAt(text, i)) {
            size_t zeros = 0;
            while (i + 2 + zeros < text.size() && text[i + 2 + zeros] == '0')
                ++zeros;
            result += ExponentText(exponent, text[i + 1] == '+', static_cast<int>(zeros), c);
            i += 1 + zeros;
        } else if ((c == '0' || c == '#') && !inFraction) {
            const int position = picture.IntegerPlaces - 1 - integerPlace;
            if (integerPlace == 0)
                for (int p = integerCount - 1; p > position; --p)
                    result += integerDigitText(p);
            if (position < integerCount)
                result += integerDigitText(position);
            ++integerPlace;
        } else if (c == '0' || c == '#') {
            if (fractionPlace < static_cast<int>(fractionDigits.size()))
                result += fractionDigits[static_cast<size_t>(fractionPlace)];
            ++fractionPlace;
        } else if (c == '.' && !inFraction) {
            inFraction = true;
            if (integerPlace == 0)  // a picture such as ".00": the integer digits go before the point
                for (int p = integerCount - 1; p >= 0; --p)
                    result += integerDigitText(p);
            if (!fractionDigits.empty())
                result += settings.DecimalSeparator;
        } else if (c != ',' && c != '.') {
            result += c;
        }
    }
    return result;
}

}  // namespace

String FormatFloat(const String& pattern, long double value)
{
    return FormatFloat(pattern, value, FormatSettings);
}

String FormatFloat(const String& pattern, long double value, const TFormatSettings& settings)
{
    const String special = SpecialValueText(value);
    if (!special.empty())
        return special;
    const std::vector<String> sections = SplitSections(pattern);
    auto sectionOr = [&](size_t index) { return index < sections.size() && !sections[index].empty() ? index : 0; };
    if (pattern.empty())
        return FloatToStr(value, settings);
    const Picture first = ParsePicture(sections[0]);

    // Positive; negative (written without a sign); zero. A value that rounds to zero under the first section
    // counts as zero.
    size_t section = 0;
    if (RoundForPicture(first, value).IsZero())
        section = sectionOr(2);
    else if (value < 0)
        section = sectionOr(1);
    const Picture picture = section == 0 ? first : ParsePicture(sections[section]);
    DecimalNumber number = RoundForPicture(picture, value);
    const bool writeSign = number.Negative && section == 0;
    number.Negative = false;
    return (writeSign ? "-" : "") + ApplyPicture(picture, number, settings);
}

// ---- Reading -------------------------------------------------------------------------------------------------

bool TryStrToFloat(const String& s, long double& value, const TFormatSettings& settings)
{
    // [blanks] [sign] digits [separator digits] [e|E [sign] digits] [blanks]; at least one mantissa digit.
    const String text = Trim(s);
    size_t i = 0;
    String normal;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        normal += text[i++];
    auto readDigits = [&](String& into) {
        const size_t start = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9')
            into += text[i++];
        return i - start;
    };
    String fraction;
    size_t mantissaDigits = readDigits(normal);
    if (i < text.size() && text[i] == settings.DecimalSeparator) {
        ++i;
        mantissaDigits += readDigits(fraction);
    }
    if (mantissaDigits == 0)
        return false;
    long exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool negativeExponent = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            negativeExponent = text[i++] == '-';
        String exponentDigits;
        if (readDigits(exponentDigits) == 0)
            return false;
        for (char c : exponentDigits)  // capped far beyond the range, so it cannot overflow
            exponent = std::min(exponent * 10 + (c - '0'), 100000L);
        if (negativeExponent)
            exponent = -exponent;
    }
    if (i != text.size())
        return false;
    // Written without a radix character, the C library reads it the same in every locale.
    normal += fraction + "e" + std::to_string(exponent - static_cast<long>(fraction.size()));
    const long double parsed = std::strtold(normal.c_str(), nullptr);
    if (!std::isfinite(parsed))
        return false;
    value = parsed;
    return true;
}

bool TryStrToFloat(const String& s, long double& value)
{
    return TryStrToFloat(s, value, FormatSettings);
}

bool TryStrToBool(const String& s, bool& value)
{
    long double number = 0;
    if (SameText(s, "True"))
        value = true;
    else if (SameText(s, "False"))
        value = false;
    else if (TryStrToFloat(s, number))
        value = number != 0;
    else
        return false;
    return true;
}

bool TryStrToFloat(const String& s, double& value)
{
    long double wide = 0;
    if (!TryStrToFloat(s, wide) || !std::isfinite(static_cast<double>(wide)))
        return false;
    value = static_cast<double>(wide);
    return true;
}

long double StrToFloat(const String& s, const TFormatSettings& settings)
{
    long double value = 0;
    if (!TryStrToFloat(s, value, settings))
        throw EConvertError("'" + s + "' is not a valid floating point value");
    return value;
}

long double StrToFloat(const String& s)
{
    return StrToFloat(s, FormatSettings);
}

long double StrToFloatDef(const String& s, long double def)
{
    long double value = 0;
    return TryStrToFloat(s, value) ? value : def;
}
