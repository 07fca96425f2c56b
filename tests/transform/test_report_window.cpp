// The calculation-details window: its save prompt on close, new and open, saves as rich text and as text,
// a failed save, and the report of an estimate saved and read by a text converter.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "platform/vcl/FileWrite.h"
#include "tests/support/RunCommand.h"
#include "tests/transform/FitTabTesting.h"
#include "transform/uFormEnterData.h"

namespace transform_test {

namespace {

class ReportWindow : public FitTabs {
protected:
    void SetUp() override
    {
        FitTabs::SetUp();
        Window = new TFormOutput(GeoForm);
        for (const char* line : {"TITLE", "", "No\tX\tY\t", "P1\t1.000\t2.000"})
            Window->HelmertMemo->Lines->Add(line);
        Window->Show(); // marks the text unsaved
    }
    void TearDown() override
    {
        delete Window;
        FitTabs::TearDown();
    }
    std::vector<String> Lines() const
    {
        std::vector<String> lines;
        for (int i = 0; i < Window->HelmertMemo->Lines->Count(); ++i)
            lines.push_back(Window->HelmertMemo->Lines->Strings(i));
        return lines;
    }
    // Answers the next save dialog with a file of the scratch folder and a filter.
    void ChooseFile(const std::string& name, int filterIndex = 1)
    {
        TDialogAnswer answer{mrOk, Folder->File(name)};
        answer.FilterIndex = filterIndex;
        Answerer::QueueAnswer(answer);
    }
    const std::vector<String> Text = {"TITLE", "", "No\tX\tY\t", "P1\t1.000\t2.000"};
    TFormOutput* Window = nullptr;
};

TEST_F(ReportWindow, ClosePromptCancelNoAndYes)
{
    EXPECT_TRUE(Window->HelmertMemo->Modified);
    Answerer::QueueAnswer({mrCancel});
    EXPECT_FALSE(Window->CloseQuery());
    const TDialogRequest& prompt = Answerer::Requests().back();
    EXPECT_EQ(prompt.Text, "The data will be lost. Save it now?");
    EXPECT_EQ(prompt.Buttons, mbYesNoCancel);
    EXPECT_EQ(prompt.Type, mtWarning);
    EXPECT_EQ(Lines(), Text);

    // Yes, then the save dialog cancelled: nothing is saved and the window stays.
    Answerer::QueueAnswer({mrYes});
    Answerer::QueueAnswer({mrCancel});
    EXPECT_FALSE(Window->CloseQuery());
    EXPECT_EQ(Answerer::Requests().back().Kind, TDialogKind::SaveFile);
    EXPECT_EQ(Answerer::Requests().back().Filter, "Rich Text Files (*.RTF)|*.RTF|Text Files (*.TXT)|*.TXT");
    EXPECT_EQ(Answerer::Requests().back().DefaultExt, "rtf");

    // Yes and a file: saved, and the window may close.
    Answerer::QueueAnswer({mrYes});
    ChooseFile("closing.rtf");
    EXPECT_TRUE(Window->CloseQuery());
    EXPECT_EQ(ReadBytes(Folder->File("closing.rtf")).rfind("{\\rtf1", 0), 0u);
    EXPECT_FALSE(Window->HelmertMemo->Modified);

    // Saved text: "New" and a close ask nothing.
    const size_t asked = Answerer::Requests().size();
    Window->New1->Click();
    EXPECT_TRUE(Window->CloseQuery());
    EXPECT_EQ(Answerer::Requests().size(), asked);
    EXPECT_EQ(Lines(), Text);

    // No empties the text.
    Window->HelmertMemo->Modified = true;
    Answerer::QueueAnswer({mrNo});
    EXPECT_TRUE(Window->CloseQuery());
    EXPECT_TRUE(Lines().empty());
}

TEST_F(ReportWindow, RichTextAndTextSaves)
{
    ChooseFile("report.rtf");
    Window->SaveButton->Click();
    const std::string rtf = ReadBytes(Folder->File("report.rtf"));
    EXPECT_EQ(rtf.rfind("{\\rtf1", 0), 0u);
    EXPECT_FALSE(Window->HelmertMemo->Modified);

    // The text filter, or a ".txt" name under either filter, gives plain text with its tabs.
    const std::string plain = "TITLE\r\n\r\nNo\tX\tY\t\r\nP1\t1.000\t2.000\r\n";
    ChooseFile("filter.rtf", 2);
    Window->FileSaveAs->Click();
    EXPECT_EQ(ReadBytes(Folder->File("filter.rtf")), plain);
    ChooseFile("named.TXT", 1);
    Window->FileSaveAs->Click();
    EXPECT_EQ(ReadBytes(Folder->File("named.TXT")), plain);
    // The mode is only for that save.
    ChooseFile("again.rtf");
    Window->FileSaveAs->Click();
    EXPECT_EQ(ReadBytes(Folder->File("again.rtf")), rtf);

    // Opening asks first while the text is unsaved; Cancel opens nothing.
    Window->HelmertMemo->Lines->Add("more");
    Window->HelmertMemo->Modified = true;
    Answerer::QueueAnswer({mrCancel});
    Window->OpenButton->Click();
    EXPECT_EQ(Answerer::Requests().back().Text, "The data will be lost. Save it now?");
    EXPECT_EQ(Lines().back(), "more");
    Answerer::QueueAnswer({mrNo});
    Answerer::QueueAnswer({mrOk, Folder->File("report.rtf")});
    Window->FileOpen->Click();
    EXPECT_EQ(Lines(), Text);
    EXPECT_FALSE(Window->HelmertMemo->Modified);
    EXPECT_FALSE(Window->HelmertMemo->ReadOnly);
}

TEST_F(ReportWindow, FailedSaveIsReportedKeepsTheFileAndTheWindow)
{
    WriteBytes(Folder->File("old.rtf"), "the report of yesterday");
    Answerer::QueueAnswer({mrYes});
    ChooseFile("old.rtf");
    SimulateDiskFull(16);
    const bool closed = Window->CloseQuery();
    SimulateDiskFull(-1);
    EXPECT_FALSE(closed);
    EXPECT_NE(Messages().back().find("old.rtf"), String::npos) << Messages().back();
    EXPECT_EQ(ReadBytes(Folder->File("old.rtf")), "the report of yesterday");
    EXPECT_TRUE(Window->HelmertMemo->Modified);
    EXPECT_EQ(Lines(), Text);
}

// An estimate's report saved as rich text: a text converter shows every line with its tabs.
TEST_F(FitTabs, SavedReportReadsLineForLineInUnrtf)
{
    XQM_SKIP_WITHOUT_TOOL(RunCommand("command -v unrtf >/dev/null").second == 0, "unrtf");
    const String file = Folder->File("affine.rtf");
    std::vector<String> shown;
    Answer = nullptr;
    Answerer::SetResponder([&](const TDialogRequest& request) -> TDialogAnswer {
        if (auto* report = dynamic_cast<TFormOutput*>(request.Form)) {
            for (int i = 0; i < report->HelmertMemo->Lines->Count(); ++i)
                shown.push_back(report->HelmertMemo->Lines->Strings(i));
            Answerer::QueueAnswer({mrOk, file});
            report->SaveButton->Click();
            return {mrCancel};
        }
        return Answerer::CancelAnswer(request);
    });
    Fill(GeoForm->AffineGr, {{"K1", "1012.345", "2034.567", "512418.214", "4432015.871"},
                             {"K2", "1987.210", "2110.004", "513392.061", "4432117.523"},
                             {"K3", "2450.880", "2960.315", "513839.480", "4432984.142"},
                             {"K4", "1530.002", "3405.770", "512909.904", "4433409.662"}});
    GeoForm->SpeedButton17->Click();
    ASSERT_GT(shown.size(), 20u);
    const auto [text, status] = RunCommand("unrtf --text '" + file + "' 2>/dev/null");
    ASSERT_EQ(status, 0);
    const std::string rule = "-----------------\n";
    const size_t start = text.find(rule);
    ASSERT_NE(start, std::string::npos) << text;
    std::string expected;
    for (const String& line : shown)
        expected += line + "\n";
    EXPECT_EQ(text.substr(start + rule.size()), expected);
}

} // namespace

namespace {

// The two windows drawn as the user sees them; with XQM_RENDER_DIR set the pictures are kept there.
// A report of 30 lines shows whole: the window grows from its designed 485 x 236 for the lines it holds.
TEST_F(ReportWindow, OpensLargeEnoughForTheWholeReport)
{
    Window->Hide();
    Window->HelmertMemo->Lines->Clear();
    for (int i = 1; i <= 30; ++i)
        Window->HelmertMemo->Lines->Add("P" + IntToStr(i) + "\t4512345.6789\t512345.6789\t4512345.6789\t512345.6789");
    Window->Show();
    TBitmap measure;
    measure.Canvas->Font->Assign(*Window->HelmertMemo->Font);
    EXPECT_GE(Window->HelmertMemo->Height, 30 * measure.Canvas->TextHeight("Ag"));
    EXPECT_GE(Window->HelmertMemo->Width, 4 * 80 + measure.Canvas->TextWidth("512345.6789"));
    const TRect work = Screen->WorkAreaRect();
    EXPECT_LE(Window->Height, work.Height());
}

// Many lines of one form are measured once for the window's size: a later line of that form with wider
// characters (digits, letters, a sign) must still show whole, and the window is not made wider than the widest
// line asks for, beyond the spread of the digits' widths.
TEST_F(ReportWindow, WidthFollowsTheWidestLineOfManyAlike)
{
    struct TCase {
        const char* Name;
        std::vector<String> Lines; // the first line is repeated before the others
    };
    const std::vector<TCase> cases = {
        {"digits",
         {"P1\t111.1111\t111.1111\t111.1111\t111.1111\t1111111.1111",
          "P8\t888.8888\t888.8888\t888.8888\t888.8888\t8888888.8888"}},
        {"letters", {"iiii\tiiii\tiiii\tiiii\tiiii\tiiiiiiiiiiii", "WWWW\tWWWW\tWWWW\tWWWW\tWWWW\tWWWWWWWWWWWW"}},
        {"signs", {"P1\t1.5\t1.5\t1.5\t1.5\t1.5\t11.25", "P1\t-1.5\t-1.5\t-1.5\t-1.5\t-1.5\t-11.25"}},
    };
    TBitmap measure;
    measure.Canvas->Font->Assign(*Window->HelmertMemo->Font);
    int narrowDigit = INT_MAX, wideDigit = 0;
    for (char digit = '0'; digit <= '9'; ++digit) {
        narrowDigit = std::min(narrowDigit, measure.Canvas->TextWidth(String(1, digit)));
        wideDigit = std::max(wideDigit, measure.Canvas->TextWidth(String(1, digit)));
    }
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Window->Hide();
        Window->HelmertMemo->Lines->Clear();
        for (int i = 0; i < 50; ++i)
            Window->HelmertMemo->Lines->Add(c.Lines.front());
        int widest = 0, digits = 0;
        for (const String& line : c.Lines) {
            Window->HelmertMemo->Lines->Add(line);
            // Each cell's own width, its tab running on to the next stop of 80 pixels.
            int x = 0;
            size_t start = 0;
            for (size_t tab; (tab = line.find('\t', start)) != String::npos; start = tab + 1)
                x = (x + measure.Canvas->TextWidth(line.substr(start, tab - start))) / 80 * 80 + 80;
            x += measure.Canvas->TextWidth(line.substr(start));
            if (x > widest) {
                widest = x;
                digits = int(std::count_if(line.begin(), line.end(), [](char ch) { return ch >= '0' && ch <= '9'; }));
            }
        }
        Window->Show();
        EXPECT_GE(Window->HelmertMemo->Width, widest);
        EXPECT_LE(Window->HelmertMemo->Width, widest + 32 + digits * (wideDigit - narrowDigit));
    }
}

// A long report measured ahead, a slice of lines at a time with the messages free to run between slices, sizes
// the window as one measured when it shows; measuring that was broken off leaves the window to measure the lines
// when it shows.
TEST_F(ReportWindow, ReportMeasuredInSlicesSizesTheWindowAsOneMeasuredAtOnce)
{
    Window->Hide();
    Window->HelmertMemo->Lines->Clear();
    // The widest line among the last ones, past the first slices.
    for (int i = 1; i <= 20000; ++i)
        Window->HelmertMemo->Lines->Add("P" + IntToStr(i) + "\t" + String(size_t(i / 200), '8') + "\t1.5");
    Window->Show();
    const int width = Window->ClientWidth, height = Window->ClientHeight;
    ASSERT_GT(width, 485);

    struct Case {
        const char* name;
        int stopAfter; // slices; 0: measured to the end
        bool measured;
    };
    for (const Case& c : {Case{"whole", 0, true}, Case{"broken off", 1, false}}) {
        SCOPED_TRACE(c.name);
        Window->Hide();
        Window->ClientWidth = 485;
        Window->ClientHeight = 236;
        std::vector<int> slices;
        EXPECT_EQ(Window->MeasureReport([&](int done) {
            slices.push_back(done);
            Application->ProcessMessages();
            return c.stopAfter == 0 || int(slices.size()) < c.stopAfter;
        }),
                  c.measured);
        EXPECT_EQ(slices.size(), c.measured ? size_t(20000 / 8192) : size_t(c.stopAfter));
        EXPECT_EQ(slices.front(), 8192);
        Window->Show();
        EXPECT_EQ(Window->ClientWidth, width);
        EXPECT_EQ(Window->ClientHeight, height);
    }
}

TEST_F(ReportWindow, ReportAndNewDatumWindowsDraw)
{
    auto* enterData = new TFormEnterData(GeoForm);
    enterData->Show();
    const char* keep = std::getenv("XQM_RENDER_DIR");
    for (TForm* window : std::initializer_list<TForm*>{Window, enterData}) {
        Application->ProcessMessages();
        std::unique_ptr<TBitmap> image(window->GetFormImage());
        EXPECT_GE(image->Width, window->ClientWidth.Get());
        if (keep)
            image->SaveToFile(String(keep) + "/zentova-" + (window == Window ? "report" : "new-datum") + ".png");
    }
    delete enterData;
}

} // namespace

} // namespace transform_test
