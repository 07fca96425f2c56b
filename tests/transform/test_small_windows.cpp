// The precision, TM parameter, clipboard and progress windows.
#include <stdexcept>

#include <gtest/gtest.h>

#include "geodesy/Dms.h"
#include "geodesy/Ecef.h"
#include "geodesy/EngineSettings.h"
#include "platform/vcl/UserInput.h"
#include "tests/transform/TransformTesting.h"
#include "transform/ProgressLoop.h"

namespace transform_test {

namespace {

TEST_F(ZentovaWindows, PrecisionWindowStartsWithItsDesignValues)
{
    // The four rows pair each edit with the up-down that drives it; comparing Position as text
    // against the edit shows both start in step, each within 0 to 10.
    EXPECT_EQ(FormUnits->Caption, "Units");
    struct Row {
        TEdit* edit;
        TUpDown* upDown;
        const char* text;
    };
    for (const Row& row : {Row{FormUnits->UDist, FormUnits->UpDown1, "3"}, Row{FormUnits->UDeg, FormUnits->UpDown2, "8"},
                           Row{FormUnits->UMin, FormUnits->UpDown3, "6"}, Row{FormUnits->USec, FormUnits->UpDown4, "4"}}) {
        EXPECT_EQ(row.edit->Text, row.text);
        EXPECT_EQ(row.upDown->Associate, row.edit);
        EXPECT_EQ(row.upDown->Min, 0);
        EXPECT_EQ(row.upDown->Max, 10);
        EXPECT_EQ(IntToStr(row.upDown->Position), row.text);
    }
}

// The tool window closes from its own button and keeps its values; Escape is that button too.
TEST_F(ZentovaWindows, PrecisionWindowClosesFromItsButton)
{
    // Shown first, so a hidden window after the click proves the button hid it rather than it
    // never showing.
    FormUnits->Show();
    FormUnits->UDist->Text = "5";
    FormUnits->bClose->Click();
    EXPECT_FALSE(FormUnits->Visible);
    EXPECT_EQ(FormUnits->UDist->Text, "5");
    EXPECT_TRUE(FormUnits->bClose->Cancel);
}

// The engine reads the edits at every call: a change shows in the next result, a bad text fails the call.
TEST_F(ZentovaWindows, EngineFollowsThePrecisionEdits)
{
    // The point (a, 0, 0) lies on the equator at the prime meridian, so latitude, longitude and
    // height are all zero, and only the digits vary: 8 decimals for degrees and 3 for the
    // distance, from the design values.
    const long double a = 6378137, f = 1 / 298.257223563L;
    EXPECT_EQ(EcefToGeodetic(a, 0, 0, a, f), "0.00000000\t0.00000000\t0.000");
    FormUnits->UDeg->Text = "4";
    FormUnits->UDist->Text = "1";
    EXPECT_EQ(EcefToGeodetic(a, 0, 0, a, f), "0.0000\t0.0000\t0.0");
    // One step up raises 4 to 5 and writes it into the edit, so the next call already uses 5
    // decimals with no other refresh.
    FormUnits->UpDown2->Step(btNext);
    EXPECT_EQ(FormUnits->UDeg->Text, "5");
    EXPECT_EQ(EcefToGeodetic(a, 0, 0, a, f), "0.00000\t0.00000\t0.0");

    FormUnits->UMin->Text = "2";
    FormUnits->USec->Text = "0";
    // 30.5 degrees is 30 degrees 30 minutes; minutes take 2 decimals from UMin, and seconds take
    // none because USec is 0.
    EXPECT_EQ(FormatDms(30.5L, "DM"), "30  30.00");
    EXPECT_EQ(FormatDms(30.5L, "DMS"), "30  30  0");

    // A text that gives no number of decimals the writer takes stops the call with the edit and the reason.
    FormUnits->UDeg->Text = "18";
    // 18 is the largest accepted value; the distance stays at the 1 decimal set above.
    EXPECT_EQ(EcefToGeodetic(a, 0, 0, a, f), "0.000000000000000000\t0.000000000000000000\t0.0");
    const String number = "is not a number.";
    const String range = "is not a whole number from 0 to 18.";
    // An empty reason marks a text that is accepted: "8 " with a trailing space reads as 8, while
    // "3.5" counts as out of range and "1e999" as not a number.
    for (const auto& [text, reason] : {std::pair{"four", number}, std::pair{"", number}, std::pair{"8 ", String()},
                                       std::pair{"-1", range}, std::pair{"19", range}, std::pair{"3.5", range},
                                       std::pair{"1e999", number}}) {
        SCOPED_TRACE(text);
        FormUnits->UDeg->Text = text;
        if (reason.empty()) {
            EXPECT_EQ(DegreeDecimals(), 8);
            continue;
        }
        try {
            EcefToGeodetic(a, 0, 0, a, f);
            ADD_FAILURE() << "the decimals were taken";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message, String("Units: Degrees \"") + text + "\" " + reason +
                                     "\nMend it in the Units window (Settings > Output Presicion...).");
        }
    }
}

TEST_F(ZentovaWindows, FreeingThePrecisionWindowBringsBackTheEngineDefaults)
{
    FormUnits->UDeg->Text = "2";
    EXPECT_EQ(DegreeDecimals(), 2);
    // Nulling the pointer after the delete keeps any later use from reaching the freed window; the
    // engine then reports 8 and 3, the same as the edits' design values.
    delete FormUnits;
    FormUnits = nullptr;
    EXPECT_EQ(DegreeDecimals(), 8);
    EXPECT_EQ(DistanceDecimals(), 3);
}

TEST_F(ZentovaWindows, TmWindowCaptionFollowsItsEdits)
{
    EXPECT_EQ(fTMParameters->Caption, "TM Parameters");
    // The caption joins each edit's text after its label; with every edit emptied, the labels
    // remain with nothing after their colons.
    EXPECT_EQ(fTMParameters->ParameterCaption(), "CM:51 RL:0 SF:1 FE:9500000 FN:0 (Click to Edit)");
    for (TEdit* edit : {fTMParameters->CM, fTMParameters->RL, fTMParameters->SF, fTMParameters->FE, fTMParameters->FN})
        edit->Text = "";
    EXPECT_EQ(fTMParameters->ParameterCaption(), "CM: RL: SF: FE: FN: (Click to Edit)");
}

TEST_F(ZentovaWindows, ClipboardWindowDismissHidesItAndKeepsTheValues)
{
    EXPECT_EQ(fc->Caption, "Zentova Clipboard");
    EXPECT_EQ(fc->BitBtn1->Caption, "Dismiss");
    for (TEdit* edit : {fc->Edit1, fc->Edit2, fc->Edit3})
        EXPECT_EQ(edit->Text, "");
    fc->Show();
    fc->Edit1->Text = "4500000.125";
    // Dismiss only hides the window, so the typed value is still there when it shows again.
    fc->BitBtn1->Click();
    EXPECT_FALSE(fc->Visible);
    EXPECT_EQ(fc->Edit1->Text, "4500000.125");
}

// Escape, typed in one of their edits, closes the windows that have only a closing button or none; the values
// stay.
TEST_F(ZentovaWindows, EscapeClosesTheSmallWindows)
{
    const struct {
        TForm* window;
        TEdit* edit;
    } cases[] = {{FormUnits, FormUnits->UDist}, {fc, fc->Edit1}, {fTMParameters, fTMParameters->CM}};
    // For each window, the edit has focus before Escape so the key reaches that window, and the
    // typed text must survive the close.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.window->Caption));
        c.window->Show();
        c.edit->SetFocus();
        c.edit->Text = "12";
        UserPresses(c.edit, "Esc");
        EXPECT_FALSE(c.window->Visible);
        EXPECT_EQ(c.edit->Text, "12");
    }
    EXPECT_TRUE(fd->BitBtn1->Cancel);
}

