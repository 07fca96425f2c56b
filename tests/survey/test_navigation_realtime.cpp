// The main window's realtime run: start and stop through a GNSS pseudo-terminal, the geodesy session log,
// the starts that are refused, and what each received GNSS line moves.
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/os/DataRoot.h"
#include "platform/os/RecordingLock.h"
#include "tests/support/PtyPair.h"
#include "tests/surveycore/FullDisk.h"
#include "tests/survey/NmeaTesting.h"
#include "tests/survey/VelmoraTesting.h"

#include "platform/vcl/TextContrast.h"
#include "platform/vcl/UserInput.h"

namespace {

using survey_test::ReadBytes;

class NavigationRealtime : public survey_test::VelmoraTest {
protected:
    void SetUp() override
    {
        VelmoraTest::SetUp();
        Start();
        survey_test::UseOffsets("1500");
        // WGS-84 to itself, UTM zone 35 north.
        survey_test::UseWgs84Utm("27");
    }

    void Poll() { FNav->ZGPS1->PollTimer->OnTimer(FNav->ZGPS1->PollTimer); }
    std::string LogFile(const char* suffix) const
    {
        return ReadBytes(std::string(DataPaths.LogFolder) + "2025-03-07" + suffix);
    }
    void Line(const std::string& line) { FNav->ZGPS1NewCommand(FNav->ZGPS1, line); }
};

TEST_F(NavigationRealtime, StartAndStopThroughAPseudoTerminal)
{
    TPtyPair gnss;
    gnss.MapPort(9);
    FGPS->Port->Text = "COM9";
    FGPS->SensorEnabled->Checked = false;

    FNav->Realtime->Click();
    ASSERT_EQ(FNav->RealtimeRunning, 1);
    EXPECT_TRUE(FNav->ZGPS1->Active);
    EXPECT_EQ(String(FNav->Realtime->Caption), "Stop");
    EXPECT_FALSE(FNav->tMap->Enabled);

    gnss.Send(NmeaSentenceOf("GPGGA,120000.00,4100.0000,N,02900.0000,E,4,12,0.8,12.3,M,35.1,M,,") + "\r\n");
    WaitUntil([&] {
        Poll();
        return VesselLatitude == 41.0;
    });
    EXPECT_DOUBLE_EQ(VesselLatitude, 41.0);
    EXPECT_DOUBLE_EQ(VesselLongitude, 29.0);
    EXPECT_TRUE(VesselPositionValid);
    EXPECT_TRUE(FNav->tMap->Enabled) << "the first line starts the map tick";
    EXPECT_NEAR(RtkElevation, 47.4, 1e-9);
    EXPECT_NEAR(RtkTide, 45.4, 1e-9);

    FNav->Realtime->Click();
    EXPECT_EQ(FNav->RealtimeRunning, 0);
    EXPECT_FALSE(FNav->ZGPS1->Active);
    EXPECT_FALSE(FNav->tMap->Enabled);
    EXPECT_EQ(GnssStartTick, 0u);

    // A second start on the same day: one title, two session blocks, appended.
    FNav->Realtime->Click();
    FNav->Realtime->Click();
    const std::string geodesy = LogFile(" Geodesy.txt");
    EXPECT_EQ(geodesy.rfind("GEODETIC PARAMETERS LOG - 2025-03-07\r\n" + std::string(40, '=') + "\r\n\r\n", 0), 0u);
    size_t blocks = 0;
    for (size_t at = geodesy.find("=== SESSION START: 142305123 ==="); at != std::string::npos;
         at = geodesy.find("=== SESSION START:", at + 1))
        ++blocks;
    EXPECT_EQ(blocks, 2u);
    // The block shows the settings window as the run found it: its "Use DTP" box is checked by design.
    EXPECT_NE(geodesy.find("Use DTP: Yes\r\n"), std::string::npos);

    const std::string events = LogFile(" Events.log");
    const size_t started = events.find("Realtime STARTED");
    const size_t stopped = events.find("Realtime STOPPED");
    ASSERT_NE(started, std::string::npos);
    ASSERT_NE(stopped, std::string::npos);
    EXPECT_LT(started, stopped);
    EXPECT_NE(events.find("Connected to GPS on COM9"), std::string::npos);
    EXPECT_NE(events.find("Disconnected from GPS on COM9"), std::string::npos);
}

// A start on a full disk runs, and says that the geodesy log cannot be written, with the file and the reason.
TEST_F(NavigationRealtime, AGeodesyLogOnAFullDiskIsSaidWithTheReason)
{
    TPtyPair gnss;
    gnss.MapPort(9);
    FGPS->Port->Text = "COM9";
    FGPS->SensorEnabled->Checked = false;
    {
        survey_test::TFullDisk disk(std::string(ExcludeTrailingPathDelimiter(DataPaths.LogFolder)));
        disk.Fill();
        FNav->Realtime->Click();
        EXPECT_EQ(FNav->RealtimeRunning, 1);
        FNav->Realtime->Click();
    }
    EXPECT_NE(std::string(FMsg->Msg->Text).find("The geodesy log " + std::string(DataPaths.LogFolder) +
                                                  "2025-03-07 Geodesy.txt could not be written: No space left on "
                                                  "device."),
              std::string::npos)
        << std::string(FMsg->Msg->Text);
}

// Starts that must not enter realtime: each is reported in the message window and the events log.
TEST_F(NavigationRealtime, RefusedStartsAreReported)
{
    struct Case {
        const char* name;
        std::function<void()> spoil;
        const char* message;
    };
    const std::vector<Case> cases{
        {"unopenable GNSS port", [] { FGPS->Port->Text = "COM17"; ::unsetenv("XQM_COM17"); },
         "GPS port COM17 could not be opened: no such device; realtime not started."},
        {"empty offsets", [] { Offsets->SV->Text = ""; }, "Sound velocity '' is not a number"},
        {"unreadable datum", [] { FGPS->edSMA->Text = "6378x"; }, "Semi-major axis '6378x' is not a number"},
        // The edit takes f: its inverse there would put every row hundreds of kilometres off.
        {"inverse flattening", [] { FGPS->edIF->Text = "298.257223563"; },
         "Flattening '298.257223563' is not between 0 and 1: the edit takes f itself, 1/298.257223563 = "
         "0.00335281066474748; realtime not started."},
        {"flattening of 1", [] { FGPS->edIF->Text = "1"; }, "Flattening '1' is not between 0 and 1;"},
        {"no axis", [] { FGPS->edSMA->Text = "0"; }, "Semi-major axis '0' is not above 0 m"},
        // A text of none of the selector's items chooses no byte size.
        {"data width of no item", [] { FGPS->DataWidth->Text = "9"; },
         "GPS port COM9 could not be opened: line settings refused: 4 data bits (a line has 5 to 8); realtime "
         "not started."},
    };
    const String flattening = FGPS->edIF->Text;
    const String dataWidth = FGPS->DataWidth->Text;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TPtyPair gnss;
        gnss.MapPort(9);
        FGPS->Port->Text = "COM9";
        Offsets->SV->Text = "1500";
        FGPS->edSMA->Text = "6378137";
        FGPS->edIF->Text = flattening;
        FGPS->DataWidth->Text = dataWidth;
        FMsg->Msg->Lines->Clear();
        c.spoil();
        FNav->Realtime->Click();
        EXPECT_EQ(FNav->RealtimeRunning, 0);
        EXPECT_FALSE(FNav->ZGPS1->Active);
        EXPECT_FALSE(FNav->Realtime->Down);
        EXPECT_NE(std::string(FMsg->Msg->Text).find(c.message), std::string::npos) << std::string(FMsg->Msg->Text);
        EXPECT_NE(LogFile(" Events.log").find(c.message), std::string::npos);
    }
    EXPECT_EQ(LogFile(" Events.log").find("Realtime STARTED"), std::string::npos);
}

