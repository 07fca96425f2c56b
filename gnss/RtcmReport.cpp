#include "gnss/RtcmReport.h"

#include <cmath>
#include <ctime>
#include <map>

#include "gnss/Rtcm3Frame.h"
#include "gnss/RtcmMessageNames.h"
#include "platform/vcl/SysUtils.h"

namespace {

constexpr double Pi = 3.141592653589793;
constexpr double EarthRadius = 6371000.0;
// Text fields of the descriptor messages are at most 31 characters.
constexpr unsigned MaxDescriptorText = 32;

double Radians(double degrees) { return degrees * Pi / 180; }

// What the scan of the buffer found; later frames overwrite earlier values.
struct TReportState {
    int StationId = 0;
    bool ArpDecoded = false;  // a 1005/1006 was decoded; the indicators below are its
    int ItrfYear = 0;
    bool Gps = false, Glonass = false, Galileo = false, ReferenceStationIndicator = false;
    double X = 0, Y = 0, Z = 0;
    bool PositionValid = false;
    TGeodeticPosition Position;
    double AntennaHeight = 0;
    String AntennaType, AntennaSerial;
    int SetupId = 0;
    String ReceiverType, ReceiverFirmware, ReceiverSerial;
    bool SysGps = false, SysGlonass = false, SysGalileo = false, SysBeiDou = false, SysQzss = false,
         SysSbas = false, SysNavic = false;
    bool L1 = false, L2 = false, L5 = false, G1 = false, G2 = false, E1 = false, E5 = false, B1 = false,
         B2 = false;
    std::map<int, int> Counts;
    int Total = 0;
};

// `count` payload bytes from `first` as 8-bit characters.
String PayloadText(const TRtcm3Frame& frame, int first, int count)
{
    return String(reinterpret_cast<const char*>(frame.Payload + first), static_cast<size_t>(count));
}

// A counted text at the cursor of a 1033: the count byte, then that many characters when 0 < count < 32 and
// they lie in the payload (else `text` stays and the cursor stays after the count byte).
void ReadCountedText(const TRtcm3Frame& frame, int& p, String& text)
{
    if (p >= frame.Length)
        return;
    const int count = static_cast<int>(frame.Byte(p++));
    if (count > 0 && static_cast<unsigned>(count) < MaxDescriptorText && count + p <= frame.Length) {
        text = PayloadText(frame, p, count);
        p += count;
    }
}

void DecodeArp(const TRtcm3Frame& frame, TReportState& state, std::vector<String>& lines)
{
    const auto arp = DecodeStationArp(frame);
    if (!arp)
        return;
    state.ArpDecoded = true;
    state.StationId = arp->StationId;
    state.ItrfYear = arp->ItrfYear;
    state.Gps = arp->Gps;
    state.Glonass = arp->Glonass;
    state.Galileo = arp->Galileo;
    state.ReferenceStationIndicator = arp->ReferenceStationIndicator;
    state.X = arp->X;
    state.Y = arp->Y;
    state.Z = arp->Z;
    if (PlausibleEcefRadius(arp->X, arp->Y, arp->Z)) {
        state.Position = EcefToWgs84(arp->X, arp->Y, arp->Z);
        state.PositionValid = true;
    } else {
        lines.push_back("  WARNING: ECEF magnitude invalid - parsing may be incorrect!");
    }
    if (arp->HasAntennaHeight)
        state.AntennaHeight = arp->AntennaHeight;
}

void DecodeAntennaDescriptor(const TRtcm3Frame& frame, TReportState& state)
{
    if (frame.Length >= 3)
        state.StationId = frame.StationId();
    const int n = static_cast<int>(frame.Byte(3));
    if (n > 0 && static_cast<unsigned>(n) < MaxDescriptorText && n + 3 < frame.Length)
        state.AntennaType = PayloadText(frame, 4, n);
    if (frame.MessageNumber != 1008)
        return;
    const int m = static_cast<int>(frame.Byte(5 + n));
    if (m > 0 && static_cast<unsigned>(m) < MaxDescriptorText && 6 + n + m <= frame.Length)
        state.AntennaSerial = PayloadText(frame, 6 + n, m);
}

void DecodeReceiverDescriptor(const TRtcm3Frame& frame, TReportState& state)
{
    if (frame.Length >= 3)
        state.StationId = frame.StationId();
    int p = 3;
    ReadCountedText(frame, p, state.AntennaType);
    if (p < frame.Length)
        state.SetupId = static_cast<int>(frame.Byte(p++));
    ReadCountedText(frame, p, state.AntennaSerial);
    ReadCountedText(frame, p, state.ReceiverType);
    ReadCountedText(frame, p, state.ReceiverFirmware);
    ReadCountedText(frame, p, state.ReceiverSerial);
}

bool InRange(int n, int first, int last) { return n >= first && n <= last; }

void SetSignalFlags(int n, TReportState& s)
{
    if (InRange(n, 1001, 1004) || InRange(n, 1071, 1077)) {
        s.SysGps = s.L1 = true;
        s.L2 = s.L2 || n >= 1003;
        s.L5 = s.L5 || n >= 1071;
    } else if (InRange(n, 1009, 1012) || InRange(n, 1081, 1087)) {
        s.SysGlonass = s.G1 = true;
        s.G2 = s.G2 || n >= 1011;
    } else if (InRange(n, 1091, 1097)) {
        s.SysGalileo = s.E1 = s.E5 = true;
    } else if (InRange(n, 1121, 1127)) {
        s.SysBeiDou = s.B1 = s.B2 = true;
    } else if (InRange(n, 1111, 1117)) {
        s.SysQzss = true;
    } else if (InRange(n, 1101, 1107)) {
        s.SysSbas = true;
    } else if (InRange(n, 1131, 1137)) {
        s.SysNavic = true;
    }
}

// "GPS: L1 L2": the constellation name and the names of its set signals, one blank between.
String SignalLine(const char* system, std::initializer_list<std::pair<bool, const char*>> signals)
{
    String line = String(system) + ":";
    for (const auto& [set, name] : signals)
        if (set)
            line += String(" ") + name;
    return line;
}

// Degrees and minutes of a GGA field, formatted separately: 40.9999999 gives "4060.0000".
String GgaDegreesMinutes(double value, const char* format)
{
    const double magnitude = std::fabs(value);
    const double degrees = std::floor(magnitude);
    return Format(format, degrees, (magnitude - degrees) * 60);
}

void AddStationSection(const TReportState& s, std::vector<String>& lines)
{
    lines.push_back("ANTENNA REFERENCE POINT (ARP)");
    lines.push_back(StringOfChar('-', 29));
    if (s.StationId > 0)
        lines.push_back("Station ID: " + IntToStr(s.StationId));
    if (s.ItrfYear > 0)
        lines.push_back("ITRF Realization: " + IntToStr(2000 + s.ItrfYear));
    if (s.Gps || s.Glonass || s.Galileo) {
        String systems;
        for (const auto& [set, name] : {std::pair{s.Gps, "GPS"}, {s.Glonass, "GLONASS"}, {s.Galileo, "Galileo"}})
            if (set)
                systems += (systems.empty() ? "" : " ") + String(name);
        lines.push_back("Station Systems: " + systems);
    }
    // Indicator 0 is a real, physical reference station; 1 a computed (virtual) one.
    if (s.ArpDecoded && !s.ReferenceStationIndicator)
        lines.push_back("Reference Station: Physical (not virtual)");
    if (s.PositionValid) {
        lines.push_back("");
        lines.push_back("ECEF Coordinates:");
        lines.push_back("  X: " + FloatToStrF(s.X, ffFixed, 15, 4) + " m");
        lines.push_back("  Y: " + FloatToStrF(s.Y, ffFixed, 15, 4) + " m");
        lines.push_back("  Z: " + FloatToStrF(s.Z, ffFixed, 15, 4) + " m");
        lines.push_back("");
        lines.push_back("Geographic Coordinates (WGS84):");
        lines.push_back("  Latitude:  " + FloatToStrF(s.Position.Latitude, ffFixed, 15, 8) + " deg");
        lines.push_back("  Longitude: " + FloatToStrF(s.Position.Longitude, ffFixed, 15, 8) + " deg");
        lines.push_back("  Altitude:  " + FloatToStrF(s.Position.Height, ffFixed, 15, 3) + " m");
    }
    if (s.AntennaHeight > 0) {
        lines.push_back("");
        lines.push_back("Antenna Height (ARP to marker): " + FloatToStrF(s.AntennaHeight, ffFixed, 10, 4) + " m");
    }
}

void AddDescriptorSections(const TReportState& s, std::vector<String>& lines)
{
    if (!s.AntennaType.empty() || !s.AntennaSerial.empty()) {
        lines.push_back("");
        lines.push_back("ANTENNA DESCRIPTOR");
        lines.push_back(StringOfChar('-', 18));
        if (!s.AntennaType.empty())
            lines.push_back("Antenna Type: " + s.AntennaType);
        if (!s.AntennaSerial.empty())
            lines.push_back("Antenna Serial: " + s.AntennaSerial);
        if (s.SetupId > 0)
            lines.push_back("Setup ID: " + IntToStr(s.SetupId));
    }
    if (!s.ReceiverType.empty() || !s.ReceiverFirmware.empty() || !s.ReceiverSerial.empty()) {
        lines.push_back("");
        lines.push_back("RECEIVER & ANTENNA DESCRIPTORS");
        lines.push_back(StringOfChar('-', 30));
        if (!s.ReceiverType.empty())
            lines.push_back("Receiver Type: " + s.ReceiverType);
        if (!s.ReceiverFirmware.empty())
            lines.push_back("Receiver Firmware: " + s.ReceiverFirmware);
        if (!s.ReceiverSerial.empty())
            lines.push_back("Receiver Serial: " + s.ReceiverSerial);
    }
}

void AddSignalsSection(const TReportState& s, std::vector<String>& lines)
{
    if (!(s.SysGps || s.SysGlonass || s.SysGalileo || s.SysBeiDou || s.SysQzss || s.SysSbas || s.SysNavic))
        return;
    lines.push_back("");
    lines.push_back("SIGNALS AVAILABLE");
    lines.push_back(StringOfChar('-', 17));
    if (s.SysGps)
        lines.push_back(SignalLine("GPS", {{s.L1, "L1"}, {s.L2, "L2"}, {s.L5, "L5"}}));
    if (s.SysGlonass)
        lines.push_back(SignalLine("GLONASS", {{s.G1, "G1"}, {s.G2, "G2"}}));
    if (s.SysGalileo)
        lines.push_back(SignalLine("Galileo", {{s.E1, "E1"}, {s.E5, "E5"}}));
    if (s.SysBeiDou)
        lines.push_back(SignalLine("BeiDou", {{s.B1, "B1"}, {s.B2, "B2"}}));
    if (s.SysQzss)
        lines.push_back("QZSS");
    if (s.SysSbas)
        lines.push_back("SBAS");
    if (s.SysNavic)
        lines.push_back("NavIC/IRNSS");
}

void AddDistanceLines(const TRtcmVesselPosition& vessel, const TGeodeticPosition& base, std::vector<String>& lines)
{
    const double d = BaselineDistance(vessel.Latitude, vessel.Longitude, base.Latitude, base.Longitude);
    if (d < 1000)
        lines.push_back("Distance to Base: " + FloatToStrF(d, ffFixed, 10, 1) + " m");
    else
        lines.push_back("Distance to Base: " + FloatToStrF(d / 1000, ffFixed, 10, 2) + " km");
    const double bearing = BaselineBearing(vessel.Latitude, vessel.Longitude, base.Latitude, base.Longitude);
    lines.push_back("Bearing to Base: " + FloatToStrF(bearing, ffFixed, 10, 1) + " deg");
    if (d > 35000) {
        lines.push_back("");
        lines.push_back("WARNING: Distance > 35 km - RTK accuracy may be degraded!");
    } else if (d > 20000) {
        lines.push_back("");
        lines.push_back("NOTE: Distance > 20 km - Consider using closer base station");
    }
}

void AddVesselSection(const TReportState& s, const TRtcmVesselPosition& vessel, std::vector<String>& lines)
{
    lines.push_back("");
    lines.push_back("VESSEL POSITION (sent to VRS)");
    lines.push_back(StringOfChar('-', 29));
    lines.push_back("  Latitude:  " + FloatToStrF(vessel.Latitude, ffFixed, 15, 8) + " deg");
    lines.push_back("  Longitude: " + FloatToStrF(vessel.Longitude, ffFixed, 15, 8) + " deg");
    lines.push_back("  Altitude:  " + FloatToStrF(vessel.Altitude, ffFixed, 10, 1) + " m");
    lines.push_back(String("  Manual Position: ") + (vessel.UseManualPosition ? "Yes" : "No"));
    lines.push_back("  GGA Lat: " + GgaDegreesMinutes(vessel.Latitude, "%02.0f%07.4f") +
                    (vessel.Latitude >= 0 ? " N" : " S"));
    lines.push_back("  GGA Lon: " + GgaDegreesMinutes(vessel.Longitude, "%03.0f%07.4f") +
                    (vessel.Longitude >= 0 ? " E" : " W"));
    if (vessel.Latitude != 0 || vessel.Longitude != 0) {
        lines.push_back("");
        lines.push_back("DISTANCE TO BASE STATION");
        lines.push_back(StringOfChar('-', 24));
        lines.push_back("");
        AddDistanceLines(vessel, s.Position, lines);
    } else {
        lines.push_back("");
        lines.push_back("(Vessel position not available - cannot calculate distance)");
    }
}

}  // namespace

