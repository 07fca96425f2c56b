#pragma once
// The one rule of a current fix, which the surface file and the event marks follow: a fix the receiver measured
// (GGA quality 1 to 5) read no longer ago than a live value may be. Quality 6 (estimated, dead reckoning),
// 7 (manual input) and 8 (simulation) place the vessel where nobody measured it: such a fix keeps its position
// and quality in the coordinates log, and is no current fix.
#include "platform/vcl/Types.h"
#include "surveycore/FixHistory.h"

// True for a GGA quality of a measured fix.
bool MeasuredFixQuality(int quality);

// True when `fix` is current at `now`: known, measured and live.
bool CurrentFix(const TStampedFix& fix, TDateTime now);

// The kind of fix a GGA quality names, as the map's box shows it.
String FixKindName(int quality);
