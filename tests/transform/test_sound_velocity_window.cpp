// The sound velocity profile window: its design, the profile load, "Check Data" and "Close".
#include <memory>

#include <gtest/gtest.h>

#include "platform/vcl/Application.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/TextContrast.h"
#include "platform/vcl/Themes.h"
#include "tests/transform/TransformTesting.h"
#include "transform/SVP.h"

namespace transform_test {

namespace {

class ProfileWindow : public testing::Test {
protected:
    void SetUp() override
    {
        Application->Initialize();
        Answerer::UseScript();
        Window = std::make_unique<TfSV>(nullptr);
    }

    std::vector<String> Lines() const
    {
        std::vector<String> lines;
        for (int i = 0; i < Window->mSVP->Lines->Count(); ++i)
            lines.push_back(Window->mSVP->Lines->Strings(i));
        return lines;
    }

    std::unique_ptr<TfSV> Window;
};

TEST_F(ProfileWindow, StartsWithItsDesign)
{
    EXPECT_EQ(Window->Caption, "Sound Velocity Profile");
    EXPECT_EQ(Window->ClientWidth, 279);
    EXPECT_EQ(Window->ClientHeight, 538);
    EXPECT_EQ(Window->SpeedButton55->Caption, "Load D,SV");
    EXPECT_EQ(Window->Button1->Caption, "Check Data");
    EXPECT_EQ(Window->Memo1->Lines->Strings(0), "0\t1485.84");
    EXPECT_EQ(Window->Memo1->Lines->Count(), 10);
    // The format help is text to read and copy, wrapped inside the window: no line is cut at its edge.
    EXPECT_TRUE(Window->Memo1->Enabled);
    EXPECT_TRUE(Window->Memo1->ReadOnly);
    EXPECT_TRUE(Window->Memo1->WordWrap);
    EXPECT_EQ(Window->mSVP->Lines->Count(), 0);
}

// The format help reads in every style: its darkest or lightest pixel against its background.
TEST_F(ProfileWindow, FormatHelpReadsInEveryStyle)
{
    Window->Show();
    TMemo* help = Window->Memo1;
    std::string unreadable;
    for (const String& style : TStyleManager::StyleNames()) {
        ASSERT_TRUE(TStyleManager::TrySetStyle(style));
        Application->ProcessMessages();
        const std::unique_ptr<TBitmap> image(Window->GetFormImage());
        const int top = image->Height - Window->ClientHeight + help->Top;
        // Below the last line, inside the frame: the memo's background.
        const TColor background = image->Canvas->Pixels[help->Left + help->Width / 2][top + help->Height - 8];
        TColor text = background;
        for (int y = top + 4; y < top + help->Height / 2; ++y)
            for (int x = help->Left + 4; x < help->Left + help->Width / 2; ++x)
                if (const TColor c = image->Canvas->Pixels[x][y]; ContrastRatio(c, background) > ContrastRatio(text, background))
                    text = c;
        if (ContrastRatio(text, background) < ReadableContrast)
            unreadable += String(style) + " " + std::to_string(ContrastRatio(text, background)) + "; ";
    }
    TStyleManager::TrySetStyle(TStyleManager::StyleNames().front());
    EXPECT_EQ(unreadable, "");
}

// Each check: the profile, the one message, and the lines left (lines that do not scan go, also when a later
// line stops the check).
TEST_F(ProfileWindow, CheckData)
{
    struct Case {
        const char* name;
        std::vector<String> profile;
        const char* message;
        std::vector<String> left;
    };
    const Case cases[] = {
        {"a metre missing", {"0 1500", "1 1501", "3 1502"}, "Depth 2m missing", {"0 1500", "1 1501", "3 1502"}},
        {"header and blank lines", {"Depth SV", "", "0 1500", "1\t1500.5", " "}, "All looking good.",
         {"0 1500", "1\t1500.5"}},
        {"the limits pass", {"0 1300", "1 1600", "2 1300.0"}, "All looking good.", {"0 1300", "1 1600", "2 1300.0"}},
        {"below the range", {"0 1500", "1 1299.9"}, "Check sound velocity at depth 1m.", {"0 1500", "1 1299.9"}},
        {"above the range", {"0 1600.1"}, "Check sound velocity at depth 0m.", {"0 1600.1"}},
        {"removed before the stop", {"x", "0 1500", "y", "2 1500", "z"}, "Depth 1m missing", {"0 1500", "2 1500", "z"}},
        {"empty", {}, "All looking good.", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Answerer::UseScript();
        Window->mSVP->Lines->Clear();
        for (const String& line : c.profile)
            Window->mSVP->Lines->Add(line);
        Window->Button1->Click();
        ASSERT_EQ(Answerer::Requests().size(), 1u);
        EXPECT_EQ(Answerer::Requests()[0].Text, c.message);
        EXPECT_EQ(Lines(), c.left);
    }
}

TEST_F(ProfileWindow, LoadReplacesTheProfileAndCloseHidesTheWindow)
{
    const ScratchFolder folder;
    WriteBytes(folder.File("profile.txt"), "0 1480.5\r\n1 1481.0\r\n");
    Window->mSVP->Lines->Add("old");
    Answerer::QueueAnswer({mrOk, folder.File("profile.txt")});
    Window->SpeedButton55->Click();
    EXPECT_EQ(Answerer::Requests().back().Caption, "GPS LOG FILE");
    EXPECT_EQ(Lines(), (std::vector<String>{"0 1480.5", "1 1481.0"}));
    Window->SpeedButton55->Click(); // cancelled
    EXPECT_EQ(Window->mSVP->Lines->Count(), 2);

    Window->Show();
    Window->Close->Click();
    EXPECT_FALSE(Window->Visible);
    EXPECT_EQ(Window->mSVP->Lines->Count(), 2);
}

// With XQM_RENDER_DIR set the picture is kept there to be looked at.
TEST_F(ProfileWindow, Draws)
{
    Window->mSVP->Lines->Add("0\t1500.00");
    Window->Show();
    Application->ProcessMessages();
    std::unique_ptr<TBitmap> image(Window->GetFormImage());
    EXPECT_GE(image->Width, 279);
    if (const char* keep = std::getenv("XQM_RENDER_DIR"))
        image->SaveToFile(String(keep) + "/zentova-sound-velocity.png");
}

} // namespace

} // namespace transform_test
