// The live base-station decoder as the NTRIP settings window drives it: chunks of the stream in, log lines
// and events-log entries out, the remembered station updated.
#include "gnss/BaseStationEventLog.h"
#include "gnss/RtcmLiveDecoder.h"
#include "tests/gnss/RtcmTesting.h"

namespace {

using namespace rtcm_test;

class LiveDecoder : public TScratchRoot {
protected:
    // Feeds the bytes in chunks of `chunk` bytes, as the client's OnData would.
    void Feed(const std::string& bytes, size_t chunk = 4095)
    {
        for (size_t at = 0; at < bytes.size(); at += chunk) {
            const size_t n = std::min(chunk, bytes.size() - at);
            Decoder.DecodeChunk(bytes.data() + at, static_cast<int>(n), Base,
                                [this](const String& text) { Log.push_back(text); });
        }
    }
    std::string EventsText() const { return ReadBytes(EventsLog()); }

    TRtcmLiveDecoder Decoder;
    TRtcmBaseStation Base;
    std::vector<String> Log;
};

// testglo.rtcm3: nineteen identical 1005 frames of station 0 at 35.87298885, 138.38966547, 1003.860 m.
const char* const TestgloLine = "Base #0: 35.87298885, 138.38966547, 1003.86m";
const char* const TestgloEntry =
    "Auto Event:\t2025-03-07 142305000\tNTRIP Base Station #0: 35.87298885, 138.38966547, 1003.86m\r\n";

TEST_F(LiveDecoder, RepeatedStationIsLoggedOnceWithItsEventsLogEntry)
{
    fs::create_directories(LogFolder());
    Feed(Capture("testglo.rtcm3"));
    EXPECT_EQ(Log, std::vector<String>{TestgloLine});
    EXPECT_EQ(EventsText(), TestgloEntry);
    EXPECT_EQ(Base.LastBaseStationId, 0);
    EXPECT_NEAR(Base.LastBaseLatitude, 35.87298885, 1e-8);
    EXPECT_NEAR(Base.LastBaseLongitude, 138.38966547, 1e-8);
    EXPECT_NEAR(Base.LastBaseHeight, 1003.860, 0.001);

    // The same station in later chunks: nothing more.
    Feed(Capture("testglo.rtcm3"), 1000);
    EXPECT_EQ(Log.size(), 1u);
    EXPECT_EQ(EventsText(), TestgloEntry);
}

TEST_F(LiveDecoder, EntryIsAppendedAfterTheLinesAlreadyThere)
{
    fs::create_directories(LogFolder());
    // As the program's other writer leaves it: a line break before each entry, none after.
    const std::string before = "\r\nAuto Event:\t2025-03-07 080000123\tRealtime started\r\nEvent No: 1\tmark";
    std::ofstream(EventsLog(), std::ios::binary) << before;
    Feed(Capture("testglo.rtcm3"));
    EXPECT_EQ(EventsText(), before + "\r\n" + TestgloEntry);
}

TEST_F(LiveDecoder, ChangeOfStationOrPositionIsLoggedEachTime)
{
    fs::create_directories(LogFolder());
    TArpFields a = ExampleStation();
    TArpFields b = a;
    b.StationId = 2004;
    TArpFields moved = b;
    moved.Z += 3;  // about 0.00003 degree of latitude
    Feed(ArpFrame(a) + ArpFrame(a) + ArpFrame(b) + ArpFrame(moved) + ArpFrame(moved));
    ASSERT_EQ(Log.size(), 3u);
    EXPECT_EQ(Log[0], "Base #2003: 38.80475943, -77.06477360, 114.56m");
    EXPECT_EQ(Log[1], "Base #2004: 38.80475943, -77.06477360, 114.56m");
    EXPECT_EQ(Base.LastBaseStationId, 2004);
    const std::string events = EventsText();
    EXPECT_EQ(std::count(events.begin(), events.end(), '\n'), 3);
    EXPECT_NE(events.find("\tNTRIP Base Station #2003: 38.80475943, -77.06477360, 114.56m\r\n"), std::string::npos);
}

TEST_F(LiveDecoder, WithoutTodaysLogFolderOnlyTheLogLineAndTheStationRemain)
{
    Feed(Capture("rtcm3.log"));
    EXPECT_EQ(Log, std::vector<String>{"Base #2003: 38.80475943, -77.06477360, 114.56m"});
    EXPECT_EQ(Base.LastBaseStationId, 2003);
    EXPECT_FALSE(fs::exists(Root / "2025-03-07"));
}

TEST_F(LiveDecoder, FrameSplitOverTwoChunksIsDecoded)
{
    const std::string frame = ArpFrame(ExampleStation());
    for (size_t cut : {size_t(1), size_t(2), size_t(3), frame.size() / 2, frame.size() - 1}) {
        Base = {};
        Log.clear();
        Decoder.Reset();
        Feed(frame.substr(0, cut), frame.size());
        EXPECT_TRUE(Log.empty());
        Feed(frame.substr(cut), frame.size());
        EXPECT_EQ(Log.size(), 1u) << "cut at " << cut;
    }
}

TEST_F(LiveDecoder, CorruptedOrImplausibleStationsAreSkipped)
{
    std::string bad = ArpFrame(ExampleStation());
    bad[10] = static_cast<char>(bad[10] ^ 0x01);  // a bit of X: the CRC no longer matches
    TArpFields inside = ExampleStation();
    inside.X = inside.Y = inside.Z = 0;  // the earth's centre
    Feed(bad + ArpFrame(inside) + "garbage" + std::string(1, '\xD3'));
    EXPECT_TRUE(Log.empty());
    EXPECT_EQ(Base.LastBaseStationId, 0);
    Decoder.DecodeChunk(nullptr, 0, Base, {});
    Decoder.DecodeChunk("\xD3", -5, Base, {});
}

TEST(BaseStationEventLog, EntryForm)
{
    EXPECT_EQ(BaseStationEventLine(EncodeDate(2025, 3, 7) + EncodeTime(9, 5, 1, 999), 2401,
                                   {41.01234567, 28.98765432, 145.675}),
              "Auto Event:\t2025-03-07 090501000\tNTRIP Base Station #2401: 41.01234567, 28.98765432, 145.68m");
}

}  // namespace
