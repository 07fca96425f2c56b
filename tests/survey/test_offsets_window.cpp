// The offsets window: its checks in both languages, the report's bytes, the padded INI keys, the hand-over
// to realtime, the exit checks and the on-screen keyboards of its edits.
#include <filesystem>

#include "platform/vcl/UserInput.h"
#include "tests/survey/VelmoraTesting.h"

#include "survey/Bathymetry.h"
#include "survey/QuarexKeyboard.h"
#include "survey/USoundVelocity.h"

namespace {

using survey_test::ReadBytes;

// Fixture for the offsets window, set up with the main windows started and the window's timer
// handler run once by hand. The Realtime button's OnClick is replaced by a counter, so a test sees
// each hand-over to realtime as one more RealtimeClicks instead of a real start.
class OffsetsWindow : public survey_test::VelmoraTest {
protected:
    void SetUp() override
    {
        VelmoraTest::SetUp();
        // Start comes after the base SetUp; the Offsets and FNav objects used below are read only
        // after it.
        Start();
        Offsets->Timer1Timer(Offsets);
        // A successful press is then counted, not carried out; it stays 0 whenever the window
        // refuses or leaves realtime alone.
        FNav->Realtime->OnClick = [this](TObject*) { ++RealtimeClicks; };
        // Each test begins with a fresh dialog script, so Messages() holds only what that test
        // caused.
        Answerer::UseScript();
    }

    // Writes all eight edits, empty strings included, so Fill({}) clears every one of them.
    void Fill(const TOffsetsEntry& entry)
    {
        Offsets->OffsetA->Text = entry.OffsetA;
        Offsets->OffsetB->Text = entry.OffsetB;
        Offsets->OffsetC->Text = entry.OffsetC;
        Offsets->SV->Text = entry.SV;
        Offsets->TideHt->Text = entry.TideHt;
        Offsets->Location->Text = entry.Location;
        Offsets->SurveyBoat->Text = entry.SurveyBoat;
        Offsets->Surveyor->Text = entry.Surveyor;
    }

    // The date in the name is the same as the one in the report's Time line, so the suite's clock
    // decides which file is checked.
    String ReportFile() const { return DataPaths.LogFolder + "2025-03-07 Offsets.log"; }

    // Keeps only the requests of kind Message, in the order they were made; other dialog kinds are
    // ignored.
    std::vector<String> Messages() const
    {
        std::vector<String> texts;
        for (const TDialogRequest& request : Answerer::Requests())
            if (request.Kind == TDialogKind::Message)
                texts.push_back(request.Text);
        return texts;
    }

    // Whether the edit holds the focus once the window system has done the activation.
    static bool HasFocus(TEdit* edit)
    {
        Application->ProcessMessages();
        return edit->Focused();
    }

    // Passes every check: A + C = 0.5 + 1.5 = 2.0, exactly B, and SV 1500 lies within 1300–1700.
    // The non-ASCII letters of the location and the surveyor test the UTF-8 bytes of the report
    // and the INI.
    static TOffsetsEntry Valid()
    {
        return {"0.5", "2.0", "1.5", "1500", "0.12", "Haliç", "Quarex 7", "Ayşe Yılmaz"};
    }

