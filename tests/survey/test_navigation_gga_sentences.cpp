// One GGA sentence on each of its three paths: the serial component's fix, the main window's GNSS line handler
// (which loses the fix of a sentence without one) and the merge of logged sentences. Each path gives the same
// position, or refuses the same sentence; none gives a position in the other hemisphere.
#include <cmath>
#include <locale>
#include <optional>
#include <sstream>
#include <string>

#include "platform/vcl/StringList.h"
#include "tests/survey/NmeaTesting.h"
#include "tests/survey/VelmoraTesting.h"
#include "transformcore/SoundingMerge.h"

namespace {

struct TPosition {
    double Latitude, Longitude;
};

// The position the merge writes for a sounding between two loggings of `sentence`, or nothing when it writes no
// record.
std::optional<TPosition> MergedPosition(const std::string& sentence)
{
    TStringList gga, sonar;
    gga.Add("2025-03-07 120001000 " + sentence);
    gga.Add("2025-03-07 120002000 " + sentence);
    sonar.Add("2025-03-07 120001500 " + NmeaSentenceOf("SDDPT,5.0,0.5"));
    TMergeSettings settings;
    settings.SensorType = "DPT";
    String records;
    if (MergeSoundings(sonar, gga, settings, records).Points != 1)
        return std::nullopt;
    // "d m d m ...": whole degrees and minutes of the latitude, then of the longitude; south and west have '-'
    // before their degrees, also before a 0.
    std::istringstream text{std::string(records)};
    text.imbue(std::locale::classic());
    std::string degrees[2];
    double minutes[2] = {};
    if (!(text >> degrees[0] >> minutes[0] >> degrees[1] >> minutes[1])) {
        ADD_FAILURE() << "a record without its position: " << records;
        return std::nullopt;
    }
    const auto angle = [&](int i) {
        const double value = std::fabs(std::stod(degrees[i])) + minutes[i] / 60;
        return degrees[i].front() == '-' ? -value : value;
    };
    return TPosition{angle(0), angle(1)};
}

class NavigationGgaSentences : public survey_test::VelmoraTest {
protected:
    void SetUp() override
    {
        VelmoraTest::SetUp();
        Start();
        FNav->ZGPS1->Port = 9;
        FNav->ZGPS1->Open();
        Gnss.Watch();
    }
    void TearDown() override
    {
        if (FNav)
            FNav->ZGPS1->Close();
        VelmoraTest::TearDown();
    }

    survey_test::TSerialDevice Gnss{9, &TFNav::ZGPS1};
};

TEST_F(NavigationGgaSentences, EveryPathGivesTheSamePositionOrTheSameRefusal)
{
    const TPosition lastFix{41, 29};
    const struct {
        const char* What;
        const char* Body;                  // the sentence without '$' and checksum
        std::optional<TPosition> Position; // nothing: the sentence gives no position
    } cases[] = {
        {"S and W", "GPGGA,120001.00,3345.500,S,07030.000,W,2,09,0.9,12.5,M,,M,,", TPosition{-33.758333333333, -70.5}},
        {"lower-case s and w", "GPGGA,120001.00,3345.500,s,07030.000,w,2,09,0.9,12.5,M,,M,,", std::nullopt},
        {"lower-case n", "GPGGA,120001.00,4807.038,n,01131.000,E,1,08,0.9,545.4,M,,M,,", std::nullopt},
        {"GN talker", "GNGGA,120001.00,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,",
         TPosition{48.1173, 11.516666666667}},
        {"quality 0 with the receiver's old position", "GPGGA,120001.00,4807.038,N,01131.000,E,0,05,,,M,,M,,",
         std::nullopt},
        {"quality that does not read", "GPGGA,120001.00,4807.038,N,01131.000,E,1e400,05,,,M,,M,,", std::nullopt},
        {"no altitude", "GPGGA,120001.00,4807.038,N,01131.000,E,4,12,0.8,,M,,M,,", TPosition{48.1173, 11.516666666667}},
        {"ending after the quality field", "GPGGA,120001.00,4807.038,S,01131.000,E,4",
         TPosition{-48.1173, 11.516666666667}},
        {"ending before the quality field", "GPGGA,120001.00,4807.038,S,01131.000,E", std::nullopt},
        {"altitude 1e400", "GPGGA,120001.00,4807.038,N,01131.000,W,4,12,0.8,1e400,M,,M,,",
         TPosition{48.1173, -11.516666666667}},
        {"empty hemisphere", "GPGGA,120001.00,4807.038,,01131.000,E,1,08,0.9,545.4,M,,M,,", std::nullopt},
        {"latitude 91", "GPGGA,120001.00,9100.000,N,01131.000,E,1,08,0.9,545.4,M,,M,,", std::nullopt},
        {"longitude 1e400", "GPGGA,120001.00,4807.038,N,1e400,E,1,08,0.9,545.4,M,,M,,", std::nullopt},
        {"60 minutes", "GPGGA,120001.00,4760.000,N,01131.000,E,1,08,0.9,545.4,M,,M,,", std::nullopt},
        {"longitude without its leading zero", "GPGGA,120001.00,4807.038,N,507.500,E,1,08,0.9,545.4,M,,M,,",
         TPosition{48.1173, 5.125}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        const std::string sentence = NmeaSentenceOf(c.Body);
        ASSERT_TRUE(Gnss.Feed(survey_test::Gga(lastFix.Latitude, lastFix.Longitude, 4)));
        ASSERT_TRUE(VesselPositionValid);
        ASSERT_TRUE(Gnss.Feed(sentence));

        const std::optional<TPosition> merged = MergedPosition(sentence);
        EXPECT_EQ(merged.has_value(), c.Position.has_value()) << "the merge";
        EXPECT_EQ(VesselPositionValid, c.Position.has_value()) << "the main window";
        const TPosition expected = c.Position.value_or(lastFix);
        // Where the sentence gives no position the component and the vessel stay at the last fix.
        EXPECT_NEAR(static_cast<double>(FNav->ZGPS1->Latitude()), expected.Latitude, 1e-9) << "the component";
        EXPECT_NEAR(static_cast<double>(FNav->ZGPS1->Longitude()), expected.Longitude, 1e-9) << "the component";
        EXPECT_NEAR(VesselLatitude, expected.Latitude, 1e-9) << "the main window";
        EXPECT_NEAR(VesselLongitude, expected.Longitude, 1e-9) << "the main window";
        if (merged && c.Position) {
            EXPECT_NEAR(merged->Latitude, c.Position->Latitude, 1e-9) << "the merge";
            EXPECT_NEAR(merged->Longitude, c.Position->Longitude, 1e-9) << "the merge";
        }
    }
}

}  // namespace