// A first start: "Realtime" clicked in the offsets window, with no datum yet. The offsets window closes after
// handing over; the message window it brought up stays on the screen with the refusal.
TEST_F(NavigationRealtime, RefusalFromTheOffsetsWindowStaysOnTheScreen)
{
    FGPS->edSMA->Text = "";
    Offsets->Show();
    const std::pair<TEdit*, const char*> typed[] = {
        {Offsets->OffsetA, "1.2"},       {Offsets->OffsetB, "3.4"}, {Offsets->OffsetC, "2.2"},
        {Offsets->SV, "1500"},           {Offsets->TideHt, "0.3"},  {Offsets->Location, "Harbour"},
        {Offsets->SurveyBoat, "Boat"},   {Offsets->Surveyor, "Ann"}};
    for (const auto& [edit, text] : typed)
        UserTypes(edit, text);
    UserClicks(Offsets->BitBtn1);

    const std::string message = "Semi-major axis '' is not a number; realtime not started.";
    EXPECT_EQ(FNav->RealtimeRunning, 0);
    EXPECT_FALSE(Offsets->Showing());
    EXPECT_TRUE(FMsg->Visible);
    EXPECT_TRUE(FMsg->Showing());
    EXPECT_NE(std::string(FMsg->Msg->Text).find(message), std::string::npos) << std::string(FMsg->Msg->Text);
    EXPECT_NE(LogFile(" Events.log").find(message), std::string::npos);
}

