#pragma once
// The live base-station decoder of the NTRIP feed: the settings window hands it every received chunk; it finds
// the RTCM 3 station messages 1005/1006 in them and notes a change of base station.
//
// Use from the window's data handler, after noting the time and copying the chunk to the output port:
//     Decoder.DecodeChunk(Data, Length, BaseStation, [this](const String& s) { AddLog(s); });
// where BaseStation is the window's remembered station (TRtcmBaseStation: LastBaseStationId, ...), shared
// with the RTCM parsing report.
#include <functional>

#include "gnss/Rtcm3Frame.h"
#include "gnss/RtcmStation.h"

// A line for the window's log (the window puts the time of day in front).
using TRtcmLogEvent = std::function<void(const String& Text)>;

class TRtcmLiveDecoder {
public:
    // For every CRC-valid 1005/1006 frame completed by this chunk (a frame may start in an earlier chunk) whose
    // position is plausible (PlausibleEcefRadius) and names another station than `base`, or the same one
    // moved by more than 0.00001 degree (TRtcmBaseStation::Differs): AddLog(BaseStationText(...)), the
    // events-log entry of AppendBaseStationEvent (failures ignored), and `base` remembers the station.
    // Everything else is skipped silently. Data may be null when Length <= 0.
    void DecodeChunk(const char* Data, int Length, TRtcmBaseStation& base, const TRtcmLogEvent& AddLog);

    // Forgets a partial frame held from the last chunk (for a new connection).
    void Reset() { FFramer.Clear(); }

private:
    TRtcm3Framer FFramer;
};
