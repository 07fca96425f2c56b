#include "gnss/RtcmMessageNames.h"

#include <map>

namespace {

const std::map<int, const char*> MessageNames = {
    {1001, "GPS L1 Observations"},
    {1002, "GPS L1 Extended Observations"},
    {1003, "GPS L1/L2 Observations"},
    {1004, "GPS L1/L2 Extended Observations"},
    {1005, "Station ARP (Antenna Reference Point)"},
    {1006, "Station ARP with Height"},
    {1007, "Antenna Descriptor"},
    {1008, "Antenna Descriptor & Serial"},
    {1009, "GLONASS L1 Observations"},
    {1010, "GLONASS L1 Extended Observations"},
    {1011, "GLONASS L1/L2 Observations"},
    {1012, "GLONASS L1/L2 Extended Observations"},
    {1013, "System Parameters"},
    {1019, "GPS Ephemeris"},
    {1020, "GLONASS Ephemeris"},
    {1029, "Text String (Unicode)"},
    {1030, "GPS Network RTK Residual"},
    {1031, "GLONASS Network RTK Residual"},
    {1032, "Physical Reference Station Position"},
    {1033, "Receiver & Antenna Descriptors"},
    {1230, "GLONASS Code-Phase Biases"},
    {4072, "u-blox Proprietary"},
    {4073, "u-blox Proprietary"},
};

// Multiple-signal messages: seven numbers per system from its first; MSM7 of the four full systems is
// "Full <system>".
struct TMsmSystem {
    int First;
    const char* Name;
    bool FullMsm7;
};
constexpr TMsmSystem MsmSystems[] = {
    {1071, "GPS", true},   {1081, "GLONASS", true}, {1091, "Galileo", true}, {1101, "SBAS", false},
    {1111, "QZSS", false}, {1121, "BeiDou", true},  {1131, "NavIC", false},
};

}  // namespace

String RTCMMessageName(int MessageNumber)
{
    if (const auto it = MessageNames.find(MessageNumber); it != MessageNames.end())
        return it->second;
    for (const TMsmSystem& system : MsmSystems) {
        const int msm = MessageNumber - system.First + 1;
        if (msm < 1 || msm > 7)
            continue;
        String name = String(system.Name) + " MSM" + std::to_string(msm);
        if (msm == 7 && system.FullMsm7)
            name += String(" (Full ") + system.Name + ")";
        return name;
    }
    return "Unknown";
}
