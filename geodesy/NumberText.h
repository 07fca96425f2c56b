#pragma once
// Number texts of the geodetic engine.
//
// Every engine function takes its coordinates and parameters as texts of numbers separated by white space and
// returns texts. Reading works like the runtime's scanf with "%lf" (64-bit, then widened) or "%Lf" (80-bit)
// repeated: any run of blanks, tabs or line breaks separates two numbers, and reading stops at the first token
// that is not a number. Writing uses the class library's general form (FloatToStr, 15 significant digits) or
// its fixed form (FloatToStrF, ffFixed, precision 20) with a given number of decimals.
//
// Both directions always use '.' as the decimal separator, whatever the process locale or the global
// FormatSettings say: these texts are passed between engine functions and read back, so a decimal comma would
// silently cut numbers short.
#include <initializer_list>
#include <span>

#include "platform/vcl/Types.h"

// Which scanf conversion a function reads its numbers with.
enum class NumberWidth {
    Double,   // "%lf": read into a 64-bit double, then widened to 80 bits
    Extended, // "%Lf": read into an 80-bit long double directly
};

// The engine's failure result: a function that counts its input and finds it short returns this text.
inline const String FailureText = "0";

// Reads up to values.size() numbers from the start of `text` into `values`, in order. Returns how many were
// read; the entries after them are left unchanged. A text without a leading number gives 0.
int ReadNumbers(const String& text, std::span<long double> values, NumberWidth width);

// True when the first values.size() numbers of `text` could all be read (see ReadNumbers).
bool ReadAllNumbers(const String& text, std::span<long double> values, NumberWidth width);

// The numbers of a text that holds nothing else: white space around and between them, each finite, at most
// values.size() of them, read with "%Lf" into `values`. Returns how many; -1 when anything else stands in the
// text (a letter, a decimal comma, a further number, "nan", "0x10"). An empty or blank text gives 0.
int ReadNumberFields(const String& text, std::span<long double> values);

// General form: at most 15 significant digits, trailing zeros dropped, scientific for very large or small values.
// A negative zero is written "0" (also by FixedText).
String GeneralText(long double value);

// Fixed form: exactly `decimals` decimals (0 to 18), halves rounded away from zero, '-' for negative values.
String FixedText(long double value, int decimals);

// Texts joined with `separator` between them (nothing before the first or after the last).
String JoinTexts(std::initializer_list<String> parts, const String& separator);

// Values in general form joined with `separator`.
String JoinGeneral(std::initializer_list<long double> values, const String& separator);
String JoinGeneral(std::span<const long double> values, const String& separator);

// Separators of the engine's results: tabs between the three numbers of ECEF and geographic-from-ECEF results,
// two blanks between the fields of DM and DMS texts, one blank everywhere else.
inline const String TabSeparator = "\t";
inline const String FieldSeparator = "  ";
inline const String BlankSeparator = " ";