    // Raised only by the replaced OnClick set in SetUp.
    int RealtimeClicks = 0;
};

// Twelve entries, each with one fault, run in both languages. The sum case shows the tolerance: C
// 1.53 gives A + C = 2.03, 0.03 from B, and it is refused. A sum fault puts the focus on A, not on
// C.
TEST_F(OffsetsWindow, ChecksInBothLanguages)
{
    const struct {
        const char* Case;
        TOffsetsEntry Entry;
        const char* English;
        const char* Turkish;
        TOffsetsField Focus;
    } cases[] = {
        {"C 1.53: 0.03 off", {"0.5", "2.0", "1.53", "1500", "0", "L", "V", "S"},
         "Measurements contains error: A + C must be close enough to B.",
         "Ölçümlerde hata var: A + C toplamı B değerine yakın olması gerekir", TOffsetsField::OffsetA},
        {"SV 1299.99", {"0.5", "2.0", "1.5", "1299.99", "0", "L", "V", "S"}, "Error in Sound Velocity (SV) value",
         "SV/SE değerinde hata var", TOffsetsField::SV},
        {"SV 1700.01", {"0.5", "2.0", "1.5", "1700.01", "0", "L", "V", "S"}, "Error in Sound Velocity (SV) value",
         "SV/SE değerinde hata var", TOffsetsField::SV},
        {"first start, all empty", {}, "Failed! Recheck offset A", "Başarısız! A değerini yeniden kontrol ediniz.",
         TOffsetsField::OffsetA},
        {"A 1.5x", {"1.5x", "2.0", "0.5", "1500", "0", "L", "V", "S"}, "Failed! Recheck offset A",
         "Başarısız! A değerini yeniden kontrol ediniz.", TOffsetsField::OffsetA},
        {"B empty", {"0.5", "", "1.5", "1500", "0", "L", "V", "S"}, "Failed! Recheck offset B",
         "Başarısız! B değerini yeniden kontrol ediniz.", TOffsetsField::OffsetB},
        {"C letters", {"0.5", "2.0", "abc", "1500", "0", "L", "V", "S"}, "Failed! Recheck offset C",
         "Başarısız! C değerini yeniden kontrol ediniz.", TOffsetsField::OffsetC},
        {"SV 1500m/s", {"0.5", "2.0", "1.5", "1500m/s", "0", "L", "V", "S"}, "Failed! Recheck SV value",
         "Başarısız! SV/SH değerini yeniden kontrol ediniz.", TOffsetsField::SV},
        {"tide empty", {"0.5", "2.0", "1.5", "1500", "", "L", "V", "S"}, "Failed! Recheck tide height",
         "Başarısız! Su kotunu kontrol ediniz.", TOffsetsField::TideHt},
        {"location empty", {"0.5", "2.0", "1.5", "1500", "0", "", "V", "S"}, "Failed! Location cannot be missing",
         "Başarısız! Yer adı boş olamaz", TOffsetsField::Location},
        {"vessel empty", {"0.5", "2.0", "1.5", "1500", "0", "L", "", "S"},
         "Failed! Name/type of survey boat cannot be missing", "Başarısız! Ölçme aracının adı boş olamaz",
         TOffsetsField::SurveyBoat},
        {"surveyor empty", {"0.5", "2.0", "1.5", "1500", "0", "L", "V", ""},
         "Failed! Name of surveyor cannot be missing", "Başarısız! Öçen kişinin adı boş olamaz",
         TOffsetsField::Surveyor},
    };
    // The focus check turns Focus into an index of this array, so the edits must stay in the order
    // of TOffsetsField's values.
    TEdit* const edits[8] = {Offsets->OffsetA, Offsets->OffsetB,  Offsets->OffsetC,    Offsets->SV,
                             Offsets->TideHt,  Offsets->Location, Offsets->SurveyBoat, Offsets->Surveyor};
    for (const bool turkish : {false, true}) {
        // The language follows lLanguage's Enabled: true gives the Turkish texts.
        FNav->lLanguage->Enabled = turkish;
        for (const auto& c : cases) {
            // Reset for each case, so the size check counts only this case's messages.
            Answerer::UseScript();
            Offsets->Show();
            Fill(c.Entry);
            // BitBtn1 is the Realtime button; its handler is called directly, without a click.
            Offsets->BitBtn1Click(Offsets->BitBtn1);
            const auto messages = Messages();
            // ASSERT, not EXPECT, because messages[0] is read next.
            ASSERT_EQ(messages.size(), 1u) << c.Case;
            EXPECT_EQ(messages[0], turkish ? c.Turkish : c.English) << c.Case;
            EXPECT_TRUE(HasFocus(edits[static_cast<int>(c.Focus)])) << c.Case;
            // Nothing written or started.
            EXPECT_FALSE(FileExists(ReportFile())) << c.Case;
            EXPECT_FALSE(Ini().SectionExists("ECHOSOUNDER_OFFSETS")) << c.Case;
            EXPECT_EQ(RealtimeClicks, 0) << c.Case;
            EXPECT_TRUE(Offsets->Visible) << c.Case;
        }
    }
}

// Enter answers the window as "Realtime" and Escape as "Cancel", which closes it.
TEST_F(OffsetsWindow, EnterIsRealtimeAndEscapeCancels)
{
    // Default and Cancel let Enter and Escape press these buttons from any control of the window.
    EXPECT_TRUE(Offsets->BitBtn1->Default);
    EXPECT_TRUE(Offsets->BitBtn3->Cancel);
    Offsets->Show();
    Offsets->OffsetA->SetFocus();
    // Escape is pressed while an edit holds the focus, which shows the Cancel button takes it from
    // there.
    UserPresses(Offsets->OffsetA, "Esc");
    EXPECT_FALSE(Offsets->Visible);
}

// A false result means the entry passes. C 1.52 gives A + C = 2.02, 0.02 from B, and is accepted;
// with the refused 1.53 this puts the tolerance between the two. SV 1300 and 1700 show that both
// ends of the range are allowed.
TEST_F(OffsetsWindow, LimitsThatPass)
{
    for (const char* c : {"1.5", "1.52"})
        EXPECT_FALSE(CheckOffsets({"0.5", "2.0", c, "1500", "0", "L", "V", "S"}, false)) << c;
    for (const char* sv : {"1300", "1700"})
        EXPECT_FALSE(CheckOffsets({"0.5", "2.0", "1.5", sv, "0", "L", "V", "S"}, false)) << sv;
}

TEST_F(OffsetsWindow, RealtimeReportsStoresAndStartsRealtime)
{
    // English labels, to match the expected bytes below.
    FNav->lLanguage->Enabled = false;
    Offsets->Show();
    Fill(Valid());
    Offsets->BitBtn1Click(Offsets->BitBtn1);
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(RealtimeClicks, 1);
    EXPECT_FALSE(Offsets->Visible);

    // UTF-8, as every text file of the suite.
    const std::string expected =
        "\r\n\r\nVelmora - offsets essential for post processing"
        "\r\nTime..............................\t=2025-03-07 142305123"
        "\r\nSurvey Location...................\t=Haliç"
        "\r\nSurvey Boat.......................\t=Quarex 7"
        "\r\nTransducer Draft (A)..............\t=0.5"
        "\r\nTransducer - Antenna Offset (B)...\t=2.0"
        "\r\nAntenna Height Above Water (C)....\t=1.5"
        "\r\nSound Velocity....................\t=1500"
        "\r\nTide Height.......................\t=0.12"
        "\r\nSurveyor..........................\t=Ayşe Yılmaz";
    // Comparing raw bytes checks the CRLF endings and the UTF-8 letters as well as the text. Each
    // report starts with two blank lines, which is what separates appended reports.
    EXPECT_EQ(ReadBytes(std::string(ReportFile())), expected);

    // The keys padded to 13 characters, read back under their bare names at the next showing.
    const std::string ini = ReadBytes(std::string(VelmoraIniFileName()));
    // "Offset A" is 8 characters plus 5 spaces, which makes 13; "SurveyLocation" already has 14,
    // so it gets no padding at all.
    for (const char* line : {"Offset A     =0.5", "Offset B     =2.0", "Offset C     =1.5", "SV           =1500",
                             "Tide Height  =0.12", "SurveyLocation=Haliç", "SurveyBoat   =Quarex 7",
                             "Surveyor     =Ayşe Yılmaz", "Time         =2025-03-07 142305123"})
        EXPECT_NE(ini.find(line), std::string::npos) << line;
    // The edits are emptied first, so the values seen after Show can only come from the INI.
    Fill({});
    Offsets->Show();
    EXPECT_EQ(String(Offsets->OffsetA->Text), "0.5");
    EXPECT_EQ(String(Offsets->TideHt->Text), "0.12");
    EXPECT_EQ(String(Offsets->Surveyor->Text), "Ayşe Yılmaz");

    // A second press appends a second report.
    Offsets->BitBtn1Click(Offsets->BitBtn1);
    EXPECT_EQ(ReadBytes(std::string(ReportFile())), expected + expected);
}

// A report that cannot be written is said with the file and the system's reason; the values are still stored
// and realtime still starts.
TEST_F(OffsetsWindow, UnwritableReportIsSaid)
{
    // A directory in place of the report file makes opening it fail; "Is a directory" is the
    // system's text for that error.
    std::filesystem::create_directories(std::string(ReportFile()));
    Offsets->Show();
    Fill(Valid());
    Offsets->BitBtn1Click(Offsets->BitBtn1);
    // The whole vector is compared, so this message must be the only one.
    EXPECT_EQ(Messages(), std::vector<String>{"The offsets report cannot be written to " + ReportFile() +
                                              ": Is a directory"});
    EXPECT_EQ(RealtimeClicks, 1);
    EXPECT_EQ(Ini().ReadString("ECHOSOUNDER_OFFSETS", "Surveyor", ""), "Ayşe Yılmaz");
}

// Turkish labels are dot-padded to 44 characters before the tab, against 34 in English. With the
// profile in use, the sound velocity line holds a fixed text instead of the edit's value.
TEST_F(OffsetsWindow, TurkishReportWithTheProfileInUse)
{
    FNav->lLanguage->Enabled = true;
    fSVP->mSVPColumn->Text = "1500.00\r\n1500.50\r\n";
    fSVP->cUseSVP->Checked = true;
    // The profile switch reaches the offsets window: its single sound velocity is not in use.
    EXPECT_FALSE(Offsets->SV->Enabled);
    EXPECT_EQ(String(Offsets->bSVP->Caption), "Ses Hızı Profili Devrede");
    Offsets->Show();
    Fill(Valid());
    Offsets->BitBtn1Click(Offsets->BitBtn1);
    const String expected = "\r\n\r\nVelmora - veri işleme için gerekli değerler"
                            "\r\nZaman.......................................\t=2025-03-07 142305123"
                            "\r\nYer.........................................\t=Haliç"
                            "\r\nÖlçme botu..................................\t=Quarex 7"
                            "\r\nTransduser su kesimi (A)....................\t=0.5"
                            "\r\nTransduser ile GPS anteni arası mesafe (B)..\t=2.0"
                            "\r\nSudan antene olan mesafe (C)................\t=1.5"
                            "\r\nSes hızı....................................\t=Ses hızı profili kullanıldı"
                            "\r\nSu kotu.....................................\t=0.12"
                            "\r\nÖlçen.......................................\t=Ayşe Yılmaz";
    // std::string(expected) gives the UTF-8 bytes that the file must hold byte for byte.
    EXPECT_EQ(ReadBytes(std::string(ReportFile())), std::string(expected)) << "UTF-8, the Turkish letters as they are";
    // The INI keeps the SV edit's text.
    EXPECT_EQ(Ini().ReadString("ECHOSOUNDER_OFFSETS", "SV", ""), "1500");
}

// Realtime acts as a toggle here, since it has a Down state. When it is already down the handler
// does not click it, because a click would stop the run; the report and INI are still written.
TEST_F(OffsetsWindow, RealtimeAlreadyRunningIsNotToggledOff)
{
    FNav->Realtime->Down = true;
    Offsets->Show();
    Fill(Valid());
    Offsets->BitBtn1Click(Offsets->BitBtn1);
    EXPECT_EQ(RealtimeClicks, 0);
    EXPECT_TRUE(FNav->Realtime->Down);
    EXPECT_TRUE(FileExists(ReportFile()));
    EXPECT_EQ(Ini().ReadString("ECHOSOUNDER_OFFSETS", "Surveyor", ""), "Ayşe Yılmaz");
}

// The exit check's message has the form of a float conversion error and names the text as typed.
TEST_F(OffsetsWindow, ExitCheckSaysOnceAndKeepsTheFocus)
{
    FNav->lLanguage->Enabled = false;
    Offsets->Show();
    Fill(Valid());
    Offsets->OffsetA->Text = "1.5x";
    Offsets->OffsetAExit(Offsets->OffsetA);
    // ASSERT because the first message is read right after.
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0], "'1.5x' is not a valid floating point value");
    EXPECT_TRUE(HasFocus(Offsets->OffsetA));
    // The Realtime button that took the focus does not report the same text again.
    Offsets->BitBtn1Click(Offsets->BitBtn1);
    // Still one message: the Realtime press refuses the entry without a second message of its own,
    // and the focus stays on A.
    EXPECT_EQ(Messages().size(), 1u);
    EXPECT_TRUE(HasFocus(Offsets->OffsetA));
    EXPECT_FALSE(FileExists(ReportFile()));
    EXPECT_EQ(RealtimeClicks, 0);
    // A number passes without a word.
    Offsets->SV->Text = "1500.5";
    // 1500.5 is a number inside the SV range, so the exit check accepts it.
    Offsets->SVExit(Offsets->SV);
    EXPECT_EQ(Messages().size(), 1u);
}

