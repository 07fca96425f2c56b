// Speed of the RTCM 3 readers on a full receive buffer (8192 bytes, the most the NTRIP client keeps): the
// framer and the parsing report on a real stream, and both on the worst input for the CRC check, a buffer
// of false preambles each claiming the longest payload (every one costs a CRC over 1026 bytes).
//
// Usage, from the repository root: bench_rtcm [capture] [rounds]   (default
// tests/data/rtcm3/GMSD7_20121014.rtcm3, 2000 rounds).
// Prints the time per 8192-byte buffer of each.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "gnss/RtcmLiveDecoder.h"
#include "gnss/RtcmReport.h"

namespace {

constexpr size_t BufferBytes = 8192;

template <class Work>
double MicrosecondsPerRound(int rounds, Work work)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds; ++i)
        work();
    const std::chrono::duration<double, std::micro> elapsed = std::chrono::steady_clock::now() - start;
    return elapsed.count() / rounds;
}

void Measure(const char* what, const std::string& buffer, int rounds)
{
    size_t frames = 0;
    const double framing = MicrosecondsPerRound(rounds, [&] {
        TRtcm3Framer framer;
        framer.Push(reinterpret_cast<const uint8_t*>(buffer.data()), buffer.size(),
                    [&](const TRtcm3Frame&) { ++frames; });
    });
    size_t lines = 0;
    const double report = MicrosecondsPerRound(rounds, [&] {
        TRtcmBaseStation base;
        lines += BuildRTCMReport(buffer, {}, 0, base, {}).size();
    });
    std::printf("%-24s framer %8.1f us   report %8.1f us   (%zu frames, %zu lines)\n", what, framing, report,
                frames / rounds, lines / rounds);
}

}  // namespace

int main(int argc, char** argv)
{
    const char* path = argc > 1 ? argv[1] : "tests/data/rtcm3/GMSD7_20121014.rtcm3";
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 2000;
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const std::string stream = bytes.str().substr(0, BufferBytes);
    if (stream.empty()) {
        std::fprintf(stderr, "cannot read %s\n", path);
        return 1;
    }
    Measure("capture", stream, rounds);

    std::string falsePreambles;
    while (falsePreambles.size() < BufferBytes)
        falsePreambles += std::string("\xD3\x03\xFF", 3);
    Measure("false preambles", falsePreambles.substr(0, BufferBytes), rounds / 10 + 1);
    return 0;
}