// Two programs on one data root: while another process records there, Start says which one and records
// nothing into its files (no geodesy log, no "Realtime STARTED", the port left closed); once that program has
// ended without giving the root up, the next Start takes the root over and says whose it was.
TEST_F(NavigationRealtime, ASecondProgramOnTheDataRootDoesNotRecordThere)
{
    TPtyPair gnss;
    gnss.MapPort(9);
    FGPS->Port->Text = "COM9";
    FGPS->SensorEnabled->Checked = false;
    int claimed[2], end[2];
    ASSERT_EQ(::pipe(claimed), 0);
    ASSERT_EQ(::pipe(end), 0);
    ASSERT_TRUE(ForceDirectories(DataRoot()));
    const std::string lockPath = std::string(DataRoot()) + RecordingLockName;
    const pid_t other = ::fork();
    ASSERT_GE(other, 0);
    if (other == 0) {
        // The other Velmora claims the root as TRecordingLock does, with calls that are safe in the child of a
        // process with threads, and records until it is killed.
        const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        char pid[16];
        const int length = std::snprintf(pid, sizeof pid, "%d\n", static_cast<int>(::getpid()));
        const char held = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
                                  ::pwrite(fd, pid, static_cast<size_t>(length), 0) == length
                              ? '1'
                              : '0';
        [[maybe_unused]] const ssize_t sent = ::write(claimed[1], &held, 1);
        char go = 0;
        [[maybe_unused]] const ssize_t got = ::read(end[0], &go, 1);
        ::_exit(0);
    }
    char held = 0;
    ASSERT_EQ(::read(claimed[0], &held, 1), 1);
    ASSERT_EQ(held, '1');

    FMsg->Msg->Lines->Clear();
    const auto events = [this] {
        std::error_code missing;
        return std::filesystem::exists(std::string(DataPaths.LogFolder) + "2025-03-07 Events.log", missing)
                   ? LogFile(" Events.log")
                   : std::string();
    };
    const std::string eventsBefore = events();
    FNav->Realtime->Click();
    EXPECT_EQ(FNav->RealtimeRunning, 0);
    EXPECT_FALSE(FNav->ZGPS1->Active);
    EXPECT_FALSE(FNav->Realtime->Down);
    EXPECT_EQ(std::string(FMsg->Msg->Text),
              "Velmora process " + std::to_string(other) + " records under " + std::string(DataRoot()) +
                  "; realtime not started. A second vessel sets XQM_ROOT to a folder of its own.\r\n");
    EXPECT_TRUE(FMsg->Visible);
    EXPECT_FALSE(std::filesystem::exists(std::string(DataPaths.LogFolder) + "2025-03-07 Geodesy.txt"));
    EXPECT_EQ(events(), eventsBefore);

    const char go = 1;
    ASSERT_EQ(::write(end[1], &go, 1), 1);
    ASSERT_EQ(::waitpid(other, nullptr, 0), other);
    for (const int fd : {claimed[0], claimed[1], end[0], end[1]})
        ::close(fd);
    FMsg->Msg->Lines->Clear();
    FNav->Realtime->Click();
    EXPECT_EQ(FNav->RealtimeRunning, 1);
    EXPECT_TRUE(FNav->ZGPS1->Active);
    EXPECT_NE(std::string(FMsg->Msg->Text).find("The recording lock of " + std::string(DataRoot()) +
                                                  " was left by process " + std::to_string(other) +
                                                  ", which has ended; this program records there now."),
              std::string::npos)
        << std::string(FMsg->Msg->Text);
    FNav->Realtime->Click();
    EXPECT_EQ(FNav->RealtimeRunning, 0);
}

