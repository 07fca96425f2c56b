// The sounding merge without the window: stamps, the bracket search, interpolation across time and
// hemisphere boundaries, depth sentences, the sound velocity profile, the coordinate text and the log filters.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <locale>
#include <sstream>
#include <vector>

#include <gtest/gtest.h>

#include <unistd.h>

#include "geodesy/NumberText.h"
#include "gnss/sentences/NmeaChecksum.h"
#include "platform/vcl/CLocaleScope.h"
#include "platform/vcl/StringList.h"
#include "platform/vcl/SysUtils.h"
#include "sounding/ProfileVelocity.h"
#include "transformcore/LogLines.h"
#include "transformcore/SoundingMerge.h"
#include "tests/support/FileSizeLimit.h"

namespace {

String Stamped(const String& date, const String& time, const String& sentence)
{
    return date + " " + time + " " + sentence;
}

String Gga(const String& date, const String& time, const String& latitude, const String& ns, const String& longitude,
           const String& ew, int fix = 4)
{
    return Stamped(date, time,
                   NmeaSentenceOf("GPGGA,093015.00," + latitude + "," + ns + "," + longitude + "," + ew + "," +
                                IntToStr(fix) + ",12,0.8,35.2,M,20.1,M,,"));
}

String Dpt(const String& date, const String& time, const String& depth)
{
    return Stamped(date, time, NmeaSentenceOf("SDDPT," + depth + ",0.5"));
}

const String Day = "2024-03-01";

TMergeSettings DptSettings()
{
    TMergeSettings settings;
    settings.GapLimit = 3000;
    settings.Tide = 0.5f;
    settings.Draft = 0.3f;
    settings.SoundVelocity = 1500;
    settings.SensorType = "DPT";
    settings.DistanceDecimals = 3;
    settings.DegreeDecimals = 8;
    return settings;
}

// The merge of the lines, its records appended to `output`.
TMergeCounts MergeInto(const std::vector<String>& sonar, const std::vector<String>& gga, String& output,
                       const TMergeSettings& settings = DptSettings())
{
    TStringList sonarLines, ggaLines;
    for (const String& line : sonar)
        sonarLines.Add(line);
    for (const String& line : gga)
        ggaLines.Add(line);
    return MergeSoundings(sonarLines, ggaLines, settings, output);
}

std::vector<String> Merge(const std::vector<String>& sonar, const std::vector<String>& gga,
                          const TMergeSettings& settings = DptSettings())
{
    String output;
    const int count = MergeInto(sonar, gga, output, settings).Points;
    TStringList records;
    records.SetText(output);
    std::vector<String> result;
    for (int i = 0; i < records.Count(); ++i)
        result.push_back(records[i]);
    EXPECT_EQ(static_cast<int>(result.size()), count);
    return result;
}

// The latitude and longitude texts at the start of a record.
std::pair<String, String> Position(const String& record)
{
    TStringList fields;
    fields.Delimiter = ' ';
    fields.StrictDelimiter = true;
    fields.SetDelimitedText(record);
    return {fields[0] + " " + fields[1], fields[2] + " " + fields[3]};
}

TEST(SoundingMerge, WorkedExampleGivesItsRecord)
{
    const String first = Gga(Day, "093015000", "4100.1000", "N", "02900.2000", "E", 4);
    const String second = Gga(Day, "093016000", "4100.1100", "N", "02900.2200", "E", 5);
    const String sounding = Dpt(Day, "093015500", "12.34");
    const std::vector<String> records = Merge({sounding}, {first, second});
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0], "41 0.10500000 29 0.21000000 -12.140 12.340 1500.000 Fix 4,Raw_SBES_Begin->," + sounding +
                              ",<-Raw_SBES_End,Raw_GPS_Begin->," + first + ",<-Raw_GPS_End");
}

TEST(SoundingMerge, HeaderNamesTheCorrectionsAndTheVelocitySource)
{
    EXPECT_EQ(MergeHeader("2024-03-01 120000000", "0.50", "0.30", "1500.00", false),
              "Quarex Voskel Automated Processing\r\nProcessed on: 2024-03-01 120000000\r\nTide Height: 0.50\r\n"
              "Transducer Draft: 0.30\r\nSound Velocity: 1500.00\r\nTime: UTC\r\n");
    EXPECT_NE(MergeHeader("x", "0", "0", "1500", true).find("\r\nSound Velocity: SV Profile Used\r\n"), String::npos);
}

// Which sounder lines find a pair: the last fix at or before them and the first after, at most three GGA
// intervals apart.
TEST(SoundingMerge, BracketRules)
{
    struct Case {
        const char* name;
        const char* secondTime;
        const char* soundingTime;
        bool record;
    };
    for (const Case& c : {Case{"before the first fix", "093016000", "093014999", false},
                          Case{"after the last fix", "093016000", "093016001", false},
                          Case{"at the first fix", "093016000", "093015000", true},
                          Case{"at the last fix, which has nothing after it", "093016000", "093016000", false},
                          Case{"fixes three intervals apart", "093018000", "093017000", true},
                          Case{"fixes one millisecond more apart", "093018001", "093017000", false}}) {
        SCOPED_TRACE(c.name);
        const std::vector<String> records =
            Merge({Dpt(Day, c.soundingTime, "10")}, {Gga(Day, "093015000", "4100.1000", "N", "02900.2000", "E"),
                                                     Gga(Day, c.secondTime, "4100.2000", "N", "02900.3000", "E")});
        EXPECT_EQ(records.size(), c.record ? 1u : 0u);
    }
}

