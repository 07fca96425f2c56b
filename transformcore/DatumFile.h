#pragma once
// Datum files (".datum"): one datum of the datum window as ten lines of text, CR LF after each, every line the
// text of one edit exactly as it stands (no labels, no blanks added or removed), in this order:
//   1 name, 2 scale difference (ppm), 3-5 rotations about X, Y, Z (arc-seconds), 6-8 shifts along X, Y, Z (m),
//   9 semi-major axis a (m), 10 inverse flattening 1/f.
// The seven parameters come before the ellipsoid, unlike the window and the settings file. The file names no
// datum slot, so a file saved from datum A loads into datum B unchanged and the other way round. Nothing in it
// is changed on reading: a datum is taken only whole.
#include <array>
#include <cstdint>

#include "platform/vcl/Types.h"

inline constexpr int DatumFileLineCount = 10;
// The indices (from 0, in the file's order) of the values with a range: the scale difference, the last of the
// three rotations (2 to 4), the semi-major axis and the inverse flattening.
inline constexpr int ScaleLine = 1;
inline constexpr int LastRotationLine = 4;
inline constexpr int SemiMajorAxisLine = 8;
inline constexpr int InverseFlatteningLine = DatumFileLineCount - 1;
// Longer lines are read cut to this many characters.
inline constexpr int DatumFileMaxLineLength = 4096;
// A larger file is refused unread: ten lines of the longest kept are some 40 KiB.
inline constexpr std::uint64_t DatumFileMaxBytes = 64 << 10;

using DatumFileTexts = std::array<String, DatumFileLineCount>;

// Reads a datum file; lines after the tenth are ignored and a byte order mark is dropped. The ten lines must
// hold a datum: a name that is not blank and nine numbers (white space around them allowed, '.' as the decimal
// point, finite as a double) within the ranges of a datum of the Earth: a scale difference within ±1,000 ppm,
// rotations within ±60 arc-seconds, a semi-major axis between 6,000,000 and 7,000,000 m, an inverse flattening
// between 250 and 350 or 0 for a sphere. EConvertError naming the file and the first fault (an empty file, fewer than ten lines,
// the line and field that hold no usable value) when they do not, so that a datum is never taken in part; EFOpenError when the file cannot be read or is larger than DatumFileMaxBytes.
DatumFileTexts ReadDatumFile(const String& fileName);

// Writes the ten texts as a datum file, replacing any file of that name. EFCreateError when it cannot be
// written; an existing file is then left as it was.
void WriteDatumFile(const String& fileName, const DatumFileTexts& texts);

// Why `value` cannot be the datum's value at `index` (from 0, in the file's order): out of the range a datum of
// the Earth holds; empty when it can be. The shifts have no range.
String DatumRangeFault(long double value, int index);

// Why the text typed or read for the datum's value at `index` (from 0, in the file's order) is not one: the quoted
// text and its fault, "\"637813\" is out of range: ...", as a number field refuses it or out of its range; empty
// when it is one.
String DatumValueFault(const String& text, int index);
