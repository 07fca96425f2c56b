// The main window's map tick, driven by a GNSS receiver on a pseudo-terminal: grid position and heading against
// PROJ, fix names and track layers, track spacing, the vessel symbol, stale positions, latency and the
// parameter cache.
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/survey/NmeaTesting.h"
#include "tests/surveycore/ProjTesting.h"
#include "tests/survey/VelmoraTesting.h"
#include "tests/survey/WindowShot.h"

namespace {

using survey_test::Gga;

constexpr double Pi = 3.141592653589793;

using survey_test::Cs2cs;
using survey_test::ProjConvergence;
using survey_test::TGridPoint;

class NavigationMapTimer : public survey_test::VelmoraTest {
protected:
    void SetUp() override
    {
        VelmoraTest::SetUp();
        Start();
        Offsets->OffsetA->Text = "0.5";
        Offsets->SV->Text = "1500";
        Offsets->OffsetC->Text = "2.0";
        Offsets->TideHt->Text = "0";
        Offsets->Hide();
        // WGS-84 to itself (the flattening itself in edIF), UTM zone 35 north.
        survey_test::UseWgs84Utm("27");
        FGPS->Port->Text = "COM9";
        FGPS->SensorEnabled->Checked = false;
        FGPS->GyroEnabled->Checked = true;
        Navset->TrackDistance->Text = "20";
        Navset->cLineOrDot->Checked = false;
        Gnss.Watch();
    }
    void TearDown() override
    {
        if (FNav && FNav->RealtimeRunning)
            FNav->Realtime->Click();
        VelmoraTest::TearDown();
    }

    static void SetEdits(const std::vector<std::pair<TCustomEdit*, const char*>>& edits)
    {
        for (const auto& [edit, text] : edits)
            edit->Text = text;
    }
    void StartRealtime()
    {
        if (FNav->RealtimeRunning)
            FNav->Realtime->Click();
        FNav->Realtime->Click();
        ASSERT_EQ(FNav->RealtimeRunning, 1);
    }
    void Tick() { FNav->tMapTimer(FNav->tMap); }
    // Feeds a GGA at the point and runs one tick.
    void SailTo(double latitude, double longitude, int quality = 4)
    {
        ASSERT_TRUE(Gnss.Feed(Gga(latitude, longitude, quality)));
        Tick();
    }
    std::vector<const TQShape*> ShapesOn(const char* layer) const
    {
        const int id = FNav->fcad->LayerFindByName(layer);
        std::vector<const TQShape*> shapes;
        for (const auto& shape : FNav->fcad->Shapes)
            if (shape->LayerId == id)
                shapes.push_back(shape.get());
        return shapes;
    }

