// The sound velocity window: its steps on the memos with their messages, the INI section "SVP", the memo
// files, the profile switch and the auto-detection menu item.
#include <chrono>
#include <filesystem>
#include <memory>

#include "tests/surveycore/SurveyTesting.h"

#include "daylogs/DataPaths.h"
#include "platform/vcl/IniFiles.h"
#include "survey/USoundVelocity.h"
#include "survey/VelmoraIni.h"

namespace {

using survey_test::ReadBytes;
using survey_test::WriteBytes;

// SetUp creates the SVP folder, so the day files have somewhere to be written. TearDown destroys
// the window before the base teardown runs.
class SoundVelocityWindow : public survey_test::SurveyFolderTest {
protected:
    void SetUp() override
    {
        SurveyFolderTest::SetUp();
        InitDataPaths();
        std::filesystem::create_directories(std::string(DataPaths.SvpFolder));
    }

    void TearDown() override
    {
        Window.reset();
        SurveyFolderTest::TearDown();
    }

    // The new window replaces any earlier one. FormCreate is called by hand, and it is what loads
    // the INI section and the memo files. The reference stays valid only until the next Create or
    // TearDown.
    TfSVP& Create()
    {
        Window = std::make_unique<TfSVP>(nullptr);
        Window->FormCreate(Window.get());
        return *Window;
    }

    // The program folder's memo files live here.
    std::filesystem::path IniFolder() const { return Folder / "ini"; }
    // The day files carry the fixture's start-up day in front of the memo name.
    std::filesystem::path DayFile(const char* name) const
    {
        return std::filesystem::path(std::string(DataPaths.SvpFolder)) / (std::string("2025-03-07 ") + name);
    }
    // This needs at least one recorded dialog, because back() on an empty list is undefined.
    const TDialogRequest& LastMessage() const { return Answerer::Requests().back(); }