// One pair each across a minute, an hour and midnight, in the southern and western hemispheres, across a whole
// degree, across the equator and across the 180th meridian: each brackets and interpolates in degrees.
TEST(SoundingMerge, PairsAcrossBoundariesInterpolateInDegrees)
{
    struct Fix {
        const char* date;
        const char* time;
        const char* latitude;
        const char* ns;
        const char* longitude;
        const char* ew;
    };
    struct Case {
        const char* name;
        Fix first, second;
        const char* soundingDate;
        const char* soundingTime;
        const char* latitude;
        const char* longitude;
    };
    const Case cases[] = {
        {"a full minute", {"2024-03-01", "123459900", "4100.1000", "N", "02900.2000", "E"},
         {"2024-03-01", "123500100", "4100.1100", "N", "02900.2200", "E"}, "2024-03-01", "123500000",
         "41 0.10500000", "29 0.21000000"},
        {"a full hour", {"2024-03-01", "125959500", "4100.1000", "N", "02900.2000", "E"},
         {"2024-03-01", "130000500", "4100.1100", "N", "02900.2200", "E"}, "2024-03-01", "125959750",
         "41 0.10250000", "29 0.20500000"},
        {"midnight", {"2024-02-29", "235959900", "4100.1000", "N", "02900.2000", "E"},
         {"2024-03-01", "000000100", "4100.1100", "N", "02900.2200", "E"}, "2024-03-01", "000000000",
         "41 0.10500000", "29 0.21000000"},
        {"south and west", {"2024-03-01", "093015000", "4100.1000", "S", "02900.2000", "W"},
         {"2024-03-01", "093016000", "4100.1100", "S", "02900.2200", "W"}, "2024-03-01", "093015500",
         "-41 0.10500000", "-29 0.21000000"},
        {"a whole degree", {"2024-03-01", "093015000", "4059.9900", "N", "02959.9800", "W"},
         {"2024-03-01", "093016000", "4100.0100", "N", "03000.0200", "W"}, "2024-03-01", "093015500",
         "41 0.00000000", "-30 0.00000000"},
        {"the equator, under a degree west", {"2024-03-01", "093015000", "0000.0100", "S", "00030.0000", "W"},
         {"2024-03-01", "093016000", "0000.0300", "N", "00030.0000", "W"}, "2024-03-01", "093015500",
         "0 0.01000000", "-0 30.00000000"},
        {"the 180th meridian", {"2024-03-01", "093015000", "1000.0000", "S", "17959.9900", "E"},
         {"2024-03-01", "093016000", "1000.0000", "S", "17959.9900", "W"}, "2024-03-01", "093015250",
         "-10 0.00000000", "179 59.99500000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<String> records = Merge(
            {Dpt(c.soundingDate, c.soundingTime, "10")},
            {Gga(c.first.date, c.first.time, c.first.latitude, c.first.ns, c.first.longitude, c.first.ew),
             Gga(c.second.date, c.second.time, c.second.latitude, c.second.ns, c.second.longitude, c.second.ew)});
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(Position(records[0]), std::make_pair(String(c.latitude), String(c.longitude)));
    }
}

TEST(SoundingMerge, StampIsTheDateAndTimeInMilliseconds)
{
    long long base = 0;
    ASSERT_TRUE(ScanStampTime("2024-03-01 000000000 $GPGGA", base));
    struct Case {
        const char* line;
        long long sinceBase; // -1: does not scan
    };
    for (const Case& c : {Case{"2024-03-01 093015789 $SDDPT,1", 9 * 3600000LL + 30 * 60000 + 15789},
                          Case{"2024-03-01 93015789", 9 * 3600000LL + 30 * 60000 + 15789},
                          Case{"  2024-03-01\t235959999 x", 86399999},
                          Case{"2024-03-02 000000000", 86400000},
                          Case{"2025-03-01 000000000", 365 * 86400000LL},
                          Case{"2024-02-29 000000000", -86400000},
                          Case{"2023-02-29 000000000", -1},
                          Case{"2024-13-01 000000000", -1},
                          Case{"2024-04-31 000000000", -1},
                          Case{"2024-03-01 240000000", -1},
                          Case{"2024-03-01 096000000", -1},
                          Case{"2024-03-01 093060000", -1},
                          Case{"2024-03-01 0930150001", -1},
                          Case{"2024-03-01 093015000x", -1},
                          Case{"2024-03-01 12:34:56.789", -1},
                          Case{"2024/03/01 093015000", -1},
                          Case{"2024-03-01", -1},
                          Case{"$GPGGA,093015.00,4100.1,N", -1},
                          Case{"", -1}}) {
        SCOPED_TRACE(c.line);
        long long ms = 0;
        const bool scanned = ScanStampTime(c.line, ms);
        EXPECT_EQ(scanned, c.sinceBase != -1);
        if (scanned) {
            EXPECT_EQ(ms - base, c.sinceBase);
        }
    }
}

// A sounder line whose stamp does not scan gives no record (it is not merged at the time of the line before);
// a GGA line whose stamp does not scan, or a logged sentence with a wrong checksum, is left out of the search.
TEST(SoundingMerge, UnreadableStampsAndWrongChecksumsTakeNoPart)
{
    const String first = Gga(Day, "093015000", "4100.0000", "N", "02900.0000", "E");
    const String last = Gga(Day, "093016000", "4100.1000", "N", "02900.1000", "E");
    String corrupted = Gga(Day, "093015400", "4500.0000", "N", "03300.0000", "E");
    corrupted[corrupted.find("4500")] = '5'; // a byte changed on the wire: the checksum no longer fits
    const String unstamped = "2024-03-01 09:30:15.400 " + NmeaSentenceOf("GPGGA,093015.40,4500.0,N,03300.0,E,4,12,0.8,1,M");
    const String noChecksum = Stamped(Day, "093015600", "$SDDPT,12.00,0.5");

    const std::vector<String> records =
        Merge({Dpt(Day, "093015500", "10.00"), "2024-03-01 09:30:15.550 " + NmeaSentenceOf("SDDPT,11.00,0.5"),
               noChecksum, Dpt(Day, "093015700", "13.00").replace(28, 1, "7")},
              {first, corrupted, unstamped, last});
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(Position(records[0]), std::make_pair(String("41 0.05000000"), String("29 0.05000000")));
    EXPECT_NE(records[0].find(",Raw_GPS_Begin->," + first + ","), String::npos);
    EXPECT_NE(records[1].find(",Raw_SBES_Begin->," + noChecksum + ","), String::npos);
}

