// The report window as the settings window's "RTCM Parsing" button uses it: too little data, a report shown
// and refreshed, "Save & Close" into the day's LOG folder, "Clear", a failed save.
#include "gnss/uRTCMParsing.h"
#include "platform/vcl/Answerer.h"
#include "tests/gnss/RtcmTesting.h"

namespace rtcm_test {
namespace {

class ParsingWindow : public TScratchRoot {
protected:
    // Deletes the window the press created and nulls the pointer, so every test starts without a
    // window; FewerThanSixBytesOnlyLogs relies on that null.
    void TearDown() override
    {
        delete fRTCMParsing;
        fRTCMParsing = nullptr;
        TScratchRoot::TearDown();
    }
    // Stands for one press of the button. The fixture's Vessel and Base go in, so the station
    // remembered by one press carries into the next, and each log line lands in Log.
    void Press(const std::string& buffer)
    {
        ShowRTCMParsingReport(buffer, Vessel, Base, [this](const String& s) { Log.push_back(s); });
    }
    std::vector<String> MemoLines() const
    {
        std::vector<String> lines;
        // Reads the memo through the window, so call this only after a press that showed it.
        for (int i = 0; i < fRTCMParsing->MemoRTCM->Lines->Count(); ++i)
            lines.push_back(fRTCMParsing->MemoRTCM->Lines->Strings(i));
        return lines;
    }
    // The report name is prefixed with the day of the test's clock, 2025-03-07.
    fs::path ReportFile() const { return LogFolder() / "2025-03-07 Quarex RTCM Parsing.log"; }

    // Latitude, longitude, altitude and whether the position was entered by hand.
    TRtcmVesselPosition Vessel{43.70, 7.25, 12.3, false};
    TRtcmBaseStation Base;
    std::vector<String> Log;
};

TEST_F(ParsingWindow, FewerThanSixBytesOnlyLogs)
{
    Press("");
    // Five bytes are one short of the six needed, even with a preamble in front.
    Press("\xD3\x00\x00\x00\x00");
    EXPECT_EQ(Log, (std::vector<String>{"No RTCM data to parse", "No RTCM data to parse"}));
    // Neither press creates the window.
    EXPECT_EQ(fRTCMParsing, nullptr);
}

TEST_F(ParsingWindow, ReportIsShownAndEachPressStartsAfresh)
{
    const std::string bytes = Capture("rtcm3-2.log");
    Press(bytes);
    ASSERT_NE(fRTCMParsing, nullptr);
    EXPECT_TRUE(fRTCMParsing->Visible);
    EXPECT_EQ(String(fRTCMParsing->Caption), "RTCM Message Parser");
    EXPECT_EQ(String(fRTCMParsing->btnClose->Caption), "Save && Close");
    TRtcmBaseStation copy;
    // Built on a separate base record so the fixture's Base and Log stay as the press left them;
    // only its line count is compared.
    const auto expected = BuildRTCMReport(bytes, Vessel, Now(), copy, {});
    EXPECT_EQ(MemoLines().size(), expected.size());
    // 199 is the sum of rtcm3-2.log's frames: 83 + 8 + 8 + 84 + 8 + 8.
    EXPECT_EQ(MemoLines().back(), "Total: 199 RTCM messages parsed");
    EXPECT_EQ(Log, std::vector<String>{"Base #0: 43.75470000, 6.92056194, 1320.34m"});

    // The second press must reuse this window and replace the memo rather than add to it, and log
    // nothing because the station is already remembered.
    TfRTCMParsing* window = fRTCMParsing;
    Press(bytes);
    EXPECT_EQ(fRTCMParsing, window);
    EXPECT_EQ(MemoLines().size(), expected.size());
    EXPECT_EQ(Log.size(), 1u);
}

TEST_F(ParsingWindow, SaveAndCloseWritesTheReportIntoTheDaysLogFolder)
{
    Press(Capture("rtcm3.log"));
    std::string expected;
    // The saved file holds each memo line ended by CR LF.
    for (const String& line : MemoLines())
        expected += line + "\r\n";
    fRTCMParsing->btnClose->Click();
    EXPECT_FALSE(fRTCMParsing->Visible);
    EXPECT_EQ(ReadBytes(ReportFile()), expected);

    // The next save replaces the file.
    Press(Capture("testglo.rtcm3"));
    // Calls the handler directly, which does what Click does.
    fRTCMParsing->btnCloseClick(nullptr);
    // 429 is testglo.rtcm3's 186 + 19 + 186 + 19 + 19. rtcm3.log's report totals 2, so its absence
    // shows the file was replaced, not appended to.
    EXPECT_NE(ReadBytes(ReportFile()).find("Total: 429 RTCM messages parsed\r\n"), std::string::npos);
    EXPECT_EQ(ReadBytes(ReportFile()).find("Total: 2 RTCM"), std::string::npos);
}

TEST_F(ParsingWindow, ClearedReportIsNotSaved)
{
    Press(Capture("rtcm3.log"));
    fRTCMParsing->btnClear->Click();
    EXPECT_EQ(fRTCMParsing->MemoRTCM->Lines->Count(), 0);
    fRTCMParsing->btnClose->Click();
    EXPECT_FALSE(fRTCMParsing->Visible);
    // An empty memo writes nothing, not even the day folder.
    EXPECT_FALSE(fs::exists(Root / "2025-03-07"));
}

TEST_F(ParsingWindow, FailedSaveIsSaidAndTheWindowStillCloses)
{
    Press(Capture("rtcm3.log"));
    // A plain file at the day folder's path makes creating the report file fail.
    std::ofstream(Root / "2025-03-07") << "a file where the day folder should be";
    // Scripted answers record each message box request, so the error text is checked without a
    // dialog.
    Answerer::UseScript();
    const size_t before = Answerer::Requests().size();
    fRTCMParsing->btnClose->Click();
    ASSERT_EQ(Answerer::Requests().size(), before + 1);
    EXPECT_EQ(Answerer::Requests().back().Text,
              "Cannot create file \"" + (LogFolder() / "2025-03-07 Quarex RTCM Parsing.log").string() +
                  "\": Not a directory. The report was not saved.");
    EXPECT_FALSE(fRTCMParsing->Visible);
}

TEST_F(ParsingWindow, ControlsKeepTheirDistancesToTheEdges)
{
    Press(Capture("rtcm3.log"));
    TfRTCMParsing& w = *fRTCMParsing;
    for (int width : {624, 900}) {
        w.ClientWidth = width;
        w.ClientHeight = width - 183;
        // An 8-pixel margin on three sides of the memo, with a 40-pixel strip below it for the
        // buttons; the heights here are 441 and 717.
        EXPECT_EQ(w.MemoRTCM->BoundsRect, TRect(8, 8, width - 8, w.ClientHeight - 40));
        EXPECT_EQ(w.btnClear->Left, 8);
        EXPECT_EQ(w.btnClose->Left + w.btnClose->Width, width - 8);
        EXPECT_EQ(w.btnClose->Width, 128);
        EXPECT_GT(w.btnClose->Top, w.ClientHeight - 40);
    }
}

}  // namespace

}  // namespace rtcm_test
