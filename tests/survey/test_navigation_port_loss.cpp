// Devices that go away during a survey run and come back, corrections across a Stop and Start of realtime, the
// end of the NTRIP client's reconnecting, and the displays that turn grey when what they show is old. Devices
// are pseudo-terminals; unplugging closes their far end, plugging in again makes a new one under the same name.
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "gnss/sentences/NmeaChecksum.h"
#include "surveycore/SounderLine.h"
#include "tests/gnss/ScriptedCaster.h"
#include "tests/support/PtyPair.h"
#include "tests/support/RunCommand.h"
#include "tests/support/Str2StrCaster.h"
#include "tests/survey/NmeaTesting.h"
#include "tests/survey/VelmoraTesting.h"
#include "tests/survey/WindowShot.h"

namespace {

using survey_test::Gga;
using survey_test::ReadBytes;

size_t CountOf(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

class NavigationPortLoss : public survey_test::VelmoraTest {
protected:
    void SetUp() override
    {
        VelmoraTest::SetUp();
        Plug(Gnss, 9);
        Plug(Sounder, 10);
        Start();
        survey_test::UseOffsets("1500");
        survey_test::UseWgs84Utm("27");
        FGPS->Port->Text = "COM9";
        FGPS->SPort->Text = "COM10";
        FGPS->SensorEnabled->Checked = true;
        FGPS->cSBESMessage->Text = "NMEA DPT";
        FGPS->cSBESMessageChange(FGPS);
        // Counts the lines each component hands on, whichever device is behind it.
        for (auto [component, count] : {std::pair{FNav->ZGPS1, &GnssLines}, std::pair{FNav->ZSENSOR, &SounderLines}}) {
            auto handler = component->OnNewCommand;
            component->OnNewCommand = [count = count, handler](TObject* sender, const AnsiString& line) {
                ++*count;
                handler(sender, line);
            };
        }
    }
    void TearDown() override
    {
        if (FNav && FNav->RealtimeRunning)
            FNav->Realtime->Click();
        VelmoraTest::TearDown();
    }

    // A device plugged in as COM<port>.
    static void Plug(std::unique_ptr<TPtyPair>& device, int port)
    {
        device = std::make_unique<TPtyPair>();
        device->MapPort(port);
    }
    // The device unplugged: its far end closed, its name pointing at nothing.
    static void Unplug(std::unique_ptr<TPtyPair>& device, int port)
    {
        device.reset();
        ::setenv(("XQM_COM" + std::to_string(port)).c_str(), "/dev/xqm-unplugged", 1);
    }
    // Sends the line and polls the component until it has handed it on.
    static bool Feed(TPtyPair& device, TQuarexSerialGPS* component, const size_t& lines, const std::string& line)
    {
        const size_t before = lines;
        device.Send(line + "\r\n");
        return WaitUntil([&] {
            component->PollTimer->OnTimer(component->PollTimer);
            return lines > before;
        });
    }
    static void Poll(TQuarexSerialGPS* component)
    {
        for (int i = 0; i < 5 && component->PollTimer->Enabled; ++i)
            component->PollTimer->OnTimer(component->PollTimer);
    }
    static void Reopen(TSerialPortRecovery* recovery) { recovery->ReopenTimer->OnTimer(recovery->ReopenTimer); }
    static std::string Said() { return FMsg->Msg->Text; }
    static std::string Events()
    {
        return ReadBytes(std::string(DataPaths.LogFolder) + "2025-03-07 Events.log");
    }
    // The test's clock `ms` after 14:23:05.123.
    void Later(int ms) { SetClock(2025, 3, 7, 14, 23, 5 + (123 + ms) / 1000, (123 + ms) % 1000); }
    // Both devices plugged in anew and realtime started, at 14:23:05.123.
    void StartWithBothDevices()
    {
        Later(0);
        Plug(Gnss, 9);
        Plug(Sounder, 10);
        FNav->Realtime->Click();
    }
    void FixAndDepth()
    {
        ASSERT_TRUE(Feed(*Gnss, FNav->ZGPS1, GnssLines, Gga(41, 29, 4)));
        FNav->tMap->OnTimer(FNav->tMap);
        ASSERT_TRUE(Feed(*Sounder, FNav->ZSENSOR, SounderLines, NmeaSentenceOf("SDDPT,7.5,0.0")));
    }

    std::unique_ptr<TPtyPair> Gnss;
    std::unique_ptr<TPtyPair> Sounder;
    size_t GnssLines = 0;
    size_t SounderLines = 0;
};

// Each port: lost is said once at once (one cause, one message: no silence report follows for the sounder),
// its display turns grey, the port is tried every 0.5 s and opened again when a device takes the name again,
// which is said too; the next line is live again.
TEST_F(NavigationPortLoss, LostPortIsSaidShownAndOpenedAgain)
{
    struct Case {
        const char* Name;
        std::unique_ptr<TPtyPair>* Device;
        int Port;
        TQuarexSerialGPS* TFNav::*Component;
        TSerialPortRecovery* TFNav::*Recovery;
        size_t* Lines;
        std::string Lost, Back, Line;
    };
    const Case cases[] = {
        {"GNSS", &Gnss, 9, &TFNav::ZGPS1, &TFNav::GnssRecovery, &GnssLines,
         "GNSS port COM9 lost", "GNSS port COM9 open again", Gga(41.001, 29, 4)},
        {"sounder", &Sounder, 10, &TFNav::ZSENSOR, &TFNav::SounderRecovery, &SounderLines, "Sounder port COM10 lost", "Sounder port COM10 open again",
         NmeaSentenceOf("SDDPT,8.5,0.0")},
    };
    FNav->Realtime->Click();
    ASSERT_EQ(FNav->RealtimeRunning, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::unique_ptr<TPtyPair>& device = *c.Device;
        TQuarexSerialGPS* component = FNav->*c.Component;
        TSerialPortRecovery* recovery = FNav->*c.Recovery;
        FixAndDepth();
        ASSERT_NE(GGAStatusText.find("RTK Fix"), std::string::npos);
        ASSERT_FALSE(GGAStatusStale);
        FMsg->Hide();

        Unplug(device, c.Port);
        Poll(component);
        Poll(component);
        EXPECT_FALSE(component->Active);
        EXPECT_FALSE(component->PollTimer->Enabled) << "the dead handle is polled no more";
        EXPECT_EQ(CountOf(Said(), c.Lost), 1u) << Said();
        EXPECT_EQ(CountOf(Events(), c.Lost), 1u);
        EXPECT_TRUE(FMsg->Visible) << "said at once, where it stays";
        ASSERT_TRUE(recovery->Lost());
        EXPECT_EQ(recovery->ReopenTimer->Interval, 500);
        if (c.Component == &TFNav::ZGPS1) {
            EXPECT_EQ(GGAStatusText.find("RTK Fix"), std::string::npos) << GGAStatusText;
            EXPECT_EQ(GGAFixQuality, 0);
            EXPECT_TRUE(GGAStatusStale);
            EXPECT_EQ(std::string(fRealtime->Fixed->Caption), "0");
            EXPECT_EQ(fRealtime->GPSGroupBox->Color, StaleDisplayColor);
            EXPECT_FALSE(VesselPositionValid);
            EXPECT_EQ(frmNTRIPSettings->Client->SerialHandle.load(), INVALID_HANDLE_VALUE);
        } else {
            EXPECT_EQ(fRealtime->DepthFrameHi->Color, StaleDisplayColor);
            // The sounder's silence after its loss is the same cause.
            SounderLastLineTick = GetTickCount() - 6000;
            FNav->tEchogramTimer(FNav->tEchogram);
            EXPECT_EQ(CountOf(Said(), "Sensor TimeOut."), 0u) << Said();
        }

        Reopen(recovery);  // still away: nothing more is said
        EXPECT_FALSE(component->Active);
        EXPECT_EQ(CountOf(Said(), c.Lost), 1u);

        Plug(device, c.Port);
        Reopen(recovery);
        ASSERT_TRUE(component->Active);
        EXPECT_FALSE(recovery->Lost());
        EXPECT_EQ(CountOf(Said(), c.Back), 1u) << Said();
        EXPECT_EQ(CountOf(Events(), c.Back), 1u);
        EXPECT_EQ(FNav->RealtimeRunning, 1);
        ASSERT_TRUE(Feed(*device, component, *c.Lines, c.Line));
        if (c.Component == &TFNav::ZGPS1) {
            EXPECT_EQ(frmNTRIPSettings->Client->SerialHandle.load(), FNav->ZGPS1->Handle)
                << "corrections go to the port opened again";
            EXPECT_FALSE(GGAStatusStale);
            EXPECT_NE(fRealtime->GPSGroupBox->Color, StaleDisplayColor);
            ASSERT_TRUE(FNav->tMap->Enabled);
            FNav->tMap->OnTimer(FNav->tMap);
            EXPECT_NE(GGAStatusText.find("RTK Fix"), std::string::npos) << GGAStatusText;
            EXPECT_NEAR(VesselLatitude, 41.001, 1e-9);
        } else {
            EXPECT_NE(fRealtime->DepthFrameHi->Color, StaleDisplayColor);
            EXPECT_DOUBLE_EQ(TrueDepthHigh, 8.5 + 0.5);
        }
    }
}

// Event marks through a run: each entry carries the position of the run's fix; one taken without a current
// fix (none yet, a silence, quality 0, a lost port, or a fix nobody measured: 6 estimated, 8 simulated) says
// so in its entry and map label with the age of the position it carries, and before any fix it carries none.
// The rows of quality 6 keep their position and quality but stay out of the surface file, and the map's box
// names the kind; "RTK Antenna Height" and "RTK Tide" stay empty and "---" until an RTK fix measured them.
TEST_F(NavigationPortLoss, EventMarksSayWhetherTheirFixIsCurrent)
{
    const std::string xyz = std::string(DataPaths.XyzFolder) + "2025-03-07 Simple XYZ.csv";
    const auto lastRow = [] {
        std::vector<std::string> rows = survey_test::Split(ReadBytes(std::string(DataPaths.CoordinatesPath)), "\r\n");
        while (rows.size() > 1 && rows.back().empty())
            rows.pop_back();
        return survey_test::Split(rows.back(), ",");
    };
    const auto fix = [this](int quality) { ASSERT_TRUE(Feed(*Gnss, FNav->ZGPS1, GnssLines, Gga(41.0123456789, 29.5, quality))); };
    const auto sounding = [this] { ASSERT_TRUE(Feed(*Sounder, FNav->ZSENSOR, SounderLines, NmeaSentenceOf("SDDPT,7.5,0.0"))); };
    const struct {
        const char* Name;
        std::function<void()> Before;
        int MarkAt;  // ms after the start
        bool Position;
        const char* Note;
    } steps[] = {
        {"before any fix", [] {}, 0, false, "NO CURRENT FIX, no position"},
        {"with a DGPS fix",
         [&] {
             fix(2);
             sounding();
             FNav->tMap->OnTimer(FNav->tMap);
             const std::vector<std::string> row = lastRow();
             ASSERT_EQ(row.size(), 18u);
             EXPECT_EQ(row[14], "2");
             EXPECT_EQ(row[15], "") << "no RTK fix has measured it";
             EXPECT_EQ(row[17], "");
             EXPECT_EQ(std::string(fRealtime->LAntennaH->Caption), "---");
         },
         100, true, ""},
        {"in a silence", [] {}, 3100, true, "NO CURRENT FIX, position 3 s old"},
        {"quality 6",
         [&] {
             Later(3200);
             fix(6);
             const std::string before = ReadBytes(xyz);
             sounding();
             const std::vector<std::string> row = lastRow();
             ASSERT_EQ(row.size(), 18u);
             EXPECT_EQ(row[3], "710223.97") << "the row keeps its position";
             EXPECT_EQ(row[14], "6");
             EXPECT_EQ(ReadBytes(xyz), before) << "no measured fix: not in the surface file";
             FNav->tMap->OnTimer(FNav->tMap);
             EXPECT_EQ(GGAStatusText.rfind("Estimated | ", 0), 0u) << GGAStatusText;
         },
         3200, true, "NO CURRENT FIX, Estimated position 0 s old"},
        {"quality 8",
         [&] {
             Later(3300);
             fix(8);
         },
         3300, true, "NO CURRENT FIX, Simulation position 0 s old"},
        {"during quality 0",
         [&] {
             Later(4300);
             fix(4);
             sounding();
             EXPECT_EQ(lastRow()[15], "47.40") << "measured by the RTK fix";
             Later(5300);
             fix(0);
         },
         5300, true, "NO CURRENT FIX, position 1 s old"},
        {"after a port loss",
         [&] {
             Later(6000);
             fix(4);
             Unplug(Gnss, 9);
             Poll(FNav->ZGPS1);
             Poll(FNav->ZGPS1);
             ASSERT_TRUE(FNav->GnssRecovery->Lost());
         },
         17000, true, "NO CURRENT FIX, position 11 s old"},
    };
    FNav->Realtime->Click();
    ASSERT_EQ(FNav->RealtimeRunning, 1);
    size_t labels = 0;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.Name);
        step.Before();
        Later(step.MarkAt);
        FNav->btEventAdd->Click();
        const std::string events = Events();
        const size_t start = events.rfind("Event No:");
        ASSERT_NE(start, std::string::npos);
        const std::string entry = events.substr(start, events.find("\r\n", start) - start);
        EXPECT_NE(entry.find(step.Position ? ",Easting:710223.97,Northing:4543138.26," : ",Easting:,Northing:,"),
                  std::string::npos)
            << entry;
        const std::string note = *step.Note ? std::string(",") + step.Note : std::string();
        EXPECT_EQ(entry.substr(entry.size() - note.size()), note) << entry;
        EXPECT_EQ(entry.find("NO CURRENT FIX") == std::string::npos, !*step.Note) << entry;
        // A mark without a position has no place on the map.
        ASSERT_EQ(FNav->fcad->EventLabels.size(), step.Position ? ++labels : labels);
        if (step.Position) {
            EXPECT_EQ(FNav->fcad->EventLabels.back().Note, step.Note);
        }
    }
}