// A GGA line without a fix (no position, a field missing, quality 0 on the receiver's stale position) is passed
// over: the fixes on either side bracket the soundings beside it, as long as they lie within the gap limit
// themselves. A fix without satellites, HDOP or altitude is a fix.
TEST(SoundingMerge, GgaWithoutAFixIsPassedOver)
{
    const String noPosition = Stamped(Day, "093015800", NmeaSentenceOf("GPGGA,093015.80,,,,,0,00,99.9,,M,,M,,"));
    const String stale = Stamped(Day, "093016000", NmeaSentenceOf("GPGGA,093016.00,4200.0000,N,03000.0000,E,0,00,99.9,35.2,M,,M,,"));
    const String noQuality = Stamped(Day, "093016200", NmeaSentenceOf("GPGGA,093016.20,4200.0000,N,03000.0000,E,,00,99.9,35.2,M,,M,,"));
    const String noAltitude = Stamped(Day, "093016500", NmeaSentenceOf("GPGGA,093016.50,4100.0500,N,02900.0500,E,1,,,,,,"));
    const std::vector<String> sonar = {Dpt(Day, "093015500", "10"), Dpt(Day, "093016100", "10"),
                                       Dpt(Day, "093016500", "10")};
    const String before = Gga(Day, "093015000", "4100.0000", "N", "02900.0000", "E");
    const std::vector<String> gga = {before, noPosition, stale, noQuality, noAltitude,
                                     Gga(Day, "093017000", "4100.2000", "N", "02900.2000", "E")};
    String output;
    EXPECT_EQ(MergeCountsText(MergeInto(sonar, gga, output)),
              "3 records written, 3 sounder lines read, 0 passed over; 6 GGA lines read, 3 without a usable fix "
              "(first: line 2, its time, position or fix quality does not read)");
    const std::vector<String> records = Merge(sonar, gga);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(Position(records[0]), std::make_pair(String("41 0.01666667"), String("29 0.01666667")));
    EXPECT_EQ(Position(records[1]), std::make_pair(String("41 0.03666667"), String("29 0.03666667")));
    EXPECT_NE(records[1].find(" Fix 4,Raw_SBES_Begin->,"), String::npos);
    EXPECT_NE(records[1].find(",Raw_GPS_Begin->," + before + ","), String::npos);
    EXPECT_EQ(Position(records[2]), std::make_pair(String("41 0.05000000"), String("29 0.05000000")));
    EXPECT_NE(records[2].find(" Fix 1,Raw_SBES_Begin->," + sonar[2] + ",<-Raw_SBES_End,Raw_GPS_Begin->," +
                              noAltitude + ","),
              String::npos);

    // Usable fixes further apart than the limit still bracket nothing.
    EXPECT_TRUE(Merge(sonar, {before, stale, Gga(Day, "093018001", "4100.2000", "N", "02900.2000", "E")}).empty());
}

// A sounder line of each kind that gives no record, between two that do: each is counted and the first one is
// said with its line number and why, and the records written are the same bytes as without it.
TEST(SoundingMerge, PassedOverLinesAreCountedWithTheFirstOnesReason)
{
    const std::vector<String> gga = {Gga(Day, "093015000", "4100.0000", "N", "02900.0000", "E"),
                                     Gga(Day, "093016000", "4100.1000", "N", "02900.1000", "E"),
                                     Gga(Day, "093021000", "4100.6000", "N", "02900.6000", "E"),
                                     Gga(Day, "093022000", "4100.7000", "N", "02900.7000", "E")};
    const String merged = Dpt(Day, "093015500", "10.00");
    const String mergedToo = Dpt(Day, "093021500", "11.00");
    String wrongChecksum = Dpt(Day, "093015700", "12.00");
    wrongChecksum[wrongChecksum.find("12.00")] = '7';
    struct Case {
        String line;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"2024-03-01 09:30:15.600 " + NmeaSentenceOf("SDDPT,12.00,0.5"), "its date and time stamp does not read"},
        {Dpt(Day, "093014000", "12.00"), "no usable GGA fix before it"},
        {wrongChecksum, "its checksum is wrong"},
        {Dpt(Day, "093015800", ""), "no \"DPT\" depth in it"},
        {Dpt(Day, "093018000", "12.00"), "its usable GGA fixes are 5000 ms apart, more than 3000 ms"},
        {Dpt(Day, "093023000", "12.00"), "no usable GGA fix after it"},
    };
    String alone;
    EXPECT_EQ(MergeCountsText(MergeInto({merged, mergedToo}, gga, alone)),
              "2 records written, 2 sounder lines read, 0 passed over; 4 GGA lines read");
    std::vector<String> log = {merged};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        String output;
        EXPECT_EQ(MergeCountsText(MergeInto({merged, c.line, mergedToo}, gga, output)),
                  String("2 records written, 3 sounder lines read, 1 passed over (first: line 2, ") + c.reason +
                      "); 4 GGA lines read");
        EXPECT_EQ(output, alone);
        log.push_back(c.line);
    }
    log.push_back(mergedToo);
    String output;
    EXPECT_EQ(MergeCountsText(MergeInto(log, gga, output)),
              "2 records written, 8 sounder lines read, 6 passed over (first: line 2, its date and time stamp does "
              "not read); 4 GGA lines read");
    EXPECT_EQ(output, alone);
}

TEST(SoundingMerge, DepthByItsSentenceType)
{
    struct Case {
        const char* type;
        const char* sentence;
        const char* depth; // nullptr: no record
    };
    for (const Case& c : {Case{"DPT", "SDDPT,12.34,0.5", "12.340"}, Case{"DBT", "SDDBT,40.49,f,12.34,M,6.75,F", "12.340"},
                          Case{"SMT", "PQSMT01,7.25,M", "7.250"}, Case{"DPT", "SDDPT,,0.5", nullptr},
                          Case{"DBT", "SDDPT,12.34,0.5", nullptr}, Case{" 3 ", "SDDPT,12.34,0.5", nullptr},
                          Case{"DBK", "SDDBK,40.49,f,12.34,M,6.75,F", nullptr}, Case{"", "SDDPT,12.34,0.5", nullptr}}) {
        SCOPED_TRACE(std::string(c.type) + " " + c.sentence);
        TMergeSettings settings = DptSettings();
        settings.SensorType = c.type;
        settings.Tide = settings.Draft = 0;
        const std::vector<String> records =
            Merge({Stamped(Day, "093015500", NmeaSentenceOf(c.sentence))},
                  {Gga(Day, "093015000", "4100.0000", "N", "02900.0000", "E"),
                   Gga(Day, "093016000", "4100.0000", "N", "02900.0000", "E")},
                  settings);
        ASSERT_EQ(records.size(), c.depth ? 1u : 0u);
        if (c.depth) {
            EXPECT_NE(records[0].find(String(" ") + c.depth + " 1500.000 Fix"), String::npos) << records[0];
        }
    }
}

TEST(SoundingMerge, ProfileVelocityByTheRoundedDepth)
{
    TStringList profile;
    for (int depth = 0; depth <= 14; ++depth)
        profile.Add(IntToStr(depth) + "\t" + IntToStr(1500 + depth) + ".5");
    profile.Add("not a line");
    struct Case {
        double depth;
        float velocity; // 0: none
    };
    for (const Case& c : {Case{12.5, 1512.5f}, Case{13.5, 1514.5f}, Case{0.4, 1500.5f}, Case{-0.5, 1500.5f},
                          Case{14.49, 1514.5f}, Case{15.0, 0}, Case{-0.51, 0}, Case{1e300, 0}, Case{NAN, 0}}) {
        SCOPED_TRACE(c.depth);
        double velocity = 0;
        EXPECT_EQ(ProfileVelocity(profile, c.depth, TDepthRounding::HalfToEven, velocity), c.velocity != 0);
        EXPECT_EQ(static_cast<float>(velocity), c.velocity);
    }

    TMergeSettings settings = DptSettings();
    TVelocityProfile velocities;
    ASSERT_EQ(ReadVelocityProfile(profile, velocities), "");
    settings.Profile = &velocities;
    const std::vector<String> records =
        Merge({Dpt(Day, "093015500", "12.5"), Dpt(Day, "093015600", "20.0")},
              {Gga(Day, "093015000", "4100.0000", "N", "02900.0000", "E"),
               Gga(Day, "093016000", "4100.0000", "N", "02900.0000", "E")},
              settings);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_NE(records[0].find(" -12.404 12.500 1512.500 Fix"), String::npos) << records[0];
    EXPECT_NE(records[1].find(" -19.800 20.000 1500.000 Fix"), String::npos) << records[1];
}