// On a first start every edit is empty: leaving one says nothing, so the window can be cancelled, but
// "Realtime" still refuses the empty offset.
TEST_F(OffsetsWindow, EmptyEditPassesTheExitCheckButNotRealtime)
{
    FNav->lLanguage->Enabled = false;
    Offsets->Show();
    Fill(Valid());
    Offsets->OffsetB->Text = "";
    Offsets->OffsetBExit(Offsets->OffsetB);
    // An empty edit passes the exit check without a message.
    EXPECT_TRUE(Messages().empty());
    Offsets->BitBtn1Click(Offsets->BitBtn1);
    // The single message is the "Recheck offset B" refusal from the checks table.
    EXPECT_EQ(Messages().size(), 1u);
    EXPECT_EQ(RealtimeClicks, 0);
    EXPECT_FALSE(FileExists(ReportFile()));
}

// The keypad pointer is checked only after the click, because this test expects the click to
// supply it.
TEST_F(OffsetsWindow, EditsOpenTheMainWindowsKeyboards)
{
    Offsets->Show();
    Offsets->OffsetC->Text = "1";
    Offsets->OffsetC->SelStart = 1; // the click put the caret after the text
    Offsets->OffsetC->OnClick(Offsets->OffsetC);
    ASSERT_NE(FNav->NumericKeypad, nullptr);
    EXPECT_EQ(FNav->NumericKeypad->Target, Offsets->OffsetC);
    // In a window of its own above Offsets, beside it, whole on the screen.
    const auto* keypadWindow = dynamic_cast<TCustomForm*>(FNav->NumericKeypad->Parent.Get());
    ASSERT_NE(keypadWindow, nullptr);
    EXPECT_TRUE(keypadWindow->Visible);
    EXPECT_EQ(keypadWindow->FormStyle.Get(), fsStayOnTop);
    const TRect keypad = keypadWindow->FrameRect();
    const TRect offsets = Offsets->FrameRect();
    EXPECT_TRUE(Screen->WorkAreaRect().Contains(keypad));
    // The frames are disjoint when the keypad lies wholly right of, left of, below or above the
    // window.
    EXPECT_TRUE(keypad.Left >= offsets.Right || keypad.Right <= offsets.Left || keypad.Top >= offsets.Bottom ||
                keypad.Bottom <= offsets.Top);
    FNav->NumericKeypad->Keys[8]->Click();  // "3"
    FNav->NumericKeypad->Keys[9]->Click();  // "Back"
    FNav->NumericKeypad->Keys[10]->Click(); // "0"
    // Trace: "1" with the caret at 1, then "3" makes "13", Back makes "1", and "0" makes "10".
    EXPECT_EQ(String(Offsets->OffsetC->Text), "10");
    // Enter hides both the keypad and the window that holds it.
    FNav->NumericKeypad->Keys[11]->Click(); // "Enter"
    EXPECT_FALSE(FNav->NumericKeypad->Visible);
    EXPECT_FALSE(keypadWindow->Visible);

    // Location takes text, so it opens the full keyboard, not the keypad.
    Offsets->Location->OnClick(Offsets->Location);
    ASSERT_NE(FNav->SimpleKeyboard, nullptr);
    EXPECT_EQ(FNav->SimpleKeyboard->Target, Offsets->Location);
    TQuarexSimpleKeyboard& keyboard = *FNav->SimpleKeyboard;
    keyboard.Keys[10]->Click(); // "Q"
    keyboard.Keys[50]->Click(); // Shift
    keyboard.Keys[11]->Click(); // "W"
    keyboard.Keys[12]->Click(); // "e": Shift went off
    keyboard.Keys[51]->Click(); // Space
    keyboard.Keys[0]->Click();  // "1"
    // Trace: "Q", then Shift and "W", then "e" in lowercase because Shift covers one key only,
    // then a space and "1".
    EXPECT_EQ(String(Offsets->Location->Text), "QWe 1");
    // After Shift goes off, the letter captions show lowercase again; the digit caption is the
    // same in either state.
    EXPECT_EQ(String(keyboard.Keys[13]->Caption), "r");
    EXPECT_EQ(String(keyboard.Keys[0]->Caption), "1");
}

} // namespace