    survey_test::TSerialDevice Gnss;
};

// A vessel heading true north, then true east, gets the grid bearing of its own projected track, in Transverse
// Mercator and in both Lambert variants, east and west of the central meridian.
TEST_F(NavigationMapTimer, GridHeadingIsTheBearingOfTheProjectedTrack)
{
    struct Case {
        const char* name;
        std::vector<std::pair<TCustomEdit*, const char*>> edits;
        bool lambert, oneParallel;
        std::string proj;
    };
    const std::vector<Case> cases{
        {"TM", {}, false, false, "+proj=utm +zone=35 +ellps=WGS84"},
        {"LCC two parallels",
         {{FGPS->eLCCSP1, "40"}, {FGPS->eLCCSP2, "42"}, {FGPS->eLCCCP, "41"}, {FGPS->eLCCM, "28"},
          {FGPS->eLCCSF, "1"}, {FGPS->eLCCFE, "500000"}, {FGPS->eLCCFN, "100000"}},
         true, false, "+proj=lcc +lat_1=40 +lat_2=42 +lat_0=41 +lon_0=28 +x_0=500000 +y_0=100000 +ellps=WGS84"},
        {"LCC one parallel",
         {{FGPS->eLCCSP1, "41"}, {FGPS->eLCCSP2, "41"}, {FGPS->eLCCCP, "41"}, {FGPS->eLCCM, "28"},
          {FGPS->eLCCSF, "0.9996"}, {FGPS->eLCCFE, "500000"}, {FGPS->eLCCFN, "100000"}},
         true, true, "+proj=lcc +lat_1=41 +lat_0=41 +lon_0=28 +k_0=0.9996 +x_0=500000 +y_0=100000 +ellps=WGS84"},
    };
    const double step = 1e-4; // degrees: a few metres of track
    for (const Case& c : cases) {
        SetEdits(c.edits);
        FGPS->cbUseLCCProjection->Checked = c.lambert;
        FGPS->cLambert1->Checked = c.oneParallel;
        StartRealtime();
        for (const auto& [lat, lon] : std::vector<std::pair<double, double>>{{41.2, 29.5}, {40.8, 25.0}}) {
            const std::vector<TGridPoint> grid = Cs2cs(c.proj, {{lon, lat}, {lon, lat + step}, {lon + step, lat}});
            ASSERT_EQ(grid.size(), 3u);
            for (const auto& [heading, to] : {std::pair{0.0, grid[1]}, std::pair{90.0, grid[2]}}) {
                SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(lat) + " " + std::to_string(lon) +
                             " heading " + std::to_string(heading));
                GyroHeading = heading;
                SailTo(lat, lon);
                EXPECT_NEAR(GridEasting, grid[0].E, 0.01);
                EXPECT_NEAR(GridNorthing, grid[0].N, 0.01);
                const double bearing = std::atan2(to.E - grid[0].E, to.N - grid[0].N) * 180 / Pi;
                EXPECT_NEAR(std::remainder(GridHeading - bearing, 360.0), 0, 0.01);
                EXPECT_NEAR(std::fabs(GridConvergence), std::fabs(ProjConvergence(c.proj, lon, lat)), 1e-4);
            }
        }
    }
}

// A local datum on its own ellipsoid: the position is shifted to it and projected on its ellipsoid, in both
// projections (International 1924 with a geocentric translation, as PROJ's +towgs84 gives it).
TEST_F(NavigationMapTimer, LocalDatumOnItsOwnEllipsoid)
{
    SetEdits({{FGPS->edSMA, "6378388"}, {FGPS->edIF, "0.0033670033670033669"}, {FGPS->edSX, "-87"},
              {FGPS->edSY, "-98"}, {FGPS->edSZ, "-121"}, {FGPS->eLCCSP1, "40"}, {FGPS->eLCCSP2, "42"},
              {FGPS->eLCCCP, "41"}, {FGPS->eLCCM, "28"}, {FGPS->eLCCSF, "1"}, {FGPS->eLCCFE, "500000"},
              {FGPS->eLCCFN, "0"}});
    const std::string local = " +ellps=intl +towgs84=-87,-98,-121";
    for (const auto& [lambert, proj] : {std::pair{false, "+proj=utm +zone=35" + local},
                                        std::pair{true, "+proj=lcc +lat_1=40 +lat_2=42 +lat_0=41 +lon_0=28" +
                                                            std::string(" +x_0=500000") + local}}) {
        SCOPED_TRACE(proj);
        FGPS->cbUseLCCProjection->Checked = lambert;
        StartRealtime();
        SailTo(41.2, 29.5);
        const std::vector<TGridPoint> grid =
            survey_test::Cs2cs("+proj=longlat +ellps=WGS84 +towgs84=0,0,0", proj, {{29.5, 41.2}});
        ASSERT_EQ(grid.size(), 1u);
        EXPECT_NEAR(GridEasting, grid[0].E, 0.01);
        EXPECT_NEAR(GridNorthing, grid[0].N, 0.01);
    }
}