TEST(SoundingMerge, CoordinateTextCarriesTheSignAndTheRoundedMinutes)
{
    struct Case {
        long double value;
        int digits;
        const char* text;
    };
    for (const Case& c : {Case{4102.12345678L, 8, "41 2.12345678"}, Case{4100.105L, 3, "41 0.105"},
                          Case{-4130.0L, 2, "-41 30.00"}, Case{-30.0L, 2, "-0 30.00"},
                          Case{4059.9999999L, 2, "41 0.00"}, Case{-17959.996L, 2, "-180 0.00"},
                          Case{-0.0000001L, 3, "0 0.000"}, Case{0, 0, "0 0"}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FormatMergeCoordinate(c.value, c.digits), c.text);
    }
}

// Values just under a rounding half: the minutes text never shows 60, and the text stays within half a unit
// of the value, however the conversion to text rounds on its way.
TEST(SoundingMerge, CoordinateTextNeverShowsSixtyMinutes)
{
    for (int digits = 0; digits <= 8; ++digits) {
        long double half = 0.5L;
        for (int i = 0; i < digits; ++i)
            half /= 10;
        for (const long double below : {1e-19L, 1e-17L, 1e-15L, 1e-12L, 0.0L}) {
            const long double value = 1960.0L - half - below;
            const String text = FormatMergeCoordinate(value, digits);
            SCOPED_TRACE(text);
            const size_t blank = text.find(' ');
            ASSERT_NE(blank, String::npos);
            long double degrees = 0, minutes = 0;
            std::istringstream fields(text);
            fields.imbue(std::locale::classic());
            fields >> degrees >> minutes;
            EXPECT_LT(minutes, 60);
            // In degrees: 19 degrees and (60 - half - below) minutes.
            const long double exact = 19 + (60 - half - below) / 60;
            EXPECT_LE(std::fabs(degrees + minutes / 60 - exact), half / 60 * 1.0001L);
        }
    }
}

TEST(LogLines, FilterKeepsOrDropsTheLinesWithTheKey)
{
    const String text = "a $GPGGA,,,,,\r\n\r\nb $GPGGA,E,4,\n\rc $SDDPT\r\r\n";
    struct Case {
        const char* key;
        bool keep;
        const char* result;
        int removed;
    };
    for (const Case& c : {Case{",E,4,", true, "b $GPGGA,E,4,\r\n", 2},
                          Case{",,,,,", false, "b $GPGGA,E,4,\r\nc $SDDPT\r\n", 1},
                          Case{"", false, "a $GPGGA,,,,,\r\nb $GPGGA,E,4,\r\nc $SDDPT\r\n", 0},
                          Case{"", true, "a $GPGGA,,,,,\r\nb $GPGGA,E,4,\r\nc $SDDPT\r\n", 0},
                          Case{"gpgga", true, "", 3}}) {
        SCOPED_TRACE(std::string(c.key) + (c.keep ? " keep" : " drop"));
        int removed = -1;
        EXPECT_EQ(FilterLogLines(text, c.key, c.keep, &removed), c.result);
        EXPECT_EQ(removed, c.removed);
    }
    // A zero byte ends a line as a line end does: nothing after it is lost.
    EXPECT_EQ(FilterLogLines(String("x\r\ny\0z\r\n", 9), "", true), "x\r\ny\r\nz\r\n");
}

// A log load says how many lines it read, kept and skipped, numbering the lines as they stand in the file: CR LF,
// CR, LF and a run of zero bytes each end one line, and an empty line is read and skipped. The kept lines keep the
// file's line ends.
TEST(LogLines, LoadCountsTheLinesOfTheFile)
{
    struct Case {
        std::string bytes;
        const char* key;
        const char* text;
        const char* counts;
    };
    const Case cases[] = {
        {"a $GPGGA\r\nb $SDDPT\r\nc $GPGGA\r\n", "$GPGGA", "a $GPGGA\r\nc $GPGGA\r\n",
         "3 lines read, 2 converted, 1 skipped (first: line 2)"},
        {"a $GPGGA\rb $GPGGA\rc $SDDPT", "$GPGGA", "a $GPGGA\rb $GPGGA\r",
         "3 lines read, 2 converted, 1 skipped (first: line 3)"},
        {"a\n\r\nb\r\rc\n", "", "a\nb\rc\n", "5 lines read, 3 converted, 2 skipped (first: line 2)"},
        // A run of zero bytes ends a line (an LF in the kept text), as where a power loss left a block of zeros
        // in a log that went on after it.
        {std::string("a\r\nb\0c\r\n", 8), "", "a\r\nb\nc\r\n", "3 lines read, 3 converted, 0 skipped"},
        {"a $GPGGA\r\n" + std::string(4096, '\0') + std::string("b $SDDPT\r\nc $GPGGA\0\0d $GPGGA", 28), "$GPGGA",
         "a $GPGGA\r\nc $GPGGA\nd $GPGGA", "5 lines read, 3 converted, 2 skipped (first: line 2)"},
        {"", "", "", "0 lines read, 0 converted, 0 skipped"},
    };
    // Named by the process: test runs of other trees share the temporary folder.
    const std::string path = testing::TempDir() + "log-load-counts-" + std::to_string(::getpid()) + ".log";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.counts);
        std::ofstream(path, std::ios::binary) << c.bytes;
        const TLogLoad load = LoadLogLines(path, c.key);
        EXPECT_TRUE(load.Opened);
        EXPECT_EQ(load.Text, c.text);
        EXPECT_EQ(LoadCountsText(load), c.counts);
    }
    std::remove(path.c_str());
    const TLogLoad missing = LoadLogLines(path, "");
    EXPECT_FALSE(missing.Opened);
    EXPECT_EQ(missing.Error, "Cannot open file \"" + path + "\": No such file or directory");
    // A day's 10 Hz GGA log (a million lines, some 90 MB) is read, and a log of a gigabyte; one past the bound
    // is refused unread (a sparse file) with the file and the bound, one at the bound is read. The bound of the
    // test is smaller, so that nothing of a gigabyte is read.
    EXPECT_GE(MaxLogFileBytes, std::uint64_t{1} << 30);
    constexpr std::uint64_t bound = std::uint64_t{1} << 20;
    std::ofstream(path, std::ios::binary) << "a $GPGGA\n";
    std::filesystem::resize_file(path, MaxLogFileBytes + 1);
    const TLogLoad beyond = LoadLogLines(path, "$GPGGA");
    EXPECT_FALSE(beyond.Opened);
    EXPECT_EQ(beyond.Error, "Cannot open file \"" + path + "\": it is larger than " + std::to_string(MaxLogFileBytes) +
                                " bytes, the limit for this kind of file.");
    std::filesystem::resize_file(path, bound + 1);
    const TLogLoad large = LoadLogLines(path, "$GPGGA", bound);
    EXPECT_FALSE(large.Opened);
    EXPECT_EQ(large.Error, "Cannot open file \"" + path + "\": it is larger than 1048576 bytes, the limit for this "
                           "kind of file.");
    std::filesystem::resize_file(path, bound);
    const TLogLoad atLimit = LoadLogLines(path, "$GPGGA", bound);
    EXPECT_TRUE(atLimit.Opened);
    EXPECT_EQ(atLimit.Text, "a $GPGGA\n");
    std::remove(path.c_str());
}

