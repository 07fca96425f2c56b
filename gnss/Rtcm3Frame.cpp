#include "gnss/Rtcm3Frame.h"

#include <array>

namespace {

constexpr uint8_t Preamble = 0xD3;

constexpr std::array<uint32_t, 256> MakeCrc24qTable()
{
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t crc = i << 16;
        for (int bit = 0; bit < 8; ++bit) {
            crc <<= 1;
            if (crc & 0x1000000u)
                crc ^= 0x1864CFBu;
        }
        table[i] = crc & 0xFFFFFFu;
    }
    return table;
}

constexpr std::array<uint32_t, 256> Crc24qTable = MakeCrc24qTable();

// The payload length of a frame header at data[i] (three bytes available).
int PayloadLength(const uint8_t* header)
{
    return ((header[1] & 0x03) << 8) | header[2];
}

}  // namespace

uint32_t Crc24q(const uint8_t* data, size_t n)
{
    uint32_t crc = 0;
    for (size_t i = 0; i < n; ++i)
        crc = ((crc << 8) & 0xFFFFFFu) ^ Crc24qTable[((crc >> 16) ^ data[i]) & 0xFFu];
    return crc;
}

size_t FindRtcm3Frame(const uint8_t* data, size_t n, size_t from, TRtcm3Frame& frame)
{
    for (size_t i = from; i + Rtcm3FramingBytes <= n; ++i) {
        if (data[i] != Preamble)
            continue;
        const int length = PayloadLength(data + i);
        if (i + static_cast<size_t>(length) + Rtcm3FramingBytes > n)
            continue;
        const uint8_t* parity = data + i + 3 + length;
        const uint32_t sent = (uint32_t(parity[0]) << 16) | (uint32_t(parity[1]) << 8) | parity[2];
        if (Crc24q(data + i, static_cast<size_t>(length) + 3) != sent)
            continue;
        frame.Payload = data + i + 3;
        frame.Length = length;
        frame.MessageNumber = length >= 2 ? static_cast<int>((frame.Byte(0) << 4) | (frame.Byte(1) >> 4)) : 0;
        return i;
    }
    return n;
}

void ForEachRtcm3Frame(const uint8_t* data, size_t n, const std::function<void(const TRtcm3Frame&)>& onFrame)
{
    TRtcm3Frame frame;
    for (size_t at = FindRtcm3Frame(data, n, 0, frame); at < n;
         at = FindRtcm3Frame(data, n, at + frame.Length + Rtcm3FramingBytes, frame))
        onFrame(frame);
}

void TRtcm3Framer::Push(const uint8_t* data, size_t n, const std::function<void(const TRtcm3Frame&)>& onFrame)
{
    if (n == 0)
        return;
    FPending.append(reinterpret_cast<const char*>(data), n);
    const auto* bytes = reinterpret_cast<const uint8_t*>(FPending.data());
    const size_t size = FPending.size();

    size_t scanned = 0;  // everything before this is a frame already handed on, or cannot start one
    TRtcm3Frame frame;
    for (size_t at = FindRtcm3Frame(bytes, size, 0, frame); at < size;
         at = FindRtcm3Frame(bytes, size, scanned, frame)) {
        onFrame(frame);
        scanned = at + frame.Length + Rtcm3FramingBytes;
    }

    // Keep from the first preamble whose frame is not complete yet; a complete one was found invalid above.
    size_t keep = size;
    for (size_t i = scanned; i < size; ++i) {
        if (bytes[i] != Preamble)
            continue;
        if (i + 3 > size || i + PayloadLength(bytes + i) + Rtcm3FramingBytes > size) {
            keep = i;
            break;
        }
    }
    FPending.erase(0, keep);
}
