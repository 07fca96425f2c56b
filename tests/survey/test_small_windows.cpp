// The theme window, the remote-boat window, the waterfall window and the message window.
#include <string>

#include "tests/survey/VelmoraTesting.h"
#include "tests/survey/WindowShot.h"
#include "tests/support/PtyPair.h"

#include "canvas/QuarexCanvas.h"
#include "gnss/QuarexSerialGPS.h"
#include "platform/vcl/Timer.h"

namespace {

using survey_test::SaveWindowShot;

// SetUp runs the base setup and then Start, so each test begins with the application's windows in
// place.
class SmallWindows : public survey_test::VelmoraTest {
protected:
    void SetUp() override
    {
        VelmoraTest::SetUp();
        Start();
    }
};

TEST_F(SmallWindows, ThemePreviewsAndCancelReturnsToTheShownStyle)
{
    // Light is the style shown before any preview, and Cancel must return to it.
    ASSERT_TRUE(TStyleManager::TrySetStyle("Light"));
    fTheme->Show();
    const auto names = TStyleManager::StyleNames();
    EXPECT_EQ(fTheme->lbThemeList->Items->Strings(fTheme->lbThemeList->ItemIndex), "Light");
    EXPECT_EQ(fTheme->lInfo->Caption,
              "Available themes: " + std::to_string(names.size()) + ". Select to preview.");
    SaveWindowShot(fTheme, "theme");

    // A chosen teal drawing colour does not last through a preview: each preview sets the drawing
    // background to the style's button-face colour.
    Navset->fcadColor->Selected = clTeal;
    Navset->fcadColor->OnChange(Navset->fcadColor);
    // Clicking an item applies its style at once. The last and first names cover both ends of the
    // list.
    for (const String& preview : {names.back(), names.front()}) {
        fTheme->lbThemeList->ItemIndex = fTheme->lbThemeList->Items->IndexOf(preview);
        fTheme->lbThemeList->Click();
        EXPECT_EQ(TStyleManager::ActiveStyle->Name, preview);
        EXPECT_EQ(FNav->fcad->BackColor, TStyleManager::ActiveStyle->GetSystemColor(clBtnFace)) << preview;
    }
    // Cancel restores Light, hides the window and writes no ThemeStyle.
    fTheme->bCancel->Click();
    EXPECT_EQ(TStyleManager::ActiveStyle->Name, "Light");
    EXPECT_EQ(FNav->fcad->BackColor, TStyleManager::ActiveStyle->GetSystemColor(clBtnFace));
    EXPECT_FALSE(fTheme->Visible);
    EXPECT_FALSE(Ini().ValueExists("APPLICATION", "ThemeStyle"));

    fTheme->Show();
    fTheme->lbThemeList->ItemIndex = fTheme->lbThemeList->Items->IndexOf(names.back());
    fTheme->lbThemeList->Click();
    fTheme->bSaveExit->Click();
    EXPECT_EQ(Ini().ReadString("APPLICATION", "ThemeStyle", ""), names.back());
    EXPECT_EQ(TStyleManager::ActiveStyle->Name, names.back());
}

TEST_F(SmallWindows, RemoteBoatButtonsWriteMotorCommands)
{
    // The value is written with a sign and at least three digits: 1234 stays four digits and -15
    // becomes -015.
    EXPECT_EQ(MotorCommand('A', 1234), "<A+1234>\n");
    EXPECT_EQ(MotorCommand('B', -15), "<B-015>\n");

    TPtyPair boat;
    boat.MapPort(23);
    FNav->ZGPS1->Port = 23;
    FNav->ZGPS1->Open();
    ASSERT_TRUE(FNav->ZGPS1->Active);
    std::string written;
    // Every line sent to the boat's port is collected here.
    FNav->ZGPS1->OnSend = [&written](TObject*, const AnsiString& line) { written += line; };
    // Each press clears what was collected, clicks the button and returns only the lines that
    // click sent.
    const auto press = [&written](TBitBtn* button) {
        written.clear();
        button->Click();
        return written;
    };
    EXPECT_EQ(press(fJoystick->bUp), "<A+002>\n<B+002>\n");
    EXPECT_EQ(press(fJoystick->BitBtn5), "<A+000>\n<B+000>\n");
    EXPECT_EQ(press(fJoystick->bUp), "<A+002>\n<B+002>\n");
    EXPECT_EQ(press(fJoystick->bBottom), "<A+001>\n<B+001>\n");
    // Left and right send a command for one motor only.
    EXPECT_EQ(press(fJoystick->bRight), "<B+001>\n");
    EXPECT_EQ(fJoystick->ThrustB, 2);
    EXPECT_EQ(press(fJoystick->bLeft), "<A+001>\n");
    fJoystick->BitBtn5->Click();
    std::string last;
    // Only the last of ten presses is checked.
    for (int i = 0; i < 10; ++i)
        last = press(fJoystick->BitBtn1);
    EXPECT_EQ(last, "<A-008>\n");
    FNav->ZGPS1->Close();

    fJoystick->Show();
    FGPS->cSBESMessage->Text = "Quarex SMT";
    // The timer keeps the remote-boat window up for the SMT type and hides it for NMEA DBT.
    fJoystick->Timer1->OnTimer(fJoystick->Timer1);
    EXPECT_TRUE(fJoystick->Visible);
    FGPS->cSBESMessage->Text = "NMEA DBT";
    fJoystick->Timer1->OnTimer(fJoystick->Timer1);
    EXPECT_FALSE(fJoystick->Visible);
}

TEST_F(SmallWindows, WaterfallSetsTheEchogramTimerAndMessagesHide)
{
    // Showing the waterfall window sets the echogram timer to 100 from 200 and the data width to
    // 50. Closing it stores that interval in ECHOGRAM.
    FNav->tEchogram->Interval = 200;
    fCanvas->Show();
    EXPECT_EQ(FNav->tEchogram->Interval, 100);
    EXPECT_EQ(fCanvas->DataWidth, 50);
    fCanvas->Close();
    EXPECT_EQ(Ini().ReadString("ECHOGRAM", "Interval", ""), "100");

    FMsg->Show();
    // Adding lines starts a 4000 ms timer.
    FMsg->Msg->Lines->Add("COM3 connected");
    FMsg->Msg->Lines->Add("COM4 connected");
    EXPECT_TRUE(FMsg->Timer1->Enabled);
    EXPECT_EQ(FMsg->Timer1->Interval, 4000);
    SaveWindowShot(FMsg, "messages");
    // When the timer fires, it hides the window and stops itself but keeps the lines. A click on
    // the memo hides the window and clears it.
    FMsg->Timer1->OnTimer(FMsg->Timer1);
    EXPECT_FALSE(FMsg->Visible);
    EXPECT_FALSE(FMsg->Timer1->Enabled);
    EXPECT_EQ(FMsg->Msg->Lines->Count(), 2);
    FMsg->Show();
    FMsg->Msg->Click();
    EXPECT_FALSE(FMsg->Visible);
    EXPECT_EQ(FMsg->Msg->Lines->Count(), 0);
}

}  // namespace