// A load that keeps no line says the file and why: empty, binary data, no line with the key; for a GGA key
// whether the file holds GGA sentences of another talker, and what to type then. A load that keeps lines says
// nothing.
TEST(LogLines, LoadThatKeepsNothingSaysTheFileAndWhy)
{
    const std::string path = testing::TempDir() + "log-nothing.log";
    const String nothing = "Nothing was loaded from \"" + path + "\": ";
    struct Case {
        std::string bytes;
        const char* key;
        String reason; // empty: lines kept, nothing said
    };
    std::string capture = "\xB5\x62\x01\x07\x5C";
    capture += std::string("\0\x10\x27", 3);
    for (int i = 0; i < 70; ++i)
        capture += "\x01\x02\x03\x04\x05\x06\x07\x08\r\n";
    const Case cases[] = {
        {"a $GNRMC,1\r\nb $GNGGA,1\r\nc $GNGGA,2\r\n", "$GPGGA",
         "no line holds \"$GPGGA\", but the file holds GGA sentences of another talker (\"$GNGGA\"). Type \"$GNGGA\" "
         "as the search string, or \"GGA\" to take both."},
        {"b $GLGGA,1\r\n", "GPGGA",
         "no line holds \"GPGGA\", but the file holds GGA sentences of another talker (\"$GLGGA\"). Type \"$GLGGA\" as "
         "the search string, or \"GGA\" to take both."},
        {"a $GPGGA,1\r\nb $GNGGA,1\r\n", "$GPGGA", ""},
        {"b $GNGGA,1\r\n", "DPT", "no line holds \"DPT\"."},
        {"a $GNRMC,1\r\nb GGA,\r\n", "$GPGGA", "no line holds \"$GPGGA\": the file holds no GGA sentence."},
        {"", "$GPGGA", "the file is empty."},
        {"\r\n\r\n", "", "it holds only empty lines."},
        {capture, "$GPGGA", "it holds binary data, not lines of text."},
        {std::string(100, '\x01') + "\r\n", "DPT", "it holds binary data, not lines of text."},
        {"a $GPGGA,1\r\n" + capture, "$GPGGA", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        std::ofstream(path, std::ios::binary) << c.bytes;
        const TLogLoad load = LoadLogLines(path, c.key);
        EXPECT_EQ(load.NothingKept, c.reason.empty() ? String() : nothing + c.reason);
    }
    std::remove(path.c_str());
}

// The design's "Clean Fix" key stands for "no fix": a GGA line goes when it has no position or quality 0, also
// when it is cut short before its quality; a fix without altitude (ending after its quality, or with empty
// altitude fields, which read ",,,,,") stays, as does every line that is no GGA sentence.
TEST(LogLines, CleanFixRemovesTheGgaLinesWithoutAFix)
{
    const String stamp = "2024-03-01 093015000 ";
    struct Case {
        String line;
        bool withoutFix;
    };
    const Case cases[] = {
        {stamp + NmeaSentenceOf("GPGGA,093015.00,4100.1000,N,02900.2000,E,4,12,0.8,35.2,M,20.1,M,,"), false},
        {stamp + NmeaSentenceOf("GPGGA,093015.00,4100.1000,N,02900.2000,E,1"), false},
        {stamp + NmeaSentenceOf("GNGGA,093015.00,4100.1000,S,02900.2000,W,1,08,1.1,,,,,,"), false},
        {stamp + "$GPGGA,093015.00,4100.1000,N,02900.2000,E,2,08,1.1,,,,", false},
        {stamp + NmeaSentenceOf("GPGGA,093015.30,,,,,0,00,99.9,,M,,M,,"), true},
        {stamp + NmeaSentenceOf("GPGGA,093015.30,4100.1000,N,02900.2000,E,0,00,99.9,,M,,M,,"), true},
        {stamp + NmeaSentenceOf("GPGGA,093015.30,4100.1000,N,,,1,08,1.1,,,,"), true},
        {stamp + NmeaSentenceOf("GPGGA,093015.30,4100.1000,N,02900.2000,E"), true},
        {stamp + NmeaSentenceOf("GPGGA,093015.30,4100.1000,N,02900.2000,E,,08"), true},
        {stamp + NmeaSentenceOf("GPRMC,093015.30,V,,,,,,,,,,N"), false},
        {"# receiver ,,,,,", false},
    };
    String text;
    String kept;
    int withoutFix = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(GgaLineWithoutFix(c.line), c.withoutFix);
        text += c.line + "\n";
        if (c.withoutFix)
            ++withoutFix;
        else
            kept += c.line + "\r\n";
    }
    int removed = -1;
    EXPECT_EQ(RemoveLinesWithoutFix(text, &removed), kept);
    EXPECT_EQ(removed, withoutFix);
}

// A Brisko log of a receiver capture's GGA sentences: each stamped 40 ms after the sentence's own time on
// 2020-03-18, with its time in milliseconds of that day. `edit` (when given) changes the fields of the n-th
// sentence (the head first, no checksum) before it is written with its new checksum.
struct TStampedLog {
    TStringList Lines;
    std::vector<long long> Times;
};

// The Brisko stamp of a time of 2020-03-18, in milliseconds of the day.
String StampOfDay(long long ms)
{
    const TDateTime stamp = EncodeDate(2020, 3, 18) + EncodeTime(static_cast<int>(ms / 3600000),
                                                                 static_cast<int>(ms / 60000 % 60),
                                                                 static_cast<int>(ms / 1000 % 60),
                                                                 static_cast<int>(ms % 1000));
    return FormatDateTime("yyyy-mm-dd hhnnsszzz", stamp);
}

