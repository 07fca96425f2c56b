#pragma once
// The one reader of a GGA sentence: the serial component (which hands what it read on to Velmora's main window)
// and the merge of logged sentences read its fields from here, so a field gives the same value, or the same
// refusal, on every path.
//
// Numbers are read whole with '.' as the decimal point whatever the locale: a field with anything else in it (a
// blank, a second number, a decimal comma, "nan", a hexadecimal "0x10") or that is no finite number does not
// read. A coordinate is ddmm.mmmm (dddmm.mmmm) with its hemisphere letter N or S (E or W), south and west
// negative; any other letter (also a lower-case one), a missing letter, a field that is not digits with a '.'
// after the whole minutes, minutes of 60 or more and a latitude beyond 90 degrees (a longitude beyond 180) do not
// read: never a position in the wrong place.
#include <optional>
#include <string_view>
#include <vector>

#include "platform/vcl/Types.h"

// A field of the sentence: Given when the sentence holds it with any text, Value when that text reads.
template <typename T>
struct TGgaField {
    bool Given = false;
    std::optional<T> Value;
};

// The fields of a GGA up to its fix quality, the head included: a receiver without a height may end the sentence
// there, and it still gives a fix.
constexpr size_t GgaFieldsThroughQuality = 7;

struct TGgaSentence {
    size_t FieldCount = 0;         // the head included: a full GGA has 15
    std::optional<long double> Time; // UTC hhmmss.ss as the number written
    std::optional<long double> Latitude;  // signed decimal degrees
    std::optional<long double> Longitude; // signed decimal degrees
    TGgaField<int> Quality;        // 0 no fix, 1 GPS, 2 DGPS, 4 RTK fixed, 5 RTK float ...
    TGgaField<int> Satellites;
    TGgaField<long double> Hdop;
    TGgaField<long double> Altitude;        // metres above the geoid; receivers without it leave it empty
    TGgaField<long double> GeoidSeparation; // metres of the geoid above the ellipsoid
    TGgaField<long double> Age;             // seconds since the last differential correction
    String Station;                         // the differential reference station, as written
};

// The fields of the GGA sentence `sentence` ("$GPGGA,..."; a checksum after '*' is not a field and not checked
// here). The head is not looked at: the caller has decided that the sentence is a GGA.
TGgaSentence ReadGgaSentence(std::string_view sentence);
// The same from the sentence's fields, the head first (NmeaFields).
TGgaSentence ReadGgaFields(const std::vector<std::string_view>& fields);

// True when the sentence gives no fix to take a position from: it ends before its quality field, its latitude or
// longitude does not read, or its quality is 0, negative or does not read. An empty quality field says nothing
// of the fix: the caller keeps the quality it had.
bool GgaWithoutFix(const TGgaSentence& gga);
