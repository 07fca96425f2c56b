// The sounding merge without the window: stamps, the bracket search, interpolation across time and
// hemisphere boundaries, depth sentences, the sound velocity profile, the coordinate text and the log filters.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <locale>
#include <sstream>
#include <vector>

#include <gtest/gtest.h>

#include "gnss/NmeaChecksum.h"
#include "platform/vcl/StringList.h"
#include "platform/vcl/SysUtils.h"
#include "sounding/ProfileVelocity.h"
#include "transform/LogLines.h"
#include "transform/SoundingMerge.h"

namespace {

// Joins the date, the nine-digit hhmmsszzz time and the sentence with single blanks, the shape
// ScanStampTime reads; the merge times each line by this stamp, not by any time inside the
// sentence.
String Stamped(const String& date, const String& time, const String& sentence)
{
    return date + " " + time + " " + sentence;
}

String Gga(const String& date, const String& time, const String& latitude, const String& ns, const String& longitude,
           const String& ew, int fix = 4)
{
    // The UTC field in the sentence is always 093015.00 whatever the stamp says, and the bracket
    // tests still pass, so only the stamp takes part in the timing. NmeaSentenceOf gives the
    // sentence a checksum that fits, so changing any byte afterwards makes it fail.
    return Stamped(date, time,
                   NmeaSentenceOf("GPGGA,093015.00," + latitude + "," + ns + "," + longitude + "," + ew + "," +
                                IntToStr(fix) + ",12,0.8,35.2,M,20.1,M,,"));
}

String Dpt(const String& date, const String& time, const String& depth)
{
    // The depth text may be empty, which gives a DPT sentence with no depth to read.
    return Stamped(date, time, NmeaSentenceOf("SDDPT," + depth + ",0.5"));
}

// A leap year, so the midnight case can start on 2024-02-29.
const String Day = "2024-03-01";

// GapLimit 3000 ms allows fixes up to three one-second GGA intervals apart. With these settings a
// raw depth d gives the reduced depth -(d + 0.3 - 0.5). For example, 12.34 becomes -12.140. Depths
// print with 3 decimals and minutes with 8.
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
    // MergeSoundings reads string lists, so the vectors are copied into two lists in the same
    // order.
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
    // SetText splits the output at its line breaks, giving one record per line.
    records.SetText(output);
    std::vector<String> result;
    for (int i = 0; i < records.Count(); ++i)
        result.push_back(records[i]);
    // The Points count the merge reports must match the records actually written.
    EXPECT_EQ(static_cast<int>(result.size()), count);
    return result;
}

// The latitude and longitude texts at the start of a record.
std::pair<String, String> Position(const String& record)
{
    // The split is on single blanks only, so "-0 30.00000000" stays two fields and keeps its sign
    // on the degrees text.
    TStringList fields;
    fields.Delimiter = ' ';
    fields.StrictDelimiter = true;
    fields.SetDelimitedText(record);
    return {fields[0] + " " + fields[1], fields[2] + " " + fields[3]};
}

