// libFuzzer entry for the RTCM 3 readers: any bytes from a caster go through the live base-station decoder in
// chunks of varying size (frames split between chunks) and through the parsing report over the whole input,
// and must neither crash nor trip a sanitizer. The first input byte chooses the chunk size. The data root
// points at a folder that does not exist, so no events log is written.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "gnss/RtcmLiveDecoder.h"
#include "gnss/RtcmReport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    ::setenv("XQM_ROOT", "/nonexistent/xqm-fuzz-rtcm/", 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const size_t chunk = 1 + data[0] * 17u;
    const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);

    TRtcmLiveDecoder decoder;
    TRtcmBaseStation base;
    size_t lines = 0;
    const TRtcmLogEvent count = [&](const String&) { ++lines; };
    for (size_t at = 0; at < bytes.size(); at += chunk)
        decoder.DecodeChunk(bytes.data() + at, static_cast<int>(std::min(chunk, bytes.size() - at)), base, count);

    const TRtcmVesselPosition vessel{base.LastBaseLatitude, base.LastBaseLongitude, 0, false};
    BuildRTCMReport(bytes, vessel, 0, base, count);
    return 0;
}
