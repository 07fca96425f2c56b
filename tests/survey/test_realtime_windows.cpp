// The windows "Realtime Data" and "Latency": the low-frequency frame, the map-only view, the log-folder
// button, the tolerance kept in the settings file and the latency alarm colour.
#include <array>
#include <string>
#include <vector>

#include "platform/os/Shell.h"
#include "platform/vcl/ShortCuts.h"
#include "tests/survey/VelmoraTesting.h"
#include "tests/survey/WindowShot.h"

namespace {

class RealtimeWindows : public survey_test::VelmoraTest {
protected:
    void SetUp() override
    {
        VelmoraTest::SetUp();
        Start();
        SetShellLauncher([this](const std::vector<String>& argv) {
            Launched.push_back(argv);
            return true;
        });
    }
    void TearDown() override
    {
        SetShellLauncher({});
        VelmoraTest::TearDown();
    }
    std::vector<std::vector<String>> Launched;
};

TEST_F(RealtimeWindows, LowFrequencyFrameSetsTheHeightOnlyWhenItChanges)
{
    fRealtime->Show();
    fRealtime->HideLowFrequencyDepth();
    EXPECT_FALSE(fRealtime->DepthFrameLo->Visible);
    EXPECT_EQ(fRealtime->ClientHeight, 289);
    fRealtime->ClientHeight = 300;
    fRealtime->HideLowFrequencyDepth();
    EXPECT_EQ(fRealtime->ClientHeight, 300) << "hiding a hidden frame leaves the height";
    fRealtime->ShowLowFrequencyDepth();
    EXPECT_EQ(fRealtime->ClientHeight, 387);
    fRealtime->ClientHeight = 390;
    fRealtime->ShowLowFrequencyDepth();
    EXPECT_EQ(fRealtime->ClientHeight, 390);
}

// The window opens at the size it keeps: the stored sounder type lays out its depth frames before the first
// showing, so the start-up timer's settling of the type, ten seconds on, finds nothing to resize under the
// user's mouse or away from a place the user chose. Every frame shown lies inside the window.
TEST_F(RealtimeWindows, OpensAtTheSizeItKeeps)
{
    const struct {
        const char* type;
        bool lowShown;
        int clientHeight;
    } cases[] = {{"Quarex SMT", false, 289}, {"Quarex XDR LO", true, 382}, {"OTHER", true, 382}};
    const auto bounds = [] {
        return std::array{fRealtime->Left.Get(), fRealtime->Top.Get(), fRealtime->Width.Get(), fRealtime->Height.Get()};
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        FreeForms();
        Ini().WriteString("SENSOR COMUNICATION SETTINGS", "cSBESMessage", c.type);
        Start();
        fRealtime->Show();
        const auto shown = bounds();
        EXPECT_EQ(fRealtime->ClientHeight, c.clientHeight);
        EXPECT_EQ(fRealtime->DepthFrameLo->Visible, c.lowShown);
        ASSERT_TRUE(fRealtime->Timer1->OnTimer);
        fRealtime->Timer1->OnTimer(fRealtime->Timer1);
        Application->ProcessMessages();
        EXPECT_EQ(bounds(), shown) << "resized after it opened";
        for (TControl* frame : std::vector<TControl*>{fRealtime->GPSGroupBox, fRealtime->DepthFrameHi,
                                                      fRealtime->DepthFrameLo})
            EXPECT_TRUE(!frame->Visible || frame->Top + frame->Height <= fRealtime->ClientHeight)
                << "a frame cut off";
    }
}

TEST_F(RealtimeWindows, MapOnlyViewAndBack)
{
    fRealtime->Show();
    fRealtime->btHide->Click();
    EXPECT_EQ(fRealtime->btHide->ImageIndex, 1);
    EXPECT_FALSE(fRealtime->Visible);
    for (TControl* bar : std::vector<TControl*>{FNav->tRealtime, FNav->tDraw, FNav->tShape, FNav->pRealtime})
        EXPECT_FALSE(bar->Visible);
    EXPECT_FALSE(Navset->Visible);
    EXPECT_EQ(FNav->BorderStyle, bsNone);
    EXPECT_EQ(FNav->Menu, nullptr);
    EXPECT_FALSE(fCanvas->Visible);

    fRealtime->btHide->Click();
    EXPECT_EQ(fRealtime->btHide->ImageIndex, 0);
    EXPECT_TRUE(fRealtime->Visible);
    for (TControl* bar : std::vector<TControl*>{FNav->tRealtime, FNav->tDraw, FNav->tShape, FNav->pRealtime})
        EXPECT_TRUE(bar->Visible);
    EXPECT_TRUE(Navset->Visible);
    EXPECT_EQ(FNav->BorderStyle, bsSizeable);
    EXPECT_EQ(FNav->Menu, FNav->MainMenu1);
    EXPECT_FALSE(fCanvas->Visible) << "no waterfall without an open sounder";
}

// The button opens the day folder above the GNSS log's folder, made when missing, passed as one argument
// whatever characters its name holds; the main window's menu item does the same.
TEST_F(RealtimeWindows, LogFolderButtonOpensTheDayFolder)
{
    const std::string day = (Root / "2025-03-05 it's \"odd\"; $(x)").string();
    FNav->ZGPS1->LogFileName = day + "/LOG/2025-03-05 JXQ_GNSS_V3.log";
    fRealtime->btOpenLogFolder->Click();
    FNav->OpenLogFolder1->Click();
    ASSERT_EQ(Launched.size(), 2u);
    for (const auto& argv : Launched) {
        ASSERT_EQ(argv.size(), 2u);
        EXPECT_EQ(argv[0], "xdg-open");
        EXPECT_EQ(std::string(argv[1]), day + "/");
    }
    EXPECT_TRUE(std::filesystem::is_directory(day));
    // Ctrl+L is the menu item's key.
    EXPECT_TRUE(FNav->MainMenu1->IsShortCut(TextToShortCut("Ctrl+L")));
    ASSERT_EQ(Launched.size(), 3u);
    EXPECT_EQ(Launched[2], Launched[0]);
    Launched.pop_back();

    // Before the log has a name: the start-up day's folder.
    FNav->ZGPS1->LogFileName = "";
    fRealtime->btOpenLogFolder->Click();
    ASSERT_EQ(Launched.size(), 3u);
    EXPECT_EQ(Launched[2][1], DataPaths.DayFolder);
}

TEST_F(RealtimeWindows, LatencyColourAgainstTheTolerance)
{
    fLatency->eLatencyTol->Text = "500";
    const struct {
        const char* current;
        const char* tolerance;
        TColor colour;
    } steps[] = {{"499", "500", TColor(0x00FF00)}, {"500", "500", clRed},     {"12", "500", TColor(0x00FF00)},
                 {"abc", "500", TColor(0x00FF00)}, {"600", "", TColor(0x00FF00)}, {"600", "700", TColor(0x00FF00)},
                 {"700", "700", clRed}};
    for (const auto& step : steps) {
        SCOPED_TRACE(std::string(step.current) + " against " + step.tolerance);
        fLatency->eLatencyTol->Text = step.tolerance;
        fLatency->eCurrentLatency->Text = step.current;
        EXPECT_EQ(fLatency->gLatency->Color, step.colour) << "a text that is no number keeps the colour";
    }
}

// A typed tolerance is stored at once and comes back after a restart; an empty one comes back as 500.
TEST_F(RealtimeWindows, ToleranceSurvivesARestart)
{
    for (const auto& [typed, restored] : {std::pair{"350", "350"}, std::pair{"", "500"}}) {
        fLatency->eLatencyTol->Text = typed;
        EXPECT_EQ(Ini().ReadString("LATENCY", "eLatencyTol", "?"), typed);
        FreeForms();
        Start();
        EXPECT_EQ(String(fLatency->eLatencyTol->Text), restored);
    }
}

TEST_F(RealtimeWindows, StartUpTimerSettlesTheSounderFormatOnce)
{
    EXPECT_TRUE(fRealtime->Timer1->Enabled);
    EXPECT_EQ(fRealtime->Timer1->Interval, 10000);
    // The operator's own format of "OTHER", restored from the settings file, is not emptied.
    FGPS->cSBESMessage->Text = "OTHER";
    FGPS->eSBESFormat->Text = "DEPTH=%lf";
    fRealtime->Timer1->OnTimer(fRealtime->Timer1);
    EXPECT_FALSE(fRealtime->Timer1->Enabled);
    EXPECT_EQ(std::string(FGPS->eSBESFormat->Text), "DEPTH=%lf");
}

// Both windows as the operator sees them during a run, saved for a look when XQM_SHOT_DIR is set.
TEST_F(RealtimeWindows, WindowsShowTheirValues)
{
    fRealtime->Show();
    fRealtime->Fixed->Caption = "4";
    fRealtime->Speed->Caption = "5.4";
    fRealtime->SatelliteLabel->Caption = "12";
    fRealtime->LAntennaH->Caption = "47.40";
    fRealtime->LTideHt->Caption = "45.40";
    fRealtime->lDepthHi->Caption = "12.35";
    fRealtime->lDepthLo->Caption = "11.90";
    survey_test::SaveWindowShot(fRealtime, "realtime-data");
    fLatency->Show();
    fLatency->eCurrentLatency->Text = "3";
    fLatency->eLatencyAveraged->Text = "2.7";
    survey_test::SaveWindowShot(fLatency, "latency");
    for (TControl* label : std::vector<TControl*>{fRealtime->Fixed, fRealtime->LAntennaH, fRealtime->LTideHt})
        EXPECT_LE(label->Left + label->Width, fRealtime->GPSGroupBox->Width) << "values inside their group";
    EXPECT_LE(fLatency->gLatency->Left + fLatency->gLatency->Width, fLatency->ClientWidth);
}

}  // namespace
