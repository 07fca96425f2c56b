// The live base-station decoder as the NTRIP settings window drives it: chunks of the stream in, log lines
// and events-log entries out, the remembered station updated.
#include "gnss/BaseStationEventLog.h"
#include "gnss/RtcmLiveDecoder.h"
#include "tests/gnss/RtcmTesting.h"

namespace rtcm_test {
namespace {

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

// The shared events-log writer's entry for a text, at the test's clock.
std::string Entry(const std::string& text)
{
    return "\r\nAuto Event:\t" + DateTimeToStr(Now()) + "\t" + text;
}

// testglo.rtcm3: nineteen identical 1005 frames of station 0 at 35.87298885, 138.38966547, 1003.860 m.
const char* const TestgloLine = "Base #0: 35.87298885, 138.38966547, 1003.86m";
std::string TestgloEntry()
{
    return Entry("NTRIP Base Station #0: 35.87298885, 138.38966547, 1003.86m");
}

TEST_F(LiveDecoder, RepeatedStationIsLoggedOnceWithItsEventsLogEntry)
{
    fs::create_directories(LogFolder());
    Feed(Capture("testglo.rtcm3"));
    EXPECT_EQ(Log, std::vector<String>{TestgloLine});
    EXPECT_EQ(EventsText(), TestgloEntry());
    EXPECT_EQ(Base.LastBaseStationId, 0);
    EXPECT_NEAR(Base.LastBaseLatitude, 35.87298885, 1e-8);
    EXPECT_NEAR(Base.LastBaseLongitude, 138.38966547, 1e-8);
    EXPECT_NEAR(Base.LastBaseHeight, 1003.860, 0.001);

    // The same station in later chunks: nothing more.
    Feed(Capture("testglo.rtcm3"), 1000);
    EXPECT_EQ(Log.size(), 1u);
    EXPECT_EQ(EventsText(), TestgloEntry());
}

TEST_F(LiveDecoder, EntryIsAppendedAfterTheLinesAlreadyThere)
{
    fs::create_directories(LogFolder());
    // As the program's other writer leaves it: a line break before each entry, none after.
    const std::string before = "\r\nAuto Event:\t2025-03-07 080000123\tRealtime started\r\nEvent No: 1\tmark";
    std::ofstream(EventsLog(), std::ios::binary) << before;
    Feed(Capture("testglo.rtcm3"));
    EXPECT_EQ(EventsText(), before + TestgloEntry());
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
    EXPECT_EQ(events.back(), 'm'); // the shared writer ends no entry with a line break
}

TEST_F(LiveDecoder, AfterMidnightTheEntryStaysWithTheSurveysEvents)
{
    // A run started on the 7th: past midnight the survey's events go on in the start-up day's LOG folder,
    // in the file named with the new date, and so does the base station.
    SetNowClock([] { return EncodeDate(2025, 3, 8) + EncodeTime(0, 0, 10, 0); });
    Feed(Capture("rtcm3.log"));
    EXPECT_EQ(Log, std::vector<String>{"Base #2003: 38.80475943, -77.06477360, 114.56m"});
    EXPECT_EQ(Base.LastBaseStationId, 2003);
    EXPECT_EQ(ReadBytes(LogFolder() / "2025-03-08 Events.log"),
              Entry("NTRIP Base Station #2003: 38.80475943, -77.06477360, 114.56m"));
    EXPECT_FALSE(fs::exists(Root / "2025-03-08"));
}

TEST_F(LiveDecoder, WithoutTheRunsPathsNothingIsWritten)
{
    DataPaths = TDataPaths{};
    Feed(Capture("rtcm3.log"));
    EXPECT_EQ(Log.size(), 1u);
    EXPECT_EQ(Base.LastBaseStationId, 2003);
    EXPECT_TRUE(fs::is_empty(Root));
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

TEST(BaseStationEventLog, EntryText)
{
    EXPECT_EQ(BaseStationEventText(2401, {41.01234567, 28.98765432, 145.675}),
              "NTRIP Base Station #2401: 41.01234567, 28.98765432, 145.68m");
}

}  // namespace

}  // namespace rtcm_test
