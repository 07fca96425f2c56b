/*
 * Formats the base-station entry and appends it to the run's events log, reporting success as a
 * bool.
 */
#include "gnss/BaseStationEventLog.h"

#include "daylogs/DataPaths.h"
#include "daylogs/EventLog.h"
#include "platform/vcl/SysUtils.h"

String BaseStationEventText(int stationId, const TGeodeticPosition& position)
{
    return "NTRIP Base Station #" + IntToStr(stationId) + ": " + BaseStationPositionText(position);
}

bool AppendBaseStationEvent(int stationId, const TGeodeticPosition& position)
{
    if (DataPaths.LogFolder.empty())
        return false;
    // An exception from the log writer becomes false and does not reach the caller.
    try {
        return AppendEventLog(BaseStationEventText(stationId, position), EventsLogFileName());
    } catch (const std::exception&) {
        return false;
    }
}