// The fix quality names the fix in the status line and chooses the track layer of the next track element;
// quality 0 is no fix and adds none.
TEST_F(NavigationMapTimer, FixQualityNamesTheFixAndChoosesTheTrackLayer)
{
    const struct {
        int quality;
        const char* name;
        const char* layer;
        size_t added;
    } cases[] = {{0, "No Fix", "track_nofix", 0},      {1, "GPS", "track_nofix", 1},
                 {2, "DGPS", "track_float", 1},        {3, "PPS", "track_float", 1},
                 {4, "RTK Fix", "track_fix", 1},       {5, "RTK Float", "track_float", 1},
                 {6, "Estimated", "track_nofix", 1},   {7, "Manual", "track_nofix", 1},
                 {8, "Simulation", "track_nofix", 1}};
    StartRealtime();
    double lat = 41.0;
    SailTo(lat, 29.0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.quality);
        const size_t before = ShapesOn(c.layer).size();
        lat += 0.0005; // about 55 m, beyond the 20 m track distance
        SailTo(lat, 29.0, c.quality);
        EXPECT_EQ(String(GGAStatusText).rfind(String(c.name) + " | Spd: ", 0), 0u) << GGAStatusText;
        EXPECT_EQ(GGAFixQuality, c.quality);
        EXPECT_EQ(ShapesOn(c.layer).size(), before + c.added);
    }

    // The whole line: speed from the realtime window's label, RTK elevation, and the tide shown as "-" while
    // the offsets window is open.
    ASSERT_TRUE(Gnss.Feed(Gga(lat, 29.0, 4)));
    fRealtime->Speed->Caption = "5.4";
    Tick();
    EXPECT_EQ(String(GGAStatusText), "RTK Fix | Spd: 5.4 kn | SV: 12 | Ant: 47.40 m | Tide: 45.40 m");
    EXPECT_EQ(String(fRealtime->Fixed->Caption), "4");
    EXPECT_EQ(String(fRealtime->SatelliteLabel->Caption), "12");
    Offsets->Show();
    FGPS->SensorEnabled->Checked = true;
    TrueDepthHigh = 7.25;
    Tick();
    EXPECT_EQ(String(GGAStatusText), "RTK Fix | Spd: 5.4 kn | SV: 12 | Ant: 47.40 m | Tide: - m | Depth: 7.25 m");
    TrueDepthHigh = 0;
    Offsets->Hide();

    // A receiver that sends no altitude: no elevation or tide is made up, until an RTK fix brings one again.
    ASSERT_TRUE(Gnss.Feed(NmeaSentenceOf("GPGGA,120001.00,4100.0,N,02900.0,E,4,12,0.8,,M,,M,,")));
    Tick();
    EXPECT_EQ(String(GGAStatusText), "RTK Fix | Spd: 5.4 kn | SV: 12 | Ant: --- | Tide: ---");
    EXPECT_EQ(String(fRealtime->LAntennaH->Caption), "---");
    EXPECT_EQ(String(fRealtime->LTideHt->Caption), "---");
    ASSERT_TRUE(Gnss.Feed(Gga(lat, 29.0, 4)));
    Tick();
    EXPECT_EQ(String(GGAStatusText), "RTK Fix | Spd: 5.4 kn | SV: 12 | Ant: 47.40 m | Tide: 45.40 m");
}

// Track elements lie at least the track distance apart: the first tick only records the start; points when
// "Draw as Line" is off, segments back to the previous point when it is on.
TEST_F(NavigationMapTimer, TrackElementsAtTheTrackDistance)
{
    StartRealtime();
    const double metre = 1 / 111000.0; // degrees of latitude, near enough for steps of 7 m
    for (const bool lines : {false, true}) {
        SCOPED_TRACE(lines ? "lines" : "points");
        Navset->cLineOrDot->Checked = lines;
        const int quality = lines ? 5 : 4;
        const char* layer = lines ? "track_float" : "track_fix";
        const double start = lines ? 41.01 : 41.0;
        for (int i = 0; i < 20; ++i)
            SailTo(start + i * 7 * metre, 29.0, quality);
        std::vector<TGridPoint> ends;
        for (const TQShape* shape : ShapesOn(layer)) {
            if (lines) {
                const auto* line = dynamic_cast<const TQLine*>(shape);
                ASSERT_NE(line, nullptr);
                if (!ends.empty()) {
                    EXPECT_NEAR(line->X2, ends.back().E, 1e-9) << "each segment runs back to the previous point";
                    EXPECT_NEAR(line->Y2, ends.back().N, 1e-9);
                }
                ends.push_back({line->X1, line->Y1});
            } else {
                const auto* point = dynamic_cast<const TQPoint*>(shape);
                ASSERT_NE(point, nullptr);
                ends.push_back({point->X, point->Y});
            }
        }
        // 19 steps of 7 m: an element every third step (21 m); the point sailing into a new layer starts it.
        EXPECT_GE(ends.size(), 5u);
        for (size_t i = 1; i < ends.size(); ++i) {
            const double spacing = std::hypot(ends[i].E - ends[i - 1].E, ends[i].N - ends[i - 1].N);
            EXPECT_GE(spacing, 20.0);
            EXPECT_LT(spacing, 27.0);
        }
    }
    EXPECT_EQ(FNav->fcad->GetLayerPenWidth(FNav->fcad->LayerFindByName("track_fix")),
              StrToInt(Navset->TrackWidth->Text));
}