    std::unique_ptr<TfSVP> Window;
};

// The labels above the parameter edits stand clear of the group's caption and frame line, and the edits end
// above its bottom frame.
TEST_F(SoundVelocityWindow, ParameterLabelsKeepClearOfTheGroupFrame)
{
    TfSVP& window = Create();
    TGroupBox* group = window.gParameters;
    // A VCL font height is negative for pixel sizes, so its negation is the caption's text height.
    // Two pixels are added as a margin, so a Height of -11 gives 13.
    const int captionBottom = -group->Font->Height() + 2;
    for (TLabeledEdit* edit : {window.eSearchString, window.eMaxDepth}) {
        SCOPED_TRACE(edit->EditLabel->Caption.Get());
        EXPECT_EQ(edit->EditLabel->Parent, group);
        EXPECT_GE(edit->EditLabel->Top, captionBottom);
        EXPECT_LE(edit->Top + edit->Height, group->Height - 4);
    }
}

TEST_F(SoundVelocityWindow, ThreeStepsWriteTheMemos)
{
    TfSVP& w = Create();
    // Depth is in the first column and the depth limit is 3. The header "depth,sv" reads no
    // numbers and is skipped.
    w.eMaxDepth->Text = "3";
    w.rDFirst->Checked = true;
    w.eSearchString->Text = "%lf,%lf";
    w.mRawSVData->Text = "depth,sv\r\n0.4,1500\r\n1.2,1510\r\n1.4,1511\r\n";
    w.bRawToSVVClick(&w);
    // Depths are rounded to whole metres (0.4 to 0, 1.2 and 1.4 to 1), and SV is written with
    // three decimals.
    EXPECT_EQ(String(w.mRawSVExtracted->Text), "0,1500.000\r\n1,1510.000\r\n1,1511.000\r\n");
    w.bSVVtoAveragedSVClick(&w);
    // Depth 1 averages its two samples to 1510.50. Depths 2 and 3 have no samples, so they take
    // the last average with a count of 0. Rows run from 0 to the limit, giving four in all.
    EXPECT_EQ(String(w.mSortedAveragedSV->Text), "0,1500.000,1\r\n1,1510.50,2\r\n2,1510.50,0\r\n3,1510.50,0\r\n");
    EXPECT_FALSE(w.bSaveClose->Enabled);
    w.bAveragedSVtoSVPClick(&w);
    // 1500; (1500 + 1510.5)/2; (2 * 1505.25 + 1510.5)/3; (3 * 1507 + 1510.5)/4
    EXPECT_EQ(String(w.mSVPColumn->Text), "1500.00\r\n1505.25\r\n1507.00\r\n1507.88\r\n");
    // Save and close is enabled only once step 3 has filled the SVP column.
    EXPECT_TRUE(w.bSaveClose->Enabled);
    EXPECT_TRUE(Answerer::Requests().empty());

    // Step 1 again empties the later memos.
    w.bRawToSVVClick(&w);
    EXPECT_EQ(w.mSortedAveragedSV->Lines->Count(), 0);
    EXPECT_EQ(w.mSVPColumn->Lines->Count(), 0);
}

TEST_F(SoundVelocityWindow, StepMessagesInBothLanguages)
{
    TfSVP& w = Create();
    // The default search string skips the 23-character timestamp and reads SV first, so 1700.5 is
    // the SV and falls outside the range.
    w.mRawSVData->Text = "2025-03-07T10:00:00.000 1700.5,3\r\n";
    // Cancel on the OK/Cancel message aborts the step. OK skips the line and goes on.
    Answerer::QueueAnswer({mrCancel});
    EXPECT_THROW(w.bRawToSVVClick(&w), EAbort);
    EXPECT_EQ(LastMessage().Text, "Value exceeds SV range! Please correct 1700.5 value at line 1 in source file. "
                                  "This line will be skipped.");
    EXPECT_EQ(LastMessage().Buttons, mbOKCancel);

    // The Turkish flag switches the language of the message.
    w.Turkish = true;
    Answerer::QueueAnswer({mrOk});
    w.bRawToSVVClick(&w);
    EXPECT_EQ(LastMessage().Text, "Bu değer belkenen ses hızı aralığında değl! Ses hızı 1700.5'nin bulunduğu satır "
                                  "1 kullanılmayacaktır.");

    w.eMaxDepth->Text = "1";
    // The leading empty line leaves depth 0 without a value, which aborts step 3.
    w.mSortedAveragedSV->Text = "\r\n1,1500,1\r\n";
    EXPECT_THROW(w.bAveragedSVtoSVPClick(&w), EAbort);
    EXPECT_EQ(LastMessage().Text, "Ses hızı profilinin başlangıcı olan 0 derinlik ve buna ait ses hızı boş olamaz. "
                                  "Bu değeri kendiniz doldurup yeniden deneyiniz.\nÖrnek: 0,1500.00");
    w.Turkish = false;
    EXPECT_THROW(w.bAveragedSVtoSVPClick(&w), EAbort);
    EXPECT_EQ(LastMessage().Text, "SV value at 0 depth cannot be blank. Consider manually adding a value for 0 "
                                  "depth.Example 0,1500.");
    EXPECT_EQ(String(w.mSVPColumn->Text), "\r\n\r\n");

    // A value out of range at depth 1 aborts the step, empties the column and keeps save disabled.
    w.mSortedAveragedSV->Text = "0,1500,1\r\n1,1750,1\r\n";
    EXPECT_THROW(w.bAveragedSVtoSVPClick(&w), EAbort);
    EXPECT_EQ(LastMessage().Text, "SV value at 1 is out of range. Please check, correct retry.");
    EXPECT_EQ(w.mSVPColumn->Lines->Count(), 0);
    EXPECT_FALSE(w.bSaveClose->Enabled);

    // A depth limit that is not a number and one that is too large both raise EConvertError before
    // any averaging.
    w.eMaxDepth->Text = "deep";
    EXPECT_THROW(w.bSVVtoAveragedSVClick(&w), EConvertError);
    w.eMaxDepth->Text = "2000000000";  // would fill memory
    EXPECT_THROW(w.bSVVtoAveragedSVClick(&w), EConvertError);
}

TEST_F(SoundVelocityWindow, ProfileSwitch)
{
    TfSVP& w = Create();
    bool singleEnabled = false;
    String caption;
    // The callback receives whether single SV is enabled and the caption to show.
    w.OnProfileSwitched = [&](bool enabled, const String& text) {
        singleEnabled = enabled;
        caption = text;
    };
    w.cUseSVP->Checked = true;  // no column
    EXPECT_FALSE(w.cUseSVP->Checked);
    EXPECT_TRUE(singleEnabled);
    EXPECT_EQ(caption, "Single SV Used");
    EXPECT_EQ(LastMessage().Text, "SVP Column is empty. Please load or create an SVP profile first.");

    // With a column present the box stays checked, and the caption follows the Turkish flag.
    w.mSVPColumn->Text = "1500.00\r\n";
    w.Turkish = true;
    w.cUseSVP->Checked = true;
    EXPECT_FALSE(singleEnabled);
    EXPECT_EQ(caption, "Ses Hızı Profili Devrede");
}

TEST_F(SoundVelocityWindow, IniSectionRoundTrip)
{
    {
        // The first window shows the defaults, changes them, and writes them through
        // FormCloseQuery. The block only scopes the reference, and the window lives on until the
        // next Create.
        TfSVP& w = Create();
        EXPECT_EQ(String(w.eSearchString->Text), "%*23s %lf,%lf");
        EXPECT_EQ(String(w.eMaxDepth->Text), "200");
        EXPECT_TRUE(w.rSVFirst->Checked);
        w.eSearchString->Text = "%lf;%lf";
        w.eMaxDepth->Text = "50";
        w.rDFirst->Checked = true;
        w.mSVPColumn->Text = "1500.00\r\n";
        w.cUseSVP->Checked = true;
        bool canClose = false;
        w.FormCloseQuery(&w, canClose);
        EXPECT_TRUE(canClose);
    }
    // The whole INI file is read back and searched for each key.
    const String ini = ReadBytes(std::string(VelmoraIniFileName()));
    EXPECT_NE(ini.find("[SVP]"), String::npos);
    EXPECT_NE(ini.find("cUseSVP=1"), String::npos);
    EXPECT_NE(ini.find("eSearchString=%lf;%lf"), String::npos);
    EXPECT_NE(ini.find("rDFirst=1"), String::npos);

    // No column file: the profile cannot be in use.
    TfSVP& w = Create();
    EXPECT_EQ(String(w.eSearchString->Text), "%lf;%lf");
    EXPECT_EQ(String(w.eMaxDepth->Text), "50");
    EXPECT_TRUE(w.rDFirst->Checked);
    EXPECT_FALSE(w.rSVFirst->Checked);
    EXPECT_FALSE(w.cUseSVP->Checked);
}

TEST_F(SoundVelocityWindow, SaveAndCloseWritesTheMemoFilesAndStartUpReadsThem)
{
    {
        TfSVP& w = Create();
        int saves = 0;
        // Save and close raises OnSaveProject once.
        w.OnSaveProject = [&](TObject*) { ++saves; };
        w.mRawSVData->Text = "raw\r\n";
        w.mRawSVExtracted->Text = "0,1500.000\r\n";
        w.mSortedAveragedSV->Text = "0,1500.000,1\r\n";
        w.mSVPColumn->Text = "1500.00\r\n";
        w.cUseSVP->Checked = true;
        w.BitBtn2Click(&w);
        EXPECT_EQ(saves, 1);
    }
    // Raw data and the column go to the program folder. The sorted and extracted memos go to the
    // day folder.
    EXPECT_NE(ReadBytes(IniFolder() / "mRawSVData.ini").find("raw"), std::string::npos);
    EXPECT_NE(ReadBytes(IniFolder() / "mSVPColumn.ini").find("1500.00"), std::string::npos);
    EXPECT_NE(ReadBytes(DayFile("mSortedAveragedSV.ini")).find("0,1500.000,1"), std::string::npos);
    EXPECT_NE(ReadBytes(DayFile("mRawSVExtracted.ini")).find("0,1500.000"), std::string::npos);

    // The day's file is read over the program folder's one, with the line ends it has.
    WriteBytes(DayFile("mSVPColumn.ini"), "1501.00\n");
    TfSVP& w = Create();
    // The day file's "\n" line ends come back unchanged.
    EXPECT_EQ(String(w.mSVPColumn->Text), "1501.00\n");
    EXPECT_EQ(String(w.mRawSVData->Text), "raw\r\n");
    EXPECT_TRUE(w.cUseSVP->Checked);
}

// Day files that users have from before: the main window's Save spelt them ".INI". Start-up reads the one
// written last of the two spellings.
TEST_F(SoundVelocityWindow, StartUpReadsTheOldSpellingOfTheDayFiles)
{
    const std::string now = DayFile("mSVPColumn.ini"), old = DayFile("mSVPColumn.INI");
    // This sets a file's write time the given number of seconds before now.
    const auto age = [](const std::string& file, int seconds) {
        std::filesystem::last_write_time(file, std::filesystem::file_time_type::clock::now() -
                                                   std::chrono::seconds(seconds));
    };
    const struct {
        const char* Name;
        int NowAge, OldAge;  // seconds; -1 for no file
        const char* Column;
    } cases[] = {
        {"only the old spelling", -1, 0, "1490.00\n"},
        {"the old spelling written last", 60, 0, "1490.00\n"},
        {"the new spelling written last", 0, 60, "1510.00\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Both files are removed so each case starts with only the files it writes. A missing file
        // is not an error.
        std::filesystem::remove(now);
        std::filesystem::remove(old);
        if (c.NowAge >= 0) {
            WriteBytes(now, "1510.00\n");
            age(now, c.NowAge);
        }
        // The old spelling is written in every case, holding the value that differs from the new
        // spelling's.
        WriteBytes(old, "1490.00\n");
        age(old, c.OldAge);
        // The previous window is destroyed before the new one reads the files.
        Window.reset();
        TfSVP& w = Create();
        EXPECT_EQ(String(w.mSVPColumn->Text), c.Column);
    }
}

TEST_F(SoundVelocityWindow, AutoDetectMenuItem)
{
    TfSVP& w = Create();
    // With no raw data, detection stops with a message.
    w.AutoDedetct1->Click();
    EXPECT_EQ(LastMessage().Text, "No data loaded. Please load a file first.");

    w.mRawSVData->Text = "Depth only\r\n1,2\r\n";
    w.AutoDedetct1->Click();
    // When no header names both columns, the search string and column order keep their defaults.
    EXPECT_EQ(LastMessage().Text,
              "Could not find header line with SV and Pressure/Depth columns.\nPlease set search string manually.");
    EXPECT_EQ(String(w.eSearchString->Text), "%*23s %lf,%lf");
    EXPECT_TRUE(w.rSVFirst->Checked);

    w.mRawSVData->Text = "Time,Depth,SV\r\n10:00,1.0,1500.0\r\n";
    w.AutoDedetct1->Click();
    // The comma delimiter skips column 1 with %*[^,]. Depth is in column 2 before SV in column 3,
    // so depth comes first.
    EXPECT_EQ(String(w.eSearchString->Text), "%*[^,],%lf,%lf");
    EXPECT_TRUE(w.rDFirst->Checked);
    EXPECT_EQ(LastMessage().Text, "Auto-detected format:\n- Header at line: 1\n- Delimiter: ,\n- SV column: 3\n"
                                  "- Pressure column: 2\n- Search string: %*[^,],%lf,%lf");
    // Step 1 with the detected string reads "1.0,1500.0" as "1,1500.000".
    w.bRawToSVVClick(&w);
    EXPECT_EQ(String(w.mRawSVExtracted->Text), "1,1500.000\r\n");

    // A header whose columns hold no numbers, or one field naming both: said so, nothing changes.
    for (const char* text : {"Time,Depth,SV\r\n10:00,deep,fast\r\n", "Time,SV/Depth\r\n10:00,1500\r\n",
                             "Time,Depth,SV\r\n"}) {
        SCOPED_TRACE(text);
        w.mRawSVData->Text = text;
        w.eSearchString->Text = "%lf,%lf";
        w.rSVFirst->Checked = true;
        w.AutoDedetct1->Click();
        EXPECT_EQ(LastMessage().Text, "Found the header line 1 but no SV and Pressure/Depth columns of numbers "
                                      "under it.\nPlease set search string manually.");
        EXPECT_EQ(String(w.eSearchString->Text), "%lf,%lf");
        EXPECT_TRUE(w.rSVFirst->Checked);
    }
}

// A search string that fails the shared check is refused where it is left and where step 1 would run it:
// a message, and the last accepted one comes back. The earlier stages stay as they were.
TEST_F(SoundVelocityWindow, SearchStringThatFailsTheCheckIsRefused)
{
    TfSVP& w = Create();
    w.eSearchString->Text = "%lf,%lf";
    // An accepted string shows no dialog and becomes the last accepted one.
    w.eSearchString->OnExit(w.eSearchString);
    EXPECT_TRUE(Answerer::Requests().empty());
    const String refusal = "The search string must read exactly two numbers with %lf and skip every other field "
                           "with %*. The previous search string is kept.";
    // These are refused: text conversion, three numbers, %n, %d and a trailing %. Each shows the
    // same refusal and restores "%lf,%lf".
    for (const char* bad : {"%s,%lf", "%lf,%lf,%lf", "%lf%n", "%d,%lf", "%lf,%"}) {
        SCOPED_TRACE(bad);
        w.eSearchString->Text = bad;
        w.eSearchString->OnExit(w.eSearchString);
        EXPECT_EQ(LastMessage().Text, refusal);
        EXPECT_EQ(String(w.eSearchString->Text), "%lf,%lf");
    }
    w.mRawSVData->Text = "1,1500\r\n";
    w.mRawSVExtracted->Text = "kept\r\n";
    w.eSearchString->Text = "%s%s";
    // Step 1 runs the same check. It aborts before writing, so the extracted memo keeps its text.
    EXPECT_THROW(w.bRawToSVVClick(&w), EAbort);
    EXPECT_EQ(LastMessage().Text, refusal);
    EXPECT_EQ(String(w.eSearchString->Text), "%lf,%lf");
    EXPECT_EQ(String(w.mRawSVExtracted->Text), "kept\r\n");
    w.rDFirst->Checked = true;
    // With the restored string and depth first, "1,1500" becomes "1,1500.000".
    w.bRawToSVVClick(&w);
    EXPECT_EQ(String(w.mRawSVExtracted->Text), "1,1500.000\r\n");
}

TEST_F(SoundVelocityWindow, LoadingARawFileEmptiesEveryStage)
{
    TfSVP& w = Create();
    for (TMemo* memo : {w.mRawSVData, w.mRawSVExtracted, w.mSortedAveragedSV, w.mSVPColumn})
        memo->Text = "old\r\n";
    // With no queued answer, the file dialog is cancelled and the click aborts.
    EXPECT_THROW(w.BitBtn1Click(&w), EAbort);  // cancelled: nothing changes
    EXPECT_EQ(String(w.mSVPColumn->Text), "old\r\n");
    EXPECT_EQ(LastMessage().Filter, "Sound Velocity File [*.*]|*.*");

    const auto raw = Folder / "cast";  // profiler files often have no extension
    WriteBytes(raw, "\xEF\xBB\xBF" "Depth,SV\n1,1500\n");
    // The queued answer picks the file as if chosen in the dialog.
    Answerer::QueueAnswer({mrOk, raw.string()});
    w.BitBtn1Click(&w);
    // The three leading bytes written before the header do not reach the memo.
    EXPECT_EQ(String(w.mRawSVData->Text), "Depth,SV\n1,1500\n");  // the file's own line ends
    for (TMemo* memo : {w.mRawSVExtracted, w.mSortedAveragedSV, w.mSVPColumn})
        EXPECT_EQ(memo->Lines->Count(), 0);
}

TEST_F(SoundVelocityWindow, MemosStretchWithTheWindow)
{
    TfSVP& w = Create();
    // The window opens at 703 by 369.
    EXPECT_EQ(w.ClientWidth, 703);
    EXPECT_EQ(w.ClientHeight, 369);
    const int narrow = w.mSVPColumn->Width;
    w.ClientWidth = 1003;
    w.ClientHeight = 569;
    // The column grows by 75 of the 300 pixels added. The column group and the save button keep an
    // 8-pixel margin on the right.
    EXPECT_EQ(w.mSVPColumn->Width, narrow + 75);
    EXPECT_EQ(w.gSVPColumn->Left + w.gSVPColumn->Width, 1003 - 8);
    EXPECT_EQ(w.bSaveClose->Left + w.bSaveClose->Width, 1003 - 8);
    EXPECT_GT(w.bSaveClose->Top, w.gSVPColumn->Top + w.gSVPColumn->Height);
    EXPECT_GE(w.cUseSVP->Top, w.bRawToSVV->Top + w.bRawToSVV->Height);
    EXPECT_LE(w.bSaveClose->Top + w.bSaveClose->Height, 569);
}

TEST_F(SoundVelocityWindow, GraphNeedsAveragedLines)
{
    TfSVP& w = Create();
    // With no averaged lines, the graph shows only a message.
    w.bGraphClick(&w);
    EXPECT_EQ(LastMessage().Text, "No data to graph. Please process SVP data first.");
}

} // namespace