TEST(SoundingMerge, WorkedExampleGivesItsRecord)
{
    // The fixes are 1000 ms apart and the sounding lies at 500 ms, halfway. Latitude minutes
    // 0.1000 and 0.1100 give 0.105, and longitude minutes 0.2000 and 0.2200 give 0.21. The depth
    // is -(12.34 + 0.3 - 0.5) = -12.140. "Fix 4" comes from the first fix, and only that fix's raw
    // line is embedded.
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
    // The texts passed in appear unchanged, and each header line ends in CR LF. With the profile
    // flag set, the velocity line reads "SV Profile Used" instead of a number.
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
    // A sounding exactly at the last fix finds no later fix, so it gets no record. A gap of
    // exactly 3000 ms still pairs, and 3001 ms does not, so the limit is inclusive.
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
    // The hour case has fixes 1000 ms apart and a sounding 250 ms after the first, a quarter of
    // the way, so the latitude minutes are 0.1000 + 0.25 × 0.0100 = 0.1025. At the equator, -0.01'
    // to +0.03' at the midpoint gives 0.01'. At the 180th meridian, 179°59.99' E to W, the quarter
    // point is 179°59.995', a quarter of the 0.02' step across the meridian rather than a value
    // near zero.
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
    // Stamps are compared against midnight at the start of 2024-03-01, so each expected value is
    // milliseconds since then.
    long long base = 0;
    ASSERT_TRUE(ScanStampTime("2024-03-01 000000000 $GPGGA", base));
    struct Case {
        const char* line;
        long long sinceBase; // -1: does not scan
    };
    // An 8-digit time, leading blanks and a tab separator all read. Invalid calendar days, hour
    // 24, minute or second 60, a tenth digit, a character stuck to the time, colons and slashes do
    // not. Negative offsets are allowed: 2024-02-29 gives -86400000. The -1 marker is safe because
    // no case that reads lands exactly 1 ms before the base.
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
        // A case reads exactly when it does not carry the -1 marker.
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
    // The first digit of the latitude changes from 4 to 5 after the checksum was made.
    corrupted[corrupted.find("4500")] = '5'; // a byte changed on the wire: the checksum no longer fits
    const String unstamped = "2024-03-01 09:30:15.400 " + NmeaSentenceOf("GPGGA,093015.40,4500.0,N,03300.0,E,4,12,0.8,1,M");
    // This sentence has no checksum at all, yet it still gives the second record. Only a checksum
    // that is present and wrong rejects a line.
    const String noChecksum = Stamped(Day, "093015600", "$SDDPT,12.00,0.5");

    const std::vector<String> records =
        Merge({Dpt(Day, "093015500", "10.00"), "2024-03-01 09:30:15.550 " + NmeaSentenceOf("SDDPT,11.00,0.5"),
               noChecksum, Dpt(Day, "093015700", "13.00").replace(28, 1, "7")},
              {first, corrupted, unstamped, last});
    ASSERT_EQ(records.size(), 2u);
    // The corrupted and unstamped fixes at 15.400 would otherwise bracket the first sounding.
    // Skipping them leaves the 15.000 and 16.000 fixes, whose midpoint minutes are 0.05.
    EXPECT_EQ(Position(records[0]), std::make_pair(String("41 0.05000000"), String("29 0.05000000")));
    EXPECT_NE(records[0].find(",Raw_GPS_Begin->," + first + ","), String::npos);
    EXPECT_NE(records[1].find(",Raw_SBES_Begin->," + noChecksum + ","), String::npos);
}

// A GGA line without a position (no fix yet, a field missing) is passed over: the fixes on either side bracket
// the soundings beside it, as long as they lie within the gap limit themselves.
TEST(SoundingMerge, FixWithoutAPositionIsPassedOver)
{
    // Fix quality 0 with empty position fields.
    const String noFix = Stamped(Day, "093016000", NmeaSentenceOf("GPGGA,093016.00,,,,,0,00,99.9,,M,,M,,"));
    // The position is present but the altitude is empty. If this fix were used, the sounding at
    // the same stamp would sit at 0.05 minutes, not 0.15.
    const String noAltitude = Stamped(Day, "093016500", NmeaSentenceOf("GPGGA,093016.50,4100.0500,N,02900.0500,E,4,12,0.8,,M,,M,,"));
    const std::vector<String> sonar = {Dpt(Day, "093015500", "10"), Dpt(Day, "093016500", "10")};
    const String before = Gga(Day, "093015000", "4100.0000", "N", "02900.0000", "E");
    const std::vector<String> records =
        Merge(sonar, {before, noFix, noAltitude, Gga(Day, "093017000", "4100.2000", "N", "02900.2000", "E")});
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(Position(records[0]), std::make_pair(String("41 0.05000000"), String("29 0.05000000")));
    // The second sounding at 16.500 is bracketed by 15.000 and 17.000, 2000 ms apart, so it lies
    // 1500/2000 of the way: 0.75 × 0.2 = 0.15.
    EXPECT_EQ(Position(records[1]), std::make_pair(String("41 0.15000000"), String("29 0.15000000")));
    EXPECT_NE(records[1].find(",Raw_GPS_Begin->," + before + ","), String::npos);

    // Usable fixes further apart than the limit still bracket nothing.
    EXPECT_TRUE(Merge(sonar, {before, noFix, Gga(Day, "093018001", "4100.2000", "N", "02900.2000", "E")}).empty());
}

