#pragma once
// The RTCM parsing report: a plain-text account of the correction bytes the NTRIP client holds (which messages
// arrived and how often, the base station's identity, position and descriptors, the constellations and signals
// of the stream, the vessel position uploaded to the caster, and the distance and bearing to the base).
// No window here: uRTCMParsing shows the lines.
#include <vector>

#include "gnss/RtcmLiveDecoder.h"
#include "gnss/RtcmStation.h"
#include "platform/vcl/Types.h"

// The position the NTRIP client uploads (its Latitude, Longitude, Altitude, UseManualPosition).
struct TRtcmVesselPosition {
    double Latitude = 0;   // degrees, south negative
    double Longitude = 0;  // degrees, west negative
    double Altitude = 0;   // metres
    bool UseManualPosition = false;
};

// The report of `buffer` (raw received bytes, newest last), made at local time `when`, as lines. Only
// CRC-valid frames are read. When the report finds a plausible station position that `base` does not hold
// (another id, a move of more than 0.00001 degree, or `base` still at latitude and longitude 0), AddLog gets
// its BaseStationText and `base` remembers it; the report writes nothing into the events log.
std::vector<String> BuildRTCMReport(const String& buffer, const TRtcmVesselPosition& vessel, TDateTime when,
                                    TRtcmBaseStation& base, const TRtcmLogEvent& AddLog);

// "GMT+03:00" for 180 minutes east of UTC, "GMT-05:00" for -300.
String GmtOffsetText(int minutesEast);
// The standard-time offset of the computer's time zone (daylight saving not applied), in minutes east of UTC.
int StandardTimeZoneMinutes();

// Great-circle distance in metres on a sphere of radius 6371000 m (haversine) between two points given in
// degrees (latitude, longitude).
double BaselineDistance(double lat1, double lon1, double lat2, double lon2);
// Initial bearing in degrees, 0 (north) to below 360 clockwise, from point 1 towards point 2 on the sphere.
double BaselineBearing(double lat1, double lon1, double lat2, double lon2);
