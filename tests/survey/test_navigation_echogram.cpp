// The main window's waterfall: the echogram timer's silence watch and its one sample per tick, the menu
// command, and the waterfall window as the surveyor sees it.
#include <string>

#include "surveycore/EchogramHistory.h"
#include "tests/support/PtyPair.h"
#include "tests/survey/VelmoraTesting.h"
#include "tests/survey/WindowShot.h"

namespace {

class NavigationEchogram : public survey_test::VelmoraTest {
protected:
    void SetUp() override
    {
        VelmoraTest::SetUp();
        Start();
        SounderStartTick = SounderLastLineTick = 0;
        SounderSilenceReported = false;
        NewDepthForEchogram = false;
        EchogramHistory = TEchogramHistory();
    }
    void TearDown() override
    {
        SounderStartTick = SounderLastLineTick = 0;
        SounderSilenceReported = false;
        WaterfallShown = false;
        VelmoraTest::TearDown();
    }
    static void Tick() { FNav->tEchogram->OnTimer(FNav->tEchogram); }
    static int Reports()
    {
        int count = 0;
        for (int i = 0; i < FMsg->Msg->Lines->Count(); ++i)
            count += FMsg->Msg->Lines->Strings(i) == "Sensor TimeOut.";
        return count;
    }
    // The sounder port open on a pseudo-terminal.
    void OpenSounder(TPtyPair& device)
    {
        device.MapPort(10);
        FNav->ZSENSOR->Port = 10;
        FNav->ZSENSOR->Open();
        ASSERT_TRUE(FNav->ZSENSOR->Active);
    }
};

// Silence is measured from the last line, or from the start when no line came; it is said once.
TEST_F(NavigationEchogram, SilenceIsReportedOncePerSilence)
{
    const struct {
        const char* name;
        unsigned startAgo;   // 0: realtime not running
        unsigned lastLineAgo;  // 0: no line yet
        bool reported;
    } cases[] = {
        {"no line since the start", 5001, 0, true},
        {"no line, start 4 s ago", 4000, 0, false},
        {"last line 5001 ms ago", 60000, 5001, true},
        {"last line 4 s ago", 60000, 4000, false},
        {"realtime stopped", 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const unsigned now = GetTickCount();
        SounderStartTick = c.startAgo ? now - c.startAgo : 0;
        SounderLastLineTick = c.lastLineAgo ? now - c.lastLineAgo : 0;
        SounderSilenceReported = false;
        fCanvas->Show();
        WaterfallShown = true;
        FMsg->Msg->Lines->Clear();
        Tick();
        Tick();
        EXPECT_EQ(Reports(), c.reported ? 1 : 0);
        EXPECT_EQ(fCanvas->Visible, !c.reported);
        EXPECT_EQ(WaterfallShown, !c.reported);
    }
    // The next sounder line ends the silence: the waterfall is back.
    FNav->ZSENSORNewCommand(FNav->ZSENSOR, "$SDDPT,7.5,0.5");
    EXPECT_TRUE(fCanvas->Visible);
    EXPECT_FALSE(SounderSilenceReported);
}

// However many depths arrived since the last tick, a tick adds one sample; a tick without a new depth adds
// none; nothing is drawn while the sounder port is closed.
TEST_F(NavigationEchogram, OneSamplePerTickWithANewDepth)
{
    fCanvas->DataWidth = 1000;  // beyond the history: held at its 200 samples
    fCanvas->Show();
    TrueDepthHigh = 12.5;
    NewDepthForEchogram = true;
    Tick();
    EXPECT_DOUBLE_EQ(EchogramHistory.Depth[EchogramCapacity - 1], 0) << "sounder closed: nothing drawn";
    EXPECT_FALSE(NewDepthForEchogram);

    TPtyPair device;
    OpenSounder(device);
    fCanvas->DataWidth = 50;
    for (const double depth : {12.5, 13.0}) {
        TrueDepthHigh = depth;
        NewDepthForEchogram = true;
        Tick();
        Tick();
    }
    EXPECT_DOUBLE_EQ(EchogramHistory.Depth[49], 13.0);
    EXPECT_DOUBLE_EQ(EchogramHistory.Depth[48], 12.5);
    EXPECT_DOUBLE_EQ(EchogramHistory.Depth[47], 0);
    FNav->ZSENSOR->Close();
}

TEST_F(NavigationEchogram, MenuShowsTheWaterfallOnlyWithTheSounderOpen)
{
    FNav->Echogram1->Click();
    EXPECT_FALSE(fCanvas->Visible);
    ASSERT_FALSE(Answerer::Requests().empty());
    EXPECT_EQ(std::string(Answerer::Requests().back().Text),
              "Sensor is not connected. Connect sensor to view waterfall.");

    TPtyPair device;
    OpenSounder(device);
    FNav->Echogram1->Click();
    EXPECT_TRUE(fCanvas->Visible);

    // The waterfall as the surveyor sees it: a seabed rising from 14 m to 11 m with one lost ping.
    fCanvas->ClientWidth = 374;
    fCanvas->ClientHeight = 160;
    fCanvas->DataWidth = 30;
    for (int i = 0; i < 30; ++i) {
        TrueDepthHigh = i == 20 ? 0 : 14.0 - i * 0.1;
        NewDepthForEchogram = true;
        Tick();
    }
    survey_test::SaveWindowShot(fCanvas, "echogram");
    FNav->ZSENSOR->Close();
}

}  // namespace
