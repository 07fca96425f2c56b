// Window placements: the fit to the monitors, and the round trip through Velmora's INI file.
#include <memory>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "platform/vcl/Forms.h"
#include "platform/vcl/IniFiles.h"
#include "survey/FormPlacement.h"
#include "survey/VelmoraIni.h"
#include "survey/uCanvas.h"
#include "tests/support/FileReplacements.h"
#include "tests/surveycore/SurveyTesting.h"

namespace {

using survey_test::SurveyFolderTest;

// Left, top, width, height: easier to read in a table than the corners.
TRect Bounds(int left, int top, int width, int height)
{
    return TRect(left, top, left + width, top + height);
}

TEST(PlaceOnMonitors, EveryWindowEndsWithinReach)
{
    // A 1920 x 1080 primary monitor with a 40-pixel task bar at the bottom, a second one to its right and a
    // third to its left, lower down.
    const TRect primary = Bounds(0, 0, 1920, 1040);
    const TRect right = Bounds(1920, 0, 1920, 1080);
    const TRect left = Bounds(-1280, 200, 1280, 1024);
    const std::vector<TRect> one{primary};
    const std::vector<TRect> three{primary, right, left};
    const struct {
        const char* Case;
        const std::vector<TRect>& Monitors;
        TRect Saved;
        bool MayResize;
        TRect Expected;
    } cases[] = {
        {"inside", one, Bounds(100, 50, 800, 600), true, Bounds(100, 50, 800, 600)},
        {"left beyond the screen", one, Bounds(3000, 50, 800, 600), true, Bounds(0, 50, 800, 600)},
        {"top beyond the work area", one, Bounds(100, 1040, 800, 600), true, Bounds(100, 0, 800, 600)},
        {"left and top beyond", one, Bounds(5000, 4000, 800, 600), true, Bounds(0, 0, 800, 600)},
        {"left slightly negative", one, Bounds(-8, 50, 800, 600), true, Bounds(0, 50, 800, 600)},
        {"top negative", one, Bounds(100, -30, 800, 600), true, Bounds(100, 0, 800, 600)},
        {"off the left edge entirely", one, Bounds(-900, 50, 800, 600), true, Bounds(0, 50, 800, 600)},
        {"sticking out on the right", one, Bounds(1900, 50, 800, 600), true, Bounds(1120, 50, 800, 600)},
        {"sticking out at the bottom", one, Bounds(100, 1000, 800, 600), true, Bounds(100, 440, 800, 600)},
        {"larger than the screen", one, Bounds(10, 10, 2500, 1500), true, Bounds(0, 0, 1920, 1040)},
        {"larger, size kept", one, Bounds(10, 10, 2500, 1500), false, Bounds(0, 0, 2500, 1500)},
        {"on the right monitor", three, Bounds(2500, 100, 800, 600), true, Bounds(2500, 100, 800, 600)},
        {"on the left monitor", three, Bounds(-1000, 300, 800, 600), true, Bounds(-1000, 300, 800, 600)},
        {"above the left monitor", three, Bounds(-1000, 0, 800, 600), true, Bounds(-1000, 200, 800, 600)},
        {"mostly on the right monitor", three, Bounds(1800, 100, 800, 600), true, Bounds(1920, 100, 800, 600)},
        {"on a monitor that is gone", three, Bounds(4000, 100, 800, 600), true, Bounds(0, 100, 800, 600)},
        {"larger than the right monitor", three, Bounds(2000, 10, 2500, 1500), true, Bounds(1920, 0, 1920, 1080)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlaceOnMonitors(c.Saved, c.Monitors, c.MayResize), c.Expected) << c.Case;
}

class FormPlacement : public SurveyFolderTest {
protected:
    void SetUp() override
    {
        SurveyFolderTest::SetUp();
        Work = Screen->PrimaryMonitor().WorkAreaRect;
    }

    static constexpr TRect Designed{40, 30, 340, 230};

    static std::unique_ptr<TForm> DesignedForm()
    {
        auto form = std::make_unique<TForm>(nullptr);
        form->Name = "Offsets";
        form->BoundsRect = Designed;
        return form;
    }

    // Bounds given relative to the work area's top-left corner, on the desktop.
    TRect OnScreen(const TRect& r) const
    {
        return TRect(r.Left + Work.Left, r.Top + Work.Top, r.Right + Work.Left, r.Bottom + Work.Top);
    }

    static void SavePlacement(int state, const TRect& bounds)
    {
        TIniFile ini(VelmoraIniFileName());
        ini.WriteInteger("Offsets", "WindowState", state);
        ini.WriteInteger("Offsets", "Left", bounds.Left);
        ini.WriteInteger("Offsets", "Top", bounds.Top);
        ini.WriteInteger("Offsets", "Width", bounds.Width());
        ini.WriteInteger("Offsets", "Height", bounds.Height());
    }

    TRect Work;
};

TEST_F(FormPlacement, SavedKeysComeBackInAnotherRun)
{
    auto form = DesignedForm();
    form->Show();
    form->SetBounds(Work.Left + 25, Work.Top + 35, 320, 240);
    form->Hide();
    // The five keys in one replacement of the file: a kill half-way never mixes two saves.
    EXPECT_EQ(CountReplacements(VelmoraIniFileName(), [&] { SaveFormPlacement(form.get()); }), 1);

    const TIniFile ini(VelmoraIniFileName());
    EXPECT_EQ(ini.ReadString("Offsets", "WindowState", ""), "0");
    EXPECT_EQ(ini.ReadString("Offsets", "Left", ""), IntToStr(Work.Left + 25));
    EXPECT_EQ(ini.ReadString("Offsets", "Width", ""), "320");

    auto restored = DesignedForm();
    LoadFormPlacement(restored.get(), true);
    EXPECT_EQ(restored->BoundsRect.Get(), Bounds(Work.Left + 25, Work.Top + 35, 320, 240));
    EXPECT_EQ(restored->WindowState.Get(), wsNormal);
}

// A window that was not on the screen in this run keeps the place the user gave it in an earlier one.
TEST_F(FormPlacement, NeverShownWindowsWriteNoPlace)
{
    SavePlacement(0, OnScreen(Bounds(50, 60, 320, 240)));
    auto form = DesignedForm();
    SaveFormPlacement(form.get());
    const TIniFile ini(VelmoraIniFileName());
    EXPECT_EQ(ini.ReadInteger("Offsets", "Left", -1), Work.Left + 50);
    EXPECT_EQ(ini.ReadInteger("Offsets", "Top", -1), Work.Top + 60);
}

// A window's stored place that leaves part of it off the screen counts as no place: the window opens where
// its Position puts it, in its stored size.
TEST_F(FormPlacement, PlacesOffTheScreenAreNoPlaces)
{
    const int w = Work.Width();
    const int h = Work.Height();
    const struct {
        const char* Case;
        TRect Saved;
        bool Kept;
    } cases[] = {
        {"on screen", Bounds(50, 60, 320, 240), true},
        {"at the top-left corner", Bounds(0, 0, 320, 240), true},
        {"left beyond the screen", Bounds(w + 100, 60, 320, 240), false},
        {"sticking out on the right", Bounds(w - 100, 60, 320, 240), false},
        {"top beyond the screen", Bounds(50, h, 320, 240), false},
        {"left and top negative", Bounds(-8, -8, 320, 240), false},
    };
    for (const auto& c : cases) {
        SavePlacement(0, OnScreen(c.Saved));
        auto form = DesignedForm();
        form->Position = poDefaultPosOnly;
        LoadFormPlacement(form.get(), true);
        // The saved size is still the user's.
        const TRect unplaced = Bounds(Designed.Left, Designed.Top, c.Saved.Width(), c.Saved.Height());
        EXPECT_EQ(form->BoundsRect.Get(), c.Kept ? OnScreen(c.Saved) : unplaced) << c.Case;
        EXPECT_EQ(form->Position.Get(), c.Kept ? poDesigned : poDefaultPosOnly) << c.Case;
    }
}

// The main window always comes back within reach, pulled onto the screen.
TEST_F(FormPlacement, MainWindowIsClampedToTheScreen)
{
    // Saved and expected bounds relative to the top-left corner of the screen's work area.
    const int w = Work.Width();
    const int h = Work.Height();
    const struct {
        const char* Case;
        int State;
        TRect Saved;
        bool WithSize;
        TRect Expected;
    } cases[] = {
        {"normal", 0, Bounds(50, 60, 320, 240), true, Bounds(50, 60, 320, 240)},
        {"designed size kept", 0, Bounds(50, 60, 320, 240), false, Bounds(50, 60, 300, 200)},
        {"left beyond the screen", 0, Bounds(w + 100, 60, 320, 240), true, Bounds(0, 60, 320, 240)},
        {"top beyond the screen", 0, Bounds(50, h, 320, 240), true, Bounds(50, 0, 320, 240)},
        {"left and top negative", 0, Bounds(-8, -8, 320, 240), true, Bounds(0, 0, 320, 240)},
        {"larger than the screen", 0, Bounds(20, 20, w + 500, h + 500), true, Bounds(0, 0, w, h)},
        {"minimised comes back normal", 1, Bounds(50, 60, 320, 240), true, Bounds(50, 60, 320, 240)},
    };
    for (const auto& c : cases) {
        SavePlacement(c.State, OnScreen(c.Saved));
        auto form = DesignedForm();
        Application->MainForm = form.get();
        LoadFormPlacement(form.get(), c.WithSize);
        EXPECT_EQ(form->BoundsRect.Get(), OnScreen(c.Expected)) << c.Case;
        EXPECT_EQ(form->WindowState.Get(), wsNormal) << c.Case;
    }
}

// At a first start, with no place saved, a main window designed larger than the screen on either side (a
// larger scale) is fitted to it and fills it, maximised, so that its tool windows open over its map rather than
// over one another; one that fits keeps its designed bounds, not maximised.
TEST_F(FormPlacement, MainWindowFitsTheScreenAtAFirstStart)
{
    const struct {
        const char* Case;
        TRect Designed;
        TRect Expected;
        TWindowState State;
    } cases[] = {
        {"fits", Designed, Designed, wsNormal},
        {"larger on both sides", OnScreen(Bounds(40, 30, Work.Width() + 200, Work.Height() + 100)), Work,
         wsMaximized},
        {"taller only", OnScreen(Bounds(0, 0, 300, Work.Height() + 60)), OnScreen(Bounds(0, 0, 300, Work.Height())),
         wsMaximized},
    };
    for (const auto& c : cases) {
        auto form = DesignedForm();
        form->BoundsRect = c.Designed;
        Application->MainForm = form.get();
        LoadFormPlacement(form.get(), true);
        EXPECT_EQ(form->BoundsRect.Get(), c.Expected) << c.Case;
        EXPECT_EQ(form->WindowState.Get(), c.State) << c.Case;
    }
    Application->MainForm = nullptr;
}

// A sizeable window restored in its designed size (Sound Velocity) that was cut down where it opened comes back
// there in the height it had, where its own would leave the screen or reach the main window's bars; where its own
// fits, it comes back in its own.
TEST_F(FormPlacement, AWindowCutDownComesBackInItsHeight)
{
    for (const int top : {Work.Height() - 150, 100}) {
        SavePlacement(0, OnScreen(Bounds(50, top, 300, 150)));
        auto form = DesignedForm();
        form->Position = poDefaultPosOnly;
        LoadFormPlacement(form.get(), false);
        const int height = top == 100 ? Designed.Height() : 150;
        EXPECT_EQ(form->BoundsRect.Get(), OnScreen(Bounds(50, top, Designed.Width(), height))) << top;
        EXPECT_EQ(form->Position.Get(), poDesigned) << top;
    }
}

// A hidden window's stored frame, for the windows placed clear of it: where LoadFormPlacement puts it, in the
// size the user left it in, its frame around it; none where it opens by its Position.
TEST_F(FormPlacement, StoredFrameIsWhereTheWindowWillOpen)
{
    const int w = Work.Width();
    const struct {
        const char* Case;
        int State;
        TRect Saved;
        bool Stored;
    } cases[] = {
        {"on screen", 0, Bounds(50, 60, 320, 240), true},
        {"saved minimised: it comes back normal", 1, Bounds(50, 60, 320, 240), true},
        {"maximised", 2, Bounds(50, 60, 320, 240), false},
        {"sticking out on the right", 0, Bounds(w - 100, 60, 320, 240), false},
    };
    for (const auto& c : cases) {
        SavePlacement(c.State, OnScreen(c.Saved));
        auto form = DesignedForm();
        const std::optional<TRect> stored = StoredFrame(*form);
        ASSERT_EQ(stored.has_value(), c.Stored) << c.Case;
        if (!stored)
            continue;
        const TPoint frame = form->FrameExtent();
        const TRect saved = OnScreen(c.Saved);
        EXPECT_EQ(*stored, TRect(saved.Left, saved.Top, saved.Right + frame.X, saved.Bottom + frame.Y)) << c.Case;
        // Where the window opens.
        form->Position = poDefaultPosOnly;
        LoadFormPlacement(form.get(), true);
        EXPECT_EQ(form->BoundsRect.Get(), saved) << c.Case;
    }
    auto unplaced = DesignedForm();
    unplaced->Name = "Latency";
    EXPECT_FALSE(StoredFrame(*unplaced).has_value()) << "a window without a place of its own";
}

TEST_F(FormPlacement, MaximisedIgnoresTheSavedBounds)
{
    SavePlacement(2, Bounds(Work.Right + 100, -50, Work.Width() + 500, 10));
    auto form = DesignedForm();
    LoadFormPlacement(form.get(), true);
    EXPECT_EQ(form->WindowState.Get(), wsMaximized);
    EXPECT_EQ(form->BoundsRect.Get(), Designed);
}

TEST_F(FormPlacement, MissingOrUnusableSizesKeepTheFormsOwn)
{
    {
        TIniFile ini(VelmoraIniFileName());
        ini.WriteInteger("Offsets", "Left", Work.Left + 10);
        ini.WriteInteger("Offsets", "Width", 0);
        ini.WriteString("Offsets", "Height", "tall");
    }
    auto form = DesignedForm();
    LoadFormPlacement(form.get(), true);
    EXPECT_EQ(form->BoundsRect.Get(), Bounds(Work.Left + 10, Work.Top, 300, 200));

    // No section at all: the designed bounds, for the form's own Position to place at its showing.
    auto other = DesignedForm();
    other->Name = "Navset";
    other->Position = poDefaultPosOnly;
    LoadFormPlacement(other.get(), true);
    EXPECT_EQ(other->BoundsRect.Get(), Designed);
    EXPECT_EQ(other->Position.Get(), poDefaultPosOnly);
}

// The main window hides and shows the waterfall with the sounder's data; where the user moved it, it stays.
TEST_F(FormPlacement, WaterfallKeepsWhereTheUserPutIt)
{
    {
        // Where it was at the end of the last run.
        TIniFile ini(VelmoraIniFileName());
        ini.WriteInteger("fCanvas", "Left", Work.Left + 10);
        ini.WriteInteger("fCanvas", "Top", Work.Top + 10);
    }
    TfCanvas waterfall(nullptr);
    waterfall.Show();
    EXPECT_EQ(waterfall.Left, Work.Left + 10);
    const TRect moved = Bounds(Work.Left + 300, Work.Top + 200, waterfall.Width, waterfall.Height);
    waterfall.BoundsRect = moved;
    for (int start = 0; start < 2; ++start) {
        waterfall.Hide();
        waterfall.Show();
        EXPECT_EQ(waterfall.BoundsRect.Get(), moved) << start;
    }
}

}  // namespace
