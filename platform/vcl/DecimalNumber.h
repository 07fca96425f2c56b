#pragma once
// Decimal digits of a binary floating-point value, shared by the number formatting functions.
#include "platform/vcl/Types.h"

// |value| = 0.Digits × 10^Exponent. Digits has no leading or trailing zeros; it is empty for zero, and a zero
// is never negative, so a value that rounds to zero and a negative zero are both written without a sign.
struct DecimalNumber {
    bool Negative = false;
    String Digits;
    int Exponent = 0;
    bool IsZero() const { return Digits.empty(); }
};

// No limit on the decimals for RoundDecimal.
constexpr int AnyDecimals = 100000;

// Rounds a finite value to at most `significant` significant digits and at most `decimals` digits after the
// decimal point, halves away from zero, judged on the exact binary value (0.125 to 2 decimals is 0.13; 2.675,
// stored as 2.67499999999999982236431605997495353221893310546875, is 2.67). Independent of the C locale.
DecimalNumber RoundDecimal(long double value, int significant, int decimals = AnyDecimals);

// The fixed rounding of the class library: the value rounded to `significant` significant digits, then that
// decimal number rounded to `decimals` places, both halves away from zero. The second rounding looks at the
// decimal digits, not at the binary value: 2.675, stored as 2.67499999999999982..., is 2.67500000000000 at 15
// digits and so 2.68 at 2 decimals; at 18 digits it is 2.67499999999999982 and 2.67.
DecimalNumber RoundFixed(long double value, int significant, int decimals);

// RoundDecimal for any finite value through the C library's exact "%Le" conversion: slow, the reference the
// quick integer path is checked against and falls back to.
DecimalNumber RoundDecimalByPrinting(long double value, int significant, int decimals);

// The integer part and exactly `decimals` fraction digits: "0.130", "1234.568"; the thousands separator (when
// not 0) groups the integer digits by three. No sign.
String FixedDigits(const DecimalNumber& number, int decimals, char decimalSeparator, char thousandSeparator = 0);
// FixedDigits appended to `text`.
void AppendFixedDigits(String& text, const DecimalNumber& number, int decimals, char decimalSeparator,
                       char thousandSeparator = 0);
