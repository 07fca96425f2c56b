#pragma once
// The one reader of angle texts: the point edits, the grid cells, the lines of coordinate files, the angle
// toggles and the KMZ export read an angle with it, so a text gives the same angle, or the same refusal with
// the same reason, on every path.
//
// An angle is degrees; degrees and minutes; or degrees, minutes and seconds, separated by white space (commas,
// colons, semicolons, apostrophes, quotes and the degree sign separate too), '.' the decimal point. A
// hemisphere letter may follow the last number, glued to it or after a blank: N and E keep the angle, S and W
// make it negative (either case). A minus sign stands on the degrees alone and takes the minutes and seconds
// with it ("-0 30" is -0.5). Refused: no number, a number that is not finite as a double ("1e999", "nan"), any
// further text, minutes or seconds negative or not below 60, a minus sign together with a hemisphere letter,
// a letter of the other axis (E on a latitude), and on a known axis an angle that is no position: a latitude
// beyond 90 or a longitude beyond 180 degrees ("91", or "4130.25", a DMS text that lost its blanks).
#include <array>
#include <string_view>

#include "platform/vcl/Types.h"

enum class AngleAxis { Latitude, Longitude, Either };

struct AngleReading {
    long double Degrees = 0; // signed decimal degrees, computed in 80 bits
    int Fields = 0;          // 1 degrees, 2 degrees and minutes, 3 degrees, minutes and seconds
    bool NotNumber = false;  // the text is no D, DM or DMS text: no number, a field that is none, too many
    bool BeyondRange = false; // an angle, but beyond 90 (latitude) or 180 (longitude) degrees
    String Fault;            // why the text is no angle ("minutes 75 are not below 60"); empty when read
    bool Read() const { return Fault.empty(); }
};

// The parts of an angle as a line of a coordinate file gives them.
struct AngleParts {
    std::array<long double, 3> Values{};
    int Count = 0;             // 1 to 3
    bool MinusDegrees = false; // the degrees written with '-' (also "-0")
    char Hemisphere = 0;       // the letter after the last number, 0 when none
};

AngleReading ReadAngleParts(const AngleParts& parts, AngleAxis axis);
AngleReading ReadAngleText(std::string_view text, AngleAxis axis);

// The two faces of ReadAngleText for callers that take a number whatever the text: the angle in decimal
// degrees, or for a text that is no angle on `axis` 0 (ParseDms) and NaN (ParseAngleText). A caller that must
// say why a text is refused reads it with ReadAngleText.
long double ParseDms(std::string_view text, AngleAxis axis = AngleAxis::Either);
long double ParseAngleText(std::string_view text, AngleAxis axis = AngleAxis::Either);

// True for N, E, S, W in either case.
bool IsHemisphereLetter(char c);
