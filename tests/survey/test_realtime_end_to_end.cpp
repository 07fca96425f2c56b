// A survey run through the real main window: a GNSS receiver and an echo sounder on pseudo-terminals, and
// corrections from RTKLIB's str2str as an NTRIP caster on 127.0.0.1 relayed to the GNSS port. The receiver
// replays an RTK capture; a map tick falls between each position and the next sounder line.
#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "gnss/Rtcm3Frame.h"
#include "tests/gnss/ScriptedCaster.h"
#include "tests/support/Str2StrCaster.h"
#include "tests/survey/NmeaTesting.h"
#include "tests/survey/ProjTesting.h"
#include "tests/survey/VelmoraTesting.h"

namespace {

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
    const double degrees = std::stod(value.substr(0, degreeDigits)) + std::stod(value.substr(degreeDigits)) / 60;
    return hemisphere == "S" || hemisphere == "W" ? -degrees : degrees;
}

std::vector<std::string> Fields(const std::string& sentence)
{
    std::vector<std::string> fields;
    std::istringstream in(sentence.substr(0, sentence.find('*')));
    for (std::string field; std::getline(in, field, ',');)
        fields.push_back(field);
    return fields;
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
        Offsets->OffsetA->Text = "0.5";
        Offsets->SV->Text = "1480";
        Offsets->OffsetC->Text = "2.0";
        Offsets->TideHt->Text = "0";
        Offsets->Hide();
        // WGS-84 to itself on UTM zone 15 north, the capture's zone.
        const std::pair<TLabeledEdit*, const char*> datum[] = {
            {FGPS->edSMA, "6378137"}, {FGPS->edIF, "0.0033528106647474"}, {FGPS->edPPM, "0"}, {FGPS->edRX, "0"},
            {FGPS->edRY, "0"},        {FGPS->edRZ, "0"},  {FGPS->edSX, "0"},  {FGPS->edSY, "0"},
            {FGPS->edSZ, "0"},        {FGPS->edCM, "-93"}, {FGPS->edRL, "0"}, {FGPS->edSF, "0.9996"},
            {FGPS->edFE, "500000"},   {FGPS->edFN, "0"}};
        for (const auto& [edit, text] : datum)
            edit->Text = text;
        FGPS->Port->Text = "COM9";
        FGPS->GyroEnabled->Checked = false;
        Sounder.MapPort(10);
        FGPS->SPort->Text = "COM10";
        FGPS->SensorEnabled->Checked = true;
        FGPS->cSBESMessage->Text = "NMEA DPT";
        Navset->TrackDistance->Text = "1";
        Navset->cLineOrDot->Checked = true;
        Gnss.Watch();
    }

    void SendSounderLine(const std::string& line)
    {
        Sounder.Send(line + "\r\n");
        for (int i = 0; i < 5; ++i) {
            ::usleep(2000);
            FNav->ZSENSOR->PollTimer->OnTimer(FNav->ZSENSOR->PollTimer);
        }
    }

    survey_test::TGnssDevice Gnss;
    TPtyPair Sounder;
};

TEST_F(RealtimeEndToEnd, SurveyRunThroughTwoPortsAndACaster)
{
    if (!TStr2StrCaster::Installed())
        GTEST_SKIP() << "rtklib (str2str) is not installed";
    TStr2StrCaster caster;
    ASSERT_TRUE(caster.Running());

    FNav->Realtime->Click();
    ASSERT_EQ(FNav->RealtimeRunning, 1);
    ASSERT_TRUE(FNav->ZGPS1->Active);
    ASSERT_TRUE(FNav->ZSENSOR->Active);

    // The NTRIP window writes the corrections into the open GNSS port.
    frmNTRIPSettings->SetGPSPort(FNav->ZGPS1->Handle, TQuarexSerialGPS::PortNumberToName(FNav->ZGPS1->Port));
    frmNTRIPSettings->edtServer->Text = "127.0.0.1";
    frmNTRIPSettings->edtPort->Text = IntToStr(caster.Port);
    frmNTRIPSettings->boxMountpoint->Items->Add("MP1");
    frmNTRIPSettings->boxMountpoint->ItemIndex = 0;
    frmNTRIPSettings->btnConnect->Click();
    ASSERT_TRUE(PumpUntil([] { return frmNTRIPSettings->Client->Connected.load(); }));
    const std::string corrections = TestFile("rtcm3/rtcm3.bndm.log");
    caster.Serve(corrections);
    std::string relayed;
    PumpUntil([&] {
        relayed += Gnss.Pty.Receive(corrections.size() - relayed.size(), 2);
        return relayed.size() >= corrections.size();
    }, 15000);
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

    // The track: from the first tick's position, one segment whenever the vessel moved 1 m or more, on the
    // layer of the fix quality of that tick.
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

    const std::string events = survey_test::ReadBytes(std::string(DataPaths.LogFolder) + "2025-03-07 Events.log");
    const size_t started = events.find("Realtime STARTED");
    ASSERT_NE(started, std::string::npos);
    EXPECT_NE(events.find("Realtime STOPPED", started), std::string::npos);
    EXPECT_NE(events.find("Connected to GPS on COM9"), std::string::npos);
}

}  // namespace
