/*
 * Builds what an event mark says of its position and its line in the events log. MarkPosition
 * takes the last position even after the fix was lost and judges currentness separately on the
 * newest entry; it leaves the grid fields for the caller. EventMarkEntry then adds the note built
 * by EventMarkNote.
 */
#include "surveycore/EventMark.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "surveycore/CurrentFix.h"
#include "surveycore/SurveyLogFile.h"

TMarkPosition MarkPosition(const TFixHistory& fixes, TDateTime now)
{
    TMarkPosition position;
    TStampedFix fix;
    if (!fixes.LastPosition(now, fix))
        return position;
    position.Known = true;
    position.Quality = fix.Quality;
    // The history's times are in days, so the age is multiplied by 86400 to give seconds, and it
    // is never negative.
    position.AgeSeconds = std::max(0.0, (now - fix.PositionTime) * 86400.0);
    position.Latitude = fix.Latitude;
    position.Longitude = fix.Longitude;
    position.Altitude = fix.Altitude;
    TStampedFix newest;
    // This may be false while a position is still known, for instance when the newest entry is a
    // loss or is older than the live limit.
    position.Current = fixes.At(now, newest) && CurrentFix(newest, now);
    return position;
}

String EventMarkNote(const TMarkPosition& position)
{
    if (position.Current)
        return {};
    if (!position.Known)
        return "NO CURRENT FIX, no position";
    // A position the receiver did not measure (estimated, manual, simulated) is named by its kind.
    const String kind = position.Quality > 5 ? FixKindName(position.Quality) + " " : String();
    return "NO CURRENT FIX, " + kind + "position " + std::to_string(std::lround(position.AgeSeconds)) + " s old";
}

String EventMarkEntry(int number, TDateTime when, const TMarkPosition& position, const String& depthHigh,
                      const String& depthLow, double heading)
{
    // Without a grid position, Easting and Northing stay empty rather than 0.00.
    const bool grid = position.Known && position.GridKnown;
    const String note = EventMarkNote(position);
    return "\r\nEvent No:" + std::to_string(number) + ",Date & Time:" + LogDateTime(when) +
           ",Easting:" + (grid ? LogFixed2(position.Easting) : String()) +
           ",Northing:" + (grid ? LogFixed2(position.Northing) : String()) + ",True Depth:" + depthHigh +
           ",True Depth:" + depthLow + ",Heading:" + LogFixed2(heading) + (note.empty() ? "" : "," + note);
}