String GmtOffsetText(int minutesEast)
{
    const int hours = minutesEast / 60;
    const int minutes = std::abs(minutesEast) % 60;
    return minutesEast >= 0 ? Format("GMT+%02d:%02d", hours, minutes) : Format("GMT%03d:%02d", hours, minutes);
}

int StandardTimeZoneMinutes()
{
    tzset();
    return static_cast<int>(-timezone / 60);
}

double BaselineDistance(double lat1, double lon1, double lat2, double lon2)
{
    const double phi1 = Radians(lat1), phi2 = Radians(lat2);
    const double dPhi = phi2 - phi1, dLambda = Radians(lon2) - Radians(lon1);
    const double a = std::sin(dPhi / 2) * std::sin(dPhi / 2) +
                     std::cos(phi1) * std::cos(phi2) * std::sin(dLambda / 2) * std::sin(dLambda / 2);
    return EarthRadius * 2 * std::atan2(std::sqrt(a), std::sqrt(1 - a));
}

double BaselineBearing(double lat1, double lon1, double lat2, double lon2)
{
    const double phi1 = Radians(lat1), phi2 = Radians(lat2);
    const double dLambda = Radians(lon2) - Radians(lon1);
    const double theta = std::atan2(std::sin(dLambda) * std::cos(phi2),
                                    std::cos(phi1) * std::sin(phi2) - std::sin(phi1) * std::cos(phi2) * std::cos(dLambda));
    return std::fmod(theta * 180 / Pi + 360, 360);
}

