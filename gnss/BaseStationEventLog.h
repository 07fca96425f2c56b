#pragma once
// The base-station entry of the survey's events log: the NTRIP feed notes which reference station its
// corrections came from in the same file as the survey's other events.
#include "gnss/RtcmStation.h"
#include "platform/vcl/Types.h"

// The entry's text: "NTRIP Base Station #" + id + ": " + the position text of BaseStationPositionText.
String BaseStationEventText(int stationId, const TGeodeticPosition& position);

// Appends the entry through the shared events-log writer (AppendEventLog) to the run's events log
// (EventsLogFileName: the start-up day's LOG folder, so a station seen after midnight is kept with the
// survey's other events). Nothing is written before the run's paths are set (InitDataPaths). Returns true
// when the entry was written; failures are silent otherwise.
bool AppendBaseStationEvent(int stationId, const TGeodeticPosition& position);
