#pragma once
// RTCM 3 test material: frames built bit by bit with a correct CRC-24Q, 1005/1006 payloads from ECEF metres,
// the captures of tests/data/rtcm3 and a scratch data root with a fixed clock.
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "daylogs/DataPaths.h"
#include "gnss/Rtcm3Frame.h"
#include "platform/vcl/SysUtils.h"

namespace rtcm_test {

namespace fs = std::filesystem;

inline const fs::path CaptureFolder = fs::path(XQM_TEST_DATA) / "rtcm3";

inline std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

inline std::string Capture(const std::string& name) { return ReadBytes(CaptureFolder / name); }

// Bits written most significant first, as RTCM lays out its fields.
class TBitWriter {
public:
    void Put(uint64_t value, int width)
    {
        for (int bit = width - 1; bit >= 0; --bit) {
            if (FBits % 8 == 0)
                FBytes.push_back(0);
            if ((value >> bit) & 1)
                FBytes.back() = static_cast<char>(FBytes.back() | (0x80 >> (FBits % 8)));
            ++FBits;
        }
    }
    void PutText(const std::string& text)
    {
        for (unsigned char c : text)
            Put(c, 8);
    }
    const std::string& Bytes() const { return FBytes; }

private:
    std::string FBytes;
    int FBits = 0;
};

// Preamble, length and CRC-24Q around a payload.
inline std::string Frame(const std::string& payload)
{
    std::string frame;
    frame += static_cast<char>(0xD3);
    frame += static_cast<char>((payload.size() >> 8) & 0x03);
    frame += static_cast<char>(payload.size() & 0xFF);
    frame += payload;
    const uint32_t crc = Crc24q(reinterpret_cast<const uint8_t*>(frame.data()), frame.size());
    frame += static_cast<char>(crc >> 16);
    frame += static_cast<char>(crc >> 8);
    frame += static_cast<char>(crc);
    return frame;
}

struct TArpFields {
    int Number = 1005;
    int StationId = 0;
    double X = 0, Y = 0, Z = 0;  // metres
    int Itrf = 0;
    bool Gps = true, Glonass = false, Galileo = false, ReferenceStation = false;
    double AntennaHeight = 0;  // metres, 1006 only
};

// The payload of a 1005 (19 bytes) or 1006 (21 bytes).
inline std::string ArpPayload(const TArpFields& f)
{
    const auto field38 = [](double metres) {
        return static_cast<uint64_t>(std::llround(metres * 10000)) & ((uint64_t(1) << 38) - 1);
    };
    TBitWriter w;
    w.Put(f.Number, 12);
    w.Put(f.StationId, 12);
    w.Put(f.Itrf, 6);
    w.Put(f.Gps, 1);
    w.Put(f.Glonass, 1);
    w.Put(f.Galileo, 1);
    w.Put(f.ReferenceStation, 1);
    w.Put(field38(f.X), 38);
    w.Put(0, 2);
    w.Put(field38(f.Y), 38);
    w.Put(0, 2);
    w.Put(field38(f.Z), 38);
    if (f.Number == 1006)
        w.Put(static_cast<uint64_t>(std::llround(f.AntennaHeight * 10000)), 16);
    return w.Bytes();
}

inline std::string ArpFrame(const TArpFields& f) { return Frame(ArpPayload(f)); }

// A frame of message `number` with `extra` zero bytes after the 12-bit number and 4 bits of zeros.
inline std::string MessageFrame(int number, int extra = 4)
{
    TBitWriter w;
    w.Put(number, 12);
    w.Put(0, 4);
    for (int i = 0; i < extra; ++i)
        w.Put(0, 8);
    return Frame(w.Bytes());
}

// The station of the worked example of the RTCM 3 standard (rtcm3.log: 1005, id 2003).
inline TArpFields ExampleStation()
{
    TArpFields f;
    f.StationId = 2003;
    f.X = 1114104.5999;
    f.Y = -4850729.7108;
    f.Z = 3975521.4643;
    return f;
}

// A scratch data root (XQM_ROOT) and the clock at 2025-03-07 14:23:05.
class TScratchRoot : public testing::Test {
protected:
    void SetUp() override
    {
        const auto* test = testing::UnitTest::GetInstance()->current_test_info();
        Root = fs::temp_directory_path() / ("xqm-rtcm-" + std::to_string(::getpid()) + "-" + test->name());
        fs::remove_all(Root);
        fs::create_directories(Root);
        ::setenv("XQM_ROOT", Root.c_str(), 1);
        SetNowClock([] { return EncodeDate(2025, 3, 7) + EncodeTime(14, 23, 5, 0); });
        InitDataPaths();
    }
    void TearDown() override
    {
        DataPaths = TDataPaths{};
        SetNowClock({});
        ::unsetenv("XQM_ROOT");
        fs::remove_all(Root);
    }
    fs::path LogFolder() const { return Root / "2025-03-07" / "LOG"; }
    fs::path EventsLog() const { return LogFolder() / "2025-03-07 Events.log"; }

    fs::path Root;
};

}  // namespace rtcm_test
