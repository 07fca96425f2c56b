#include "gnss/RtcmStation.h"

#include <cmath>
#include <cstdint>

#include "platform/vcl/SysUtils.h"

namespace {

constexpr double Pi = 3.141592653589793;
constexpr double SemiMajorAxis = 6378137.0;
constexpr double Flattening = 1.0 / 298.257223563;
constexpr double EccentricitySquared = 2 * Flattening - Flattening * Flattening;
constexpr double MinimumRadius = 6000000.0;
constexpr double MaximumRadius = 7000000.0;
constexpr double PositionChangeDegrees = 0.00001;

double PrimeVerticalRadius(double phi)
{
    const double s = std::sin(phi);
    return SemiMajorAxis / std::sqrt(1 - EccentricitySquared * s * s);
}

}  // namespace

double Rtcm38BitCoordinate(const TRtcm3Frame& frame, int first)
{
    int64_t value = frame.Byte(first) & 0x3F;
    for (int k = 1; k <= 4; ++k)
        value = (value << 8) | frame.Byte(first + k);
    if (value & (int64_t(1) << 37))
        value -= int64_t(1) << 38;
    return static_cast<double>(value) * 0.0001;
}

std::optional<TRtcmStationArp> DecodeStationArp(const TRtcm3Frame& frame)
{
    if ((frame.MessageNumber != 1005 && frame.MessageNumber != 1006) || frame.Length < RtcmStationArpBytes)
        return std::nullopt;
    TRtcmStationArp arp;
    arp.MessageNumber = frame.MessageNumber;
    arp.StationId = frame.StationId();
    arp.ItrfYear = static_cast<int>(frame.Byte(3) >> 2);
    arp.Gps = frame.Byte(3) & 0x02;
    arp.Glonass = frame.Byte(3) & 0x01;
    arp.Galileo = frame.Byte(4) & 0x80;
    arp.ReferenceStationIndicator = frame.Byte(4) & 0x40;
    arp.X = Rtcm38BitCoordinate(frame, 4);
    arp.Y = Rtcm38BitCoordinate(frame, 9);
    arp.Z = Rtcm38BitCoordinate(frame, 14);
    if (frame.MessageNumber == 1006 && frame.Length >= RtcmStationArpHeightBytes) {
        arp.HasAntennaHeight = true;
        arp.AntennaHeight = static_cast<double>((frame.Byte(19) << 8) | frame.Byte(20)) * 0.0001;
    }
    return arp;
}

bool PlausibleEcefRadius(double X, double Y, double Z)
{
    const double r = std::sqrt(X * X + Y * Y + Z * Z);
    return r > MinimumRadius && r < MaximumRadius;
}

TGeodeticPosition EcefToWgs84(double X, double Y, double Z)
{
    const double p = std::sqrt(X * X + Y * Y);
    double phi = std::atan2(Z, (1 - EccentricitySquared) * p);
    for (int round = 0; round < 10; ++round)
        phi = std::atan2(Z + EccentricitySquared * PrimeVerticalRadius(phi) * std::sin(phi), p);
    TGeodeticPosition position;
    position.Latitude = phi * 180 / Pi;
    position.Longitude = std::atan2(Y, X) * 180 / Pi;
    const double n = PrimeVerticalRadius(phi);
    // p / cos(phi) - N breaks down on the axis, where cos(phi) is only rounding noise.
    position.Height = p > 0 ? p / std::cos(phi) - n : std::fabs(Z) - n * (1 - EccentricitySquared);
    return position;
}

bool TRtcmBaseStation::Differs(int stationId, const TGeodeticPosition& position) const
{
    return stationId != LastBaseStationId ||
           std::fabs(position.Latitude - LastBaseLatitude) > PositionChangeDegrees ||
           std::fabs(position.Longitude - LastBaseLongitude) > PositionChangeDegrees;
}

void TRtcmBaseStation::Remember(int stationId, const TGeodeticPosition& position)
{
    LastBaseStationId = stationId;
    LastBaseLatitude = position.Latitude;
    LastBaseLongitude = position.Longitude;
    LastBaseHeight = position.Height;
}

String BaseStationPositionText(const TGeodeticPosition& position)
{
    return FloatToStrF(position.Latitude, ffFixed, 12, 8) + ", " + FloatToStrF(position.Longitude, ffFixed, 12, 8) +
           ", " + FloatToStrF(position.Height, ffFixed, 10, 2) + "m";
}

String BaseStationText(int stationId, const TGeodeticPosition& position)
{
    return "Base #" + IntToStr(stationId) + ": " + BaseStationPositionText(position);
}
