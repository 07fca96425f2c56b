// The screenshot timer on a faked desktop: monitor layouts and their file names, the pictures' size, the
// interval from the settings file, repeated ticks, and failures said once while the timer goes on.
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/os/ScreenCapture.h"
#include "tests/surveycore/FullDisk.h"
#include "tests/survey/VelmoraTesting.h"

namespace {

namespace fs = std::filesystem;

class NavigationScreenshots : public survey_test::VelmoraTest {
protected:
    void TearDown() override
    {
        SetScreenSource({});
        VelmoraTest::TearDown();
    }

    // A desktop of these monitors, each painted in one colour.
    void FakeDesktop(std::vector<TRect> monitors, bool readable = true)
    {
        SetScreenSource({[monitors] { return monitors; },
                         [readable](const TRect&, TBitmap& bitmap) {
                             bitmap.Canvas->Brush->Color = clTeal;
                             bitmap.Canvas->FillRect(TRect(0, 0, bitmap.Width, bitmap.Height));
                             return readable;
                         }});
    }
    std::string Folder() const { return std::string(DataPaths.DayFolder) + "PNG/"; }
    std::set<std::string> Files() const
    {
        std::set<std::string> names;
        if (fs::exists(Folder()))
            for (const auto& entry : fs::directory_iterator(Folder()))
                names.insert(entry.path().filename().string());
        return names;
    }
    void Tick() { FNav->tScreenshot->OnTimer(FNav->tScreenshot); }
};

TEST_F(NavigationScreenshots, MonitorLayoutsNameTheirFiles)
{
    Start();
    struct Case {
        const char* layout;
        std::vector<TRect> monitors;
        std::set<std::string> names;
    };
    const auto name = [](const char* monitor) { return std::string("JXQ 2025-03-07 142305 ") + monitor + ".png"; };
    const std::vector<Case> cases{
        {"one", {{0, 0, 64, 48}}, {name("Primary")}},
        {"side by side", {{0, 0, 64, 48}, {64, 0, 128, 48}}, {name("Left"), name("Right")}},
        {"three in a row", {{64, 0, 128, 48}, {0, 0, 64, 48}, {128, 0, 192, 48}},
         {name("Left"), name("Middle"), name("Right")}},
        {"stacked", {{0, 48, 64, 96}, {0, 0, 64, 48}}, {name("Top"), name("Bottom")}},
        {"offset both ways", {{0, 0, 64, 48}, {64, 30, 128, 78}}, {name("Left"), name("Right")}},
        {"mirrored", {{0, 0, 64, 48}, {0, 0, 64, 48}}, {name("Monitor1"), name("Monitor2")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        fs::remove_all(Folder());
        FakeDesktop(c.monitors);
        Tick();
        EXPECT_EQ(Files(), c.names);
    }
}

TEST_F(NavigationScreenshots, PictureHasTheMonitorsSizeAndTicksInOneSecondShareTheirFiles)
{
    Start();
    FakeDesktop({{0, 0, 64, 48}, {-1280, 100, 0, 1124}});
    Tick();
    Tick();
    EXPECT_EQ(Files().size(), 2u);
    TPngImage png;
    ASSERT_TRUE(png.LoadFromFile(Folder() + "JXQ 2025-03-07 142305 Left.png"));
    EXPECT_EQ(png.Width(), 1280);
    EXPECT_EQ(png.Height(), 1024);
    TBitmap picture;
    png.AssignTo(&picture);
    EXPECT_EQ(TColor(picture.Canvas->Pixels[10][10]), clTeal);
}

TEST_F(NavigationScreenshots, IntervalComesFromTheSettingsFile)
{
    struct Case {
        const char* stored;
        bool enabled;
        unsigned interval;
    };
    for (const Case& c : {Case{nullptr, true, 60000}, Case{"5", true, 5000}, Case{"0", false, 0},
                          Case{"-3", false, 0}}) {
        SCOPED_TRACE(c.stored ? c.stored : "missing");
        if (c.stored)
            Ini().WriteString("SCREENSHOT", "Interval", c.stored);
        Start();
        EXPECT_EQ(FNav->tScreenshot->Enabled, c.enabled);
        if (c.enabled) {
            EXPECT_EQ(FNav->tScreenshot->Interval, c.interval);
        }
        FreeForms();
    }
}

// A desktop that cannot be read or a folder that cannot be made is said once; the timer runs on and a
// later failure after a good tick is said again.
TEST_F(NavigationScreenshots, FailuresAreSaidOnceAndTheTimerGoesOn)
{
    Start();
    const auto messages = [] { return FMsg->Msg->Lines->Count(); };
    const int before = messages();
    FakeDesktop({{0, 0, 64, 48}}, false);
    Tick();
    Tick();
    EXPECT_EQ(messages(), before + 1);
    EXPECT_TRUE(FNav->tScreenshot->Enabled);
    EXPECT_TRUE(Files().empty());

    FakeDesktop({{0, 0, 64, 48}});
    Tick();
    EXPECT_EQ(Files().size(), 1u);

    fs::remove_all(Folder());
    survey_test::WriteBytes(Folder().substr(0, Folder().size() - 1), "a file where the folder should be");
    Tick();
    Tick();
    EXPECT_EQ(messages(), before + 2);
    const String said = FMsg->Msg->Lines->Strings(messages() - 1);
    EXPECT_NE(said.find("could not be made: Not a directory."), std::string::npos) << said;
}

// A picture that cannot be written is said with its file and the system's reason, once while it lasts
// although each tick's file has a new name; the pictures come again when there is room.
TEST_F(NavigationScreenshots, FullDiskIsSaidWithTheFileAndTheReason)
{
    Start();
    FakeDesktop({{0, 0, 64, 48}});
    const auto messages = [] { return FMsg->Msg->Lines->Count(); };
    const int before = messages();
    {
        survey_test::TFullDisk disk(Folder());
        disk.Fill();
        Tick();
        SetClock(2025, 3, 7, 14, 24, 5, 0);
        Tick();
        ASSERT_EQ(messages(), before + 1);
        EXPECT_EQ(FMsg->Msg->Lines->Strings(before),
                  "Screenshot of the Primary monitor not saved: " + Folder() +
                      "JXQ 2025-03-07 142305 Primary.png: No space left on device.");
        disk.Free();
        Tick();
        EXPECT_EQ(Files().count("JXQ 2025-03-07 142405 Primary.png"), 1u);
    }
    EXPECT_EQ(messages(), before + 1);
}

// The desktop the tests run on (offscreen): one picture per screen at its size, or a said failure; never
// an error out of the handler.
TEST_F(NavigationScreenshots, RealDesktopGivesPicturesOrASaidFailure)
{
    Start();
    const std::vector<TRect> monitors = ScreenMonitorRects();
    ASSERT_FALSE(monitors.empty());
    const int before = FMsg->Msg->Lines->Count();
    EXPECT_NO_THROW(Tick());
    if (FMsg->Msg->Lines->Count() > before)
        GTEST_SKIP() << "this desktop cannot be read: " << FMsg->Msg->Lines->Strings(before);
    ASSERT_EQ(Files().size(), monitors.size());
    TPngImage png;
    ASSERT_TRUE(png.LoadFromFile(Folder() + *Files().begin()));
    EXPECT_EQ(png.Width(), monitors[0].Width());
    EXPECT_EQ(png.Height(), monitors[0].Height());
}

}  // namespace