// A sounder line of each kind that gives no record, between two that do: each is counted and the first one is
// said with its line number and why, and the records written are the same bytes as without it.
TEST(SoundingMerge, PassedOverLinesAreCountedWithTheFirstOnesReason)
{
    // The two pairs are 15–16 s and 21–22 s. The 16 s to 21 s stretch is 5000 ms, which supplies
    // the "5000 ms apart" case.
    const std::vector<String> gga = {Gga(Day, "093015000", "4100.0000", "N", "02900.0000", "E"),
                                     Gga(Day, "093016000", "4100.1000", "N", "02900.1000", "E"),
                                     Gga(Day, "093021000", "4100.6000", "N", "02900.6000", "E"),
                                     Gga(Day, "093022000", "4100.7000", "N", "02900.7000", "E")};
    const String merged = Dpt(Day, "093015500", "10.00");
    const String mergedToo = Dpt(Day, "093021500", "11.00");
    String wrongChecksum = Dpt(Day, "093015700", "12.00");
    // Changes the first digit of the depth so the checksum no longer fits.
    wrongChecksum[wrongChecksum.find("12.00")] = '7';
    struct Case {
        String line;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"2024-03-01 09:30:15.600 " + NmeaSentenceOf("SDDPT,12.00,0.5"), "its date and time stamp does not read"},
        {Dpt(Day, "093014000", "12.00"), "no GGA fix before it"},
        {wrongChecksum, "its checksum is wrong"},
        {Dpt(Day, "093015800", ""), "no \"DPT\" depth in it"},
        {Dpt(Day, "093018000", "12.00"), "its GGA fixes are 5000 ms apart, more than 3000 ms"},
        {Dpt(Day, "093023000", "12.00"), "no GGA fix after it"},
    };
    // The output from the two merging lines alone is the byte-for-byte reference for every later
    // run.
    String alone;
    EXPECT_EQ(MergeCountsText(MergeInto({merged, mergedToo}, gga, alone)),
              "2 records written, 2 sounder lines read, 0 passed over");
    std::vector<String> log = {merged};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        String output;
        EXPECT_EQ(MergeCountsText(MergeInto({merged, c.line, mergedToo}, gga, output)),
                  String("2 records written, 3 sounder lines read, 1 passed over (first: line 2, ") + c.reason + ")");
        EXPECT_EQ(output, alone);
        log.push_back(c.line);
    }
    // All six passed-over lines together make 8 read. The reason reported is the first one in file
    // order, the unreadable stamp.
    log.push_back(mergedToo);
    String output;
    EXPECT_EQ(MergeCountsText(MergeInto(log, gga, output)),
              "2 records written, 8 sounder lines read, 6 passed over (first: line 2, its date and time stamp does "
              "not read)");
    EXPECT_EQ(output, alone);
}

