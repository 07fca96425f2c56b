#pragma once
// Angle texts in degrees-minutes-seconds (DMS), degrees-decimal-minutes (DM) and decimal degrees (D).
//
// DMS text: "D  M  S.ssss", DM text: "D  M.mmmmmm", fields separated by white space (written with two blanks).
// The sign of the angle stands on the degrees only; minutes and seconds are written without sign. A negative
// angle above −1° writes its degrees as "-0", and a degree field "-0" reads back as negative, so such angles
// keep their sign through the texts.
#include <optional>

#include "geodesy/AngleReading.h"
#include "platform/vcl/Types.h"

// Writes decimal degrees as DMS (selector exactly "DMS" or "dms"; seconds with USec decimals) or DM ("DM" or
// "dm"; minutes with UMin decimals), fields separated by two blanks, whole degrees and minutes in the general
// form. A field that rounds to 60 carries into the field before it ("10  59  59.99999" with 4 decimals is
// "11  0  0.0000"), so every text reads back as an angle. Any other selector
// gives the empty text. The decimals are read from the engine settings at each call.
String FormatDms(long double value, const String& selector);
// The same with `decimals` decimals of the last field, whatever the settings.
String FormatDms(long double value, const String& selector, int decimals);

// The three forms of an angle text, by how many numbers it starts with: one (D), two (DM) or three (DMS).
enum class AngleForm { Degrees, DegreesMinutes, DegreesMinutesSeconds };

// How many numbers an angle text holds (ReadAngleText: 1 to 3); 0 for a text that is no angle.
int AngleFieldCount(const String& text);

// The form that follows a latitude/longitude pair's in the cycle D -> DM -> DMS -> D. The pair is in DMS form
// when either text holds three numbers, in DM form when either holds exactly two, else in D form. Nothing when
// neither text holds a number.
std::optional<AngleForm> NextPairForm(const String& latitude, const String& longitude);

// An angle text (read with ReadAngleText on its axis, hemisphere letters included) rewritten in `form`: decimal
// degrees fixed with `degreeDecimals` decimals, or the FormatDms text of its value rounded to 15 significant
// digits. A text that is no angle stays as it is.
String AngleTextInForm(const String& text, AngleAxis axis, AngleForm form, int degreeDecimals);
