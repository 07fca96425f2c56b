/*
 * Applies the age rule to each timestamp of the run.
 */
#include "surveycore/LiveValues.h"

bool LiveAt(TDateTime taken, TDateTime now)
{
    // Days are converted to seconds; a value exactly 2 s old is still live.
    return taken != 0 && (now - taken) * 86400.0 <= LiveValueMaxAgeSeconds;
}

TLiveStates LiveStates(const TLiveSources& sources, TDateTime now)
{
    return {LiveAt(sources.Fix, now), LiveAt(sources.Depth, now), LiveAt(sources.Speed, now)};
}
