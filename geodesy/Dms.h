#pragma once
// Angle texts in degrees-minutes-seconds (DMS), degrees-decimal-minutes (DM) and decimal degrees (D).
//
// DMS text: "D  M  S.ssss", DM text: "D  M.mmmmmm", fields separated by white space (written with two blanks).
// The sign of the angle stands on the degrees only; minutes and seconds are written without sign. A negative
// angle above −1° writes its degrees as "-0", and a degree field "-0" reads back as negative, so such angles
// keep their sign through the texts.
#include <optional>

#include "platform/vcl/Types.h"

// Reads a D, DM or DMS text into decimal degrees ("%Lf" up to three times): d ± m/60 ± s/3600, the minutes
// and seconds subtracted when the degree field carries a minus sign (also "-0"). Minutes and seconds are not
// limited to below 60. A text without a leading number gives 0.
long double ParseDms(const String& text);

// Writes decimal degrees as DMS (selector exactly "DMS" or "dms"; seconds with USec decimals) or DM ("DM" or
// "dm"; minutes with UMin decimals), fields separated by two blanks, whole degrees and minutes in the general
// form. A field that rounds to 60 is written as 60 (nothing is carried into the next field). Any other selector
// gives the empty text. The decimals are read from the engine settings at each call.
String FormatDms(long double value, const String& selector);

// The three forms of an angle text, by how many numbers it starts with: one (D), two (DM) or three (DMS).
enum class AngleForm { Degrees, DegreesMinutes, DegreesMinutesSeconds };

// How many numbers an angle text starts with, up to the three of a DMS text; 0 for a text without a number.
int AngleFieldCount(const String& text);

// The form that follows a latitude/longitude pair's in the cycle D -> DM -> DMS -> D. The pair is in DMS form
// when either text holds three numbers, in DM form when either holds exactly two, else in D form. Nothing when
// neither text holds a number.
std::optional<AngleForm> NextPairForm(const String& latitude, const String& longitude);

// An angle text (D, DM or DMS, read with ParseDms) rewritten in `form`: decimal degrees fixed with
// `degreeDecimals` decimals, or the FormatDms text of its value rounded to 15 significant digits.
String AngleTextInForm(const String& text, AngleForm form, int degreeDecimals);
