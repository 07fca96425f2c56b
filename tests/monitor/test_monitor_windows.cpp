// Brisko's small windows as the user sees them: the about window shows the name, version and link, and the
// average window opens whole on the screen, over the main window and not in the screen's corner over its menu.
#include "tests/monitor/MonitorTesting.h"

namespace monitor_test {

namespace {

TEST_F(MonitorTest, AboutShowsNameVersionAndLinkInFull)
{
    Start();
    fIOMonitor->About2Click(fIOMonitor);
    ASSERT_TRUE(fAbout->Visible);
    const struct {
        TLabel* Label;
        const char* Caption;
    } labels[] = {{fAbout->SoftName, "Brisko"}, {fAbout->Version, "Version 2.1.7"}, {fAbout->Label5, MakerWebAddress}};
    for (const auto& l : labels) {
        SCOPED_TRACE(l.Caption);
        EXPECT_EQ(l.Label->Caption, l.Caption);
        EXPECT_TRUE(l.Label->Visible);
        // As high as its font at least, and inside its panel.
        EXPECT_GE(l.Label->Height, -l.Label->Font->Height());
        auto* panel = static_cast<TControl*>(l.Label->Parent);
        EXPECT_LE(l.Label->Top + l.Label->Height, panel->Height);
        EXPECT_LE(l.Label->Left + l.Label->Width, panel->Width);
    }
}

// Each port setting's label ends clear of its box, the longest ("Enable DTR", "Enable RTS") too, and the boxes
// stay inside their group.
TEST_F(MonitorTest, PortSettingLabelsKeepClearOfTheirBoxes)
{
    Start();
    const std::pair<TLabel*, TComboBox*> rows[] = {
        {fIOMonitor->Label1, fIOMonitor->Port},        {fIOMonitor->Label2, fIOMonitor->BaudRate},
        {fIOMonitor->Label3, fIOMonitor->DataWidth},   {fIOMonitor->Label4, fIOMonitor->StopBits},
        {fIOMonitor->Label5, fIOMonitor->Parity},      {fIOMonitor->Label6, fIOMonitor->Priority},
        {fIOMonitor->Label7, fIOMonitor->Delay},       {fIOMonitor->Label8, fIOMonitor->NMEALog},
        {fIOMonitor->Label9, fIOMonitor->LogTime},     {fIOMonitor->Label10, fIOMonitor->EnableDTR},
        {fIOMonitor->Label11, fIOMonitor->EnableRTS},
    };
    for (const auto& [label, box] : rows) {
        SCOPED_TRACE(label->Caption.Get());
        EXPECT_GE(box->Left - (label->Left + label->Width), 4);
        EXPECT_LE(box->Left + box->Width, fIOMonitor->GroupBox2->ClientWidth);
    }
}

// However low the window (a low screen, a large scale), every setting and button of the panel lies within the
// window and left of the terminal; hidden and shown again, the panel brings them all back.
TEST_F(MonitorTest, SettingsStayWithinReachOfALowWindow)
{
    Start();
    TfIOMonitor& w = *fIOMonitor;
    w.WindowState = wsNormal;
    const std::vector<TControl*> controls{w.eSearcString, w.eValue, w.Port, w.EnableRTS, w.bConnect, w.bPause,
                                          w.eBroadcast,   w.Button1};
    const auto allWithin = [&](const char* when) {
        const TPoint origin = w.ClientToScreen(TPoint(0, 0));
        const int terminalLeft = w.Panel4->ClientToScreen(TPoint(0, 0)).X;
        for (TControl* control : controls) {
            const TPoint at = control->ClientToScreen(TPoint(0, 0));
            EXPECT_GE(at.Y, origin.Y) << when;
            EXPECT_LE(at.Y + control->Height, origin.Y + w.ClientHeight) << when;
            EXPECT_LE(at.X + control->Width, terminalLeft) << when;
        }
    };
    for (const int height : {700, 480, 400, 900}) {
        w.ClientHeight = height;
        allWithin(("client height " + std::to_string(height)).c_str());
    }
    w.ClientHeight = 480;
    w.ShowControls1Click(&w);
    EXPECT_FALSE(w.pPortColumn->Visible);
    w.ShowControls1Click(&w);
    allWithin("shown again");
    EXPECT_EQ(w.pSettings->Width, 148);
}

TEST_F(MonitorTest, AverageOpensWholeOnTheScreenAwayFromItsCorner)
{
    Start();
    fIOMonitor->PopupMenu11Click(fIOMonitor);
    ASSERT_TRUE(fAverage->Visible);
    EXPECT_EQ(fAverage->Caption, "Average");
    const TRect area = Screen->WorkAreaRect();
    EXPECT_GE(fAverage->Left, area.Left);
    EXPECT_GE(fAverage->Top, area.Top + 40) << "over the main window's title and menu";
    EXPECT_LE(fAverage->Left + fAverage->Width, area.Right);
    EXPECT_LE(fAverage->Top + fAverage->Height, area.Bottom);
}

} // namespace

} // namespace monitor_test
