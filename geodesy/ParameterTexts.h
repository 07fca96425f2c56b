#pragma once
// The engine's parameter texts built from the texts that `Zentova`'s windows hold: the two datums of the datum
// window, the datum selectors of a conversion tab and the Transverse Mercator parameters.
//
// These functions take the texts as they stand in the edits at the moment of a conversion; the window side
// (transform/ParameterBuilders.h) reads the edits and calls them. Names are compared exactly (case-sensitive).
#include <optional>

#include "platform/vcl/Types.h"

// The nine parameter texts of one datum as typed: semi-major axis a (m), inverse flattening 1/f, scale
// difference (ppm), rotations rx, ry, rz (arc-seconds) and translations dx, dy, dz (m), all to WGS-84.
struct DatumParameterTexts {
    String a, f_1, m, rx, ry, rz, dx, dy, dz;
};

enum class DatumChoice { A, B };

// Which datum each of a tab's two selectors names, or nothing when either names neither datum. The first
// case that holds wins: (A, B), (B, A), (A, A), (B, B); so with two equal names the pair is always (A, B).
struct DatumOrder {
    DatumChoice First, Second;
};
std::optional<DatumOrder> SelectedDatumOrder(const String& nameA, const String& nameB, const String& first,
                                             const String& second);

// DatumPairText of the datums the two selectors name, in selector order: per datum its a text as typed, its
// flattening f = 1 / StrToFloat(1/f text) in general form (0 for a sphere, whose 1/f is written 0), then its ppm, rx, ry, rz, dx, dy, dz texts as typed;
// one blank between fields. The empty text when a selector names no datum. A 1/f text that is not a number
// raises EConvertError, as does one of 1 or less other than 0; the other texts are passed on unchecked.
String ComposeDatumPair(const String& nameA, const String& nameB, const String& first, const String& second,
                        const DatumParameterTexts& datumA, const DatumParameterTexts& datumB);

// EllipsoidPairText "a1 f1 a2 f2" of the datums the two selectors name, chosen as ComposeDatumPair chooses;
// f = 1 / StrToFloat(1/f text) in general form, 0 for a sphere. The empty text when a selector names no datum.
String ComposeEllipsoidPair(const String& nameA, const String& nameB, const String& first, const String& second,
                            const String& aA, const String& f_1A, const String& aB, const String& f_1B);

// TmParameterText "CM RL SF FE FN": the central meridian and reference latitude (D, DM or DMS texts, read by
// ParseDms: 0 when they are no angle, which the callers refuse first) as decimal degrees in general form, then
// the scale factor, false easting and false northing texts as typed.
String ComposeTmParameters(const String& cm, const String& rl, const String& sf, const String& fe,
                           const String& fn);
