#pragma once
// The decimal number at the start of a text typed or written by a person: an optional sign, digits with an
// optional '.', and an exponent only when 'e' or 'E' is followed by digits (an optional sign between). A letter
// glued to the digits ends the number: "36E" is 36 followed by the hemisphere letter, "12m" is 12 metres,
// where a C++ stream fails on "36E" and strtod reads "nan", "inf" and "0x1A". '.' whatever the locale.
#include <cstddef>
#include <string_view>

// The length of the number at the start of `text`; 0 when the text does not start with one.
std::size_t LeadingNumberLength(std::string_view text);

// Reads the number at the start of `text` into `value` and gives its length; 0, value untouched, when the
// text does not start with a number or its value is beyond the type's range.
std::size_t ReadLeadingNumber(std::string_view text, double& value);
std::size_t ReadLeadingNumber(std::string_view text, long double& value);

// The one rule for a number read from a file: the whole field is one decimal number of the form above, with
// nothing before or after it ("0x10", "1,5", "10.5.5", "1.5 junk", "nan" and "" are not), and its value is
// finite in the type. Reads it into `value`; false, value untouched, for anything else.
bool ReadWholeNumber(std::string_view field, double& value);
bool ReadWholeNumber(std::string_view field, long double& value);