TEST(SoundingMerge, DepthByItsSentenceType)
{
    struct Case {
        const char* type;
        const char* sentence;
        const char* depth; // nullptr: no record
    };
    // DPT reads its first field, DBT its metre field (12.34 before M), and SMT its PQSMT01 field.
    // An empty depth, a type that does not match the sentence, a padded or empty type, and DBK
    // give no record.
    for (const Case& c : {Case{"DPT", "SDDPT,12.34,0.5", "12.340"}, Case{"DBT", "SDDBT,40.49,f,12.34,M,6.75,F", "12.340"},
                          Case{"SMT", "PQSMT01,7.25,M", "7.250"}, Case{"DPT", "SDDPT,,0.5", nullptr},
                          Case{"DBT", "SDDPT,12.34,0.5", nullptr}, Case{" 3 ", "SDDPT,12.34,0.5", nullptr},
                          Case{"DBK", "SDDBK,40.49,f,12.34,M,6.75,F", nullptr}, Case{"", "SDDPT,12.34,0.5", nullptr}}) {
        SCOPED_TRACE(std::string(c.type) + " " + c.sentence);
        TMergeSettings settings = DptSettings();
        settings.SensorType = c.type;
        // With no tide or draft, the expected text is the raw depth column that comes just before
        // the velocity.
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
    // Depth d gets 1500 + d + 0.5, so 12 gives 1512.5. The last line does not scan and adds no
    // depth.
    for (int depth = 0; depth <= 14; ++depth)
        profile.Add(IntToStr(depth) + "\t" + IntToStr(1500 + depth) + ".5");
    profile.Add("not a line");
    struct Case {
        double depth;
        float velocity; // 0: none
    };
    // Half to even rounds 12.5 to 12 (1512.5), 13.5 to 14 (1514.5), and -0.5 to 0. The value 14.49
    // still finds row 14. Depths of 15, -0.51, huge values and NaN find no row, and the velocity
    // read back is zero.
    for (const Case& c : {Case{12.5, 1512.5f}, Case{13.5, 1514.5f}, Case{0.4, 1500.5f}, Case{-0.5, 1500.5f},
                          Case{14.49, 1514.5f}, Case{15.0, 0}, Case{-0.51, 0}, Case{1e300, 0}, Case{NAN, 0}}) {
        SCOPED_TRACE(c.depth);
        double velocity = 0;
        EXPECT_EQ(ProfileVelocity(profile, c.depth, TDepthRounding::HalfToEven, velocity), c.velocity != 0);
        EXPECT_EQ(static_cast<float>(velocity), c.velocity);
    }

    TMergeSettings settings = DptSettings();
    settings.Profile = &profile;
    const std::vector<String> records =
        Merge({Dpt(Day, "093015500", "12.5"), Dpt(Day, "093015600", "20.0")},
              {Gga(Day, "093015000", "4100.0000", "N", "02900.0000", "E"),
               Gga(Day, "093016000", "4100.0000", "N", "02900.0000", "E")},
              settings);
    ASSERT_EQ(records.size(), 2u);
    // 12.5 × 1512.5 / 1500 = 12.604, plus 0.3 and minus 0.5, gives -12.404. The depth 20.0 finds
    // no row, so it falls back to 1500 and gives -(20 + 0.3 - 0.5) = -19.800.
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
    // Input is ddmm.mmm with a sign. 4059.9999999 at 2 digits rounds its minutes to 60.00 and
    // carries to 41 0.00, and -17959.996 carries to -180 0.00. A negative value that rounds to
    // zero shows no sign, while -30 keeps it as "-0 30.00".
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
        // half is half a unit in the last shown digit: 0.5, 0.05, 0.005 and so on.
        long double half = 0.5L;
        for (int i = 0; i < digits; ++i)
            half /= 10;
        for (const long double below : {1e-19L, 1e-17L, 1e-15L, 1e-12L, 0.0L}) {
            // 1960 means 19 degrees and 60 minutes. Subtracting half and a tiny amount puts the
            // minutes just below the point where they round up to 60.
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
            // The text may be off by at most half a unit of minutes, which is half/60 in degrees.
            // The 1.0001 factor leaves room for long double error.
            EXPECT_LE(std::fabs(degrees + minutes / 60 - exact), half / 60 * 1.0001L);
        }
    }
}

TEST(LogLines, FilterKeepsOrDropsTheLinesWithTheKey)
{
    // Lines here end in CR LF, LF, CR and CR CR LF. Empty lines vanish from the result and do not
    // count as removed.
    const String text = "a $GPGGA,,,,,\r\n\r\nb $GPGGA,E,4,\n\rc $SDDPT\r\r\n";
    struct Case {
        const char* key;
        bool keep;
        const char* result;
        int removed;
    };
    // Keeping ",E,4," removes a and c, so the count is 2. An empty key keeps all three lines
    // either way. "gpgga" matches nothing because the match is case-sensitive. Every kept line
    // ends in CR LF.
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
    // The z after the NUL does not appear in the result.
    EXPECT_EQ(FilterLogLines(String("x\r\ny\0z\r\n", 9), "", true), "x\r\ny\r\n");
}

