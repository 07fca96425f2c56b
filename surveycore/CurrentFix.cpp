/*
 * Decides whether a stamped fix is current by joining the Known flag, a measured GGA quality and
 * the live-age rule, and names each GGA quality for display.
 */
#include "surveycore/CurrentFix.h"

#include <string>

#include "surveycore/LiveValues.h"

bool MeasuredFixQuality(int quality)
{
    // Quality 0 and qualities 6 to 8 fail here.
    return quality >= 1 && quality <= 5;
}

bool CurrentFix(const TStampedFix& fix, TDateTime now)
{
    return fix.Known && MeasuredFixQuality(fix.Quality) && LiveAt(fix.Time, now);
}

String FixKindName(int quality)
{
    switch (quality) {
    case 0:
        return "No Fix";
    case 1:
        return "GPS";
    case 2:
        return "DGPS";
    case 3:
        return "PPS";
    case 4:
        return "RTK Fix";
    case 5:
        return "RTK Float";
    case 6:
        return "Estimated";
    case 7:
        return "Manual";
    case 8:
        return "Simulation";
    default:
        // Any quality outside 0 to 8, for instance 9, shows as "Fix:9".
        return "Fix:" + std::to_string(quality);
    }
}
