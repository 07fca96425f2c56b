#pragma once
// The numbers that the engine's texts carry, computed without writing the texts.
//
// An engine result written in the general form and read back is the value rounded to 15 significant digits;
// a number written in the fixed form with d decimals and read back is the value rounded to d decimals. Code that
// runs many points through the engine on numbers (the file converters) uses these to get exactly the values,
// and writes exactly the characters, that the text path gives, at a fraction of its cost. Each function falls
// back to writing and reading the text where its exact integer arithmetic does not reach (very large or very
// small values, many decimals), so its result is always the text path's.
#include <string>

// strtold(GeneralText(value)): value rounded half away from zero to 15 significant digits, then to the nearest
// 80-bit value.
long double GeneralTextValue(long double value);

// strtod(FixedText(value, decimals)): value rounded half away from zero to `decimals` decimals, then to the
// nearest double.
double FixedTextValue(double value, int decimals);

// strtold(FixedText(value, decimals)): the same rounding, then to the nearest 80-bit value.
long double FixedTextExtendedValue(long double value, int decimals);

// Appends FixedText(value, decimals) to `out`: the same characters.
void AppendFixedText(std::string& out, long double value, int decimals);

// Appends FixedText(GeneralTextValue(value), decimals): an engine result read back as the window reads it,
// then written with the decimals; the same characters without the value in between.
void AppendGeneralFixedText(std::string& out, long double value, int decimals);