// A log load says how many lines it read, kept and skipped, numbering the lines as they stand in the file: CR LF,
// CR and LF each end one line, and an empty line is read and skipped.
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
        {"a $GPGGA\rb $GPGGA\rc $SDDPT", "$GPGGA", "a $GPGGA\r\nb $GPGGA\r\n",
         "3 lines read, 2 converted, 1 skipped (first: line 3)"},
        {"a\n\r\nb\r\rc\n", "", "a\r\nb\r\nc\r\n", "5 lines read, 3 converted, 2 skipped (first: line 2)"},
        {std::string("a\r\nb\0c\r\n", 9), "", "a\r\nb\r\n", "2 lines read, 2 converted, 0 skipped"},
        {"", "", "", "0 lines read, 0 converted, 0 skipped"},
    };
    const std::string path = testing::TempDir() + "log-load-counts.log";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.counts);
        // Written in binary mode so the exact line ending bytes reach the file.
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
    // A log past the limit is refused unread (a sparse file), one at the limit is read.
    std::ofstream(path, std::ios::binary) << "a $GPGGA\n";
    // Growing the file past MaxLogFileBytes with trailing zero bytes gives a file that is refused
    // on its size alone.
    std::filesystem::resize_file(path, MaxLogFileBytes + 1);
    const TLogLoad large = LoadLogLines(path, "$GPGGA");
    EXPECT_FALSE(large.Opened);
    EXPECT_EQ(large.Error, "Cannot open file \"" + path + "\": it is larger than 67108864 bytes, the limit for this "
                           "kind of file.");
    // At exactly the limit the file is read. The zero padding adds no kept line, leaving only the
    // first line.
    std::filesystem::resize_file(path, MaxLogFileBytes);
    const TLogLoad atLimit = LoadLogLines(path, "$GPGGA");
    EXPECT_TRUE(atLimit.Opened);
    EXPECT_EQ(atLimit.Text, "a $GPGGA\r\n");
    std::remove(path.c_str());
}