// Stop ends waiting for a lost device; the displays are old from the Stop on.
TEST_F(NavigationPortLoss, StopEndsTheWaitAndGreysTheDisplays)
{
    FNav->Realtime->Click();
    FixAndDepth();
    Unplug(Gnss, 9);
    Poll(FNav->ZGPS1);
    ASSERT_TRUE(FNav->GnssRecovery->Lost());
    FNav->Realtime->Click();
    EXPECT_EQ(FNav->RealtimeRunning, 0);
    EXPECT_FALSE(FNav->GnssRecovery->Lost());
    EXPECT_FALSE(FNav->GnssRecovery->ReopenTimer->Enabled) << "a stopped run opens no port";

    Plug(Gnss, 9);
    FNav->Realtime->Click();
    FixAndDepth();
    FNav->Realtime->Click();
    EXPECT_TRUE(GGAStatusStale);
    EXPECT_EQ(fRealtime->GPSGroupBox->Color, StaleDisplayColor);
    EXPECT_EQ(fRealtime->DepthFrameHi->Color, StaleDisplayColor);
    EXPECT_EQ(fRealtime->DepthFrameLo->Color, StaleDisplayColor);
    for (TLabel* value : {fRealtime->Fixed, fRealtime->Speed, fRealtime->SatelliteLabel, fRealtime->LAntennaH,
                          fRealtime->LTideHt})
        EXPECT_EQ(static_cast<TColor>(value->Font->Color), StaleTextColor);
    EXPECT_EQ(std::string(fRealtime->lDepthHi->Caption), "8.00") << "the old values stay readable";
    fRealtime->Show();
    fRealtime->ShowLowFrequencyDepth();
    survey_test::SaveWindowShot(fRealtime, "realtime-after-stop");
    FNav->ClientWidth = 900;
    FNav->ClientHeight = 560;
    survey_test::SaveWindowShot(FNav, "main-gnss-box-stale");
}

