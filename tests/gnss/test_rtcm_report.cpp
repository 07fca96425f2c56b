// The RTCM parsing report: the report of every capture against its golden file (<capture>.report, made by
// this report and checked by hand against the test-data table; XQM_UPDATE_GOLDEN=1 rewrites them), and the
// sections, names, distances and the base-station note on built frames.
#include <cstdlib>
#include <ctime>

#include "gnss/RtcmMessageNames.h"
#include "gnss/RtcmReport.h"
#include "tests/gnss/RtcmTesting.h"
#include "tests/support/RunCommand.h"

namespace rtcm_test {
namespace {

// A fixed time, so the report's second line is always "2025-03-07 14:23:05" followed by the zone
// text.
const TDateTime ReportTime = EncodeDate(2025, 3, 7) + EncodeTime(14, 23, 5, 0);

// Reports are made in UTC so that the zone text is GMT+00:00.
class Report : public testing::Test {
protected:
    void SetUp() override
    {
        ::setenv("TZ", "UTC", 1);
        ::tzset();
    }
    // Uses the fixture's Vessel and Base, so a station remembered by one call within a test
    // affects the next; log lines collect in Log.
    std::vector<String> Make(const std::string& bytes)
    {
        return BuildRTCMReport(bytes, Vessel, ReportTime, Base, [this](const String& s) { Log.push_back(s); });
    }
    // The lines from the first one equal to `heading` up to the next empty line.
    static std::vector<String> Section(const std::vector<String>& lines, const String& heading)
    {
        // When the heading is missing, find returns end and the section comes back empty.
        // Otherwise the heading itself is the first element.
        auto it = std::find(lines.begin(), lines.end(), heading);
        std::vector<String> section;
        for (; it != lines.end() && !it->empty(); ++it)
            section.push_back(*it);
        return section;
    }
    static bool Has(const std::vector<String>& lines, const String& line)
    {
        // Matches whole lines only.
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    // Nice, 27 km from the station of rtcm3-2.log (Grasse).
    TRtcmVesselPosition Vessel{43.70, 7.25, 12.3, false};
    TRtcmBaseStation Base;
    std::vector<String> Log;
};

class CaptureReport : public Report, public testing::WithParamInterface<const char*> {};

TEST_P(CaptureReport, MatchesGoldenFile)
{
    const std::vector<String> lines = Make(Capture(GetParam()));
    // The golden file sits beside its capture, named capture name plus ".report".
    const fs::path golden = CaptureFolder / (std::string(GetParam()) + ".report");
    std::string text;
    for (const String& line : lines)
        text += line + "\r\n";
    // With the variable set, the golden file is rewritten before it is read, so the comparison
    // below always passes for that run.
    if (std::getenv("XQM_UPDATE_GOLDEN"))
        std::ofstream(golden, std::ios::binary) << text;
    const std::string expected = ReadBytes(golden);
    // Comparing line counts first gives a short failure message before the full text diff.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), std::count(expected.begin(), expected.end(), '\n'));
    EXPECT_EQ(text, expected);
}

INSTANTIATE_TEST_SUITE_P(Rtcm3Captures, CaptureReport,
                         testing::Values("testglo.rtcm3", "GMSD7_20121014.rtcm3", "rtcm3.bndm.log", "rtcm3-2.log",
                                         "rtcm3-3.log", "rtcm3.2.log", "ublox-zed-f9t-rtcm3.log"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             // Names by index, because the capture names contain dots and dashes
                             // that test names cannot hold.
                             return "capture" + std::to_string(info.index);
                         });

// The golden report's station and receiver, as gpsd's decoder (gpsdecode) reads the capture's message 1033.
TEST(RtcmGolden, StationAndReceiverAgreeWithGpsdecode)
{
    // Exit status 0 from command -v means gpsdecode is on the path; otherwise the test is skipped.
    XQM_SKIP_WITHOUT_TOOL(RunCommand("command -v gpsdecode >/dev/null").second == 0, "gpsd-clients");
    const auto [json, status] = RunCommand("gpsdecode < '" + (CaptureFolder / "rtcm3.2.log").string() + "'");
    ASSERT_EQ(status, 0);
    const size_t at = json.find("\"type\":1033,");
    ASSERT_NE(at, std::string::npos) << json.substr(0, 2000);
    // The text from the 1033's type field up to the next closing brace.
    const std::string message = json.substr(at, json.find('}', at) - at);
    EXPECT_NE(message.find("\"station_id\":633,"), std::string::npos) << message;
    EXPECT_NE(message.find("\"receiver\":\"JAVAD TRE_G3TH DELTA\""), std::string::npos) << message;
    // The same two values must appear in the golden report, which ties it to gpsdecode's reading.
    const std::string golden = ReadBytes(CaptureFolder / "rtcm3.2.log.report");
    EXPECT_NE(golden.find("Station ID: 633\r\n"), std::string::npos);
    EXPECT_NE(golden.find("Receiver Type: JAVAD TRE_G3TH DELTA\r\n"), std::string::npos);
}

TEST_F(Report, BufferWithoutFramesGivesTheSkeleton)
{
    // Six bytes without a preamble give only the fixed lines. Each dashed rule is as long as its
    // heading, for example 29 for "ANTENNA REFERENCE POINT (ARP)".
    EXPECT_EQ(Make("abcdef"), (std::vector<String>{
                                  "Velmora - RTCM Message Parser v1.0",
                                  "2025-03-07 14:23:05 GMT+00:00",
                                  "Buffer size: 6 bytes",
                                  String(48, '='),
                                  "",
                                  "ANTENNA REFERENCE POINT (ARP)",
                                  String(29, '-'),
                                  "",
                                  "RTCM MESSAGES RECEIVED",
                                  String(22, '-'),
                                  "",
                                  String(48, '='),
                                  "Total: 0 RTCM messages parsed",
                              }));
    EXPECT_TRUE(Log.empty());
}

TEST_F(Report, MessagesAreListedByNumberWithNameAndCount)
{
    const std::string arp = ArpFrame(ExampleStation());
    // Frames in the order 4094, 1005, 1077, 1005, 1005. They are listed by ascending number with
    // 1005 counted three times, and 5 frames in total.
    const auto lines = Make(MessageFrame(4094) + arp + MessageFrame(1077) + arp + arp);
    EXPECT_EQ(Section(lines, "RTCM MESSAGES RECEIVED"),
              (std::vector<String>{"RTCM MESSAGES RECEIVED", String(22, '-'),
                                   "  1005 - Station ARP (Antenna Reference Point) (x3)",
                                   "  1077 - GPS MSM7 (Full GPS) (x1)", "  4094 - Unknown (x1)"}));
    EXPECT_EQ(lines.back(), "Total: 5 RTCM messages parsed");
    EXPECT_EQ(Section(lines, "SIGNALS AVAILABLE").back(), "GPS: L1 L2 L5");
}

TEST_F(Report, ImplausibleStationGivesTheWarningAndNoPosition)
{
    TArpFields f = ExampleStation();
    // An ECEF vector 6,000,000 m long is rejected as implausible.
    f.X = 6000000;
    f.Y = f.Z = 0;
    const auto lines = Make(ArpFrame(f));
    // The warning takes index 5, the place the ARP heading has in the skeleton.
    EXPECT_EQ(lines[5], "  WARNING: ECEF magnitude invalid - parsing may be incorrect!");
    EXPECT_EQ(Section(lines, "ANTENNA REFERENCE POINT (ARP)"),
              (std::vector<String>{"ANTENNA REFERENCE POINT (ARP)", String(29, '-'), "Station ID: 2003",
                                   "Station Systems: GPS", "Reference Station: Physical (not virtual)"}));
    EXPECT_FALSE(Has(lines, "VESSEL POSITION (sent to VRS)"));
    // A rejected station gives no log line.
    EXPECT_TRUE(Log.empty());
}

TEST_F(Report, VirtualStationAndItrfYear)
{
    TArpFields f = ExampleStation();
    // The reference-station flag set removes the "Physical (not virtual)" line, and ITRF 14 is
    // shown as the year 2014.
    f.ReferenceStation = true;
    f.Itrf = 14;
    f.Glonass = f.Galileo = true;
    const auto lines = Make(ArpFrame(f));
    EXPECT_FALSE(Has(lines, "Reference Station: Physical (not virtual)"));
    EXPECT_TRUE(Has(lines, "ITRF Realization: 2014"));
    EXPECT_TRUE(Has(lines, "Station Systems: GPS GLONASS Galileo"));
}

TEST_F(Report, AntennaDescriptorWithSerial)
{
    TBitWriter w;
    // Message number and station id take 12 bits each, and each count before a text takes 8 bits.
    w.Put(1008, 12);
    w.Put(611, 12);
    w.Put(14, 8);
    w.PutText("TRM55971.00   ");
    // A setup id of 0 gives no Setup ID line; compare the 9 in the next test.
    w.Put(0, 8);  // setup id
    w.Put(5, 8);
    w.PutText("12345");
    const auto lines = Make(Frame(w.Bytes()));
    EXPECT_EQ(Section(lines, "ANTENNA DESCRIPTOR"),
              (std::vector<String>{"ANTENNA DESCRIPTOR", String(18, '-'), "Antenna Type: TRM55971.00   ",
                                   "Antenna Serial: 12345"}));
    EXPECT_TRUE(Has(lines, "Station ID: 611"));
}

TEST_F(Report, ReceiverDescriptorCountsOutOfRange)
{
    // A 1008 names the antenna first; the 1033's descriptor count 40 leaves it and the setup id is the byte
    // right after the count.
    TBitWriter first;
    first.Put(1008, 12);
    first.Put(7, 12);
    first.Put(3, 8);
    first.PutText("ANT");
    first.Put(0, 8);
    first.Put(0, 8);
    TBitWriter w;
    w.Put(1033, 12);
    w.Put(7, 12);
    w.Put(40, 8);
    w.Put(9, 8);  // setup id
    w.Put(0, 8);  // no serial
    w.Put(4, 8);
    w.PutText("RX-1");
    w.Put(3, 8);
    w.PutText("1.2");
    w.Put(31, 8);  // receiver serial longer than the rest of the message: left empty
    w.PutText("AB");
    const auto lines = Make(Frame(first.Bytes()) + Frame(w.Bytes()));
    EXPECT_EQ(Section(lines, "ANTENNA DESCRIPTOR"),
              (std::vector<String>{"ANTENNA DESCRIPTOR", String(18, '-'), "Antenna Type: ANT", "Setup ID: 9"}));
    EXPECT_EQ(Section(lines, "RECEIVER & ANTENNA DESCRIPTORS"),
              (std::vector<String>{"RECEIVER & ANTENNA DESCRIPTORS", String(30, '-'), "Receiver Type: RX-1",
                                   "Receiver Firmware: 1.2"}));
}

TEST_F(Report, VesselPositionAndGgaTexts)
{
    // Altitude 3.25 shows as 3.3. In GGA form, 0.5 degree of longitude is 30 minutes, padded to
    // three degree digits with W for west. 0.9999999 × 60 = 59.999994 minutes, which prints at
    // four decimals as 60.0000 beside the degrees 40.
    Vessel = {40.9999999, -0.5, 3.25, true};
    const auto lines = Make(ArpFrame(ExampleStation()));
    EXPECT_EQ(Section(lines, "VESSEL POSITION (sent to VRS)"),
              (std::vector<String>{"VESSEL POSITION (sent to VRS)", String(29, '-'),
                                   "  Latitude:  40.99999990 deg", "  Longitude: -0.50000000 deg",
                                   "  Altitude:  3.3 m", "  Manual Position: Yes", "  GGA Lat: 4060.0000 N",
                                   "  GGA Lon: 00030.0000 W"}));

    // A vessel at exactly 0, 0 counts as having no position; a latitude of 0.0000001 is enough to
    // make the distance section appear.
    Vessel = {0, 0, 0, false};
    EXPECT_TRUE(Has(Make(ArpFrame(ExampleStation())), "(Vessel position not available - cannot calculate distance)"));
    Vessel.Latitude = 0.0000001;
    EXPECT_TRUE(Has(Make(ArpFrame(ExampleStation())), "DISTANCE TO BASE STATION"));
}

TEST_F(Report, DistanceUnitsAndBaselineWarnings)
{
    // The example station lies at 38.80475943, -77.06477360; the vessel due south of it by d metres.
    const double baseLat = 38.80475943, baseLon = -77.06477360;
    // On a 6371 km sphere one degree is about 111194.93 m, the same value BaselineDistance gives
    // below.
    const double metresPerDegree = 6371000 * 3.141592653589793 / 180;
    struct TCase {
        double Metres;
        const char* Distance;
        const char* Advice;  // "" for none
    } cases[] = {
        {999.9, "Distance to Base: 999.9 m", ""},
        {1000.5, "Distance to Base: 1.00 km", ""},
        {19999.5, "Distance to Base: 20.00 km", ""},
        {20000.5, "Distance to Base: 20.00 km", "NOTE: Distance > 20 km - Consider using closer base station"},
        {34999.5, "Distance to Base: 35.00 km", "NOTE: Distance > 20 km - Consider using closer base station"},
        {35000.5, "Distance to Base: 35.00 km", "WARNING: Distance > 35 km - RTK accuracy may be degraded!"},
    };
    for (const TCase& c : cases) {
        // Moving the vessel straight south keeps the bearing to the base at 0.
        Vessel = {baseLat - c.Metres / metresPerDegree, baseLon, 0, false};
        const auto lines = Make(ArpFrame(ExampleStation()));
        const auto distance = std::find(lines.begin(), lines.end(), String(c.Distance));
        ASSERT_NE(distance, lines.end()) << c.Metres;
        EXPECT_EQ(distance[1], "Bearing to Base: 0.0 deg");
        // When there is advice, it follows a blank line; otherwise the blank line is followed by
        // the next section's heading.
        if (*c.Advice) {
            EXPECT_EQ(distance[2], "");
            EXPECT_EQ(distance[3], c.Advice);
        } else {
            EXPECT_EQ(distance[2], "");
            EXPECT_EQ(distance[3], "RTCM MESSAGES RECEIVED");
        }
    }
}

TEST(Baseline, DistanceAndBearing)
{
    // One degree of latitude along a meridian: 111194.9266 m.
    EXPECT_NEAR(BaselineDistance(10, 20, 11, 20), 111194.9266, 0.001);
    EXPECT_DOUBLE_EQ(BaselineBearing(10, 20, 11, 20), 0.0);
    // The bearing runs from the first point to the second: west is 270, east is 90, and south,
    // from (1, 0) to (0, 0), is 180.
    EXPECT_NEAR(BaselineBearing(0, 20, 0, 19), 270.0, 1e-12);
    EXPECT_NEAR(BaselineBearing(0, 0, 0, 1), 90.0, 1e-12);
    EXPECT_NEAR(BaselineBearing(1, 0, 0, 0), 180.0, 1e-12);
}

TEST_F(Report, BaseStationNoteOnceAndSharedWithTheLiveDecoder)
{
    const std::string bytes = Capture("rtcm3-2.log");
    Make(bytes);
    EXPECT_EQ(Log, std::vector<String>{"Base #0: 43.75470000, 6.92056194, 1320.34m"});
    EXPECT_EQ(Base.LastBaseStationId, 0);
    // The height is held unrounded at 1320.335, while the log line shows 1320.34.
    EXPECT_NEAR(Base.LastBaseHeight, 1320.335, 0.001);
    // The same station a second time adds no log line.
    Make(bytes);
    EXPECT_EQ(Log.size(), 1u);

    // A station remembered at 0, 0 always counts as changed for the report.
    Base = {};
    TArpFields f;
    f.X = 6378137.0;
    // With default fields and X at 6378137 m the station lies at 0, 0, so both calls log and Log
    // grows from 1 to 3.
    Make(ArpFrame(f));
    Make(ArpFrame(f));
    EXPECT_EQ(Log.size(), 3u);
}

TEST(RtcmMessageNames, Table)
{
    // Numbers just outside named ranges, such as 1014, 1070, 1138 and 63, stay Unknown.
    const std::pair<int, const char*> cases[] = {
        {1001, "GPS L1 Observations"},  {1008, "Antenna Descriptor & Serial"},
        {1033, "Receiver & Antenna Descriptors"}, {1230, "GLONASS Code-Phase Biases"},
        {4073, "u-blox Proprietary"},   {1071, "GPS MSM1"},
        {1087, "GLONASS MSM7 (Full GLONASS)"},    {1094, "Galileo MSM4"},
        {1097, "Galileo MSM7 (Full Galileo)"},    {1107, "SBAS MSM7"},
        {1117, "QZSS MSM7"},            {1127, "BeiDou MSM7 (Full BeiDou)"},
        {1137, "NavIC MSM7"},           {1131, "NavIC MSM1"},
        {1014, "Unknown"},              {1070, "Unknown"},
        {1138, "Unknown"},              {63, "Unknown"},
    };
    for (const auto& [number, name] : cases)
        EXPECT_EQ(RTCMMessageName(number), name) << number;
    int known = 0;
    // Counts names over all 4096 values a 12-bit message number can take.
    for (int n = 0; n < 4096; ++n)
        known += RTCMMessageName(n) != "Unknown";
    EXPECT_EQ(known, 72);
}

TEST(RtcmReportZone, GmtOffsetText)
{
    // The argument is minutes east of UTC. The sign comes first, then hours and minutes of its
    // absolute value: -210 gives 03:30 behind.
    EXPECT_EQ(GmtOffsetText(180), "GMT+03:00");
    EXPECT_EQ(GmtOffsetText(0), "GMT+00:00");
    EXPECT_EQ(GmtOffsetText(330), "GMT+05:30");
    EXPECT_EQ(GmtOffsetText(-300), "GMT-05:00");
    EXPECT_EQ(GmtOffsetText(-210), "GMT-03:30");
}

}  // namespace

}  // namespace rtcm_test
