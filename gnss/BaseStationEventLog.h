#pragma once
// The base-station entry of the day's events log ("<date> Events.log" in the LOG folder of today's day
// folder, the file the program's other event writers append to).
#include "gnss/RtcmStation.h"
#include "platform/vcl/Types.h"

// The entry: "Auto Event:", TAB, the stamp "yyyy-mm-dd hhnnss000", TAB, "NTRIP Base Station #" + id + ": " +
// the position text of BaseStationPositionText.
String BaseStationEventLine(TDateTime when, int stationId, const TGeodeticPosition& position);

// Appends the entry for `when` to the events log of that day: DataRoot() + "yyyy-mm-dd/LOG/" + "yyyy-mm-dd
// Events.log". The LOG folder path is made at this moment; when the folder does not exist nothing is written
// (it is not created here). The file is read whole, the entry added as its last line, and written back whole
// with every line ended by CR LF; lines already there (empty ones too) keep their order. A file that exists
// but cannot be read is left alone, so a failed read never wipes the day's log. Returns true when the entry
// was written; failures are silent otherwise.
bool AppendBaseStationEvent(TDateTime when, int stationId, const TGeodeticPosition& position);