TEST_F(NavigationMapTimer, VesselSymbolAtItsHeading)
{
    FNav->MapCache.BowLength = 100;
    FNav->MapCache.SideLength = 10;
    const struct {
        double heading;
        int rings;
        TGridPoint bow, starboard, port;
    } cases[] = {{90, 0, {1100, 2000}, {1000, 1990}, {1000, 2010}},
                 {0, 3, {1000, 2100}, {1010, 2000}, {990, 2000}},
                 {180, 1, {1000, 1900}, {990, 2000}, {1010, 2000}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.heading);
        GridEasting = 1000;
        GridNorthing = 2000;
        GridHeading = c.heading;
        FNav->MapCache.RingCount = c.rings;
        FNav->MapCache.FirstRadius = 5;
        FNav->MapCache.RingInterval = 2.5;
        FNav->DrawVesselSymbol();
        const std::vector<const TQShape*> shapes = ShapesOn(VesselLayerName);
        ASSERT_EQ(shapes.size(), 5u + c.rings) << "the previous symbol is gone";
        const TGridPoint expected[][2] = {{{1000, 2000}, c.bow},       {{1000, 2000}, c.starboard},
                                          {{1000, 2000}, c.port},      {c.bow, c.starboard},
                                          {c.bow, c.port}};
        for (int i = 0; i < 5; ++i) {
            const auto* line = dynamic_cast<const TQLine*>(shapes[i]);
            ASSERT_NE(line, nullptr);
            EXPECT_NEAR(line->X1, expected[i][0].E, 1e-9);
            EXPECT_NEAR(line->Y1, expected[i][0].N, 1e-9);
            EXPECT_NEAR(line->X2, expected[i][1].E, 1e-9);
            EXPECT_NEAR(line->Y2, expected[i][1].N, 1e-9);
        }
        for (int i = 0; i < c.rings; ++i)
            EXPECT_DOUBLE_EQ(dynamic_cast<const TQCircle*>(shapes[5 + i])->Radius, 5 + i * 2.5);
    }
    GridEasting = 0;
    GridNorthing = 0;
    FNav->DrawVesselSymbol();
    EXPECT_TRUE(ShapesOn(VesselLayerName).empty()) << "no vessel at exactly (0, 0)";
}

// After an idle the last position is stale: the tick updates the status but neither converts, draws nor adds
// to the track; the next position is converted again.
TEST_F(NavigationMapTimer, StalePositionIsNeitherConvertedNorDrawn)
{
    StartRealtime();
    SailTo(41.0, 29.0);
    SailTo(41.001, 29.0);
    const double easting = GridEasting, northing = GridNorthing;
    const size_t track = ShapesOn("track_fix").size();
    FNav->ZGPS1Idle(FNav->ZGPS1);
    VesselLatitude = 41.01; // what a stale value may hold; never to be drawn
    Tick();
    EXPECT_DOUBLE_EQ(GridEasting, easting);
    EXPECT_DOUBLE_EQ(GridNorthing, northing);
    EXPECT_EQ(ShapesOn("track_fix").size(), track);
    EXPECT_EQ(String(GGAStatusText).rfind("RTK Fix", 0), 0u);
    SailTo(41.002, 29.0);
    EXPECT_GT(GridNorthing, northing + 100);
}