TEST(ProgressLoop, StepsAboutAHundredTimes)
{
    struct Case {
        int items, step;
    };
    // Every case fits items / 100 + 1, so a loop moves the bar about a hundred times whatever its
    // length, and an empty loop still gets a step of 1.
    for (const Case c : {Case{0, 1}, Case{99, 1}, Case{100, 2}, Case{250, 3}, Case{10000, 101}})
        EXPECT_EQ(TProgressLoop::StepOf(c.items), c.step) << c.items;
}

TEST_F(ZentovaWindows, ProgressLoopMovesTheBarAtItsStepsAndHidesTheWindow)
{
    TProgressBar* bar = fProgressBar->progbar;
    EXPECT_EQ(bar->Width, 406);
    EXPECT_EQ(bar->Height, 24);
    {
        // The inner block ends the loop object before the visibility check below, so that check
        // sees what ending the loop does to the window.
        TProgressLoop progress(250);
        EXPECT_TRUE(fProgressBar->Visible);
        EXPECT_EQ(bar->Min, 0);
        EXPECT_EQ(bar->Max, 250);
        std::vector<int> moves;
        for (int i = 1; i <= 250; ++i) {
            const int before = bar->Position;
            progress.ItemDone(i);
            if (bar->Position != before)
                moves.push_back(bar->Position);
        }
        // With 250 items the step is 3, so the bar moves at 3, 6, … 249: 249 / 3 gives 83 moves,
        // and 250 itself is never a move.
        ASSERT_EQ(moves.size(), 83u);
        EXPECT_EQ(moves[0], 3);
        EXPECT_EQ(moves[1], 6);
        EXPECT_EQ(moves.back(), 249);
        progress.ResetBar();
        EXPECT_EQ(bar->Position, 0);
    }
    EXPECT_FALSE(fProgressBar->Visible);

    // A loop that fails hides the window too.
    EXPECT_THROW(
        {
            TProgressLoop progress(10);
            progress.ItemDone(1);
            throw std::runtime_error("row 2 is not a number");
        },
        std::runtime_error);
    // The throw leaves the block while the loop is still under way, so the window must be hidden
    // by the loop object's end during unwinding.
    EXPECT_FALSE(fProgressBar->Visible);
}

} // namespace

} // namespace transform_test