// Every display says what the rows say: a fix, a depth or a speed older than 2 s, or from a port lost or a
// stopped run, is grey on the map's GNSS box, its depth and speed box, the status line's depth and the realtime
// window; the rows written then carry GPS quality 0 exactly when the GNSS displays are grey.
TEST_F(NavigationPortLoss, DisplaysAgreeWithTheRowsOnTheAgeOfTheirValues)
{
    const auto ticks = [] {
        FNav->tMap->OnTimer(FNav->tMap);
        FNav->tEchogramTimer(FNav->tEchogram);
    };
    struct Case {
        const char* Name;
        std::function<void()> Make;
        bool FixLive, DepthLive, SpeedLive;
    };
    const Case cases[] = {
        {"all live", [] {}, true, true, true},
        {"1.9 s old", [&] { Later(1900); }, true, true, true},
        {"2.5 s old", [&] { Later(2500); }, false, false, false},
        {"the fix and speed 2.5 s old, a new depth",
         [&] {
             Later(2500);
             ASSERT_TRUE(Feed(*Sounder, FNav->ZSENSOR, SounderLines, NmeaSentenceOf("SDDPT,7.6,0.0")));
         },
         false, true, false},
        {"the depth 2.5 s old, a new fix and speed",
         [&] {
             Later(2500);
             ASSERT_TRUE(Feed(*Gnss, FNav->ZGPS1, GnssLines, Gga(41.0001, 29, 4)));
             ASSERT_TRUE(Feed(*Gnss, FNav->ZGPS1, GnssLines, NmeaSentenceOf("GPVTG,54.7,T,,M,5.5,N,10.2,K")));
         },
         true, false, true},
        {"Stop", [] { FNav->Realtime->Click(); }, false, false, false},
        {"GNSS port lost",
         [&] {
             Unplug(Gnss, 9);
             Poll(FNav->ZGPS1);
         },
         false, true, false},
        {"sounder port lost",
         [&] {
             Unplug(Sounder, 10);
             Poll(FNav->ZSENSOR);
         },
         true, false, true},
        {"a receiver without a fix",
         [&] { ASSERT_TRUE(Feed(*Gnss, FNav->ZGPS1, GnssLines, Gga(41, 29, 0))); }, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        StartWithBothDevices();
        ASSERT_EQ(FNav->RealtimeRunning, 1);
        FixAndDepth();
        ASSERT_TRUE(Feed(*Gnss, FNav->ZGPS1, GnssLines, NmeaSentenceOf("GPVTG,54.7,T,,M,5.5,N,10.2,K")));
        ticks();
        ASSERT_FALSE(GGAStatusStale);
        c.Make();
        if (FNav->RealtimeRunning)
            ticks();

        EXPECT_EQ(GGAStatusStale, !c.FixLive) << GGAStatusText;
        for (int panel : {0, 1}) {
            const String shown = FNav->sStatusBar->Panels->Items[panel]->Text;
            EXPECT_EQ(shown.find("(no current fix)") != String::npos, !c.FixLive) << "status bar panel " << panel
                                                                                    << ": " << shown;
        }
        EXPECT_EQ(fRealtime->GPSGroupBox->Color == StaleDisplayColor, !c.FixLive);
        EXPECT_EQ(fRealtime->Speed->Font->Color == StaleTextColor, !c.FixLive) << "the speed sits in the GNSS group";
        EXPECT_EQ(fRealtime->DepthFrameHi->Color == StaleDisplayColor, !c.DepthLive);
        EXPECT_EQ(FNav->fcad->CurrentDepthStale, !c.DepthLive);
        EXPECT_EQ(FNav->fcad->CurrentSpeedStale, !c.SpeedLive);
        const size_t depthAt = GGAStatusText.find(" | Depth: ");
        ASSERT_NE(depthAt, std::string::npos) << GGAStatusText;
        EXPECT_EQ(GGAStatusStaleFrom, c.DepthLive ? std::string::npos : depthAt) << "the status line's depth";
        if (FNav->RealtimeRunning) {
            EXPECT_EQ(FNav->RowPosition(Now()).Quality > 0, c.FixLive) << "a row of a line read now";
            FNav->Realtime->Click();
        }
    }
}

// "Simple XYZ.csv" has no quality column: a sounding goes there only with a current fix. Without one (before
// the first fix, a fix lost, a receiver silent over 2 s, its port lost) the row is in "Coordinates.csv" alone,
// with GPS quality 0.
TEST_F(NavigationPortLoss, SoundingsWithoutACurrentFixStayOutOfTheSurfaceFile)
{
    const auto gnss = [this](const std::string& line) { ASSERT_TRUE(Feed(*Gnss, FNav->ZGPS1, GnssLines, line)); };
    struct Case {
        const char* Name;
        std::function<void()> Make;
        bool Fix;
    };
    const Case cases[] = {
        {"a current fix", [&] { gnss(Gga(41, 29, 4)); }, true},
        {"no GGA yet", [] {}, false},
        {"quality 0", [&] { gnss(Gga(41, 29, 0)); }, false},
        {"a fix, then quality 0", [&] { gnss(Gga(41, 29, 4)); gnss(Gga(41.001, 29, 0)); }, false},
        {"an empty position", [&] { gnss(NmeaSentenceOf("GPGGA,120002.00,,,,,0,00,,,M,,M,,")); }, false},
        {"the receiver silent 2.1 s",
         [&] {
             gnss(Gga(41, 29, 4));
             Later(2100);
         },
         false},
        {"the GNSS port lost",
         [&] {
             gnss(Gga(41, 29, 4));
             Unplug(Gnss, 9);
             Poll(FNav->ZGPS1);
             ASSERT_TRUE(FNav->GnssRecovery->Lost());
         },
         false},
    };
    const auto lines = [](const std::string& path) { return survey_test::Split(ReadBytes(path), "\r\n"); };
    const std::string xyzPath = std::string(DataPaths.XyzFolder) + "2025-03-07 Simple XYZ.csv";
    size_t xyzRows = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        StartWithBothDevices();
        ASSERT_EQ(FNav->RealtimeRunning, 1);
        c.Make();
        ASSERT_TRUE(Feed(*Sounder, FNav->ZSENSOR, SounderLines, NmeaSentenceOf("SDDPT,7.5,0.0")));
        FNav->Realtime->Click();

        const std::vector<std::string> coordinates = lines(std::string(DataPaths.CoordinatesPath));
        ASSERT_GE(coordinates.size(), 3u);
        const std::vector<std::string> row = survey_test::Split(coordinates[coordinates.size() - 2], ",");
        ASSERT_EQ(row.size(), 18u) << coordinates[coordinates.size() - 2];
        EXPECT_EQ(row[14] != "0", c.Fix) << "its GPS quality";
        const std::vector<std::string> xyz = lines(xyzPath);
        const size_t now = xyz.size() < 2 ? 0 : xyz.size() - 2;
        EXPECT_EQ(now, xyzRows + (c.Fix ? 1 : 0)) << ReadBytes(xyzPath);
        if (c.Fix) {
            EXPECT_EQ(xyz[now], row[3] + "," + row[4] + "," + row[5]);
        }
        xyzRows = now;
    }
}

