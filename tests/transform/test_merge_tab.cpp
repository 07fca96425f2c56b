// The tab "Merge Position": its design, the log loaders and filters, "Use SVP" and the merge run with its output
// file.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include "gnss/sentences/NmeaChecksum.h"
#include "platform/os/Shell.h"
#include "platform/vcl/ControlPlacement.h"
#include "platform/vcl/FileWrite.h"
#include "platform/vcl/UserInput.h"
#include "tests/transform/DuringTheJob.h"
#include "tests/transform/ZentovaShown.h"
#include "transform/uProgressBar.h"
#include "transformcore/SoundingMerge.h"

namespace transform_test {

namespace {

const String FirstFix = "2024-03-01 093015000 " + NmeaSentenceOf("GPGGA,093015.00,4100.1000,S,02900.2000,W,4,12,0.8,35.2,M,20.1,M,,");
const String NoFix = "2024-03-01 093015300 " + NmeaSentenceOf("GPGGA,093015.30,,,,,0,00,99.9,,M,,M,,");
const String SecondFix = "2024-03-01 093016000 " + NmeaSentenceOf("GPGGA,093016.00,4100.1100,S,02900.2200,W,4,12,0.8,35.2,M,20.1,M,,");
const String Sounding = "2024-03-01 093015500 " + NmeaSentenceOf("SDDPT,12.34,0.5");
const String ZeroSounding = "2024-03-01 093015600 " + NmeaSentenceOf("SDDPT,0.0,0.5");

class MergeTab : public ZentovaShown {
protected:
    void SetUp() override
    {
        ZentovaShown::SetUp();
        SetShellLauncher([this](const std::vector<String>& argv) {
            Launched.push_back(argv);
            return true;
        });
        GGALog = Folder->File("gps.log");
        WriteBytes(GGALog, "# receiver\r\n" + FirstFix + "\r\n" + NoFix + "\n\n" + SecondFix + "\r\n");
        SonarLog = Folder->File("sonar.log");
        WriteBytes(SonarLog, Sounding + "\r\n" + ZeroSounding + "\r\n2024-03-01 093015700 $SDDBT,1,f,0.3,M\r\n");
    }
    void TearDown() override
    {
        SimulateDiskFull(-1);
        SetShellLauncher({});
        ZentovaShown::TearDown();
    }

    void LoadBothLogs()
    {
        Answerer::QueueAnswer({mrOk, GGALog});
        GeoForm->SpeedButton55->Click();
        GeoForm->SensorFormatString->Text = "DPT";
        Answerer::QueueAnswer({mrOk, SonarLog});
        GeoForm->SpeedButton56->Click();
    }

    // The logs loaded and the GGA lines without a position dropped, as a user prepares a merge.
    void PrepareMerge()
    {
        LoadBothLogs();
        GeoForm->SpeedButton58->Click();
        ASSERT_EQ(GeoForm->GPSMemo->Lines->Count(), 2);
    }

    String MergedFile() const { return GGALog + "+SENSOR.log.csv"; }

    // No temporary or partial file of a merge is left in the logs' folder.
    void ExpectOnlyTheLogsTheMergedFileAndTheSettings() const
    {
        for (const auto& entry : std::filesystem::directory_iterator(Folder->Path())) {
            const std::string name = entry.path().filename().string();
            EXPECT_TRUE(name == "gps.log" || name == "sonar.log" || name == "gps.log+SENSOR.log.csv" ||
                        entry.path().extension() == ".INI")
                << name << " left behind";
        }
    }