// A vessel's logs of `seconds` from 09:00: a GGA a second moving north-east, a depth every 100 ms between them.
void MovingLogs(int seconds, TStringList& sonar, TStringList& gga)
{
    const long long start = 9 * 3600000LL;
    for (int s = 0; s <= seconds; ++s)
        gga.Add(StampOfDay(start + s * 1000LL) + " " +
                NmeaSentenceOf("GPGGA,093015.00,41" + FixedText(10 + s * 0.001, 4) + ",N,029" +
                               FixedText(20 + s * 0.002, 4) + ",E,4,12,0.8,35.2,M,20.1,M,,"));
    for (long long t = start + 50; t < start + seconds * 1000LL; t += 100)
        sonar.Add(StampOfDay(t) + " " + NmeaSentenceOf("SDDPT," + FixedText(5 + t % 997 * 0.01, 2) + ",0.5"));
}

using TFieldEdit = std::function<void(int n, std::vector<std::string>& fields)>;

TStampedLog StampedCapture(const std::string& name, const TFieldEdit& edit = {})
{
    std::ifstream capture(std::string(XQM_TEST_DATA) + "/nmea/" + name, std::ios::binary);
    EXPECT_TRUE(capture) << name;
    TStampedLog log;
    std::string sentence;
    while (std::getline(capture, sentence)) {
        while (!sentence.empty() && (sentence.back() == '\r' || sentence.back() == '\n'))
            sentence.pop_back();
        if (sentence.find("GGA,") == std::string::npos)
            continue;
        const int hhmmss = std::stoi(sentence.substr(7, 6));
        const int hundredths = std::stoi(sentence.substr(14, 2));
        if (edit) {
            std::vector<std::string> fields;
            std::stringstream body(sentence.substr(1, sentence.find('*') - 1));
            for (std::string field; std::getline(body, field, ',');)
                fields.push_back(field);
            edit(log.Lines.Count(), fields);
            std::string edited;
            for (const std::string& field : fields)
                edited += (edited.empty() ? "" : ",") + field;
            sentence = NmeaSentenceOf(edited);
        }
        const long long ms = (hhmmss / 10000 * 3600LL + hhmmss / 100 % 100 * 60 + hhmmss % 100) * 1000 +
                             hundredths * 10 + 40;
        log.Lines.Add(StampOfDay(ms) + " " + sentence);
        log.Times.push_back(ms);
    }
    return log;
}

// A sounding every 37 ms from 200 ms before the first fix to 200 ms after the last.
TStampedLog SoundingsAlong(const TStampedLog& gga)
{
    TStampedLog sonar;
    for (long long t = gga.Times.front() - 200; t < gga.Times.back() + 200; t += 37) {
        sonar.Lines.Add(StampOfDay(t) + " " + NmeaSentenceOf("SDDPT,8.20,0.4"));
        sonar.Times.push_back(t);
    }
    return sonar;
}

// The signed decimal degrees of a record's "d m" text.
long double RecordDegrees(const String& whole, const String& minutes)
{
    const long double value = std::fabs(StrToFloat(whole)) + StrToFloat(minutes) / 60;
    return whole[0] == '-' ? -value : value;
}

// Brisko's log of the receiver's GGA sentences and a sounder logged the same way: each record lies between its
// two fixes in time and in position, and every sounding with a pair gets its record.
TEST(SoundingMerge, BriskoLogsOfAReceiverAndASounder)
{
    const TStampedLog capture = StampedCapture("nmea-rtk.log");
    const TStringList& gga = capture.Lines;
    const std::vector<long long>& fixTimes = capture.Times;
    ASSERT_GE(gga.Count(), 100);
    EXPECT_EQ(gga[0].substr(0, 20), "2020-03-18 132819640");
    long long stamped = 0, day = 0;
    ASSERT_TRUE(ScanStampTime(gga[0], stamped) && ScanStampTime("2020-03-18 000000000", day));
    EXPECT_EQ(stamped - day, fixTimes[0]);

    const TStampedLog sounder = SoundingsAlong(capture);
    const TStringList& sonar = sounder.Lines;
    const std::vector<long long>& soundingTimes = sounder.Times;
    for (int i = 0; i < sonar.Count(); ++i) {
        ASSERT_TRUE(ScanStampTime(sonar[i], stamped));
        ASSERT_EQ(stamped - day, soundingTimes[static_cast<size_t>(i)]);
    }

    TMergeSettings settings = DptSettings();
    settings.GapLimit = 3 * 100;
    String output;
    MergeSoundings(sonar, gga, settings, output);
    TStringList records;
    records.SetText(output);

    // The records expected: a fix at or before the sounding, one after it, at most three intervals apart.
    std::vector<size_t> bracketed;
    for (size_t i = 0; i < soundingTimes.size(); ++i) {
        const auto after = std::upper_bound(fixTimes.begin(), fixTimes.end(), soundingTimes[i]);
        if (after != fixTimes.begin() && after != fixTimes.end() && *after - *(after - 1) <= settings.GapLimit)
            bracketed.push_back(i);
    }
    ASSERT_EQ(static_cast<size_t>(records.Count()), bracketed.size());
    ASSERT_GT(bracketed.size(), 200u);

    for (int r = 0; r < records.Count(); ++r) {
        SCOPED_TRACE(records[r]);
        const String record = records[r];
        const String raw = record.substr(record.find("Raw_GPS_Begin->,") + 16);
        const String ggaLine = raw.substr(0, raw.find(",<-Raw_GPS_End"));
        int before = 0;
        while (before < gga.Count() && gga[before] != ggaLine)
            ++before;
        ASSERT_LT(before + 1, gga.Count());
        const long long t = soundingTimes[bracketed[r]];
        EXPECT_LE(fixTimes[before], t);
        EXPECT_GT(fixTimes[before + 1], t);
        EXPECT_NE(record.find(",Raw_SBES_Begin->," + sonar[static_cast<int>(bracketed[r])] + ","), String::npos);

        TGgaFix first, second;
        long long ignored = 0;
        size_t rest = 0;
        ASSERT_TRUE(ScanStampTime(gga[before], ignored, &rest) && ScanGgaSentence(gga[before], rest, first));
        ASSERT_TRUE(ScanStampTime(gga[before + 1], ignored, &rest) && ScanGgaSentence(gga[before + 1], rest, second));
        TStringList fields;
        fields.Delimiter = ' ';
        fields.StrictDelimiter = true;
        fields.SetDelimitedText(record);
        const long double latitude = RecordDegrees(fields[0], fields[1]);
        const long double longitude = RecordDegrees(fields[2], fields[3]);
        const long double slack = 1e-10L; // the 8 decimals of the minutes
        EXPECT_GE(latitude, std::min(first.Latitude, second.Latitude) - slack);
        EXPECT_LE(latitude, std::max(first.Latitude, second.Latitude) + slack);
        EXPECT_GE(longitude, std::min(first.Longitude, second.Longitude) - slack);
        EXPECT_LE(longitude, std::max(first.Longitude, second.Longitude) + slack);
        EXPECT_LT(longitude, -93); // west
    }
}

