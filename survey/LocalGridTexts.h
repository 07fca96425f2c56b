#pragma once
// The engine's parameter texts for a conversion from WGS-84 to the local grid of the GNSS settings window,
// built from its datum and Transverse Mercator edits exactly as typed (no check here).
#include "platform/vcl/Types.h"

// DatumPairText: WGS-84 with no shift, then edSMA edIF edPPM edRX edRY edRZ edSX edSY edSZ.
String WgsToLocalDatumPair();
// EllipsoidPairText: WGS-84, then edSMA edIF.
String WgsToLocalEllipsoidPair();
// TmParameterText: edCM edRL edSF edFE edFN.
String LocalTmParameters();

// The three texts as the edits hold them now, for a conversion that runs where the edits cannot be read (on a
// thread of its own) and that must not change its grid halfway.
struct TLocalGridTexts {
    String DatumPair;
    String TmParameters;
    String EllipsoidPair;
};
TLocalGridTexts LocalGridTextsNow();