    std::vector<std::vector<String>> Launched;
    std::string GGALog;
    std::string SonarLog;
};

TEST_F(MergeTab, StartsWithItsDesignTexts)
{
    EXPECT_EQ(GeoForm->SMTab->Caption, "Merge Position");
    EXPECT_EQ(GeoForm->GGAFormat->Text, "$GPGGA");
    EXPECT_EQ(GeoForm->GPSIntervalEdit->Text, "1000");
    EXPECT_EQ(GeoForm->FixKind->Text, ",,,,,");
    EXPECT_EQ(GeoForm->GoodFixKind->Text, ",E,4,");
    EXPECT_EQ(GeoForm->FixKind->Items->Count(), 10);
    EXPECT_EQ(GeoForm->SensorFormatString->Items->Count(), 9);
    EXPECT_EQ(GeoForm->ZeroDepth->Items->Count(), 11);
    // A first start without the two stored keys empties both combo boxes.
    EXPECT_EQ(GeoForm->SensorFormatString->Text, "");
    EXPECT_EQ(GeoForm->ZeroDepth->Text, "");
    EXPECT_EQ(GeoForm->Draft->Text, "0.00");
    EXPECT_EQ(GeoForm->Draft->EditLabel->Caption, "Transducer draft");
    EXPECT_EQ(GeoForm->Tide->Text, "0.00");
    EXPECT_EQ(GeoForm->SV->Text, "1500.00");
    EXPECT_FALSE(GeoForm->cSVP->Checked);
    EXPECT_TRUE(GeoForm->bConvertUTM->Enabled);
    EXPECT_EQ(GeoForm->GPSCount->Caption, "GPS Data Count: ");
    EXPECT_EQ(GeoForm->SonarCount->Caption, "Sensor Data Count: ");
    EXPECT_EQ(GeoForm->dlg2->Title, "SONAR / SENSOR LOG FILE");
}

// The window from wide to a 900 px window at scale 2: every control of the two strips lies whole in its strip,
// none covers another and each caption stands clear of its control; wide, the strips keep their two rows.
TEST_F(MergeTab, StripsShowEveryControlWholeAtEveryWidth)
{
    GeoForm->WindowState = wsNormal;
    GeoForm->TabDatum->ActivePage = GeoForm->SMTab;
    for (const int width : {1400, 900, 600, 450}) {
        SCOPED_TRACE(width);
        GeoForm->SetBounds(0, 0, width, 600);
        Application->ProcessMessages();
        for (TWinControl* strip : {GeoForm->SpeedButton55->Parent.Get(), GeoForm->SpeedButton56->Parent.Get()}) {
            std::vector<TRect> placed;
            for (int i = 0; i < strip->ControlCount(); ++i) {
                const TControl* control = strip->Controls(i);
                TRect r = control->BoundsRect;
                EXPECT_TRUE(r.Left >= 0 && r.Top >= 0 && r.Right <= strip->ClientWidth && r.Bottom <= strip->ClientHeight)
                    << control->Name << " at " << r.Left << ", " << r.Top << " in " << strip->ClientWidth << " x "
                    << strip->ClientHeight;
                if (dynamic_cast<const TLabel*>(control))
                    r.Right += LabelGap;
                for (const TRect& other : placed)
                    EXPECT_FALSE(r.Left < other.Right && other.Left < r.Right && r.Top < other.Bottom &&
                                 other.Top < r.Bottom)
                        << control->Name << " at " << r.Left << ", " << r.Top;
                placed.push_back(r);
            }
        }
    }
    GeoForm->SetBounds(0, 0, 1400, 600);
    Application->ProcessMessages();
    EXPECT_EQ(GeoForm->GPSIntervalEdit->Top, GeoForm->GGAFormat->Top);
    EXPECT_GT(GeoForm->SpeedButton58->Top, GeoForm->SpeedButton55->Top);
    EXPECT_EQ(GeoForm->SpeedButton59->Top, GeoForm->SpeedButton58->Top);
}

TEST_F(MergeTab, LoadersKeepTheLinesWithTheSearchString)
{
    LoadBothLogs();
    EXPECT_EQ(GeoForm->GPSMemo->Text, FirstFix + "\r\n" + NoFix + "\r\n" + SecondFix + "\r\n");
    EXPECT_EQ(GeoForm->GPSCount->Caption, "GPS Data Count: 3");
    EXPECT_EQ(GeoForm->SonarMemo->Text, Sounding + "\r\n" + ZeroSounding + "\r\n");
    EXPECT_EQ(GeoForm->SonarCount->Caption, "Sensor Data Count: 2");
    // Each load says what it read, kept and skipped, numbering the lines as they stand in the file.
    EXPECT_EQ(GeoForm->Status->Panels->Items[2]->Text,
              SonarLog + " (3 lines read, 2 converted, 1 skipped (first: line 3))");
    Answerer::QueueAnswer({mrOk, GGALog});
    GeoForm->SpeedButton55->Click();
    EXPECT_EQ(GeoForm->Status->Panels->Items[2]->Text,
              GGALog + " (5 lines read, 3 converted, 2 skipped (first: line 1))");
    EXPECT_EQ(Answerer::Requests().at(0).Caption, "GPS LOG FILE");
    EXPECT_EQ(Answerer::Requests().at(1).Caption, "SONAR / SENSOR LOG FILE");

    // A file that cannot be read leaves the memo as it was and says why; a cancelled dialog changes nothing.
    const std::string missing = Folder->File("missing.log");
    Answerer::QueueAnswer({mrOk, missing});
    GeoForm->SpeedButton56->Click();
    EXPECT_EQ(Answerer::Requests().back().Text, "Cannot open file \"" + missing + "\": No such file or directory");
    GeoForm->SpeedButton56->Click();
    EXPECT_EQ(GeoForm->SonarMemo->Lines->Count(), 2);
}

// Every filter key says in the status bar how many lines it removed, also when it removed every one.
TEST_F(MergeTab, FiltersAndTheirEmptyKeys)
{
    LoadBothLogs();
    struct Step {
        TComboBox* key;
        const char* text;
        TSpeedButton* button;
        TMemo* memo;
        int lines;
        TLabel* count;
        const char* caption;
        const char* status;
    };
    for (const Step& s : {Step{GeoForm->ZeroDepth, "", GeoForm->SpeedButton60, GeoForm->SonarMemo, 2,
                               GeoForm->SonarCount, "Sensor Data Count: 2", "Clean '0' depth \"\": 0 of 2 lines removed"},
                          Step{GeoForm->ZeroDepth, ",0.0,", GeoForm->SpeedButton60, GeoForm->SonarMemo, 1,
                               GeoForm->SonarCount, "Sensor Data Count: 1",
                               "Clean '0' depth \",0.0,\": 1 of 2 lines removed"},
                          Step{GeoForm->FixKind, "", GeoForm->SpeedButton58, GeoForm->GPSMemo, 3, GeoForm->GPSCount,
                               "GPS Data Count: 3", "Clean Fix \"\": 0 of 3 lines removed"},
                          Step{GeoForm->FixKind, ",,,,,", GeoForm->SpeedButton58, GeoForm->GPSMemo, 2,
                               GeoForm->GPSCount, "GPS Data Count: 2", "Clean Fix \",,,,,\": 1 of 3 lines removed"},
                          Step{GeoForm->GoodFixKind, "", GeoForm->SpeedButton59, GeoForm->GPSMemo, 2,
                               GeoForm->GPSCount, "GPS Data Count: 2", "Keep Fix \"\": 0 of 2 lines removed"},
                          Step{GeoForm->GoodFixKind, ",W,4,", GeoForm->SpeedButton59, GeoForm->GPSMemo, 2,
                               GeoForm->GPSCount, "GPS Data Count: 2", "Keep Fix \",W,4,\": 0 of 2 lines removed"},
                          Step{GeoForm->GoodFixKind, ",E,4,", GeoForm->SpeedButton59, GeoForm->GPSMemo, 0,
                               GeoForm->GPSCount, "GPS Data Count: 0", "Keep Fix \",E,4,\": 2 of 2 lines removed"}}) {
        SCOPED_TRACE(s.caption);
        s.key->Text = s.text;
        s.button->Click();
        EXPECT_EQ(s.memo->Lines->Count(), s.lines);
        EXPECT_EQ(s.count->Caption, s.caption);
        EXPECT_EQ(GeoForm->Status->Panels->Items[2]->Text, s.status);
    }
    EXPECT_EQ(GeoForm->SonarMemo->Text, Sounding + "\r\n");
}

TEST_F(MergeTab, ProcessWritesTheMergedFileBesideTheGgaLogAndShowsIt)
{
    PrepareMerge();
    GeoForm->GPSIntervalEdit->Text = "500"; // the fixes 1000 ms apart still pair
    GeoForm->Tide->Text = "0.5";
    GeoForm->Draft->Text = "0.30";
    SetNowClock([] { return EncodeDate(2024, 3, 2) + EncodeTime(8, 0, 0, 0); });
    // The window keeps handling its messages while the merge runs, and the merge reads the logs where the memos
    // hold them: meanwhile the window takes no input, so the user's typing into a log, a filter or a load
    // changes nothing of what it reads.
    const String gpsLines = GeoForm->GPSMemo->Text;
    const String sonarLines = GeoForm->SonarMemo->Text;
    const bool tickedDuringMerge = ClickAndActDuringTheJob(GeoForm->bConvertUTM, [&] {
        EXPECT_FALSE(GeoForm->Enabled);
        UserTypes(GeoForm->GPSMemo, "x");
        UserTypes(GeoForm->SonarMemo, "x");
        GeoForm->ZeroDepth->Text = ",12.34,";
        GeoForm->GoodFixKind->Text = ",E,4,";
        for (TSpeedButton* button : {GeoForm->SpeedButton55, GeoForm->SpeedButton56, GeoForm->SpeedButton58,
                                     GeoForm->SpeedButton59, GeoForm->SpeedButton60, GeoForm->bConvertUTM})
            UserClicks(button);
        EXPECT_EQ(GeoForm->GPSMemo->Text, gpsLines);
        EXPECT_EQ(GeoForm->SonarMemo->Text, sonarLines);
    });
    SetNowClock({});
    EXPECT_TRUE(tickedDuringMerge);
    EXPECT_TRUE(GeoForm->Enabled);
    EXPECT_EQ(GeoForm->GPSMemo->Text, gpsLines);
    EXPECT_EQ(GeoForm->SonarMemo->Text, sonarLines);

    EXPECT_EQ(ReadBytes(MergedFile()),
              "Quarex Voskel Automated Processing\r\nProcessed on: " +
                  DateTimeToStr(EncodeDate(2024, 3, 2) + EncodeTime(8, 0, 0, 0)) +
                  "\r\nTide Height: 0.5\r\nTransducer Draft: 0.30\r\nSound Velocity: 1500.00\r\nTime: UTC\r\n"
                  "-41 0.10500000 -29 0.21000000 -12.140 12.340 1500.000 Fix 4,Raw_SBES_Begin->," +
                  Sounding + ",<-Raw_SBES_End,Raw_GPS_Begin->," + FirstFix +
                  ",<-Raw_GPS_End\r\n"
                  "-41 0.10600000 -29 0.21200000 0.200 0.000 1500.000 Fix 4,Raw_SBES_Begin->," +
                  ZeroSounding + ",<-Raw_SBES_End,Raw_GPS_Begin->," + FirstFix + ",<-Raw_GPS_End\r\n");
    EXPECT_FALSE(fProgressBar->Visible);
    EXPECT_EQ(fProgressBar->progbar->Position, 0);
    EXPECT_TRUE(GeoForm->bConvertUTM->Enabled);
    ASSERT_EQ(Launched.size(), 1u);
    EXPECT_EQ(Launched[0].back(), Folder->Path() + "/");
}

// The status bar says what the run wrote and which sounder line it passed over first, and why. With
// XQM_RENDER_DIR set the tab is kept there to be looked at.
TEST_F(MergeTab, ProcessSaysTheSounderLinesItPassedOver)
{
    PrepareMerge();
    GeoForm->WindowState = wsNormal;
    GeoForm->SetBounds(0, 0, 1280, 760);
    GeoForm->TabDatum->ActivePage = GeoForm->SMTab;
    GeoForm->SonarMemo->Text = "2024-03-01 093014000 " + NmeaSentenceOf("SDDPT,9.87,0.5") + "\r\n" +
                               GeoForm->SonarMemo->Text;
    GeoForm->bConvertUTM->Click();
    EXPECT_EQ(GeoForm->Status->Panels->Items[2]->Text,
              "2 records written, 3 sounder lines read, 1 passed over (first: line 1, no usable GGA fix before it); 2 "
              "GGA lines read - " +
                  MergedFile());
    Application->ProcessMessages();
    std::unique_ptr<TBitmap> image(GeoForm->GetFormImage());
    if (const char* keep = std::getenv("XQM_RENDER_DIR"))
        image->SaveToFile(String(keep) + "/zentova-merge-counts.png");
}

// A run that stops on a setting, or whose file cannot be written, leaves the file of the run before whole and
// says so; the folder is shown only after a written file.
TEST_F(MergeTab, RefusedOrFailedRunKeepsTheOldFile)
{
    PrepareMerge();
    WriteBytes(MergedFile(), "the merge before\r\n");

    struct Bad {
        TCustomEdit* edit;
        const char* text;
    };
    for (const Bad& bad : {Bad{GeoForm->Tide, "0,5"}, Bad{GeoForm->Draft, ""}, Bad{GeoForm->SV, "fast"},
                           Bad{GeoForm->GPSIntervalEdit, "1.5"}}) {
        SCOPED_TRACE(bad.text);
        const String before = bad.edit->Text;
        bad.edit->Text = bad.text;
        EXPECT_THROW(GeoForm->bConvertUTMClick(nullptr), EConvertError);
        bad.edit->Text = before;
        EXPECT_TRUE(GeoForm->bConvertUTM->Enabled);
        EXPECT_FALSE(fProgressBar->Visible);
    }
    FormUnits->UDeg->Text = "eight";
    EXPECT_THROW(GeoForm->bConvertUTMClick(nullptr), EConvertError);
    FormUnits->UDeg->Text = "8";
    EXPECT_EQ(ReadBytes(MergedFile()), "the merge before\r\n");

    SimulateDiskFull(100);
    GeoForm->bConvertUTM->Click();
    SimulateDiskFull(-1);
    EXPECT_EQ(ReadBytes(MergedFile()), "the merge before\r\n");
    ASSERT_FALSE(Answerer::Requests().empty());
    EXPECT_EQ(Answerer::Requests().back().Text,
              "Cannot write output file \"" + MergedFile() + "\": No space left on device");
    EXPECT_TRUE(Launched.empty());
    EXPECT_TRUE(GeoForm->bConvertUTM->Enabled);
    ExpectOnlyTheLogsTheMergedFileAndTheSettings();
}

// Closing the program while "Process" runs stops the merge: no merged file is left (an earlier merge's file
// stays as it was), nothing is shown or opened, the status bar says the run stopped, and the close goes on.
TEST_F(MergeTab, CloseDuringProcessStopsTheMergeAndLeavesNoFile)
{
    // Some blocks of soundings at 10 Hz between fixes at 1 Hz, so the merge has blocks left after the close.
    String gga, sonar;
    // From 09:00 on, the milliseconds of the minute after the minutes of the hour: hhnnsszzz.
    const auto stamp = [](long long ms) {
        return "2024-03-01 " + Format("%09lld", 90000000 + ms / 60000 * 100000 + ms % 60000) + " ";
    };
    const String fix = NmeaSentenceOf("GPGGA,093015.00,4100.1000,S,02900.2000,W,4,12,0.8,35.2,M,20.1,M,,");
    for (long long ms = 0; ms <= 2000000; ms += 1000)
        gga += stamp(ms) + fix + "\r\n";
    int soundings = 0;
    for (long long ms = 50; ms < 2000000; ms += 100, ++soundings)
        sonar += stamp(ms) + NmeaSentenceOf("SDDPT,12.34,0.5") + "\r\n";
    ASSERT_GT(soundings, 4 * MergeStopBlockLines);
    WriteBytes(GGALog, gga);
    WriteBytes(SonarLog, sonar);
    LoadBothLogs();
    ASSERT_EQ(GeoForm->SonarMemo->Lines->Count(), soundings);
    WriteBytes(MergedFile(), "the merge before\r\n");
    const size_t asked = Answerer::Requests().size();

    const bool closed = ClickAndActDuringTheJob(GeoForm->bConvertUTM, [] { GeoForm->Close(); });
    ASSERT_TRUE(closed);
    EXPECT_TRUE(Application->Terminated);
    EXPECT_EQ(ReadBytes(MergedFile()), "the merge before\r\n");
    EXPECT_EQ(GeoForm->Status->Panels->Items[2]->Text, "Process stopped, nothing written - " + MergedFile());
    EXPECT_EQ(Answerer::Requests().size(), asked);
    EXPECT_TRUE(Launched.empty());
    EXPECT_FALSE(fProgressBar->Visible);
    EXPECT_TRUE(GeoForm->bConvertUTM->Enabled);
    ExpectOnlyTheLogsTheMergedFileAndTheSettings();
}

// "Process" without the lines of a log says which log is missing and writes nothing.
TEST_F(MergeTab, EmptyLogMergesNothingAndSaysWhy)
{
    const String noGga = "There are no GGA lines: load a GGA log with \"NMEA GGA\".";
    const String noSounder = "There are no sounder lines: load a sounder log with \"NMEA SENSOR\".";
    GeoForm->bConvertUTM->Click();
    Answerer::QueueAnswer({mrOk, GGALog});
    GeoForm->SpeedButton55->Click();
    GeoForm->bConvertUTM->Click();
    GeoForm->GPSMemo->Lines->Clear();
    GeoForm->SonarMemo->Text = Sounding;
    GeoForm->bConvertUTM->Click();
    const std::vector<TDialogRequest> requests = Answerer::Requests();
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(requests[0].Text, "Nothing to merge.\n" + noGga + "\n" + noSounder);
    EXPECT_EQ(requests[2].Text, "Nothing to merge.\n" + noSounder);
    EXPECT_EQ(requests[3].Text, "Nothing to merge.\n" + noGga);
    EXPECT_FALSE(std::filesystem::exists(MergedFile()));
    EXPECT_TRUE(Launched.empty());
    EXPECT_TRUE(GeoForm->bConvertUTM->Enabled);
}

// A GN-talker receiver's log loaded with the design's "$GPGGA": the load keeps nothing and says what to type;
// "GGA" then takes its lines and the merge runs.
TEST_F(MergeTab, OtherTalkerIsSaidWithWhatToType)
{
    const String gnFirst = "2024-03-01 093015000 " + NmeaSentenceOf("GNGGA,093015.00,4100.1000,N,02900.2000,E,1,08,1.1,,,,,,");
    const String gnSecond = "2024-03-01 093016000 " + NmeaSentenceOf("GNGGA,093016.00,4100.1100,N,02900.2200,E,1,08,1.1,,,,,,");
    WriteBytes(GGALog, "2024-03-01 093014900 " + NmeaSentenceOf("GNRMC,093014.90,A") + "\r\n" + gnFirst + "\r\n" +
                           gnSecond + "\r\n");
    Answerer::QueueAnswer({mrOk, GGALog});
    GeoForm->SpeedButton55->Click();
    EXPECT_EQ(GeoForm->GPSMemo->Lines->Count(), 0);
    ASSERT_EQ(Answerer::Requests().size(), 2u);
    EXPECT_EQ(Answerer::Requests()[1].Text,
              "Nothing was loaded from \"" + GGALog + "\": no line holds \"$GPGGA\", but the file holds GGA sentences "
              "of another talker (\"$GNGGA\"). Type \"$GNGGA\" as the search string, or \"GGA\" to take both.");

    GeoForm->GGAFormat->Text = "GGA";
    Answerer::QueueAnswer({mrOk, GGALog});
    GeoForm->SpeedButton55->Click();
    EXPECT_EQ(Answerer::Requests().size(), 3u);
    EXPECT_EQ(GeoForm->GPSMemo->Text, gnFirst + "\r\n" + gnSecond + "\r\n");
    GeoForm->SensorFormatString->Text = "DPT";
    GeoForm->SonarMemo->Text = Sounding;
    GeoForm->bConvertUTM->Click();
    EXPECT_EQ(GeoForm->Status->Panels->Items[2]->Text,
              "1 records written, 1 sounder lines read, 0 passed over; 2 GGA lines read - " + MergedFile());
    EXPECT_NE(ReadBytes(MergedFile()).find("\r\n41 0.10500000 29 0.21000000 -12.340 12.340 1500.000 Fix 1,"),
              String::npos);
}

// A receiver that leaves the altitude out writes ",,,,," in every fix: the design's "Clean Fix" key removes only
// the line without a fix, and the merge runs; a key the user chose removes the lines that hold its text. When a
// filter removed every line, "Process" says so.
TEST_F(MergeTab, CleanFixKeepsFixesWithoutAltitudeAndProcessSaysWhatEmptiedTheLog)
{
    const String first =
        "2024-03-01 093015000 " + NmeaSentenceOf("GPGGA,093015.00,4100.1000,N,02900.2000,E,1,08,1.1,,,,,,");
    const String second = "2024-03-01 093016000 " + NmeaSentenceOf("GPGGA,093016.00,4100.1100,N,02900.2200,E,1");
    WriteBytes(GGALog, first + "\r\n" + NoFix + "\r\n" + second + "\r\n");
    LoadBothLogs();
    ASSERT_EQ(GeoForm->GPSMemo->Lines->Count(), 3);
    GeoForm->SpeedButton58->Click();
    EXPECT_EQ(GeoForm->GPSMemo->Text, first + "\r\n" + second + "\r\n");
    EXPECT_EQ(GeoForm->Status->Panels->Items[2]->Text, "Clean Fix \",,,,,\": 1 of 3 lines removed");
    GeoForm->bConvertUTM->Click();
    EXPECT_EQ(GeoForm->Status->Panels->Items[2]->Text,
              "2 records written, 2 sounder lines read, 0 passed over; 2 GGA lines read - " + MergedFile());

    // A typed key keeps its text rule, here to the last line.
    GeoForm->FixKind->Text = ",1,08,";
    GeoForm->SpeedButton58->Click();
    EXPECT_EQ(GeoForm->GPSMemo->Text, second + "\r\n");
    GeoForm->FixKind->Text = ",E,1";
    GeoForm->SpeedButton58->Click();
    EXPECT_EQ(GeoForm->GPSMemo->Lines->Count(), 0);
    GeoForm->ZeroDepth->Text = "DPT";
    GeoForm->SpeedButton60->Click();
    const size_t before = Answerer::Requests().size();
    GeoForm->bConvertUTM->Click();
    ASSERT_EQ(Answerer::Requests().size(), before + 1);
    EXPECT_EQ(Answerer::Requests().back().Text,
              "Nothing to merge.\nThere are no GGA lines: \"Clean Fix\" \",E,1\" removed all 1 line. Load the log "
              "again with \"NMEA GGA\".\nThere are no sounder lines: \"Clean '0' depth\" \"DPT\" removed all 2 lines. "
              "Load the log again with \"NMEA SENSOR\".");
    // A load fills the memo again and the old reason goes.
    Answerer::QueueAnswer({mrOk, GGALog});
    GeoForm->SpeedButton55->Click();
    GeoForm->GPSMemo->Lines->Clear();
    GeoForm->bConvertUTM->Click();
    EXPECT_EQ(Answerer::Requests().back().Text,
              "Nothing to merge.\nThere are no GGA lines: load a GGA log with \"NMEA GGA\".\nThere are no sounder "
              "lines: \"Clean '0' depth\" \"DPT\" removed all 2 lines. Load the log again with \"NMEA SENSOR\".");
}

// A GGA log without GGA lines and a binary capture are said with the file and why.
TEST_F(MergeTab, LogWithoutGgaLinesIsSaidWithTheFileAndWhy)
{
    const std::string capture = Folder->File("capture.ubx");
    WriteBytes(capture, std::string("\xB5\x62\x01\x07\x5C\0\x10\x27\r\n\x01\x02\x03\r\n", 15));
    const std::string sounder = Folder->File("sounder.log");
    WriteBytes(sounder, Sounding + "\r\n");
    for (const auto& [file, reason] : {std::pair{capture, String("it holds binary data, not lines of text.")},
                                       std::pair{sounder, String("no line holds \"$GPGGA\": the file holds no GGA "
                                                                 "sentence.")}}) {
        Answerer::QueueAnswer({mrOk, file});
        GeoForm->SpeedButton55->Click();
        EXPECT_EQ(Answerer::Requests().back().Text, "Nothing was loaded from \"" + file + "\": " + reason);
        EXPECT_EQ(GeoForm->GPSCount->Caption, "GPS Data Count: 0");
    }
}

TEST_F(MergeTab, UseSvpShowsTheProfileAndTakesItsVelocities)
{
    GeoForm->cSVP->Checked = true;
    EXPECT_FALSE(GeoForm->SV->Enabled);
    EXPECT_TRUE(fSV->Visible);
    for (int depth = 0; depth <= 13; ++depth)
        fSV->mSVP->Lines->Add(IntToStr(depth) + " " + IntToStr(1450 + depth));

    PrepareMerge();
    GeoForm->bConvertUTM->Click();
    const String merged = ReadBytes(MergedFile());
    EXPECT_NE(merged.find("\r\nSound Velocity: SV Profile Used\r\n"), String::npos);
    // 12.34 m takes line 12 of the profile, 0 m line 0.
    EXPECT_NE(merged.find(" -12.027 12.340 1462.000 Fix 4,"), String::npos) << merged;
    EXPECT_NE(merged.find(" 0.000 0.000 1450.000 Fix 4,"), String::npos) << merged;

    GeoForm->cSVP->Checked = false;
    EXPECT_TRUE(GeoForm->SV->Enabled);
    EXPECT_TRUE(fSV->Visible);
}

// A profile as CTD exports write it, under a header line: each record takes the velocity of its own depth, not
// that of the line one further on. A profile whose depths are not whole metres in order is refused when
// "Process" uses it, with its line, and the merged file is left as it was.
TEST_F(MergeTab, ProfileGivesEachDepthItsOwnVelocityOrIsRefusedWithItsLine)
{
    GeoForm->cSVP->Checked = true;
    fSV->mSVP->Lines->Add("Depth(m)\tSV(m/s)");
    for (int depth = 0; depth <= 13; ++depth)
        fSV->mSVP->Lines->Add(IntToStr(depth) + "\t" + IntToStr(1450 + depth) + ".5");
    PrepareMerge();
    GeoForm->bConvertUTM->Click();
    const String merged = ReadBytes(MergedFile());
    EXPECT_NE(merged.find(" 12.340 1462.500 Fix 4,"), String::npos) << merged;
    EXPECT_NE(merged.find(" 0.000 1450.500 Fix 4,"), String::npos) << merged;

    WriteBytes(MergedFile(), "the merge before\r\n");
    struct Case {
        std::vector<String> profile;
        String fault;
    };
    for (const Case& c : {
             Case{{"Depth SV", "0 1450", "1 1451", "2.5 1452"}, "line 4: depth \"2.5\" is not a whole metre"},
             Case{{"0 1450", "2 1452"},
                  "line 2: depth 2 m where 1 m belongs: the depths are whole metres in order, one metre apart"},
             Case{{"0 1450", "0 1450"},
                  "line 2: depth 0 m where 1 m belongs: the depths are whole metres in order, one metre apart"},
             Case{{"0 1450", "1"}, "line 2: \"1\" is not a depth and a velocity"},
             Case{{"0 1450", "1 1451,5"}, "line 2: \"1 1451,5\" is not a depth and a velocity"},
             Case{{"Depth(m) SV(m/s)", ""}, "it holds no depth and velocity"},
         }) {
        SCOPED_TRACE(c.fault);
        fSV->mSVP->Lines->Clear();
        for (const String& line : c.profile)
            fSV->mSVP->Lines->Add(line);
        Answerer::UseScript();
        GeoForm->bConvertUTM->Click();
        ASSERT_EQ(Answerer::Requests().size(), 1u);
        EXPECT_EQ(Answerer::Requests()[0].Text, "The sound velocity profile cannot be used, " + c.fault +
                                                    ".\nMend it in the \"Sound Velocity Profile\" window or clear "
                                                    "\"Use SVP\".");
        EXPECT_EQ(ReadBytes(MergedFile()), "the merge before\r\n");
        EXPECT_TRUE(GeoForm->bConvertUTM->Enabled);
    }
}

} // namespace

} // namespace transform_test