// An ellipsoid typed wrongly during a run is refused as Start refuses it, and said when its edit is left; the
// run keeps converting with the ellipsoid it started with. A good one, or one left while stopped, says nothing.
TEST_F(NavigationRealtime, EllipsoidTypedDuringARunIsRefusedAtOnce)
{
    TPtyPair gnss;
    gnss.MapPort(9);
    FGPS->Port->Text = "COM9";
    FGPS->SensorEnabled->Checked = false;
    const String flattening = FGPS->edIF->Text;
    FMsg->Msg->Lines->Clear();
    FGPS->edIF->Text = "298.257223563";
    FGPS->edIF->OnExit(FGPS->edIF);
    EXPECT_EQ(FMsg->Msg->Lines->Count(), 0) << "stopped: Start says it";
    FGPS->edIF->Text = flattening;
    FNav->Realtime->Click();
    ASSERT_EQ(FNav->RealtimeRunning, 1);
    const TMapTickCache started = FNav->MapCache;
    FMsg->Msg->Lines->Clear();

    FGPS->edIF->OnExit(FGPS->edIF);
    EXPECT_EQ(FMsg->Msg->Lines->Count(), 0) << "a good flattening";
    FGPS->edIF->Text = "298.257223563";
    FGPS->edIF->OnExit(FGPS->edIF);
    const std::string message = "Flattening '298.257223563' is not between 0 and 1: the edit takes f itself, "
                                "1/298.257223563 = 0.00335281066474748; this run keeps the ellipsoid it started "
                                "with, and the next Start refuses it.";
    EXPECT_EQ(std::string(FMsg->Msg->Text), message + "\r\n");
    EXPECT_TRUE(FMsg->Visible);
    EXPECT_NE(LogFile(" Events.log").find(message), std::string::npos);
    FGPS->edSMA->Text = "0";
    FGPS->edSMA->OnExit(FGPS->edSMA);
    EXPECT_NE(std::string(FMsg->Msg->Text).find("Semi-major axis '0' is not above 0 m; this run keeps"),
              std::string::npos);
    EXPECT_EQ(FNav->MapCache.F, started.F);
    EXPECT_EQ(FNav->MapCache.A, started.A);
    FNav->Realtime->Click();
    FGPS->edSMA->Text = "6378137";
    FGPS->edIF->Text = flattening;
}

// What a received line moves: heading, speed, RTK elevation and tide, each by its own rule.
TEST_F(NavigationRealtime, EachLineMovesOnlyWhatItCarries)
{
    // Each line through the component, which reads a GGA once and hands it on.
    survey_test::TSerialDevice gnss;
    FNav->ZGPS1->Port = 9;
    FNav->ZGPS1->Open();
    ASSERT_TRUE(FNav->ZGPS1->Active);
    gnss.Watch();
    const auto Feed = [&gnss](const std::string& line) { ASSERT_TRUE(gnss.Feed(line)); };

    Feed(NmeaSentenceOf("GPRMC,120000,A,4100.0,N,02900.0,E,5.5,90.0,070325,,"));
    EXPECT_DOUBLE_EQ(SpeedKnots, 5.5);
    // An empty magnetic course on the way keeps the speed; the knots field is read by its position.
    Feed(NmeaSentenceOf("GPVTG,90.0,T,,M,6.25,N,11.6,K"));
    EXPECT_DOUBLE_EQ(SpeedKnots, 6.25);
    Feed(NmeaSentenceOf("GPVTG,,T,,M,,N,,K"));
    EXPECT_DOUBLE_EQ(SpeedKnots, 6.25);
    Feed(NmeaSentenceOf("HEHDT,123.4,T"));
    EXPECT_DOUBLE_EQ(GyroHeading, 123.4);

    Feed(NmeaSentenceOf("GPGGA,120000,4100.0,N,02900.0,E,4,12,0.8,12.3,M,,M,,"));
    EXPECT_DOUBLE_EQ(RtkElevation, 12.3) << "no separation: the altitude alone";
    EXPECT_NEAR(RtkTide, 10.3, 1e-9);
    Feed(NmeaSentenceOf("GPGGA,120000,4100.0,N,02900.0,E,5,12,0.8,99.0,M,35.1,M,,"));
    EXPECT_DOUBLE_EQ(RtkElevation, 12.3) << "a float fix keeps the last fixed values";

    // A corrupted sentence moves nothing but is still echoed.
    FGPS->Show();
    std::string bad = NmeaSentenceOf("GPGGA,120000,4100.0,N,02900.0,E,4,12,0.8,50.0,M,1.0,M,,");
    bad[bad.size() - 1] = bad[bad.size() - 1] == '0' ? '1' : '0';
    Feed(bad);
    EXPECT_DOUBLE_EQ(RtkElevation, 12.3);
    std::string badHeading = NmeaSentenceOf("HEHDT,200.0,T");
    badHeading.back() = badHeading.back() == '0' ? '1' : '0';
    Feed(badHeading);
    EXPECT_DOUBLE_EQ(GyroHeading, 123.4);
    EXPECT_EQ(std::string(FGPS->MemoGPS->Lines->Strings(FGPS->MemoGPS->Lines->Count() - 1)), badHeading);

    // An offsets text that is no number keeps the last value and is reported once.
    Offsets->OffsetC->Text = "2,0x";
    FMsg->Msg->Lines->Clear();
    Feed(NmeaSentenceOf("GPGGA,120000,4100.0,N,02900.0,E,4,12,0.8,12.3,M,35.1,M,,"));
    Feed(NmeaSentenceOf("GPGGA,120000,4100.0,N,02900.0,E,4,12,0.8,12.3,M,35.1,M,,"));
    EXPECT_NEAR(RtkTide, 45.4, 1e-9);
    EXPECT_EQ(FMsg->Msg->Lines->Count(), 1);
    FNav->ZGPS1->Close();
}

