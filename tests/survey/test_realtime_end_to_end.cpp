// A survey run through the real main window: a GNSS receiver and an echo sounder on pseudo-terminals, and
// corrections from RTKLIB's str2str as an NTRIP caster on 127.0.0.1 relayed to the GNSS port. The receiver
// replays an RTK capture; a map tick falls between each position and the next sounder line.
#include <cmath>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "gnss/Rtcm3Frame.h"
#include "tests/gnss/ScriptedCaster.h"
#include "tests/support/CNumbers.h"
#include "tests/support/RunCommand.h"
#include "tests/support/Str2StrCaster.h"
#include "tests/survey/NmeaTesting.h"
#include "tests/surveycore/ProjTesting.h"
#include "tests/survey/VelmoraTesting.h"

namespace {

using survey_test::Gga;

std::string TestFile(const std::string& name)
{
    std::ifstream file(std::string(XQM_TEST_DATA) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The lines of a capture that hold `tag`, without comments.
std::vector<std::string> CaptureLines(const std::string& name, const std::string& tag)
{
    std::vector<std::string> lines;
    std::istringstream in(TestFile(name));
    for (std::string line; std::getline(in, line);) {
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
            line.pop_back();
        if (!line.empty() && line[0] == '$' && line.find(tag) != std::string::npos)
            lines.push_back(line);
    }
    return lines;
}

// "ddmm.mmmm" or "dddmm.mmmm" with its hemisphere to signed degrees.
double NmeaAngle(const std::string& value, const std::string& hemisphere, int degreeDigits)
{
    const double degrees = CNumber(value.substr(0, degreeDigits)) + CNumber(value.substr(degreeDigits)) / 60;
    return hemisphere == "S" || hemisphere == "W" ? -degrees : degrees;
}

std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> fields;
    std::istringstream in(text);
    for (std::string field; std::getline(in, field, separator);)
        fields.push_back(field);
    return fields;
}

std::vector<std::string> Fields(const std::string& sentence)
{
    return Split(sentence.substr(0, sentence.find('*')), ',');
}

// The rows of a CSV log after its header, each split at the commas.
std::vector<std::vector<std::string>> CsvRows(const std::string& path)
{
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> lines = Split(survey_test::ReadBytes(path), '\n');
    for (size_t i = 1; i < lines.size(); ++i) {
        if (!lines[i].empty() && lines[i].back() == '\r')
            lines[i].pop_back();
        if (!lines[i].empty())
            rows.push_back(survey_test::Split(lines[i], ","));  // an empty last field kept
    }
    return rows;
}

struct TTick {
    double Latitude, Longitude, Easting, Northing;
    int Quality;
};

class RealtimeEndToEnd : public survey_test::VelmoraTest {
protected:
    void SetUp() override
    {
        VelmoraTest::SetUp();
        Start();
        survey_test::UseOffsets("1480");
        Offsets->Hide();
        // WGS-84 to itself on UTM zone 15 north, the capture's zone.
        survey_test::UseWgs84Utm("-93");
        survey_test::UseGnssAndDptSounder(9, 10);
        Navset->TrackDistance->Text = "1";
        Navset->cLineOrDot->Checked = true;
        Gnss.Watch();
        Sounder.Watch();
    }
    void TearDown() override
    {
        if (FNav && FNav->RealtimeRunning)
            FNav->Realtime->Click();
        VelmoraTest::TearDown();
    }

    void SendSounderLine(const std::string& line) { ASSERT_TRUE(Sounder.Feed(line)) << line; }
    // A GNSS line, then the map tick when the timer runs, as its 500 ms would bring it before the next line.
    void SendGnssLine(const std::string& line)
    {
        ASSERT_TRUE(Gnss.Feed(line)) << line;
        if (FNav->tMap->Enabled)
            FNav->tMap->OnTimer(FNav->tMap);
    }
    // The receiver falls silent for two no-data periods.
    void GnssSilence()
    {
        for (int i = 0; i < 2; ++i)
            FNav->ZGPS1->NoDataTimer->OnTimer(FNav->ZGPS1->NoDataTimer);
    }

    // The track: from the first tick's position, one segment whenever the vessel moved 1 m or more, on the
    // layer of the fix quality of that tick.
    void ExpectTrackOf(const std::vector<TTick>& ticks)
    {
        std::vector<const TQLine*> track;
        const int fix = FNav->fcad->LayerFindByName("track_fix");
        const int floating = FNav->fcad->LayerFindByName("track_float");
        for (const auto& shape : FNav->fcad->Shapes)
            if (shape->LayerId == fix || shape->LayerId == floating)
                track.push_back(dynamic_cast<const TQLine*>(shape.get()));
        std::vector<std::pair<TTick, int>> expected;
        TTick last = ticks.front();
        for (size_t i = 1; i < ticks.size(); ++i) {
            if (std::hypot(ticks[i].Easting - last.Easting, ticks[i].Northing - last.Northing) >= 1) {
                expected.push_back({ticks[i], ticks[i].Quality == 4 ? fix : floating});
                last = ticks[i];
            }
        }
        ASSERT_EQ(track.size(), expected.size());
        ASSERT_GE(track.size(), 3u);
        int fixed = 0;
        for (size_t i = 0; i < track.size(); ++i) {
            ASSERT_NE(track[i], nullptr);
            EXPECT_EQ(track[i]->LayerId, expected[i].second);
            EXPECT_DOUBLE_EQ(track[i]->X1, expected[i].first.Easting);
            EXPECT_DOUBLE_EQ(track[i]->Y1, expected[i].first.Northing);
            if (i > 0) {
                EXPECT_DOUBLE_EQ(track[i]->X2, track[i - 1]->X1);
                EXPECT_GE(std::hypot(track[i]->X1 - track[i]->X2, track[i]->Y1 - track[i]->Y2), 1.0);
            }
            fixed += track[i]->LayerId == fix;
        }
        EXPECT_GE(fixed, 1) << "the RTK part of the capture";
    }

    // Each sounding: the grid position of the tick before it, PROJ's for the row's own latitude and longitude;
    // the depth corrected by the sound velocity and the draft; the simple log holds the same soundings.
    void ExpectSoundingsOf(const std::vector<std::string>& depths, size_t sounderLines)
    {
        const auto coordinates = CsvRows(std::string(DataPaths.CoordinatesPath));
        const auto xyz = CsvRows(std::string(DataPaths.XyzFolder) + "2025-03-07 Simple XYZ.csv");
        ASSERT_EQ(coordinates.size(), sounderLines);
        ASSERT_EQ(xyz.size(), coordinates.size());
        std::vector<std::pair<double, double>> sounded;
        for (const auto& row : coordinates) {
            ASSERT_GE(row.size(), 18u);
            sounded.push_back({CNumber(row[2]), CNumber(row[1])});
        }
        const std::vector<survey_test::TGridPoint> soundedGrid =
            survey_test::Cs2cs("+proj=utm +zone=15 +ellps=WGS84", sounded);
        ASSERT_EQ(soundedGrid.size(), coordinates.size());
        for (size_t i = 0; i < coordinates.size(); ++i) {
            SCOPED_TRACE("row " + std::to_string(i + 1));
            const auto& row = coordinates[i];
            EXPECT_NEAR(CNumber(row[3]), soundedGrid[i].E, 0.01);
            EXPECT_NEAR(CNumber(row[4]), soundedGrid[i].N, 0.01);
            const double raw = CNumber(Fields(depths[i])[1]);
            EXPECT_DOUBLE_EQ(CNumber(row[9]), raw);
            EXPECT_NEAR(CNumber(row[7]), raw * 1480 / 1500 + 0.5, 0.005);
            EXPECT_EQ(row[11], "NMEA DPT");
            EXPECT_EQ(xyz[i][0], row[3]);
            EXPECT_EQ(xyz[i][1], row[4]);
            EXPECT_EQ(xyz[i][2], row[5]) << "elevation: tide minus true depth";
        }
    }

    // A fault on the rig: what spoils the rig before the start and what the run surveys, with what it leaves.
    struct Case {
        const char* name;
        std::function<void()> spoil;  // before the start
        std::function<void()> survey; // while realtime runs
        bool starts;
        size_t rows;
        double rowLatitude;           // of the rows, when there are some
        const char* message;          // said in the message window, or nullptr for none
    };

    // A run from a clean LOG folder with the case's fault: its rows in both logs and what the message window says.
    void RunOnTheRig(const Case& c, const std::filesystem::path& logFolder)
    {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(logFolder);
        std::filesystem::remove_all(std::string(DataPaths.XyzFolder));
        std::filesystem::create_directories(logFolder);
        FMsg->Msg->Lines->Clear();
        FGPS->Port->Text = "COM9";
        Offsets->SV->Text = "1480";
        FGPS->cSBESMessage->Text = "NMEA DPT";
        FGPS->cSBESMessageChange(FGPS);
        c.spoil();
        FNav->Realtime->Click();
        ASSERT_EQ(FNav->RealtimeRunning, c.starts ? 1 : 0);
        c.survey();
        if (FNav->RealtimeRunning)
            FNav->Realtime->Click();
        const auto rows = CsvRows(std::string(DataPaths.CoordinatesPath));
        EXPECT_EQ(rows.size(), c.rows);
        for (const auto& row : rows)
            EXPECT_NEAR(CNumber(row[1]), c.rowLatitude, 1e-9);
        EXPECT_EQ(CsvRows(std::string(DataPaths.XyzFolder) + "2025-03-07 Simple XYZ.csv").size(), c.rows);
        const std::string said = FMsg->Msg->Text;
        if (c.message)
            EXPECT_NE(said.find(c.message), std::string::npos) << said;
        else
            EXPECT_EQ(said.find("not"), std::string::npos) << said;
    }

    survey_test::TSerialDevice Gnss{9, &TFNav::ZGPS1};
    survey_test::TSerialDevice Sounder{10, &TFNav::ZSENSOR};
};

TEST_F(RealtimeEndToEnd, SurveyRunThroughTwoPortsAndACaster)
{
    XQM_SKIP_WITHOUT_TOOL(TStr2StrCaster::Installed(), "rtklib (str2str)");
    TStr2StrCaster caster;
    ASSERT_TRUE(caster.Running());

    FNav->Realtime->Click();
    ASSERT_EQ(FNav->RealtimeRunning, 1);
    ASSERT_TRUE(FNav->ZGPS1->Active);
    ASSERT_TRUE(FNav->ZSENSOR->Active);

    // The NTRIP window writes the corrections into the GNSS port that the start opened.
    survey_test::ConnectNtrip(caster.Port);
    ASSERT_TRUE(PumpUntil([] { return frmNTRIPSettings->Client->Connected.load(); }));
    const std::string corrections = TestFile("rtcm3/rtcm3.bndm.log");
    caster.Serve(corrections);
    std::string relayed;
    PumpWhileArriving([&] {
        relayed += Gnss.Pty.Receive(corrections.size() - relayed.size(), 2);
        return relayed.size();
    }, corrections.size());
    size_t frames = 0, found = 0, at = 0;
    const auto* bytes = reinterpret_cast<const uint8_t*>(corrections.data());
    ForEachRtcm3Frame(bytes, corrections.size(), [&](const TRtcm3Frame& frame) {
        ++frames;
        const std::string whole(reinterpret_cast<const char*>(frame.Payload) - 3,
                                static_cast<size_t>(frame.Length + Rtcm3FramingBytes));
        const size_t where = relayed.find(whole, at);
        if (where != std::string::npos) {
            ++found;
            at = where + whole.size();
        }
    });
    EXPECT_GT(frames, 10u);
    EXPECT_EQ(found, frames) << "every CRC-valid frame of the capture, in order, at the receiver";

    // The receiver's capture, a map tick after each position, a sounder line after some of the ticks.
    const std::vector<std::string> gnssLines = CaptureLines("nmea/nmea-rtk.log", "");
    const std::vector<std::string> depths = CaptureLines("nmea/humminbird-M37.log", "DPT");
    ASSERT_FALSE(depths.empty());
    std::vector<TTick> ticks;
    size_t sounderLines = 0;
    for (const std::string& line : gnssLines) {
        ASSERT_TRUE(Gnss.Feed(line)) << line;
        if (line.find("GGA") == std::string::npos)
            continue;
        FNav->tMap->OnTimer(FNav->tMap);
        const std::vector<std::string> f = Fields(line);
        ticks.push_back({NmeaAngle(f[2], f[3], 2), NmeaAngle(f[4], f[5], 3), GridEasting, GridNorthing,
                         std::stoi(f[6])});
        if (ticks.size() % 3 == 0 && sounderLines < depths.size())
            SendSounderLine(depths[sounderLines++]);
    }
    EXPECT_TRUE(FNav->tMap->Enabled);
    FNav->Realtime->Click();
    EXPECT_EQ(FNav->RealtimeRunning, 0);
    frmNTRIPSettings->btnConnect->Click();

    // Each tick's grid position is PROJ's for the position of that tick.
    std::vector<std::pair<double, double>> positions;
    for (const TTick& tick : ticks)
        positions.push_back({tick.Longitude, tick.Latitude});
    const std::vector<survey_test::TGridPoint> grid = survey_test::Cs2cs("+proj=utm +zone=15 +ellps=WGS84", positions);
    ASSERT_EQ(grid.size(), ticks.size());
    for (size_t i = 0; i < ticks.size(); ++i) {
        EXPECT_NEAR(ticks[i].Easting, grid[i].E, 0.01);
        EXPECT_NEAR(ticks[i].Northing, grid[i].N, 0.01);
    }

    ASSERT_NO_FATAL_FAILURE(ExpectTrackOf(ticks));

    ASSERT_NO_FATAL_FAILURE(ExpectSoundingsOf(depths, sounderLines));

    const std::string events = survey_test::ReadBytes(std::string(DataPaths.LogFolder) + "2025-03-07 Events.log");
    const size_t started = events.find("Realtime STARTED");
    ASSERT_NE(started, std::string::npos);
    EXPECT_NE(events.find("Realtime STOPPED", started), std::string::npos);
    EXPECT_NE(events.find("Connected to GPS on COM9"), std::string::npos);
}

// Faults on the same rig: what each lets through to the grid, the speed and the survey logs, and what it says.
TEST_F(RealtimeEndToEnd, FaultsOnTheRig)
{
    const std::string p0 = Gga(41.5, -93.5, 4), p1 = Gga(41.501, -93.5, 4);
    std::string p1Corrupted = p1;
    p1Corrupted.back() = p1Corrupted.back() == '0' ? '1' : '0';
    const std::string depth = NmeaSentenceOf("INDPT,7.5,0.0");
    std::string depthCorrupted = depth;
    depthCorrupted.back() = depthCorrupted.back() == '0' ? '1' : '0';
    const auto speeds = [](const char* capture) {
        std::vector<std::pair<std::string, double>> lines;
        for (const std::string& line : CaptureLines(capture, "VTG"))
            lines.push_back({line, CNumber(Fields(line)[5])});
        return lines;
    };
    const std::vector<std::pair<std::string, double>> ubloxVtg = speeds("survey/nmea/ublox-lea-4s.log");
    const std::vector<std::pair<std::string, double>> saabVtg = speeds("survey/nmea/saab-r4.log");
    ASSERT_FALSE(ubloxVtg.empty());
    ASSERT_FALSE(saabVtg.empty());
    const std::filesystem::path logFolder = std::string(ExcludeTrailingPathDelimiter(DataPaths.LogFolder));

    const std::vector<Case> cases{
        {"GNSS sentences with a wrong checksum, said once", [] {},
         [&] {
             SendGnssLine(p0);
             SendGnssLine(p1Corrupted);
             SendGnssLine(p1Corrupted);
             SendSounderLine(depth);
             const std::string said = FMsg->Msg->Text;
             const std::string message = "GNSS sentences with a wrong checksum are skipped.";
             const size_t first = said.find(message);
             ASSERT_NE(first, std::string::npos) << said;
             EXPECT_EQ(said.find("wrong checksum", first + message.size()), std::string::npos) << said;
         },
         true, 1, 41.5, "GNSS sentences with a wrong checksum are skipped."},
        {"a sounder sentence with a wrong checksum", [] {},
         [&] {
             SendGnssLine(p0);
             SendSounderLine(depthCorrupted);
             SendSounderLine(depth);
         },
         true, 1, 41.5, "wrong checksum"},
        {"VTG of a u-blox LEA-4S", [] {},
         [&] {
             for (const auto& [line, knots] : ubloxVtg) {
                 SendGnssLine(line);
                 EXPECT_DOUBLE_EQ(SpeedKnots, knots) << line;
             }
         },
         true, 0, 0, nullptr},
        {"VTG of a Saab R4 (empty magnetic course and km/h)", [] {},
         [&] {
             for (const auto& [line, knots] : saabVtg) {
                 SendGnssLine(line);
                 EXPECT_DOUBLE_EQ(SpeedKnots, knots) << line;
             }
         },
         true, 0, 0, nullptr},
        {"an idle gap", [] {},
         [&] {
             SendGnssLine(p0);
             const double northing = GridNorthing;
             GnssSilence();
             EXPECT_FALSE(FNav->tMap->Enabled);
             EXPECT_FALSE(VesselPositionValid);
             FNav->tMapTimer(FNav->tMap);
             EXPECT_DOUBLE_EQ(GridNorthing, northing) << "a stale position is not converted";
             SendGnssLine(p1);
             EXPECT_TRUE(FNav->tMap->Enabled);
             EXPECT_NEAR(GridNorthing - northing, 111, 1) << "the first position after the gap moves the vessel";
             SendSounderLine(depth);
         },
         true, 1, 41.501, "GPS is idle!"},
        {"an unopenable GNSS port", [] { FGPS->Port->Text = "COM17"; }, [] {}, false, 0, 0,
         "GPS port COM17 could not be opened: no such device; realtime not started."},
        {"empty offsets", [] { Offsets->SV->Text = ""; }, [] {}, false, 0, 0, "Sound velocity '' is not a number"},
        {"an unwritable LOG folder",
         [&] {
             std::filesystem::remove_all(logFolder);
             survey_test::WriteBytes(logFolder, "a file where the folder belongs");
         },
         [&] {
             SendGnssLine(p0);
             SendSounderLine(depth);
         },
         true, 0, 0, "cannot be written"},
        {"an SMT line missing its battery",
         [] {
             FGPS->cSBESMessage->Text = "Quarex SMT";
             FGPS->cSBESMessageChange(FGPS);
         },
         [&] {
             SendGnssLine(p0);
             SendSounderLine("$PQXSMT1,12.345");
         },
         true, 0, 0, "cannot read are skipped"},
    };
    for (const Case& c : cases)
        ASSERT_NO_FATAL_FAILURE(RunOnTheRig(c, logFolder));
}

// A row table through the real handlers: each row's Easting and Northing are PROJ's for the row's own latitude
// and longitude, whatever map tick came before it and whichever projection the choice box names when it is
// written; before the run's first fix a row has no position and goes to the coordinates log only, as does a row
// whose grid position cannot be computed (never with 0.00, 0.00 in "Simple XYZ.csv"); a fix older than 2 s
// keeps its position with GPS quality 0, in the coordinates log only.
TEST_F(RealtimeEndToEnd, EveryRowCarriesTheGridOfItsOwnFix)
{
    const std::pair<TCustomEdit*, const char*> lambert[] = {
        {FGPS->eLCCSP1, "40"}, {FGPS->eLCCSP2, "43"},     {FGPS->eLCCCP, "41"},     {FGPS->eLCCM, "-93"},
        {FGPS->eLCCSF, "1"},   {FGPS->eLCCFE, "500000"}, {FGPS->eLCCFN, "100000"}};
    for (const auto& [edit, text] : lambert)
        edit->Text = text;
    FGPS->cbUseLCCProjection->Checked = false;
    FGPS->cLambert1->Checked = false;
    const auto ggaLine = [](double lat, double lon) { return Gga(lat, lon, 4); };
    const auto gnssWithoutTick = [&](const std::string& line) { ASSERT_TRUE(Gnss.Feed(line)) << line; };
    const auto tick = [] { FNav->tMap->OnTimer(FNav->tMap); };
    const auto sound = [&](double depth) { SendSounderLine(NmeaSentenceOf("INDPT," + CFormat("%f", depth) + ",0.0")); };
    const auto seconds = [&](int second, int ms) { SetClock(2025, 3, 7, 14, 23, second, ms); };

    struct TExpected {
        const char* name;
        bool positioned;
        double lat, lon;
        int quality;
        bool lambert;
        bool grid = true;
    };
    std::vector<TExpected> expected;

    FNav->Realtime->Click();
    ASSERT_EQ(FNav->RealtimeRunning, 1);
    sound(5);
    expected.push_back({"a line before any fix", false, 0, 0, 0, false});
    gnssWithoutTick(ggaLine(41.5, -93.5));
    sound(5.1);
    expected.push_back({"the first GGA, before a map tick", true, 41.5, -93.5, 4, false});
    tick();
    seconds(6, 0);
    gnssWithoutTick(ggaLine(41.5001, -93.4999));
    sound(5.2);
    expected.push_back({"a new GGA, before the next tick", true, 41.5001, -93.4999, 4, false});
    seconds(8, 100);
    sound(5.3);
    expected.push_back({"a fix 2.1 s old", true, 41.5001, -93.4999, 0, false});
    gnssWithoutTick(ggaLine(41.5001, -93.4999));
    sound(5.4);
    expected.push_back({"the same position again renews the fix", true, 41.5001, -93.4999, 4, false});

    FNav->Realtime->Click();
    FNav->Realtime->Click();
    ASSERT_EQ(FNav->RealtimeRunning, 1);
    sound(5.5);
    expected.push_back({"Stop and Start, then a line", false, 0, 0, 0, false});
    gnssWithoutTick(ggaLine(41.6, -93.2));
    tick();
    const double tmNorthing = GridNorthing;
    FGPS->cbUseLCCProjection->Checked = true;
    sound(5.6);
    expected.push_back({"Lambert chosen during the run", true, 41.6, -93.2, 4, true});
    const size_t lambertRow = expected.size() - 1;
    tick();
    EXPECT_GT(std::fabs(GridNorthing - tmNorthing), 1000) << "the next tick is on Lambert's grid";
    gnssWithoutTick(ggaLine(-90, -93.2));
    sound(5.7);
    expected.push_back({"the far pole, where Lambert's cone has no grid position", true, -90, -93.2, 4, true, false});
    FNav->Realtime->Click();

    // A row without a grid position is projected at the first fix's, unused.
    std::vector<std::pair<double, double>> points;
    for (const TExpected& e : expected)
        points.push_back(e.positioned && e.grid ? std::pair{e.lon, e.lat} : std::pair{-93.5, 41.5});
    const auto utm = survey_test::Cs2cs("+proj=utm +zone=15 +ellps=WGS84", points);
    const auto lcc = survey_test::Cs2cs(
        "+proj=lcc +lat_1=40 +lat_2=43 +lat_0=41 +lon_0=-93 +x_0=500000 +y_0=100000 +ellps=WGS84", points);
    ASSERT_EQ(utm.size(), expected.size());
    ASSERT_EQ(lcc.size(), expected.size());
    EXPECT_NEAR(GridEasting, lcc[lambertRow].E, 0.01);
    EXPECT_NEAR(GridNorthing, lcc[lambertRow].N, 0.01);

    const auto rows = CsvRows(std::string(DataPaths.CoordinatesPath));
    const auto xyz = CsvRows(std::string(DataPaths.XyzFolder) + "2025-03-07 Simple XYZ.csv");
    ASSERT_EQ(rows.size(), expected.size());
    size_t simple = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        const std::vector<std::string>& row = rows[i];
        ASSERT_EQ(row.size(), 18u);
        EXPECT_EQ(std::stoi(row[14]), expected[i].quality);
        if (!expected[i].positioned) {
            for (int field : {1, 2, 3, 4})
                EXPECT_EQ(row[field], "");
            continue;
        }
        EXPECT_NEAR(CNumber(row[1]), expected[i].lat, 1e-9);
        EXPECT_NEAR(CNumber(row[2]), expected[i].lon, 1e-9);
        if (!expected[i].grid) {
            EXPECT_EQ(row[3], "");
            EXPECT_EQ(row[4], "");
            continue;
        }
        const survey_test::TGridPoint& grid = expected[i].lambert ? lcc[i] : utm[i];
        EXPECT_NEAR(CNumber(row[3]), grid.E, 0.01);
        EXPECT_NEAR(CNumber(row[4]), grid.N, 0.01);
        // Without a current fix the row keeps the old position for post-processing, in the coordinates log
        // alone.
        if (expected[i].quality == 0)
            continue;
        ASSERT_LT(simple, xyz.size());
        EXPECT_EQ(xyz[simple][0], row[3]);
        EXPECT_EQ(xyz[simple][1], row[4]);
        ++simple;
    }
    EXPECT_EQ(xyz.size(), simple) << "a row without a grid position or a current fix is in the coordinates log only";
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_FALSE(std::stoi(rows[i][14]) > 0 &&
                     (rows[i][1].empty() || CNumber(rows[i][1]) == 0 || (rows[i][3].empty() && expected[i].grid)))
            << expected[i].name;
}

// A receiver's cold start: GGAs of quality 0 carry its old position, 240 m from its first real fix. They are no
// fix: the rows written meanwhile have no position and GPS quality 0 and are in the coordinates log only, and
// the vessel and the track stay where they were. A fix lost again, and found again at the same place, does the
// same.
TEST_F(RealtimeEndToEnd, ColdStartPositionIsNoFix)
{
    const double staleLat = 41.502, staleLon = -93.5015;  // the receiver's old position
    const double fixLat = 41.5, fixLon = -93.5;
    const auto tick = [] { FNav->tMap->OnTimer(FNav->tMap); };
    const auto sound = [&] { SendSounderLine(NmeaSentenceOf("INDPT,5.0,0.0")); };
    const auto trackShapes = [] {
        size_t shapes = 0;
        for (const char* name : {"track_fix", "track_nofix", "track_float"}) {
            const int layer = FNav->fcad->LayerFindByName(name);
            for (const auto& shape : FNav->fcad->Shapes)
                shapes += layer >= 0 && shape->LayerId == layer;
        }
        return shapes;
    };
    struct TStep {
        const char* name;
        std::string gga;
        bool positioned;
    };
    const TStep steps[] = {
        {"cold start, quality 0 with the old position", Gga(staleLat, staleLon, 0), false},
        {"cold start again, a second later", Gga(staleLat, staleLon, 0, "120001.00"), false},
        {"an empty position", NmeaSentenceOf("GPGGA,120002.00,,,,,0,00,,,M,,M,,"), false},
        {"the first fix", Gga(fixLat, fixLon, 1, "120003.00"), true},
        {"the fix lost, the old position again", Gga(staleLat, staleLon, 0, "120004.00"), false},
        {"the fix back at the same place", Gga(fixLat, fixLon, 1, "120005.00"), true},
    };
    FNav->Realtime->Click();
    ASSERT_EQ(FNav->RealtimeRunning, 1);
    double fixNorthing = 0;
    for (const TStep& step : steps) {
        SCOPED_TRACE(step.name);
        const size_t track = trackShapes();
        SendGnssLine(step.gga);
        tick();
        sound();
        if (step.positioned) {
            EXPECT_TRUE(VesselPositionValid);
            EXPECT_NEAR(VesselLatitude, fixLat, 1e-9);
            fixNorthing = GridNorthing;
        } else {
            EXPECT_FALSE(VesselPositionValid) << "the vessel does not move to a position without a fix";
            EXPECT_NE(VesselLatitude, staleLat);
            EXPECT_EQ(trackShapes(), track) << "the track does not go there";
            if (fixNorthing != 0) {
                EXPECT_DOUBLE_EQ(GridNorthing, fixNorthing);
            }
        }
    }
    FNav->Realtime->Click();

    const auto rows = CsvRows(std::string(DataPaths.CoordinatesPath));
    const auto xyz = CsvRows(std::string(DataPaths.XyzFolder) + "2025-03-07 Simple XYZ.csv");
    ASSERT_EQ(rows.size(), std::size(steps));
    size_t positioned = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(steps[i].name);
        if (steps[i].positioned) {
            ++positioned;
            EXPECT_NEAR(CNumber(rows[i][1]), fixLat, 1e-9);
            EXPECT_EQ(std::stoi(rows[i][14]), 1);
            continue;
        }
        for (int field : {1, 2, 3, 4})
            EXPECT_EQ(rows[i][field], "");
        EXPECT_EQ(std::stoi(rows[i][14]), 0);
    }
    ASSERT_EQ(xyz.size(), positioned) << "rows without a fix are in the coordinates log only";
    for (const auto& row : xyz)
        EXPECT_EQ(row[0], rows[3][3]);
}