// Corrections reach the receiver after a Stop and a Start: the NTRIP window gets the new port at each start,
// and writes to no port while realtime is stopped.
TEST_F(NavigationPortLoss, CorrectionsReachTheReceiverAfterStopAndStart)
{
    XQM_SKIP_WITHOUT_TOOL(TStr2StrCaster::Installed(), "rtklib (str2str)");
    TStr2StrCaster caster;
    ASSERT_TRUE(caster.Running());
    FGPS->SensorEnabled->Checked = false;
    survey_test::ConnectNtrip(caster.Port);
    ASSERT_TRUE(PumpUntil([] { return frmNTRIPSettings->Client->Connected.load(); }));

    const auto relayed = [&](const std::string& bytes) {
        std::string received;
        caster.Serve(bytes);
        PumpUntil([&] {
            received += Gnss->Receive(bytes.size() - received.size(), 2);
            return received.size() >= bytes.size();
        }, 10000);
        return received;
    };
    FNav->Realtime->Click();
    ASSERT_EQ(FNav->RealtimeRunning, 1);
    EXPECT_EQ(relayed("first run corrections"), "first run corrections");
    FNav->Realtime->Click();
    ASSERT_EQ(FNav->RealtimeRunning, 0);
    EXPECT_EQ(frmNTRIPSettings->Client->SerialHandle.load(), INVALID_HANDLE_VALUE);
    FNav->Realtime->Click();
    ASSERT_EQ(FNav->RealtimeRunning, 1);
    EXPECT_EQ(relayed("second run corrections"), "second run corrections");
    EXPECT_EQ(std::string(frmNTRIPSettings->Caption), "Quarex NTRIP Client - Receiving Data");
    frmNTRIPSettings->tmrUpdateTimer(frmNTRIPSettings->tmrUpdate);
    EXPECT_EQ(frmNTRIPSettings->lblBytesReceivedValue->Caption.Get(),
              FormatFloat("###,###,###,##0", std::string("first run correctionssecond run corrections").size()))
        << "the bytes that went to the receiver";
    FNav->Realtime->Click();
    frmNTRIPSettings->btnConnect->Click();
}

