// NMEA sentences into the current fix: GGA, RMC and VTG with their edge cases, and the static helpers.
#include "tests/gnss/SerialGPSFixture.h"

namespace {

// This sentence gives 4807.038 N = 48 + 7.038/60 = 48.1173 degrees, 01131.000 E = 11 + 31/60
// degrees, quality 1, 8 satellites and 545.4 m. It ends with a valid checksum.
const std::string ExampleGGA = "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47";

TEST_F(SerialGPSTest, ExampleGGAGivesTheFixAndOnePositionEvent)
{
    auto gps = MakeGps();
    gps->Open();
    Feed(*gps, ExampleGGA + "\r\n");
    EXPECT_DOUBLE_EQ(static_cast<double>(gps->Latitude()), 48.1173);
    EXPECT_DOUBLE_EQ(static_cast<double>(gps->Longitude()), 11.0 + 31.0 / 60.0);
    EXPECT_DOUBLE_EQ(static_cast<double>(gps->Altitude()), 545.4);
    EXPECT_EQ(gps->FixQuality(), 1);
    EXPECT_EQ(gps->Satellites(), 8);
    // The host receives the line before the fix is read from it, so the position event comes after
    // the line event. "connect 7" opens every record.
    const std::vector<std::string> first = {"connect 7", "line " + ExampleGGA,
                                            PositionText(48.1173, 11.0 + 31.0 / 60.0, 545.4)};
    EXPECT_EQ(Events, first);

    // Feeding the same sentence again adds only its line, because an unchanged position raises no
    // event.
    Feed(*gps, ExampleGGA + "\r\n");
    std::vector<std::string> again = first;
    again.push_back("line " + ExampleGGA);
    EXPECT_EQ(Events, again) << "the same position raises nothing";
}

// Each GGA read is handed on once, as read, after the line and after the fix took it (the getters hold its
// quality and the position event came first); with a fix or without, moved or not. A sentence whose checksum is
// wrong, or of another kind, hands nothing on.
TEST_F(SerialGPSTest, EveryGgaReadIsHandedOnAfterTheFixTookIt)
{
    auto gps = MakeGps();
    std::vector<int> givenQualities;
    // The handler is set before Open so that the first GGA already reaches it. A missing quality
    // is recorded as -1, so givenQualities can tell an empty field from quality 0.
    gps->OnGga = [&](TObject*, const TGgaSentence& gga) {
        Events.push_back("gga");
        givenQualities.push_back(gga.Quality.Value.value_or(-1));
        // When the handler runs, the component already holds the sentence's quality, with a
        // missing value counted as 0.
        EXPECT_EQ(gps->FixQuality(), gga.Quality.Value.value_or(0)) << "the component's fix first";
    };
    gps->Open();
    const std::string moved = "$GPGGA,1,4808.000,N,01131.000,E,4,09,0.9,545.4,M,,M,,*6E";
    const std::string noFix = "$GPGGA,1,4808.000,N,01131.000,E,0,09,0.9,545.4,M,,M,,*6A";
    // This differs from moved only in its checksum digit, so it reaches the host as a line but
    // changes nothing and raises no gga.
    const std::string wrong = "$GPGGA,1,4808.000,N,01131.000,E,4,09,0.9,545.4,M,,M,,*6F";
    // Its valid RMC speed of 12.0 knots becomes 12 × 1.852 = 22.224 km/h, and being no GGA it
    // raises no gga event.
    const std::string rmc = "$GPRMC,1,A,,,,,12.0,5.0,,,*21";
    Feed(*gps, ExampleGGA + "\r\n" + ExampleGGA + "\r\n" + moved + "\r\n" + noFix + "\r\n" + wrong + "\r\n" +
                   rmc + "\r\n");
    const std::string position = PositionText(48.1173, 11.0 + 31.0 / 60.0, 545.4);
    const std::vector<std::string> expected = {
        "connect 7", "line " + ExampleGGA, position, "gga", "line " + ExampleGGA, "gga", "line " + moved,
        PositionText(48.0 + 8.0 / 60.0, 11.0 + 31.0 / 60.0, 545.4), "gga", "line " + noFix, "gga",
        "line " + wrong, "line " + rmc, SpeedText(12.0 * 1.852)};
    EXPECT_EQ(Events, expected);
    // Four GGAs pass their checksum: two copies of the example (quality 1), then moved (4) and
    // noFix (0). The no-fix sentence still reaches the handler, though it raises no position
    // event.
    EXPECT_EQ(givenQualities, (std::vector<int>{1, 1, 4, 0}));
}

// TSentenceCase gives the fix state expected after the example GGA and then the case's sentences,
// plus every position or speed event those sentences raise.
struct TSentenceCase {
    const char* What;
    std::vector<std::string> Sentences;
    std::vector<std::string> Events;   // position and speed events after the first sentence's
    double Latitude, Longitude, Altitude;
    int FixQuality, Satellites;
    double Course;
};

// Every case starts from the example GGA's fix, course 0 and speed 0.
TEST_F(SerialGPSTest, SentencesChangeTheFixAsTheyShould)
{
    // lat is 48 + 7.038/60 = 48.1173 and lon is 11 + 31/60, both from the example GGA.
    const double lat = 48.1173, lon = 11.0 + 31.0 / 60.0;
    // Worked values in the cases: 507.500 W is 5 degrees 7.5 minutes, so -5.125. 10.0 knots is
    // 18.52 km/h. 1e400 overflows a double, so that altitude is kept. On VTG the K field is used
    // directly as km/h.
    const TSentenceCase cases[] = {
        {"too few GGA fields, too short, no '$', lower-case type: nothing",
         {"$GPGGA,1,2", "$GPGG", "GPGGA,123519,4000.000,N,01000.000,E,2,09,0.9,1.0,M,,M,,", "$gpgga,1,5000.0,N,,,,,,,"},
         {}, lat, lon, 545.4, 1, 8, 0},
        {"any talker",
         {"$INGGA,1,4807.038,S,01131.000,W,2,09,0.9,545.4,M,,M,,*73"},
         {PositionText(-lat, -lon, 545.4)}, -lat, -lon, 545.4, 2, 9, 0},
        {"empty altitude keeps the altitude",
         {"$GNGGA,1,4808.000,N,01131.000,E,1,08,0.9,,M,,M,,"},
         {PositionText(48 + 8.0 / 60, lon, 545.4)}, 48 + 8.0 / 60, lon, 545.4, 1, 8, 0},
        {"empty fix quality and satellites keep theirs",
         {"$GPGGA,1,4807.038,N,01131.000,E,,,0.9,600.0,M,,M,,"},
         {PositionText(lat, lon, 600.0)}, lat, lon, 600.0, 1, 8, 0},
        {"no fix: empty coordinates keep the position, fix quality and satellites still count",
         {"$GPGGA,,,,,,0,00,,,M,,M,,*66", "$GPGGA,1,,N,01131.000,E,0,03,,,M,,M,,"},
         {}, lat, lon, 545.4, 0, 3, 0},
        {"quality 0 carries an old position that moves nothing; the next fix is reported even at the last place",
         {"$GPGGA,1,4900.000,N,01200.000,E,0,05,,,M,,M,,", "$GPGGA,2,4807.038,N,01131.000,E,1,08,0.9,545.4,M,,M,,"},
         {PositionText(lat, lon, 545.4)}, lat, lon, 545.4, 1, 8, 0},
        {"lower-case hemisphere letters are no hemisphere: no position, never one on the other side",
         {"$GPGGA,1,4807.038,s,01131.000,w,2,09,0.9,545.4,M,,M,,", "$GPGGA,1,4907.038,n,01131.000,E,2,10,0.9,1,M,,M,,",
          "$GPGGA,1,4807.038,N,01231.000,e,2,11,0.9,1,M,,M,,"},
         {}, lat, lon, 545.4, 2, 11, 0},
        {"a GGA ending after its fix quality is a fix without altitude; one cut before it is none, so the next fix "
         "is reported at the same place",
         {"$GPGGA,1,4808.000,N,01131.000,E,4", "$GPGGA,2,4809.000,N,01131.000,E", "$GPGGA,3,4808.000,N,01131.000,E,4"},
         {PositionText(48 + 8.0 / 60, lon, 545.4), PositionText(48 + 8.0 / 60, lon, 545.4)}, 48 + 8.0 / 60, lon,
         545.4, 4, 8, 0},
        {"a longitude without its leading zero has its degrees before the minutes; an altitude that does not read "
         "keeps the altitude",
         {"$GPGGA,1,4807.038,N,507.500,W,1,08,0.9,1e400,M,,M,,"},
         {PositionText(lat, -5.125, 545.4)}, lat, -5.125, 545.4, 1, 8, 0},
        {"unreadable coordinates keep the position",
         {"$GPGGA,1,4.807038,N,01131.000,E,1,08,0.9,545.4,M,,M,,", "$GPGGA,1,48O7.038,N,01131.000,E,1,08,0.9,1,M,,M,,",
          "$GPGGA,1,4807.038,N,0113x.000,E,1,08,0.9,1,M,,M,,", "$GPGGA,1,4807.038,N,01131,E,2,07,0.9,1,M,,M,,"},
         {}, lat, lon, 545.4, 2, 7, 0},
        {"RMC knots become km/h, with the course",
         {"$GPRMC,123519,A,4807.038,N,01131.000,E,10.0,84.4,230394,003.1,W*6F"},
         {SpeedText(18.52)}, lat, lon, 545.4, 1, 8, 84.4},
        {"RMC of exactly 8 fields changes the speed and not the course",
         {"$GPRMC,1,A,4807.038,N,01131.000,E,84.4,77.0", "$GPRMC,1,A,4807.038,N,01131.000,E,5.0"},
         {SpeedText(84.4 * 1.852), SpeedText(5.0 * 1.852)}, lat, lon, 545.4, 1, 8, 77.0},
        {"the same speed again raises nothing; an empty speed keeps it",
         {"$GPRMC,1,A,,,,,10.0,1.0,,,", "$GPRMC,2,A,,,,,10.0,2.0,,,", "$GPRMC,3,A,,,,,,3.0,,,"},
         {SpeedText(18.52)}, lat, lon, 545.4, 1, 8, 3.0},
        {"VTG course and km/h",
         {"$GPVTG,054.7,T,034.4,M,005.5,N,010.2,K*48", "$GPVTG,,T,,M,,N,,K,N*2C"},
         {SpeedText(10.2)}, lat, lon, 545.4, 1, 8, 54.7},
        {"ZDA and GSA are known and change nothing",
         {"$GPZDA,201530.00,04,07,2002,00,00*60", "$GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1*39"},
         {}, lat, lon, 545.4, 1, 8, 0},
    };
    for (const TSentenceCase& c : cases) {
        SCOPED_TRACE(c.What);
        Events.clear();
        auto gps = MakeGps();
        gps->Open();
        // The example GGA and the case's sentences go in one read, so each case also checks that
        // one poll handles several lines in order.
        std::string bytes = ExampleGGA + "\r\n";
        for (const std::string& s : c.Sentences)
            bytes += s + "\r\n";
        Feed(*gps, bytes);
        // Only position and speed events are kept. The first of them is always the example's
        // position, so it is removed, and the ASSERT guards that erase against an empty list.
        std::vector<std::string> changes;
        for (const std::string& e : Events)
            if (e.rfind("position", 0) == 0 || e.rfind("speed", 0) == 0)
                changes.push_back(e);
        ASSERT_FALSE(changes.empty());
        changes.erase(changes.begin());
        EXPECT_EQ(changes, c.Events);
        // Rejected sentences still count here, since every line is passed to the host before it is
        // parsed.
        EXPECT_EQ(Lines().size(), c.Sentences.size() + 1) << "every line reaches the host";
        // A tolerance of 1e-12 allows only floating-point rounding.
        EXPECT_NEAR(static_cast<double>(gps->Latitude()), c.Latitude, 1e-12);
        EXPECT_NEAR(static_cast<double>(gps->Longitude()), c.Longitude, 1e-12);
        EXPECT_NEAR(static_cast<double>(gps->Altitude()), c.Altitude, 1e-12);
        EXPECT_EQ(gps->FixQuality(), c.FixQuality);
        EXPECT_EQ(gps->Satellites(), c.Satellites);
        EXPECT_NEAR(static_cast<double>(gps->Course()), c.Course, 1e-12);
    }
}

// A checksum that is there must match; a sentence without one is read as before. Every line still reaches
// the host.
TEST_F(SerialGPSTest, AWrongChecksumMovesNothing)
{
    const double lat = 48.1173, lon = 11.0 + 31.0 / 60.0;
    struct Case {
        const char* What;
        std::string Sentence;
        bool Read;
    };
    // In each pair, the good and wrong checksums differ by one in the last hex digit. A '*' with
    // no digits, or with one digit, is rejected rather than read as having no checksum.
    const Case cases[] = {
        {"good checksum", "$GPGGA,1,4808.000,N,01131.000,E,2,09,0.9,545.4,M,,M,,*68", true},
        {"wrong checksum", "$GPGGA,1,4808.000,N,01131.000,E,2,09,0.9,545.4,M,,M,,*69", false},
        {"lower-case hexadecimal checksum", "$GPGGA,1,4828.000,N,01131.000,E,2,09,0.9,545.4,M,,M,,*6a", true},
        {"no checksum", "$GPGGA,1,4808.000,N,01131.000,E,2,09,0.9,545.4,M,,M,,", true},
        {"a '*' without digits", "$GPGGA,1,4808.000,N,01131.000,E,2,09,0.9,545.4,M,,M,,*", false},
        {"one digit", "$GPGGA,1,4808.000,N,01131.000,E,2,09,0.9,545.4,M,,M,,*6", false},
        {"wrong RMC speed", "$GPRMC,1,A,,,,,12.0,5.0,,,*22", false},
        {"wrong VTG speed", "$GPVTG,054.7,T,034.4,M,005.5,N,020.0,K*48", false},
        {"good VTG", "$GPVTG,054.7,T,034.4,M,005.5,N,020.0,K*49", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        Events.clear();
        auto gps = MakeGps();
        gps->Open();
        Feed(*gps, ExampleGGA + "\r\n" + c.Sentence + "\r\n");
        const size_t firstEvents = 3; // connect, the example's line and its position
        ASSERT_GE(Events.size(), firstEvents + 1);
        EXPECT_EQ(Events[firstEvents], "line " + c.Sentence);
        // Any event after the case's line must be a position or speed event raised by the
        // sentence.
        EXPECT_EQ(Events.size() > firstEvents + 1, c.Read) << "a position or speed event";
        // Each accepted sentence changes at least one of these: the GGAs change latitude, quality
        // and satellite count, and the good VTG sets course 54.7.
        const bool moved = gps->Latitude() != lat || gps->FixQuality() != 1 || gps->Satellites() != 8 ||
                           gps->Course() != 0;
        EXPECT_EQ(moved, c.Read);
        // No case sends a longitude other than 11 degrees 31 minutes E, so longitude must stay
        // unchanged in every case.
        EXPECT_EQ(gps->Longitude(), lon);
    }
}

TEST(SerialGPSHelpers, PortNameToNumber)
{
    // The COM prefix matches in any letter case, and a bare number is accepted. Empty, unreadable,
    // negative or blank-led names give 1, COM0 gives 1, and numbers above 20 give 20.
    const std::pair<const char*, int> cases[] = {
        {"COM5", 5}, {"com5", 5}, {"5", 5}, {"com3", 3}, {"COM0", 1}, {"COM25", 20}, {"COM20", 20},
        {"xyz", 1}, {"", 1}, {"COM", 1}, {"COM-3", 1}, {" COM4", 1}, {"Com12", 12},
    };
    for (const auto& [name, number] : cases)
        EXPECT_EQ(TQuarexSerialGPS::PortNameToNumber(name), number) << name;
    // Turning a number back into a name just puts "COM" in front of the number.
    EXPECT_EQ(TQuarexSerialGPS::PortNumberToName(7), "COM7");
    EXPECT_EQ(TQuarexSerialGPS::PortNumberToName(12), "COM12");
}

TEST(SerialGPSHelpers, ValidBaudRate)
{
    // Rates on the list come back unchanged. Any other value, including 0, negative numbers, 7200,
    // 28800 and 460800, falls back to 9600.
    for (int rate : {110, 300, 600, 1200, 2400, 4800, 14400, 19200, 38400, 57600, 115200, 230400})
        EXPECT_EQ(TQuarexSerialGPS::ValidBaudRate(rate), rate);
    for (int rate : {7200, 9600, 0, -1, 28800, 460800, 115201})
        EXPECT_EQ(TQuarexSerialGPS::ValidBaudRate(rate), 9600) << rate;
}

}  // namespace