// A position far outside the grid's zone is said once per run, in the message window and the events log.
TEST_F(RealtimeEndToEnd, PositionOutsideTheZoneIsSaidOncePerRun)
{
    for (int run = 0; run < 2; ++run) {
        FMsg->Msg->Lines->Clear();
        FNav->Realtime->Click();
        ASSERT_EQ(FNav->RealtimeRunning, 1);
        SendGnssLine(Gga(41.5, -93.5, 4));
        SendSounderLine(NmeaSentenceOf("INDPT,7.5,0.0"));
        EXPECT_EQ(std::string(FMsg->Msg->Text).find("outside the grid's zone"), std::string::npos);
        for (const double lon : {-100.5, -101.0, -80.0}) {
            SendGnssLine(Gga(41.5, lon, 4));
            SendSounderLine(NmeaSentenceOf("INDPT,7.5,0.0"));
        }
        FNav->Realtime->Click();
        const std::string said = FMsg->Msg->Text;
        const std::string zone = "central meridian -93 are outside the grid's zone";
        const size_t first = said.find(zone);
        EXPECT_NE(first, std::string::npos) << said;
        EXPECT_EQ(said.find("outside the grid's zone", first + zone.size()), std::string::npos) << said;
    }
    const std::string events = survey_test::ReadBytes(std::string(DataPaths.LogFolder) + "2025-03-07 Events.log");
    size_t count = 0;
    for (size_t at = events.find("outside the grid's zone"); at != std::string::npos;
         at = events.find("outside the grid's zone", at + 1))
        ++count;
    EXPECT_EQ(count, 2u) << events;
}

}  // namespace