// The records a merge_asof over the fixes of quality above 0 gives, read apart from the merge: the last such fix
// at or before each sounding (backward, exact matches allowed) and the first after it (forward, none exact),
// at most `gapLimit` apart, the position interpolated in degrees.
struct TOracleRecord {
    size_t Sounding;
    long double Latitude, Longitude;
    int Quality;
    String Gga;
};

std::vector<TOracleRecord> MergeAsofOracle(const TStampedLog& gga, const TStampedLog& sonar, long long gapLimit,
                                           bool anyQuality = false)
{
    struct Fix {
        long long time;
        long double latitude, longitude;
        int quality;
        String line;
    };
    const auto angle = [](const std::string& value, const std::string& hemisphere) {
        const TCLocaleScope c;
        const long double ddmm = std::stold(value);
        const long double degrees = std::floor(ddmm / 100) + std::fmod(ddmm, 100.0L) / 60;
        return hemisphere == "S" || hemisphere == "W" ? -degrees : degrees;
    };
    std::vector<Fix> fixes;
    for (int i = 0; i < gga.Lines.Count(); ++i) {
        std::vector<std::string> f;
        std::stringstream fields(std::string(gga.Lines[i]));
        for (std::string field; std::getline(fields, field, ',');)
            f.push_back(field);
        if (f.size() < 7 || f[2].empty() || f[4].empty() || f[6].empty() || (!anyQuality && std::stoi(f[6]) <= 0))
            continue;
        fixes.push_back({gga.Times[static_cast<size_t>(i)], angle(f[2], f[3]), angle(f[4], f[5]), std::stoi(f[6]),
                         gga.Lines[i]});
    }
    std::vector<TOracleRecord> records;
    for (size_t s = 0; s < sonar.Times.size(); ++s) {
        const long long t = sonar.Times[s];
        const auto after = std::find_if(fixes.begin(), fixes.end(), [t](const Fix& fix) { return fix.time > t; });
        if (after == fixes.begin() || after == fixes.end())
            continue;
        const Fix& first = *(after - 1);
        if (after->time - first.time > gapLimit)
            continue;
        const long double f = static_cast<long double>(t - first.time) / (after->time - first.time);
        records.push_back({s, first.latitude + (after->latitude - first.latitude) * f,
                           first.longitude + (after->longitude - first.longitude) * f, first.quality, first.line});
    }
    return records;
}

// The merge's records, each against the oracle's: the same soundings, the same earlier fix, the same position
// to the 8 decimals of the minutes.
void ExpectOracleRecords(const String& output, const TStampedLog& sonar, const std::vector<TOracleRecord>& expected)
{
    TStringList records;
    records.SetText(output);
    ASSERT_EQ(static_cast<size_t>(records.Count()), expected.size());
    for (int r = 0; r < records.Count(); ++r) {
        const TOracleRecord& oracle = expected[static_cast<size_t>(r)];
        SCOPED_TRACE(records[r]);
        TStringList fields;
        fields.Delimiter = ' ';
        fields.StrictDelimiter = true;
        fields.SetDelimitedText(records[r]);
        EXPECT_NEAR(static_cast<double>(RecordDegrees(fields[0], fields[1]) - oracle.Latitude), 0, 1e-9);
        EXPECT_NEAR(static_cast<double>(RecordDegrees(fields[2], fields[3]) - oracle.Longitude), 0, 1e-9);
        EXPECT_NE(records[r].find(" Fix " + IntToStr(oracle.Quality) + ",Raw_SBES_Begin->," +
                                  sonar.Lines[static_cast<int>(oracle.Sounding)] +
                                  ",<-Raw_SBES_End,Raw_GPS_Begin->," + oracle.Gga + ",<-Raw_GPS_End"),
                  String::npos);
    }
}