std::vector<String> BuildRTCMReport(const String& buffer, const TRtcmVesselPosition& vessel, TDateTime when,
                                    TRtcmBaseStation& base, const TRtcmLogEvent& AddLog)
{
    std::vector<String> lines;
    lines.push_back("Velmora - RTCM Message Parser v1.0");
    lines.push_back(FormatDateTime("yyyy-mm-dd hh:nn:ss", when) + " " + GmtOffsetText(StandardTimeZoneMinutes()));
    lines.push_back("Buffer size: " + IntToStr(static_cast<long long>(buffer.size())) + " bytes");
    lines.push_back(StringOfChar('=', 48));
    lines.push_back("");

    TReportState state;
    ForEachRtcm3Frame(reinterpret_cast<const uint8_t*>(buffer.data()), buffer.size(), [&](const TRtcm3Frame& frame) {
        const int n = frame.MessageNumber;
        if (n == 1005 || n == 1006)
            DecodeArp(frame, state, lines);
        else if (n == 1007 || n == 1008)
            DecodeAntennaDescriptor(frame, state);
        else if (n == 1033)
            DecodeReceiverDescriptor(frame, state);
        SetSignalFlags(n, state);
        ++state.Counts[n];
        ++state.Total;
    });

    AddStationSection(state, lines);
    AddDescriptorSections(state, lines);
    AddSignalsSection(state, lines);
    if (state.PositionValid)
        AddVesselSection(state, vessel, lines);

    lines.push_back("");
    lines.push_back("RTCM MESSAGES RECEIVED");
    lines.push_back(StringOfChar('-', 22));
    for (const auto& [number, count] : state.Counts)
        lines.push_back("  " + IntToStr(number) + " - " + RTCMMessageName(number) + " (x" + IntToStr(count) + ")");
    lines.push_back("");
    lines.push_back(StringOfChar('=', 48));
    lines.push_back("Total: " + IntToStr(state.Total) + " RTCM messages parsed");

    if (state.PositionValid &&
        (base.Differs(state.StationId, state.Position) || (base.LastBaseLatitude == 0 && base.LastBaseLongitude == 0))) {
        if (AddLog)
            AddLog(BaseStationText(state.StationId, state.Position));
        base.Remember(state.StationId, state.Position);
    }
    return lines;
}