// Each realtime start converts with the datum and projection in force at that start.
TEST_F(NavigationMapTimer, EachStartTakesTheGridInForce)
{
    StartRealtime();
    SailTo(41.2, 29.5);
    const std::vector<TGridPoint> zone35 = Cs2cs("+proj=utm +zone=35 +ellps=WGS84", {{29.5, 41.2}});
    EXPECT_NEAR(GridEasting, zone35[0].E, 0.01);
    FGPS->edCM->Text = "33";
    SailTo(41.2, 29.5);
    EXPECT_NEAR(GridEasting, zone35[0].E, 0.01) << "a change during the run waits for the next start";

    StartRealtime();
    SailTo(41.2, 29.5);
    const std::vector<TGridPoint> zone36 = Cs2cs("+proj=utm +zone=36 +ellps=WGS84", {{29.5, 41.2}});
    EXPECT_NEAR(GridEasting, zone36[0].E, 0.01);
    EXPECT_NEAR(GridNorthing, zone36[0].N, 0.01);
}

// The geodesy log of each start records the grid that run converts with: the edits as they stand, saved or not.
TEST_F(NavigationMapTimer, GeodesyLogRecordsTheGridOfEachRun)
{
    Ini().WriteString("GEODETIC_PARAMETERS", "Central_Meridian", "21");
    StartRealtime();
    FGPS->edCM->Text = "33";
    FGPS->cbUseLCCProjection->Checked = true;
    FGPS->eLCCSP1->Text = "40";
    FGPS->eLCCSP2->Text = "42";
    FGPS->eLCCCP->Text = "41";
    FGPS->eLCCM->Text = "28";
    FGPS->eLCCSF->Text = "1";
    FGPS->eLCCFE->Text = "500000";
    FGPS->eLCCFN->Text = "0";
    StartRealtime();
    const std::string log =
        survey_test::ReadBytes(std::string(DataPaths.LogFolder) + "2025-03-07 Geodesy.txt");
    const size_t second = log.find("=== SESSION START:", log.find("=== SESSION START:") + 1);
    ASSERT_NE(second, std::string::npos);
    const std::string first = log.substr(0, second), last = log.substr(second);
    EXPECT_NE(first.find("CM: 27, Ref Lat: 0, SF: 0.9996\r\nFE: 500000, FN: 0\r\n"), std::string::npos) << first;
    EXPECT_NE(first.find("Use LCC: No\r\n"), std::string::npos);
    EXPECT_NE(first.find("Semi-Major Axis: 6378137\r\nInverse Flattening: 0.0033528106647474\r\n"), std::string::npos);
    EXPECT_NE(last.find("CM: 33, Ref Lat: 0"), std::string::npos) << last;
    EXPECT_NE(last.find("Use LCC: Yes\r\nSP1: 40, SP2: 42\r\nCP: 41, CM: 28\r\nFE: 500000, FN: 0\r\n"),
              std::string::npos);
}

// Settings texts that are no numbers never end a tick: the last valid value stays in use, reported once.
TEST_F(NavigationMapTimer, UnreadableSettingsKeepTheLastValidValue)
{
    StartRealtime();
    SailTo(41.0, 29.0);
    Navset->TrackDistance->Text = "x";
    FMsg->Msg->Lines->Clear();
    for (int i = 1; i <= 3; ++i)
        SailTo(41.0 + i * 0.0005, 29.0);
    EXPECT_EQ(ShapesOn("track_fix").size(), 3u) << "the 20 m of the last valid text";
    EXPECT_EQ(FMsg->Msg->Lines->Count(), 1);
    EXPECT_NE(std::string(FMsg->Msg->Text).find("Track distance 'x' is not a number"), std::string::npos);
}

