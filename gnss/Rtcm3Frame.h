#pragma once
// RTCM 3 transport frames: preamble 0xD3, 6 reserved bits and a 10-bit payload length L, L payload bytes,
// and a 24-bit CRC-24Q over the preamble, the length bytes and the payload. A frame occupies L + 6 bytes.
//
// A frame is taken only when its CRC is right. The streams we read mix frames with other binary protocols
// and start in the middle of frames, and without the CRC a stray 0xD3 whose length happens to fit is read
// as a frame: it invents message numbers, swallows the real frames it covers and, for 1005/1006, invents
// base-station positions.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

// Bytes of framing around the payload: preamble, two length bytes, three CRC bytes.
constexpr int Rtcm3FramingBytes = 6;
// The largest payload the 10-bit length can give.
constexpr int Rtcm3MaxPayload = 1023;

// One CRC-checked frame inside a buffer it does not own.
struct TRtcm3Frame {
    const uint8_t* Payload = nullptr;
    int Length = 0;         // L, payload bytes
    int MessageNumber = 0;  // first 12 payload bits; 0 when the payload is shorter than 2 bytes

    // Payload byte k as unsigned; 0 past the payload, so a short message reads as zeros, never out of bounds.
    unsigned Byte(int k) const { return k >= 0 && k < Length ? Payload[k] : 0u; }
    // The reference station id of the station and descriptor messages: bits 12-23 of the payload.
    int StationId() const { return static_cast<int>(((Byte(1) & 0x0Fu) << 8) | Byte(2)); }
};

// CRC-24Q (polynomial 0x1864CFB, initial value 0, no reflection, no final xor) of n bytes.
uint32_t Crc24q(const uint8_t* data, size_t n);

// Looks for the first CRC-valid frame that starts at or after `from` and lies wholly in data[0, n).
// Returns its start offset and fills `frame`, or returns n when there is none.
size_t FindRtcm3Frame(const uint8_t* data, size_t n, size_t from, TRtcm3Frame& frame);

// Calls `onFrame` for every CRC-valid frame of the buffer, in order; a valid frame is stepped over whole,
// anything else one byte at a time.
void ForEachRtcm3Frame(const uint8_t* data, size_t n, const std::function<void(const TRtcm3Frame&)>& onFrame);

// Frames of a stream that arrives in chunks of any size: a frame that begins in one chunk and ends in a later
// one is put together. Between chunks it keeps only the tail that may still be the start of a frame (at most
// 1028 bytes), so memory stays bounded whatever arrives.
class TRtcm3Framer {
public:
    // Hands every frame completed by this chunk to `onFrame`; the frame's bytes are valid during the call.
    void Push(const uint8_t* data, size_t n, const std::function<void(const TRtcm3Frame&)>& onFrame);
    // Bytes held back for the next chunk.
    size_t Pending() const { return FPending.size(); }
    void Clear() { FPending.clear(); }

private:
    std::string FPending;
};
