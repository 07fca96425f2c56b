#include "gnss/RtcmLiveDecoder.h"

#include "gnss/BaseStationEventLog.h"
#include "platform/vcl/SysUtils.h"

void TRtcmLiveDecoder::DecodeChunk(const char* Data, int Length, TRtcmBaseStation& base,
                                   const TRtcmLogEvent& AddLog)
{
    if (Data == nullptr || Length <= 0)
        return;
    FFramer.Push(reinterpret_cast<const uint8_t*>(Data), static_cast<size_t>(Length),
                 [&](const TRtcm3Frame& frame) {
                     const auto arp = DecodeStationArp(frame);
                     if (!arp || !PlausibleEcefRadius(arp->X, arp->Y, arp->Z))
                         return;
                     const TGeodeticPosition position = EcefToWgs84(arp->X, arp->Y, arp->Z);
                     if (!base.Differs(arp->StationId, position))
                         return;
                     if (AddLog)
                         AddLog(BaseStationText(arp->StationId, position));
                     AppendBaseStationEvent(arp->StationId, position);
                     base.Remember(arp->StationId, position);
                 });
}
