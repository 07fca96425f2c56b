#pragma once
// The reference station of an RTCM 3 correction stream: messages 1005 and 1006 (antenna reference point,
// 1006 with the antenna height), its geographic position, and the station the program remembers so that a
// change of base station can be noted.
#include <optional>

#include "gnss/Rtcm3Frame.h"
#include "platform/vcl/Types.h"

// Payload bytes up to the end of ECEF Z; 1006 adds two bytes of antenna height.
constexpr int RtcmStationArpBytes = 19;
constexpr int RtcmStationArpHeightBytes = 21;

// Fields of a 1005/1006 message (bit layout of RTCM 10403: 12-bit number, 12-bit station id, 6-bit ITRF
// realisation year, four indicator bits, three 38-bit two's complement coordinates in 0.0001 m).
struct TRtcmStationArp {
    int MessageNumber = 0;  // 1005 or 1006
    int StationId = 0;
    int ItrfYear = 0;  // the 6-bit field; the realisation year is 2000 + field when > 0
    bool Gps = false, Glonass = false, Galileo = false;
    bool ReferenceStationIndicator = false;  // set: non-physical (computed) reference station
    double X = 0, Y = 0, Z = 0;              // ECEF of the antenna reference point, metres
    bool HasAntennaHeight = false;           // a 1006 long enough to carry it
    double AntennaHeight = 0;                // metres above the marker
};

// Decodes a 1005 or 1006 frame of at least 19 payload bytes; nothing for any other frame.
std::optional<TRtcmStationArp> DecodeStationArp(const TRtcm3Frame& frame);

// A 38-bit two's complement field: the low 6 bits of payload byte `first` and the four bytes after it, times
// 0.0001, in metres. All 38 bits set give -0.0001.
double Rtcm38BitCoordinate(const TRtcm3Frame& frame, int first);

// True when the distance of (X, Y, Z) from the earth's centre lies strictly between 6000000 and 7000000
// metres: a position a base station can have. Anything else is a misread message.
bool PlausibleEcefRadius(double X, double Y, double Z);

struct TGeodeticPosition {
    double Latitude = 0;   // degrees, north positive
    double Longitude = 0;  // degrees, east positive, -180..180
    double Height = 0;     // metres above the ellipsoid
};

// WGS-84 geodetic latitude, longitude (degrees) and ellipsoidal height (metres) of an ECEF point (metres),
// by ten fixed rounds of the latitude iteration phi = atan2(Z + e2 N sin phi, p) from atan2(Z, (1 - e2) p);
// a = 6378137, f = 1/298.257223563, pi = 3.141592653589793. Converges to well below a millimetre near the
// earth's surface; not meant for points far from it. On the polar axis (p = 0) the height is |Z| - b.
// This is the stream's own conversion, independent of the geodetic engine's.
TGeodeticPosition EcefToWgs84(double X, double Y, double Z);

// The remembered reference station, shared by the live decoder and the parsing report. Starts at id 0,
// latitude 0, longitude 0.
struct TRtcmBaseStation {
    int LastBaseStationId = 0;
    double LastBaseLatitude = 0;   // degrees
    double LastBaseLongitude = 0;  // degrees
    double LastBaseHeight = 0;     // metres, stored only; never compared

    // True when the station id differs, or the latitude or longitude moved by more than 0.00001 degree.
    bool Differs(int stationId, const TGeodeticPosition& position) const;
    void Remember(int stationId, const TGeodeticPosition& position);
};

// The log text of a base station: "Base #2401: 41.01234567, 28.98765432, 45.68m" (latitude and longitude
// fixed with 12 significant digits and 8 decimals, height 10 digits and 2 decimals).
String BaseStationText(int stationId, const TGeodeticPosition& position);
// The position part of that text: "41.01234567, 28.98765432, 45.68m".
String BaseStationPositionText(const TGeodeticPosition& position);
