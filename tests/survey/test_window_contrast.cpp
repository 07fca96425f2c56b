// Every text of Velmora's main, realtime and theme windows reads on what is drawn behind it, in every style
// and in each colour the realtime window takes.
#include <string>

#include "tests/survey/VelmoraTesting.h"
#include "tests/survey/WindowShot.h"

#include "platform/vcl/TextContrast.h"
#include "platform/vcl/TextsOnBackgrounds.h"

namespace {

using survey_test::SaveWindowShot;

class WindowContrast : public survey_test::VelmoraTest {};

// Checks every text that TextsOnBackgrounds finds on the form against ReadableContrast; the
// message names style, state, control, text and both colours in hex, so a failure points at one
// control.
void ExpectReadable(TForm* form, const String& style, const char* state)
{
    for (const TextOnBackground& text : TextsOnBackgrounds(form)) {
        EXPECT_GE(text.Ratio, ReadableContrast)
            << style << ", " << state << ": " << form->Name << "." << text.Control->Name << " \""
            << text.Text << "\" colour " << std::hex << text.TextColor << " on " << text.Background;
    }
}

TEST(TextContrast, RatioOfTheGuidelines)
{
    // Black on white gives the largest ratio, 21, and equal colours give 1, the two ends of the
    // range.
    EXPECT_DOUBLE_EQ(ContrastRatio(clBlack, clWhite), 21.0);
    EXPECT_DOUBLE_EQ(ContrastRatio(clRed, clRed), 1.0);
    EXPECT_NEAR(ContrastRatio(clWhite, clRed), 4.0, 0.01);
    EXPECT_NEAR(ContrastRatio(clGreen, clRed), 1.28, 0.01);
    EXPECT_EQ(ReadableTextColor(clTeal, clRed), clBlack);
    EXPECT_EQ(ReadableTextColor(clWhite, clGreen), clWhite);
    EXPECT_EQ(ReadableTextColor(clNavy, 0x404040), clWhite);
}

TEST_F(WindowContrast, EveryTextReadsInEveryStyle)
{
    const std::vector<String> styles = TStyleManager::StyleNames();
    // The count pins the style list, so a style added or removed fails here before any contrast
    // check.
    ASSERT_EQ(styles.size(), 36u);
    Start();
    fRealtime->Show();
    fTheme->Show();
    for (const String& style : styles) {
        ASSERT_TRUE(TStyleManager::TrySetStyle(style));
        // Both states are checked because ShowRealtimeButton changes the main window's button for
        // running and stopped.
        for (const bool running : {false, true}) {
            FNav->ShowRealtimeButton(running);
            ExpectReadable(FNav, style, running ? "running" : "stopped");
        }
        // Each fill goes to both the GPS fill and DepthFrameHi before the check, so texts over
        // either must read on every colour.
        for (const TColor fill : {clWhite, clRed, clLime, clAqua, clYellow}) {
            fRealtime->ShowGPSFill(fill);
            fRealtime->DepthFrameHi->Color = fill;
            // std::to_string writes the fill as its decimal TColor value in the failure message.
            ExpectReadable(fRealtime, style, ("fill " + std::to_string(fill)).c_str());
        }
        ExpectReadable(fTheme, style, "shown");
        // Window shots are saved for these four styles only, with a red fill, each named by form
        // and style.
        if (style == "Windows" || style == "Light" || style == "Carbon" || style == "Metropolis UI Dark") {
            fRealtime->ShowGPSFill(clRed);
            for (TForm* form : std::initializer_list<TForm*>{FNav, fRealtime, fTheme})
                SaveWindowShot(form, (form->Name + " " + style).c_str());
        }
    }
}

} // namespace
