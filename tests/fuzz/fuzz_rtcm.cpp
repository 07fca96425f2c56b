// libFuzzer entry for the RTCM 3 readers: any bytes from a caster go through the live base-station decoder in
// chunks of varying size (frames split between chunks) and through the parsing report over the whole input,
// and must neither crash nor trip a sanitizer. The first input byte chooses the chunk size. The frames and the
// log lines must be the ones of the same bytes read in one piece: a frame split between reads is neither
// lost nor doubled. The data root points at a folder that does not exist, so no events log is written.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "gnss/RtcmLiveDecoder.h"
#include "gnss/RtcmReport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    ::setenv("XQM_ROOT", "/nonexistent/xqm-fuzz-rtcm/", 1);
    return 0;
}

namespace {

// The frames the framer finds in the bytes pushed `chunk` bytes at a time, each as its payload.
std::vector<std::string> Frames(const std::string& bytes, size_t chunk)
{
    std::vector<std::string> frames;
    TRtcm3Framer framer;
    for (size_t at = 0; at < bytes.size(); at += chunk)
        framer.Push(reinterpret_cast<const uint8_t*>(bytes.data() + at), std::min(chunk, bytes.size() - at),
                    [&](const TRtcm3Frame& frame) {
                        frames.emplace_back(reinterpret_cast<const char*>(frame.Payload),
                                            static_cast<size_t>(frame.Length));
                    });
    return frames;
}

// The log lines of the live decoder on the bytes read `chunk` bytes at a time; `base` is the station it ends on.
std::vector<std::string> LogLines(const std::string& bytes, size_t chunk, TRtcmBaseStation& base)
{
    TRtcmLiveDecoder decoder;
    std::vector<std::string> lines;
    const TRtcmLogEvent log = [&](const String& line) { lines.push_back(line); };
    for (size_t at = 0; at < bytes.size(); at += chunk)
        decoder.DecodeChunk(bytes.data() + at, static_cast<int>(std::min(chunk, bytes.size() - at)), base, log);
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const size_t chunk = 1 + data[0] * 17u;
    const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    const size_t whole = std::max<size_t>(bytes.size(), 1);

    if (Frames(bytes, chunk) != Frames(bytes, whole))
        std::abort();
    TRtcmBaseStation base;
    TRtcmBaseStation baseOfWhole;
    if (LogLines(bytes, chunk, base) != LogLines(bytes, whole, baseOfWhole))
        std::abort();

    size_t lines = 0;
    const TRtcmLogEvent count = [&](const String&) { ++lines; };
    const TRtcmVesselPosition vessel{base.LastBaseLatitude, base.LastBaseLongitude, 0, false};
    BuildRTCMReport(bytes, vessel, 0, base, count);
    return 0;
}