// A receiver's cold start (its stale position at quality 0, 240 m off, then real fixes), a receiver that leaves
// the altitude out or ends its GGA at the quality, and a GN-talker receiver as it logs: the merge gives the records the oracle gives over the
// fixes of quality above 0, and says what it passed over.
TEST(SoundingMerge, ReceiverLogsMergeAsTheOracleOverRealFixes)
{
    const int coldLines = 35;
    const auto coldStart = [&](int n, std::vector<std::string>& fields) {
        if (n < coldLines) {
            fields[2] = "4134.6275"; // 0.1295' (239.8 m) north of the first real fix
            fields[4] = "09345.0343";
            fields[6] = "0";
            fields[7] = "00";
        }
    };
    const auto noAltitude = [](int, std::vector<std::string>& fields) {
        fields.resize(15);
        std::fill(fields.begin() + 9, fields.end(), "");
        fields[7] = "03";
        fields[8] = "10.5";
    };
    // A GGA needs no field after its quality, not even the commas.
    const auto endsAtQuality = [](int, std::vector<std::string>& fields) { fields.resize(7); };
    struct Case {
        const char* name;
        TFieldEdit edit;
        const char* counts;
    };
    const Case cases[] = {
        {"cold start", coldStart,
         "230 records written, 17360 sounder lines read, 17130 passed over (first: line 1, no usable GGA fix before "
         "it); "
         "122 GGA lines read, 35 without a usable fix (first: line 1, fix quality 0)"},
        {"no altitude", noAltitude,
         "324 records written, 17360 sounder lines read, 17036 passed over (first: line 1, no usable GGA fix before "
         "it); "
         "122 GGA lines read"},
        {"ends after its quality field", endsAtQuality,
         "324 records written, 17360 sounder lines read, 17036 passed over (first: line 1, no usable GGA fix before "
         "it); "
         "122 GGA lines read"},
        {"GN talker as logged", {},
         "324 records written, 17360 sounder lines read, 17036 passed over (first: line 1, no usable GGA fix before "
         "it); "
         "122 GGA lines read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TStampedLog gga = StampedCapture("nmea-rtk.log", c.edit);
        const TStampedLog sonar = SoundingsAlong(gga);
        TMergeSettings settings = DptSettings();
        settings.GapLimit = 3 * 100;
        String output;
        const TMergeCounts counts = MergeSoundings(sonar.Lines, gga.Lines, settings, output);
        EXPECT_EQ(MergeCountsText(counts), c.counts);
        const std::vector<TOracleRecord> expected = MergeAsofOracle(gga, sonar, settings.GapLimit);
        ASSERT_GT(expected.size(), 200u);
        ExpectOracleRecords(output, sonar, expected);
    }
    // The cold start's stale fixes would have placed soundings: the oracle over every quality gives more.
    const TStampedLog cold = StampedCapture("nmea-rtk.log", coldStart);
    const TStampedLog sonar = SoundingsAlong(cold);
    EXPECT_GT(MergeAsofOracle(cold, sonar, 300, true).size(), MergeAsofOracle(cold, sonar, 300).size() + 30);
}

// The merged file of two small logs (made by make-merge-logs.py: across midnight, the equator and the prime
// meridian, with a wrong checksum, an unreadable stamp, quality 0, a gap and a line without a depth) is byte for
// byte the golden file, with a fixed velocity and with a profile.
TEST(SoundingMerge, MergedFileIsTheGoldenFile)
{
    const String folder = String(XQM_TEST_DATA) + "/transform/";
    TStringList sonar, gga, profile;
    String text;
    ASSERT_TRUE(ReadFileBytes(folder + "merge-sounder.log", text));
    sonar.SetText(std::move(text));
    ASSERT_TRUE(ReadFileBytes(folder + "merge-gga.log", text));
    gga.SetText(std::move(text));
    for (int metre = 0; metre <= 25; ++metre)
        profile.Add(IntToStr(metre) + " " + FixedText(1480 + metre * 0.37, 2));
    TVelocityProfile velocities;
    ASSERT_EQ(ReadVelocityProfile(profile, velocities), "");
    struct Case {
        const char* golden;
        bool profiled;
        int distanceDecimals, degreeDecimals;
    };
    for (const Case& c : {Case{"merge-fixed-velocity.csv", false, 3, 8}, Case{"merge-profile.csv", true, 2, 6}}) {
        SCOPED_TRACE(c.golden);
        TMergeSettings settings = DptSettings();
        settings.GapLimit = 3 * 200;
        settings.Profile = c.profiled ? &velocities : nullptr;
        settings.DistanceDecimals = c.distanceDecimals;
        settings.DegreeDecimals = c.degreeDecimals;
        const String path = testing::TempDir() + c.golden;
        TMergeCounts counts;
        ASSERT_TRUE(WriteMergedFile(path, MergeHeader("01/03/2024 12:00:00", "0.50", "0.30", "1500.00", c.profiled),
                                    sonar, gga, settings, counts));
        EXPECT_EQ(counts.Points, 544);
        String written, golden;
        ASSERT_TRUE(ReadFileBytes(path, written) && ReadFileBytes(folder + c.golden, golden));
        EXPECT_EQ(written, golden);
    }
}

// A merge of some one and a half megabytes goes to the file in pieces of a megabyte: the file is byte for byte
// the header and the records of the same lines merged a few thousand sounder lines at a time, each part far
// below a piece. The file may not grow beyond twice its size, so a piece written more than once fails at once.
TEST(SoundingMerge, MergeLongerThanItsPieceIsWrittenAsTheMergeOfItsParts)
{
    TStringList sonar, gga;
    MovingLogs(600, sonar, gga);
    const TMergeSettings settings = DptSettings();
    String parts;
    int points = 0;
    for (int first = 0; first < sonar.Count(); first += 2000) {
        TStringList part;
        for (int i = first; i < std::min(first + 2000, sonar.Count()); ++i)
            part.Add(sonar[i]);
        String records;
        points += MergeSoundings(part, gga, settings, records).Points;
        ASSERT_LT(records.size(), size_t{1} << 20);
        parts += records;
    }
    ASSERT_EQ(points, sonar.Count());
    ASSERT_GT(parts.size(), size_t{5} << 18);

    const String header = MergeHeader("01/03/2024 12:00:00", "0.50", "0.30", "1500.00", false);
    const String path = testing::TempDir() + "merge-in-pieces.csv";
    TMergeCounts counts;
    bool written = false;
    WithFileSizeLimit(2 * (header.size() + parts.size()),
                      [&] { written = WriteMergedFile(path, header, sonar, gga, settings, counts); });
    ASSERT_TRUE(written);
    EXPECT_EQ(counts.Points, points);
    String file;
    ASSERT_TRUE(ReadFileBytes(path, file));
    EXPECT_EQ(file.size(), header.size() + parts.size());
    EXPECT_TRUE(file == header + parts);
    std::filesystem::remove(path);
}

// A merge asked to stop ends within the block of lines it was in: no sounder line past that block is merged,
// the counts say it stopped, and no merged file is left behind: a file of an earlier merge at the name stays
// as it was, and without one the folder stays empty.
TEST(SoundingMerge, StoppedMergeLeavesNoFinishedLookingFile)
{
    TStringList sonar, gga;
    MovingLogs(1500, sonar, gga);
    ASSERT_GT(sonar.Count(), 3 * MergeStopBlockLines);
    const String header = MergeHeader("01/03/2024 12:00:00", "0.50", "0.30", "1500.00", false);
    const String earlier = header + "an earlier merge\r\n";
    struct Case {
        const char* name;
        int askedAfter; // the sounder line merged before the stop is asked; -1: asked before any
        bool earlierFile;
    };
    const Case cases[] = {
        {"asked before the first line", -1, false},
        {"asked in the third block, over an earlier merge", 2 * MergeStopBlockLines + 10, true},
        {"asked in the third block", 2 * MergeStopBlockLines + 10, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path folder = testing::TempDir() + "merge-stopped-" + std::to_string(::getpid());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        const String path = (folder / "gps.log+SENSOR.log.csv").string();
        if (c.earlierFile) {
            ASSERT_TRUE(WriteFileAtomically(path, earlier));
        }
        int last = -1;
        TMergeCounts counts;
        const bool written = WriteMergedFile(
            path, header, sonar, gga, DptSettings(), counts, [&](int p) { last = p; },
            [&] { return last >= c.askedAfter; });
        EXPECT_FALSE(written);
        EXPECT_TRUE(counts.Stopped);
        EXPECT_LT(last, (c.askedAfter / MergeStopBlockLines + 1) * MergeStopBlockLines);
        EXPECT_LT(counts.Lines, sonar.Count());
        std::vector<std::filesystem::path> left;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            left.push_back(entry.path());
        if (c.earlierFile) {
            ASSERT_EQ(left.size(), 1u);
            String file;
            ASSERT_TRUE(ReadFileBytes(path, file));
            EXPECT_EQ(file, earlier);
        } else {
            EXPECT_TRUE(left.empty()) << left.front();
        }
        std::filesystem::remove_all(folder);
    }
}

} // namespace
