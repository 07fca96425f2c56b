// RTCM 3 framing: CRC-24Q, the frame counts of the captures in tests/data/rtcm3 (reference: the CRC-24Q
// frame scan of the test-data table, which gpsdecode -j and convbin confirm), frames split over chunks,
// corrupted frames and garbage between frames.
#include <random>

#include "tests/gnss/RtcmTesting.h"

namespace rtcm_test {
namespace {

using TCounts = std::map<int, int>;

struct TCaptureCase {
    const char* File;
    TCounts Frames;    // CRC-valid frames per message number
    int StrayBytes;    // bytes outside CRC-valid frames (rtcm3-2.log and rtcm3-3.log: + the final line break)
};

// Reference values of the test-data table ("CRC-valid frames by message number", "stray bytes").
const TCaptureCase Captures[] = {
    {"testglo.rtcm3", {{1004, 186}, {1005, 19}, {1012, 186}, {1019, 19}, {1020, 19}}, 58},
    {"GMSD7_20121014.rtcm3",
     {{1007, 28}, {1008, 28}, {1019, 15}, {1020, 16}, {1033, 28}, {1077, 257}, {1087, 257}, {1117, 257},
      {1127, 257}},
     302},
    {"rtcm3.log", {{1029, 1}, {1005, 1}}, 320 + 2},
    {"rtcm3.bndm.log",
     {{1004, 33}, {1006, 8}, {1008, 6}, {1012, 33}, {1013, 7}, {1029, 1}, {1033, 6}, {1230, 6}},
     276 + 34},
    {"rtcm3-2.log", {{1004, 83}, {1006, 8}, {1008, 8}, {1012, 84}, {1013, 8}, {1033, 8}}, 351 + 102 + 1},
    // A scan without the CRC finds 138 frames here, 14 of them with invented numbers (583, 2044, 4090...).
    {"rtcm3-3.log", {{1004, 166}, {1006, 17}, {1008, 17}}, 340 + 55 + 1},
    // Without the CRC: 191 frames and a false 1789.
    {"rtcm3.2.log",
     {{63, 13}, {1007, 3}, {1008, 3}, {1019, 32}, {1020, 24}, {1033, 3}, {1044, 1}, {1045, 9}, {1046, 9},
      {1077, 23}, {1087, 24}, {1097, 24}, {1107, 24}},
     250 + 344},
    // Without the CRC: false frames 17, 18, 4080 and only 24 of the 26 1005.
    {"ublox-zed-f9t-rtcm3.log",
     {{1005, 26}, {1077, 26}, {1087, 26}, {1097, 26}, {1127, 26}, {1230, 26}, {4072, 26}},
     327 + 8080 + 89},
};

class CaptureFrames : public testing::TestWithParam<TCaptureCase> {};

TEST_P(CaptureFrames, WholeBufferGivesTheReferenceCounts)
{
    const std::string bytes = Capture(GetParam().File);
    TCounts counts;
    size_t frameBytes = 0;
    ForEachRtcm3Frame(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), [&](const TRtcm3Frame& f) {
        ++counts[f.MessageNumber];
        frameBytes += f.Length + Rtcm3FramingBytes;
    });
    EXPECT_EQ(counts, GetParam().Frames);
    EXPECT_EQ(bytes.size() - frameBytes, static_cast<size_t>(GetParam().StrayBytes));
}

// The stream as the client receives it: chunks of any size, frames cut anywhere.
TEST_P(CaptureFrames, StreamInChunksGivesTheSameCounts)
{
    const std::string bytes = Capture(GetParam().File);
    std::mt19937 random(7);
    for (int chunkSize : {1, 3, 100, 1029, 4095, 0}) {
        SCOPED_TRACE(chunkSize);
        TRtcm3Framer framer;
        TCounts counts;
        for (size_t at = 0; at < bytes.size();) {
            const size_t n = std::min(bytes.size() - at,
                                      static_cast<size_t>(chunkSize > 0 ? chunkSize : 1 + random() % 4095));
            framer.Push(reinterpret_cast<const uint8_t*>(bytes.data() + at), n,
                        [&](const TRtcm3Frame& f) { ++counts[f.MessageNumber]; });
            at += n;
            EXPECT_LE(framer.Pending(), static_cast<size_t>(Rtcm3MaxPayload + Rtcm3FramingBytes - 1));
        }
        EXPECT_EQ(counts, GetParam().Frames);
    }
}

INSTANTIATE_TEST_SUITE_P(Rtcm3Captures, CaptureFrames, testing::ValuesIn(Captures),
                         [](const testing::TestParamInfo<TCaptureCase>& info) {
                             std::string name = info.param.File;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return std::to_string(info.index) + "_" + name;
                         });

TEST(Crc24q, CheckValueAndExampleFrame)
{
    // The catalogued check value of CRC-24Q (CRC-24/LTE-A) over "123456789".
    const std::string check = "123456789";
    EXPECT_EQ(Crc24q(reinterpret_cast<const uint8_t*>(check.data()), check.size()), 0xCDE703u);
    // The 1005 of the standard's worked example (rtcm3.log) ends in its CRC: the CRC over the frame with its
    // parity is 0.
    const std::string frame = ArpFrame(ExampleStation());
    EXPECT_EQ(Crc24q(reinterpret_cast<const uint8_t*>(frame.data()), frame.size()), 0u);
    EXPECT_NE(Capture("rtcm3.log").find(frame), std::string::npos);
}

std::vector<int> NumbersIn(const std::string& bytes)
{
    std::vector<int> numbers;
    ForEachRtcm3Frame(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                      [&](const TRtcm3Frame& f) { numbers.push_back(f.MessageNumber); });
    return numbers;
}

TEST(Rtcm3Frame, CorruptedFrameIsSkippedAndTheNextOneFound)
{
    std::string frame = ArpFrame(ExampleStation());
    for (size_t bit = 0; bit < frame.size() * 8; bit += 13) {
        std::string bad = frame;
        bad[bit / 8] = static_cast<char>(bad[bit / 8] ^ (1 << (bit % 8)));
        EXPECT_EQ(NumbersIn(bad + MessageFrame(1077)), std::vector<int>{1077}) << "bit " << bit;
    }
}

TEST(Rtcm3Frame, GarbageAndFalsePreamblesBetweenFramesAreSkipped)
{
    // A false preamble whose length would swallow the next frame, one whose frame runs past the end, and
    // stray bytes.
    const std::string falseLong = std::string("\xD3\x00\x40", 3);
    const std::string bytes = "#junk" + falseLong + MessageFrame(1004) + "\xD3" + MessageFrame(1012) +
                              std::string("\xD3\x03\xFF\x01", 4);
    EXPECT_EQ(NumbersIn(bytes), (std::vector<int>{1004, 1012}));
}

TEST(Rtcm3Frame, FrameEndingOnTheLastByteIsFoundOneByteShortIsNot)
{
    const std::string frame = ArpFrame(ExampleStation());
    EXPECT_EQ(NumbersIn(frame), std::vector<int>{1005});
    EXPECT_TRUE(NumbersIn(frame.substr(0, frame.size() - 1)).empty());
}

TEST(Rtcm3Frame, ShortPayloadsReadAsZerosNotPastTheFrame)
{
    // An empty payload has no message number; Byte() past the payload is 0.
    TRtcm3Frame found;
    const std::string empty = Frame("");
    ASSERT_EQ(FindRtcm3Frame(reinterpret_cast<const uint8_t*>(empty.data()), empty.size(), 0, found), 0u);
    EXPECT_EQ(found.Length, 0);
    EXPECT_EQ(found.MessageNumber, 0);
    EXPECT_EQ(found.Byte(0), 0u);
    EXPECT_EQ(found.Byte(-1), 0u);
}

TEST(Rtcm3Framer, FrameSplitAtEveryPositionIsPutTogetherOnce)
{
    const std::string stream = "xx" + ArpFrame(ExampleStation()) + MessageFrame(1077);
    for (size_t cut = 0; cut <= stream.size(); ++cut) {
        TRtcm3Framer framer;
        std::vector<int> numbers;
        const auto collect = [&](const TRtcm3Frame& f) { numbers.push_back(f.MessageNumber); };
        framer.Push(reinterpret_cast<const uint8_t*>(stream.data()), cut, collect);
        framer.Push(reinterpret_cast<const uint8_t*>(stream.data() + cut), stream.size() - cut, collect);
        EXPECT_EQ(numbers, (std::vector<int>{1005, 1077})) << "cut at " << cut;
        EXPECT_EQ(framer.Pending(), 0u);
    }
}

TEST(Rtcm3Framer, FalsePreambleHeldBackDoesNotHideTheFramesBehindIt)
{
    // The false preamble claims 1023 bytes; the real frames after it arrive in later chunks.
    TRtcm3Framer framer;
    std::vector<int> numbers;
    const auto collect = [&](const TRtcm3Frame& f) { numbers.push_back(f.MessageNumber); };
    const std::string head("\xD3\x03\xFF", 3);
    framer.Push(reinterpret_cast<const uint8_t*>(head.data()), head.size(), collect);
    EXPECT_EQ(framer.Pending(), 3u);
    std::string rest;
    for (int i = 0; i < 200; ++i)
        rest += MessageFrame(1004);
    for (size_t at = 0; at < rest.size(); at += 50)
        framer.Push(reinterpret_cast<const uint8_t*>(rest.data() + at), std::min<size_t>(50, rest.size() - at),
                    collect);
    EXPECT_EQ(numbers.size(), 200u);
    EXPECT_EQ(framer.Pending(), 0u);
}

}  // namespace

}  // namespace rtcm_test
