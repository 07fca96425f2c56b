#pragma once
// The engine's parameter texts for a conversion from WGS-84 to the local grid of the GNSS settings window,
// built from its datum and Transverse Mercator edits exactly as typed (no check here).
#include <optional>

#include "geodesy/PointChains.h"
#include "platform/vcl/Types.h"

// DatumPairText: WGS-84 with no shift, then edSMA edIF edPPM edRX edRY edRZ edSX edSY edSZ.
String WgsToLocalDatumPair();
// EllipsoidPairText: WGS-84, then edSMA edIF.
String WgsToLocalEllipsoidPair();
// TmParameterText: edCM edRL edSF edFE edFN.
String LocalTmParameters();

// The conversion of the three texts as the edits hold them now (PrepareGeoToGrid), for a conversion of many
// points that runs where the edits cannot be read (on a thread of its own) and must not change its grid halfway.
std::optional<TGridConversion> LocalGridConversionNow();
