#pragma once
// The engine's parameter texts and the datum selectors, read from and written to the edits of Zentova's
// windows at the moment of the call. One function serves every tab: the handlers pass the edits.
//
// Handlers pass datum A's name edit `TargetDatumName` and datum B's `SourceDatumName` of the datum window, and
// a tab's two selectors in the order the conversion needs (the grid side's selector first for the ellipsoid of
// a Transverse Mercator conversion). Names compare exactly, case-sensitive.
#include "platform/vcl/Types.h"

class TEdit;

// DatumPairText of the datums the two selectors name (see ComposeDatumPair in geodesy/ParameterTexts.h), from
// datum A's edits a, 1/f, ppm, rx, ry, rz, dx, dy, dz (`WGSa` ... `WGSdz`) and datum B's (`LOCa` ... `LOCdz`).
// The empty text when a selector names neither datum; EConvertError when a chosen 1/f edit is not a number.
String ComposeDatumPair(TEdit* nameA, TEdit* nameB, TEdit* first, TEdit* second,
                        TEdit* aA, TEdit* f_1A, TEdit* mA, TEdit* rxA, TEdit* ryA, TEdit* rzA, TEdit* dxA,
                        TEdit* dyA, TEdit* dzA,
                        TEdit* aB, TEdit* f_1B, TEdit* mB, TEdit* rxB, TEdit* ryB, TEdit* rzB, TEdit* dxB,
                        TEdit* dyB, TEdit* dzB);

// EllipsoidPairText "a1 f1 a2 f2" of the datums the two selectors name, from `WGSa`, `WGSf_1`, `LOCa`, `LOCf_1`.
String ComposeEllipsoidPair(TEdit* nameA, TEdit* nameB, TEdit* first, TEdit* second, TEdit* WGSa, TEdit* WGSf_1,
                            TEdit* LOCa, TEdit* LOCf_1);

// TmParameterText from the edits `CM`, `RL` (D, DM or DMS texts), `SF`, `FE`, `FN`.
String ComposeTmParameters(TEdit* CM, TEdit* RL, TEdit* SF, TEdit* FE, TEdit* FN);

// A selector click: the selector shows name A unless it already does, then name B. Repeated clicks alternate;
// a selector showing the placeholder shows name A after the first. The colour is left alone.
void ToggleDatumName(TEdit* selector, TEdit* nameA, TEdit* nameB);

// The selector takes the colour of the name edit whose text it shows (A tested first), or clRed.
void ColorDatumSelector(TEdit* selector, TEdit* nameA, TEdit* nameB);

// Shows a latitude/longitude pair of edits in the next form of D -> DM -> DMS -> D (NextPairForm): decimal
// degrees with the UDeg decimals, DM and DMS texts as FormatDms writes them. Both move together, and nothing
// changes when neither holds a number. The point of each edit stays as it was typed (ShownAngles.h).
// EConvertError when UDeg is not an integer, before either edit changes.
void ToggleAngleFormat(TEdit* latitude, TEdit* longitude);

// Fills the TM parameter edits from section "UTM" of the settings file; a missing file, section or key
// empties its edit. Never fails.
void LoadTmParameters(TEdit* CM, TEdit* RL, TEdit* SF, TEdit* FE, TEdit* FN);

// Writes the five edit texts to section "UTM" of the settings file. EIniFileException when it cannot be written.
void SaveTmParameters(TEdit* CM, TEdit* RL, TEdit* SF, TEdit* FE, TEdit* FN);