// A caster that keeps dropping the stream: when the reconnect attempts are used up, the main window says that
// corrections have stopped, in the message window and the events log.
TEST_F(NavigationPortLoss, CorrectionsStoppedAreSaid)
{
    using Steps = std::vector<TCasterStep>;
    const Steps dropping = {TCasterStep::ExpectRequest(), TCasterStep::SendBytes("ICY 200 OK\r\nab"),
                            TCasterStep::CloseConnection()};
    const Steps closing = {TCasterStep::ExpectRequest(), TCasterStep::CloseConnection()};
    TScriptedCaster caster({dropping, closing, closing});
    TQuarexNTRIPClient* client = frmNTRIPSettings->Client;
    client->MaxReconnectAttempts = 2;
    client->ReconnectTimer->Interval = 20;
    FMsg->Hide();
    survey_test::ConnectNtrip(caster.Port());
    const std::string message =
        "NTRIP corrections have stopped: no connection to 127.0.0.1:" + std::to_string(caster.Port()) +
        "/MP1 after 2 reconnect attempts.";
    ASSERT_TRUE(PumpUntil([&] { return Said().find(message) != std::string::npos; }, 10000)) << Said();
    // The chain has ended: no worker runs and no reconnect is armed, so nothing can say it again.
    ASSERT_TRUE(PumpUntil([&] { return !client->Worker || bool(client->Worker->Finished); }));
    EXPECT_FALSE(bool(client->ReconnectTimer->Enabled));
    EXPECT_EQ(CountOf(Said(), message), 1u);
    EXPECT_EQ(CountOf(Events(), message), 1u);
    EXPECT_TRUE(FMsg->Visible);
}

}  // namespace
