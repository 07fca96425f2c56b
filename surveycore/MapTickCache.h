#pragma once
// What the map tick and the survey rows convert with: the datum and both projections of the settings window and
// the vessel shape of the vessel geometry window, read once per realtime run so that a survey keeps one grid
// from start to stop. Which projection is used is the choice boxes' at each use.
#include "platform/vcl/Types.h"

struct TMapTickCache {
    bool Filled = false;

    // Engine texts with WGS-84 first and the local datum second.
    String DatumPair;     // "a f ppm rx ry rz dx dy dz" of WGS-84 (no shift), then of the local datum
    String EllipsoidPair; // "6378137.0 0.0033528106647474 a f"
    String TmParameters;  // "CM RL SF FE FN"

    // The local ellipsoid (f the flattening itself).
    double A = 0;
    double F = 0;
    // Transverse Mercator (degrees, metres).
    double CentralMeridian = 0;
    double ReferenceLatitude = 0;
    double ScaleFactor = 0;
    double FalseEasting = 0;
    double FalseNorthing = 0;
    // Lambert conformal conic (angles in radians).
    double LccFirstParallel = 0;
    double LccSecondParallel = 0;
    double LccOriginLatitude = 0;
    double LccCentralMeridian = 0;
    double LccScaleFactor = 1;
    double LccFalseEasting = 0;
    double LccFalseNorthing = 0;
    // Why Lambert cannot be used in this run (an edit that is no number), or empty.
    String LambertFailure;

    // Vessel symbol (metres): rings around the antenna and the arrow to the bow.
    int RingCount = 0;
    double FirstRadius = 0;
    double RingInterval = 0;
    double BowLength = 0;
    double SideLength = 0;
};