// What the operator sees after a few ticks: the position in the status bar, the vessel, the track and the GNSS
// status box over the map, with the offsets and the message windows put away.
TEST_F(NavigationMapTimer, MapAndStatusBarShowTheVessel)
{
    Navset->cLineOrDot->Checked = true;
    FNav->tMap->Enabled = false;
    StartRealtime();
    fRealtime->Speed->Caption = "4.2";
    for (int i = 0; i < 6; ++i) {
        GyroHeading = 20;
        SailTo(41.0125 + i * 0.0002, 29.0 + i * 0.0001);
    }
    EXPECT_EQ(String(FNav->sStatusBar->Panels->Items[0]->Text), "41\u00B00'48.600\"N, 29\u00B00'1.800\"E");
    EXPECT_EQ(String(FNav->sStatusBar->Panels->Items[1]->Text),
              "E" + FloatToStrF(GridEasting, ffFixed, 12, 2) + ", N" + FloatToStrF(GridNorthing, ffFixed, 12, 2));
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(FNav->sStatusBar->Panels->Items[i]->Width,
                  FNav->sStatusBar->Canvas->TextWidth(FNav->sStatusBar->Panels->Items[i]->Text) + 20);
    EXPECT_DOUBLE_EQ((FNav->fcad->WorldLeft + FNav->fcad->WorldRight) / 2, GridEasting) << "the view follows";
    Offsets->Hide();
    FMsg->Hide();
    FNav->fcad->WorldSet(GridEasting - 150, GridNorthing + 110, GridEasting + 150, GridNorthing - 110);
    survey_test::SaveWindowShot(FNav, "map-tick");
}

// The tick's latency is measured on the calendar clock: a tick across the hour has its true length.
TEST_F(NavigationMapTimer, LatencyAcrossTheHour)
{
    StartRealtime();
    SailTo(41.0, 29.0);
    fLatency->Show();
    const struct {
        int h1, m1, s1, ms1, h2, m2, s2, ms2;
        const char* current;
        const char* mean;
    } ticks[] = {{12, 59, 59, 990, 13, 0, 0, 10, "20", "20.0"}, {23, 59, 59, 995, 0, 0, 0, 26, "31", "25.5"}};
    for (const auto& t : ticks) {
        std::vector<TDateTime> clock{EncodeDate(2025, 3, 7) + EncodeTime(t.h1, t.m1, t.s1, t.ms1),
                                     (t.h2 < t.h1 ? EncodeDate(2025, 3, 8) : EncodeDate(2025, 3, 7)) +
                                         EncodeTime(t.h2, t.m2, t.s2, t.ms2)};
        // The clock owns its count: it stays set after the test, until the fixture's end stops the run.
        const auto calls = std::make_shared<size_t>(0);
        SetNowClock([clock, calls] { return clock[std::min((*calls)++, clock.size() - 1)]; });
        Tick();
        EXPECT_EQ(*calls, 3u) << "at the start, for the ages of the values shown, at the end";
        EXPECT_EQ(String(fLatency->eCurrentLatency->Text), t.current);
        EXPECT_EQ(String(fLatency->eLatencyAveraged->Text), t.mean);
    }
    EXPECT_EQ(fLatency->gLatency->Color, TColor(0x00FF00)) << "31 ms is below the tolerance of 500";
}

// One rebuild of the map per tick: clearing the old vessel symbol paints nothing at once; the tick's one repaint
// request rebuilds the map with the vessel where it now is.
TEST_F(NavigationMapTimer, OneMapRebuildPerTick)
{
    const auto backBuffer = [] {
        std::vector<TColor> pixels;
        TBitmap& buffer = *FNav->fcad->BackBuffer;
        for (int y = 0; y < buffer.Height; y += 4)
            for (int x = 0; x < buffer.Width; x += 4)
                pixels.push_back(buffer.Canvas->Pixels[x][y]);
        return pixels;
    };
    FNav->tMap->Enabled = false;
    StartRealtime();
    // The paint comes as a posted update, which a busy machine may hand over a little later than one pass of
    // the message loop: wait for it, as a user's screen would.
    const auto painted = [] {
        return WaitUntil([] {
            Application->ProcessMessages();
            return !FNav->fcad->Dirty;
        });
    };
    SailTo(41.0125, 29.0);
    ASSERT_TRUE(painted()) << "the paint rebuilt the map";
    const std::vector<TColor> before = backBuffer();
    SailTo(41.0135, 29.001);
    EXPECT_TRUE(FNav->fcad->Dirty);
    EXPECT_EQ(backBuffer(), before) << "nothing was rebuilt during the tick";
    EXPECT_TRUE(painted());
    EXPECT_NE(backBuffer(), before) << "the tick's one repaint rebuilt the map";
}

}  // namespace