TEST_F(NavigationRealtime, IdleInvalidatesThePositionAndStopsTheMapTick)
{
    VesselLatitude = 41;
    VesselLongitude = 29;
    VesselPositionValid = true;
    FNav->tMap->Enabled = true;
    GnssStartTick = 5;
    FNav->ZGPS1Idle(FNav->ZGPS1);
    EXPECT_FALSE(FNav->tMap->Enabled);
    EXPECT_FALSE(VesselPositionValid);
    EXPECT_DOUBLE_EQ(VesselLatitude, 41) << "the last position stays known";
    EXPECT_EQ(fRealtime->GPSGroupBox->Color, StaleDisplayColor) << "what the group shows is old";
    EXPECT_TRUE(GGAStatusStale);
    EXPECT_EQ(static_cast<TColor>(fRealtime->Fixed->Font->Color), StaleTextColor);
    EXPECT_NE(LogFile(" Events.log").find("GPS is idle!"), std::string::npos);
    Line("$GPZDA,120000.00,07,03,2025,00,00");
    EXPECT_TRUE(FNav->tMap->Enabled) << "the next line starts the map tick again";
    EXPECT_TRUE(GGAStatusStale) << "a line without a fix leaves the GNSS displays old";
    EXPECT_EQ(fRealtime->GPSGroupBox->Color, StaleDisplayColor);
    survey_test::TakeFix(41, 29, 4);
    EXPECT_FALSE(GGAStatusStale) << "the next fix is live";
    EXPECT_NE(fRealtime->GPSGroupBox->Color, StaleDisplayColor);
    const TColor fixType = fRealtime->Fixed->Font->Color;
    EXPECT_NE(fixType, StaleTextColor);
    EXPECT_GE(ContrastRatio(fixType, fRealtime->GPSGroupBox->Color), ReadableContrast) << "the live value reads";
    GnssStartTick = 0;
}

}  // namespace

namespace {

// The GNSS box takes the colour of the fix quality of the GGA just read, and only when that quality changed:
// qualities 2, 2 at one place recolour it once, at the first. The run's first fix makes the box live and colours
// it; a sentence without a fix turns it grey, and the next fix colours it again, each at once.
TEST_F(NavigationRealtime, FixColourChangesOnlyWithTheQuality)
{
    survey_test::TSerialDevice gnss;
    FNav->ZGPS1->Port = 9;
    FNav->ZGPS1->Open();
    ASSERT_TRUE(FNav->ZGPS1->Active);
    gnss.Watch();
    const struct {
        int quality;    // of the line sent, always at the same place
        TColor colour;  // the box after it; clBlack: not recoloured
    } lines[] = {{4, clLime}, {2, clAqua}, {2, clBlack}, {7, clYellow}, {1, clRed},
                 {4, clLime}, {0, StaleDisplayColor}, {4, clLime}};
    for (const auto& l : lines) {
        SCOPED_TRACE(l.quality);
        fRealtime->GPSGroupBox->Color = clBlack;
        ASSERT_TRUE(gnss.Feed(survey_test::Gga(41, 29, l.quality)));
        EXPECT_EQ(fRealtime->GPSGroupBox->Color, l.colour);
    }
    FNav->ZGPS1->Close();
}

}  // namespace