// Brisko's log of the receiver's GGA sentences and a sounder logged the same way: each record lies between its
// two fixes in time and in position, and every sounding with a pair gets its record.
TEST(SoundingMerge, BriskoLogsOfAReceiverAndASounder)
{
    std::ifstream capture(std::string(XQM_TEST_DATA) + "/nmea/nmea-rtk.log", std::ios::binary);
    ASSERT_TRUE(capture);
    TStringList gga;
    std::vector<long long> fixTimes;
    std::string sentence;
    long long day = 0;
    ASSERT_TRUE(ScanStampTime("2020-03-18 000000000", day));
    while (std::getline(capture, sentence)) {
        while (!sentence.empty() && (sentence.back() == '\r' || sentence.back() == '\n'))
            sentence.pop_back();
        // Only the GGA sentences of the capture are kept.
        if (sentence.find("GGA,") == std::string::npos)
            continue;
        // Offset 7 holds hhmmss after "$GPGGA," and offset 14 holds the hundredths after the dot.
        // The stamp is the sentence time plus 40 ms, so 132819.60 becomes 132819640.
        const int hhmmss = std::stoi(sentence.substr(7, 6));
        const int hundredths = std::stoi(sentence.substr(14, 2));
        const TDateTime received = EncodeDate(2020, 3, 18) +
                                   EncodeTime(hhmmss / 10000, hhmmss / 100 % 100, hhmmss % 100, hundredths * 10 + 40);
        gga.Add(FormatDateTime("yyyy-mm-dd hhnnsszzz", received) + " " + sentence);
        long long t = 0;
        // The stamps are scanned back, so fixTimes uses the same millisecond scale as the merge.
        ASSERT_TRUE(ScanStampTime(gga[gga.Count() - 1], t));
        fixTimes.push_back(t);
    }
    ASSERT_GE(gga.Count(), 100);
    EXPECT_EQ(gga[0].substr(0, 20), "2020-03-18 132819640");

    TStringList sonar;
    std::vector<long long> soundingTimes;
    // Soundings every 37 ms, starting 200 ms before the first fix and ending 200 ms after the
    // last, so some fall outside any bracket.
    for (long long t = fixTimes.front() - 200; t < fixTimes.back() + 200; t += 37) {
        const long long ms = t - day;
        const TDateTime stamp = EncodeDate(2020, 3, 18) + EncodeTime(static_cast<int>(ms / 3600000),
                                                                     static_cast<int>(ms / 60000 % 60),
                                                                     static_cast<int>(ms / 1000 % 60),
                                                                     static_cast<int>(ms % 1000));
        sonar.Add(FormatDateTime("yyyy-mm-dd hhnnsszzz", stamp) + " " + NmeaSentenceOf("SDDPT,8.20,0.4"));
        long long scanned = 0;
        ASSERT_TRUE(ScanStampTime(sonar[sonar.Count() - 1], scanned));
        // Each built stamp must read back to the exact millisecond it was made from.
        ASSERT_EQ(scanned, t);
        soundingTimes.push_back(t);
    }

    TMergeSettings settings = DptSettings();
    // Allows three 100 ms intervals between the two fixes of a pair.
    settings.GapLimit = 3 * 100;
    String output;
    MergeSoundings(sonar, gga, settings, output);
    TStringList records;
    records.SetText(output);

    // The records expected: a fix at or before the sounding, one after it, at most three intervals apart.
    std::vector<size_t> bracketed;
    for (size_t i = 0; i < soundingTimes.size(); ++i) {
        // upper_bound finds the first fix strictly after the sounding, and the one before it is
        // the last fix at or before it. This is the same rule BracketRules checks.
        const auto after = std::upper_bound(fixTimes.begin(), fixTimes.end(), soundingTimes[i]);
        if (after != fixTimes.begin() && after != fixTimes.end() && *after - *(after - 1) <= settings.GapLimit)
            bracketed.push_back(i);
    }
    ASSERT_EQ(static_cast<size_t>(records.Count()), bracketed.size());
    ASSERT_GT(bracketed.size(), 200u);

    // The sign is taken from the text because "-0" reads as zero and would lose it.
    const auto degrees = [](const String& whole, const String& minutes) {
        const long double d = StrToFloat(whole);
        const long double value = std::fabs(d) + StrToFloat(minutes) / 60;
        return whole[0] == '-' ? -value : value;
    };
    for (int r = 0; r < records.Count(); ++r) {
        SCOPED_TRACE(records[r]);
        const String record = records[r];
        // 16 is the length of "Raw_GPS_Begin->,". The embedded line is the earlier fix of the
        // pair.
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
        // ScanStampTime reports in rest where the sentence starts, which is what ScanGgaSentence
        // needs.
        ASSERT_TRUE(ScanStampTime(gga[before], ignored, &rest) && ScanGgaSentence(gga[before], rest, first));
        ASSERT_TRUE(ScanStampTime(gga[before + 1], ignored, &rest) && ScanGgaSentence(gga[before + 1], rest, second));
        TStringList fields;
        fields.Delimiter = ' ';
        fields.StrictDelimiter = true;
        fields.SetDelimitedText(record);
        const long double latitude = degrees(fields[0], fields[1]);
        const long double longitude = degrees(fields[2], fields[3]);
        // Eight decimals of minutes round by at most 5e-9 minutes, about 8.3e-11 degrees, which is
        // under this slack.
        const long double slack = 1e-10L; // the 8 decimals of the minutes
        EXPECT_GE(latitude, std::min(first.Latitude, second.Latitude) - slack);
        EXPECT_LE(latitude, std::max(first.Latitude, second.Latitude) + slack);
        EXPECT_GE(longitude, std::min(first.Longitude, second.Longitude) - slack);
        EXPECT_LE(longitude, std::max(first.Longitude, second.Longitude) + slack);
        // Every fix in this capture lies west of 93 degrees, so each interpolated longitude must
        // be too.
        EXPECT_LT(longitude, -93); // west
    }
}

} // namespace
