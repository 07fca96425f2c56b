// Windows without a placement of their own: beside the main window while there is room, else cascaded in
// its map area, and always clear of its bars and on screen.
#include <algorithm>
#include <optional>
#include <tuple>

#include <gtest/gtest.h>

#include "platform/vcl/Application.h"
#include "platform/vcl/ClearPlacement.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

namespace {

TRect Bounds(int left, int top, int width, int height)
{
    return TRect(left, top, left + width, top + height);
}

TEST(PlaceClearOf, BesideTheMainWindowThenInItsMap)
{
    // A 1600 x 1000 desktop; the main window of 790 x 560 with its map below a 60-pixel band of menu and
    // tool bar and above a 30-pixel status bar.
    const TRect work = Bounds(0, 0, 1600, 1000);
    const TRect main = Bounds(0, 0, 790, 560);
    const TRect map = Bounds(0, 60, 790, 470);
    const TRect wideMain = Bounds(0, 0, 1600, 1000);
    const TRect wideMap = Bounds(40, 60, 1560, 910);
    const struct {
        const char* Case;
        TRect Main;
        TRect Map;
        std::vector<TRect> Taken;
        int Width;
        int Height;
        TRect Expected;
    } cases[] = {
        {"right of the main window", main, map, {}, 300, 200, Bounds(798, 0, 300, 200)},
        {"below the window already there", main, map, {Bounds(798, 0, 300, 200)}, 300, 200,
         Bounds(798, 200, 300, 200)},
        {"right column full: the next column", main, map, {Bounds(798, 0, 300, 1000)}, 300, 200,
         Bounds(1098, 0, 300, 200)},
        {"right columns full: below the main window", main, map, {Bounds(798, 0, 802, 1000)}, 300, 200,
         Bounds(0, 568, 300, 200)},
        {"too wide for the right column", main, map, {}, 900, 300, Bounds(0, 568, 900, 300)},
        {"taller than the map, sides full: over the windows right of the main window, below their titles", main,
         map, {Bounds(798, 0, 802, 1000), Bounds(0, 568, 1600, 432)}, 300, 500, Bounds(1300, 60, 300, 500)},
        {"main window maximised: near the map's bottom-right corner", wideMain, wideMap, {}, 300, 200,
         Bounds(1252, 722, 300, 200)},
        {"above a window at the map's corner", wideMain, wideMap, {Bounds(1252, 722, 300, 200)}, 300, 200,
         Bounds(1252, 522, 300, 200)},
        {"map full: beside a window at its corner, below the title of the one under both", wideMain, wideMap,
         {wideMap, Bounds(1252, 722, 300, 200)}, 300, 200, Bounds(952, 750, 300, 200)},
        {"taller than the map: kept below the bars", wideMain, wideMap, {}, 400, 960, Bounds(1152, 40, 400, 960)},
        {"a second one taller than the map: beside the first, clear of it", wideMain, wideMap,
         {Bounds(1152, 40, 400, 960)}, 400, 960, Bounds(752, 40, 400, 960)},
    };
    for (const auto& c : cases) {
        const TRect placed = PlaceClearOf(c.Width, c.Height, {c.Main, c.Map, c.Taken, work});
        EXPECT_EQ(placed, c.Expected) << c.Case;
    }
}

// Where a window not shown yet will open (its stored place) is kept clear of like a shown window while the
// screen has room; where it has none, the windows shown alone decide, as if nothing were stored.
TEST(PlaceClearOf, StoredPlacesAreKeptClearOfWhileThereIsRoom)
{
    const TRect work = Bounds(0, 0, 1600, 1000);
    const TRect main = Bounds(0, 0, 790, 560);
    const TRect map = Bounds(0, 60, 790, 470);
    const struct {
        const char* Case;
        std::vector<TRect> Taken;
        std::vector<TRect> Stored;
        TRect Expected;
    } cases[] = {
        {"a stored place where the window would go first: below it", {}, {Bounds(798, 0, 300, 200)},
         Bounds(798, 200, 300, 200)},
        {"stored and shown windows down the right column: the next column", {Bounds(798, 0, 300, 500)},
         {Bounds(798, 500, 300, 500)}, Bounds(1098, 0, 300, 200)},
        {"a stored place over the spot of the map: still beside the main window", {}, {Bounds(0, 568, 300, 200)},
         Bounds(798, 0, 300, 200)},
        {"stored places fill every free spot: placed among the shown windows alone",
         {Bounds(798, 0, 300, 200)}, {Bounds(798, 200, 802, 800), Bounds(1098, 0, 502, 200), Bounds(0, 568, 798, 432), map},
         Bounds(798, 200, 300, 200)},
    };
    for (const auto& c : cases) {
        TClearPlacementScene scene{main, map, c.Taken, work};
        scene.Stored = c.Stored;
        EXPECT_EQ(PlaceClearOf(300, 200, scene), c.Expected) << c.Case;
    }
}

// A window placed by the program keeps clear of the stored place of a hidden window, as the main window tells
// it, and not of a window's stored place once that window is shown (its frame counts then).
TEST(PlaceClearOf, AFormOpensClearOfTheStoredPlacesOfHiddenForms)
{
    TForm main(nullptr);
    main.SetBounds(0, 0, 400, 300);
    Application->MainForm = &main;
    main.Show();
    TForm hidden(nullptr);
    hidden.SetBounds(0, 0, 200, 100);
    TForm tool(nullptr);
    tool.SetBounds(0, 0, 200, 100);
    tool.Position = poDefaultPosOnly;
    // Where the tool window goes without it: beside the main window, at its top.
    TForm probe(nullptr);
    probe.SetBounds(0, 0, 200, 100);
    probe.Position = poDefaultPosOnly;
    probe.Show();
    const TRect first = probe.FrameRect();
    probe.Hide();
    std::vector<const TCustomForm*> asked;
    main.StoredFrameOf = [&](const TCustomForm& form) -> std::optional<TRect> {
        asked.push_back(&form);
        return &form == &hidden ? std::optional<TRect>(first) : std::nullopt;
    };
    tool.Show();
    const TRect placed = tool.FrameRect();
    EXPECT_FALSE(placed.Left < first.Right && first.Left < placed.Right && placed.Top < first.Bottom &&
                 first.Top < placed.Bottom)
        << placed.Left << "," << placed.Top;
    EXPECT_NE(std::find(asked.begin(), asked.end(), &hidden), asked.end());
    EXPECT_EQ(std::find(asked.begin(), asked.end(), &main), asked.end()) << "the main window is no hidden window";
    main.StoredFrameOf = nullptr;
    Application->MainForm = nullptr;
}

// Where the screen has no free spot, a window opens over others only where their title bars and buttons stay
// in sight; a sizeable one is cut down for it rather than cover them.
TEST(PlaceClearOf, WindowsOverOthersKeepTheirTitleBarsInSight)
{
    // 1366 x 768: the main window at its designed size, its map below the tool bars and above the status bar;
    // the navigation settings and battery windows right of it, the offsets window in its map.
    const TRect work = Bounds(0, 0, 1366, 768);
    const TRect main = Bounds(0, 0, 792, 585);
    const TRect map(62, 154, 791, 557);
    const TRect offsets = Bounds(134, 166, 602, 393);
    const std::vector<TRect> taken{Bounds(814, 0, 252, 404), Bounds(814, 423, 172, 43), offsets};
    const struct {
        const char* Case;
        int Height;
        int MinHeight;
        TRect Expected;
    } cases[] = {
        {"sizeable: below the offsets window's title, cut to end above the status bar", 395, 296,
         Bounds(86, 194, 705, 363)},
        {"fits whole below the title", 300, 0, Bounds(86, 194, 705, 300)},
    };
    for (const auto& c : cases) {
        TClearPlacementScene scene{main, map, taken, work};
        scene.TitleBar = 20;
        scene.MinHeight = c.MinHeight;
        const TRect placed = PlaceClearOf(705, c.Height, scene);
        EXPECT_EQ(placed, c.Expected) << c.Case;
        for (const TRect& t : taken)
            EXPECT_FALSE(placed.Top < t.Top + 28 && t.Top < placed.Bottom && placed.Left < t.Right &&
                         t.Left < placed.Right)
                << c.Case << ": a title bar covered";
    }
    // The offsets window filling the map's width at its top: no spot keeps its title bar in sight, and a window
    // as high as the map leaves its close button in sight, the least of it covered.
    const TRect wide = Bounds(189, 154, 602, 393);
    TClearPlacementScene scene{main, map, {taken[0], taken[1], wide}, work};
    scene.TitleBar = 20;
    const TRect placed = PlaceClearOf(705, 394, scene);
    EXPECT_EQ(placed, Bounds(62, 154, 705, 394));
    EXPECT_LE(placed.Right, wide.Right - scene.TitleBar) << "the close button covered";
}

bool Overlaps(const TRect& a, const TRect& b)
{
    return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

long long Shared(const TRect& a, const TRect& b)
{
    if (!Overlaps(a, b))
        return 0;
    return static_cast<long long>(std::min(a.Right, b.Right) - std::max(a.Left, b.Left)) *
           (std::min(a.Bottom, b.Bottom) - std::max(a.Top, b.Top));
}

// The windows of a first start (Navigation Settings, then Offsets, then the stay-on-top Battery; frames in the
// program's pixels as the window manager draws them) open whole on the screen at every scale, clear of each
// other where the map or the screen beside the main window has room. At 1.5 the main window fills the screen
// and the first two are taller than its map: kept off its side tool bar, Offsets lies on the least of
// Navigation Settings, its close button in sight. Battery never lies on Offsets' A and B, the first fields the
// user fills, nor on a title bar.
TEST(PlaceClearOf, AFirstStartsWindowsLieClearOfEachOtherAtEveryScale)
{
    const struct {
        const char* Case;
        TRect Work;
        TRect Main;
        TRect Map;
        int TitleBar;
        bool Room;
    } screens[] = {
        {"1366 x 768 at scale 1", Bounds(0, 0, 1366, 768), Bounds(0, 0, 792, 585), TRect(62, 154, 791, 557), 23,
         true},
        {"1366 x 768 at scale 1.5", Bounds(0, 0, 910, 511), Bounds(0, 0, 911, 512), TRect(63, 115, 911, 497), 15,
         false},
        {"1920 x 1080 at scale 2", Bounds(0, 0, 960, 540), Bounds(0, 0, 960, 540), TRect(63, 91, 960, 518), 12,
         true},
    };
    for (const auto& screen : screens) {
        TClearPlacementScene scene{screen.Main, screen.Map, {}, screen.Work};
        scene.TitleBar = screen.TitleBar;
        const TRect navigation = PlaceClearOf(251, 397, scene);
        scene.Taken.push_back(navigation);
        const TRect offsets = PlaceClearOf(601, 386, scene);
        scene.Taken.push_back(offsets);
        const TRect fields(offsets.Left, offsets.Top + screen.TitleBar + 16, offsets.Left + 180,
                           offsets.Top + screen.TitleBar + 69);
        scene.Kept = {fields};
        const TRect battery = PlaceClearOf(171, 56, scene);
        for (const TRect& r : {navigation, offsets, battery})
            EXPECT_TRUE(screen.Work.Contains(r)) << screen.Case << ": " << r.Left << "," << r.Top;
        if (screen.Room) {
            EXPECT_FALSE(Overlaps(navigation, offsets)) << screen.Case;
        }
        EXPECT_LE(Shared(navigation, offsets) * 4, Shared(navigation, navigation)) << screen.Case;
        EXPECT_FALSE(Overlaps(battery, fields)) << screen.Case;
        const auto title = [&](const TRect& w) { return TRect(w.Left, w.Top, w.Right, w.Top + screen.TitleBar); };
        EXPECT_FALSE(Overlaps(offsets, TRect(navigation.Right - screen.TitleBar, navigation.Top, navigation.Right,
                                             navigation.Top + screen.TitleBar)))
            << screen.Case << ": the close button covered";
        for (const TRect& under : {navigation, offsets})
            EXPECT_FALSE(Overlaps(battery, title(under))) << screen.Case << ": a title bar covered";
    }
}

// Where every place covers something (the main window fills the screen and the window is taller than its
// map), the place covers the least: no first field of another window where any place leaves them in sight,
// then the least of the main window's menu and tool bars, of its other bars, of the other windows. Each case
// is checked against every place on a small screen.
TEST(PlaceClearOf, WithoutRoomTheLeastIsCovered)
{
    const TRect work = Bounds(0, 0, 200, 120);
    const TRect main = work;
    const TRect map(10, 30, 200, 110);
    const TRect topBars(0, 0, 200, 30);
    const struct {
        const char* Case;
        std::vector<TRect> Taken;
        std::vector<TRect> Kept;
        int Width;
        int Height;
    } cases[] = {
        {"one window at the right: beside it", {Bounds(120, 20, 70, 95)}, {}, 80, 100},
        {"windows at both sides: between them, over the least of them", {Bounds(0, 10, 70, 110), Bounds(140, 10, 60, 110)}, {}, 90,
         100},
        {"the first fields of one in the way: over the other",
         {Bounds(0, 10, 70, 110), Bounds(140, 10, 60, 110)}, {Bounds(140, 30, 60, 40)}, 90, 100},
        {"wider than the screen: at its left edge", {Bounds(50, 40, 60, 60)}, {}, 220, 95},
    };
    const auto cost = [&](const TRect& r, const auto& c) {
        long long kept = 0;
        long long others = 0;
        for (const TRect& k : c.Kept)
            kept += Shared(r, k);
        for (const TRect& t : c.Taken)
            others += Shared(r, t);
        const long long top = Shared(r, topBars);
        return std::tuple(kept, top, Shared(r, main) - Shared(r, map) - top, others);
    };
    for (const auto& c : cases) {
        TClearPlacementScene scene{main, map, c.Taken, work};
        scene.TitleBar = 8;
        scene.Kept = c.Kept;
        const TRect placed = PlaceClearOf(c.Width, c.Height, scene);
        EXPECT_EQ(placed.Width(), c.Width) << c.Case;
        EXPECT_EQ(placed.Height(), c.Height) << c.Case;
        EXPECT_EQ(placed.Left, std::max(work.Left, std::min(placed.Left, work.Right - c.Width))) << c.Case;
        EXPECT_TRUE(placed.Top >= work.Top && placed.Bottom <= work.Bottom) << c.Case;
        auto least = cost(placed, c);
        for (int left = work.Left; left <= std::max(work.Left, work.Right - c.Width); ++left)
            for (int top = work.Top; top <= work.Bottom - c.Height; ++top)
                least = std::min(least, cost(Bounds(left, top, c.Width, c.Height), c));
        EXPECT_EQ(cost(placed, c), least) << c.Case << ": at " << placed.Left << "," << placed.Top;
    }
}

// A sizeable window whose controls still work lower (memos that shrink) is cut down to keep every title bar
// in sight wherever that is, over the main window's map or beside it; only where no height down to its least
// keeps them in sight does it lie on a title bar, its close button left in sight.
TEST(PlaceClearOf, SizeableWindowsAreCutDownRatherThanLieOnATitleBar)
{
    // The designed main window at 1366 x 768 with Offsets at the top of its map, Navigation Settings, Battery
    // and Realtime Data right of it.
    const TRect work = Bounds(0, 0, 1366, 768);
    const TRect main = Bounds(0, 0, 792, 585);
    const TRect map(62, 154, 791, 557);
    const TRect offsets = Bounds(189, 154, 602, 393);
    const std::vector<TRect> crowded{Bounds(800, 0, 252, 404), Bounds(800, 408, 172, 63), Bounds(972, 404, 216, 310),
                                     offsets};
    // Two windows filling the screen right of the main window, the title bar of the lower one too low for a
    // whole window above it and too high for one below it.
    const std::vector<TRect> beside{Bounds(800, 0, 566, 350), Bounds(800, 350, 566, 418), offsets};
    const struct {
        const char* Case;
        std::vector<TRect> Taken;
        int Width;
        int MinHeight;
        TRect Expected;
    } cases[] = {
        {"cut below Offsets' title, within the map", crowded, 705, 277, Bounds(62, 182, 705, 375)},
        {"no height keeps the title in sight: its close button kept", crowded, 705, 394, Bounds(62, 154, 705, 394)},
        {"beside the main window, cut below a title bar to the screen's edge", beside, 500, 200,
         Bounds(866, 378, 500, 390)},
    };
    for (const auto& c : cases) {
        TClearPlacementScene scene{main, map, c.Taken, work};
        scene.MinHeight = c.MinHeight;
        const TRect placed = PlaceClearOf(c.Width, 394, scene);
        EXPECT_EQ(placed, c.Expected) << c.Case;
        EXPECT_GE(placed.Height(), c.MinHeight) << c.Case;
    }
}

// A tool window (poDefaultPosOnly) shown for the first time opens clear of the main window's menu and tool
// bar; later showings keep where it was moved.
TEST(PlaceClearOf, ToolWindowsOpenClearOfTheMainWindowsBars)
{
    TForm main(nullptr);
    main.SetBounds(0, 0, 400, 300);
    auto* bar = new TPanel(&main);
    bar->Parent = &main;
    bar->Align = alTop;
    bar->Height = 40;
    Application->MainForm = &main;
    main.Show();

    TForm tool(nullptr);
    tool.SetBounds(0, 0, 200, 100);
    tool.Position = poDefaultPosOnly;
    tool.Show();
    const TRect barOnScreen(bar->ClientToScreen(TPoint(0, 0)),
                            bar->ClientToScreen(TPoint(bar->Width, bar->Height)));
    const TRect placed = tool.BoundsRect;
    EXPECT_FALSE(placed.Left < barOnScreen.Right && barOnScreen.Left < placed.Right &&
                 placed.Top < barOnScreen.Bottom && barOnScreen.Top < placed.Bottom);
    // Beside the main window, past its frame.
    EXPECT_GE(placed.Left, barOnScreen.Right);
    EXPECT_EQ(placed.Top, main.Top);

    tool.Hide();
    tool.SetBounds(30, 320, 200, 100);
    tool.Show();
    EXPECT_EQ(tool.BoundsRect.Get(), Bounds(30, 320, 200, 100));
    Application->MainForm = nullptr;
}

// A sizeable window whose controls move with its bottom edge is cut down to the least height it gives, not to
// its controls' present extent, where that keeps the title bar of a window under it in sight; a window that
// gives none keeps every control where it is and lies on the title bar, its close button in sight.
TEST(PlaceClearOf, AFormsLeastHeightLetsItKeepTitleBarsInSight)
{
    const TRect work = Screen->WorkAreaRect();
    TForm main(nullptr);
    main.BoundsRect = work;
    TPanel* bars[2];
    for (TPanel*& bar : bars) {
        bar = new TPanel(&main);
        bar->Parent = &main;
        bar->Align = &bar == &bars[0] ? alTop : alBottom;
        bar->Height = 40;
    }
    Application->MainForm = &main;
    main.Show();
    const TRect map(bars[0]->ClientToScreen(TPoint(0, bars[0]->Height)), bars[1]->ClientToScreen(TPoint(0, 0)));
    // A window over the whole map: no free spot anywhere.
    const TRect filled(map.Left, map.Top, work.Right, map.Bottom);
    TForm under(nullptr);
    under.Position = poDefaultPosOnly;
    under.Show();
    under.BoundsRect = filled;

    for (const int least : {0, 120}) {
        TForm tool(nullptr);
        tool.Position = poDefaultPosOnly;
        tool.SetBounds(0, 0, filled.Width() / 2, filled.Height());
        auto* save = new TButton(&tool);
        save->Parent = &tool;
        tool.OnResize = [&](TObject*) { save->SetBounds(8, tool.ClientHeight - 33, 75, 25); };
        tool.OnResize(&tool);
        tool.Constraints = TSizeConstraints{least};
        tool.Show();
        const TRect placed = tool.BoundsRect;
        EXPECT_TRUE(filled.Contains(placed)) << least;
        const bool onTitle = placed.Top < filled.Top + 28;
        EXPECT_EQ(onTitle, least == 0) << least << ": at " << placed.Top;
        EXPECT_GE(tool.Height, least);
        EXPECT_LE(save->Top + save->Height, tool.ClientHeight) << least << ": \"Save\" cut off";
    }
    Application->MainForm = nullptr;
}

// A window that opens over the map keeps clear of what the main window must go on showing: the vessel, here
// where the window would go first, near the map's bottom-right corner.
TEST(PlaceClearOf, WindowsOverTheMapKeepClearOfTheVessel)
{
    const TRect work = Screen->WorkAreaRect();
    TForm main(nullptr);
    main.BoundsRect = work;
    Application->MainForm = &main;
    main.Show();
    const TRect vessel = Bounds(work.Right - 200, work.Bottom - 200, 128, 128);
    main.KeepClear = [&] { return std::vector<TRect>{vessel}; };

    TForm tool(nullptr);
    tool.SetBounds(0, 0, 200, 100);
    tool.Position = poDefaultPosOnly;
    tool.Show();
    const TRect placed = tool.BoundsRect;
    EXPECT_TRUE(work.Contains(placed));
    EXPECT_FALSE(placed.Left < vessel.Right && vessel.Left < placed.Right && placed.Top < vessel.Bottom &&
                 vessel.Top < placed.Bottom)
        << placed.Left << "," << placed.Top;
    Application->MainForm = nullptr;
}

// A stored place is used only when the whole window is on screen and none of it lies on the main window's
// title, tool bar or status bar; over the map or beside the main window is fine.
TEST(PlaceIsClear, StoredPlacesOverTheBarsOrOffTheScreenAreRefused)
{
    const TRect work = Screen->WorkAreaRect();
    TForm main(nullptr);
    main.SetBounds(work.Left, work.Top, 400, 300);
    auto* bar = new TPanel(&main);
    bar->Parent = &main;
    bar->Align = alTop;
    bar->Height = 40;
    auto* status = new TPanel(&main);
    status->Parent = &main;
    status->Align = alBottom;
    status->Height = 20;
    Application->MainForm = &main;
    main.Show();
    const TRect frame = main.FrameRect();
    const TPoint map = main.ClientToScreen(TPoint(0, 40));

    TForm tool(nullptr);
    const struct {
        const char* Case;
        TRect Bounds;
        bool Clear;
    } cases[] = {
        {"over the map", Bounds(map.X + 10, map.Y + 10, 100, 80), true},
        {"beside the main window", Bounds(frame.Right + 8, work.Top, 100, 80), true},
        {"on the tool bar", Bounds(map.X + 10, map.Y - 20, 100, 80), false},
        {"on the title", Bounds(map.X + 10, frame.Top, 100, 80), false},
        {"on the status bar", Bounds(map.X + 10, frame.Bottom - 60, 100, 80), false},
        {"across the right border", Bounds(frame.Right - 50, map.Y + 10, 100, 80), false},
        {"partly off the screen", Bounds(work.Right - 50, work.Top + 400, 100, 80), false},
        {"above the screen", Bounds(frame.Right + 8, work.Top - 10, 100, 80), false},
        {"wholly off the screen", Bounds(work.Right + 500, work.Top, 100, 80), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlaceIsClear(tool, c.Bounds), c.Clear) << c.Case;
    // The main window itself only has to be on screen.
    EXPECT_TRUE(PlaceIsClear(main, Bounds(work.Left, work.Top, 200, 100)));
    Application->MainForm = nullptr;
}

// A keyboard opens beside the window it types into, whole on the screen: the side with room first, level with
// the window's top; with no room on any side, in the screen's bottom-right corner.
TEST(PlaceBeside, KeyboardsOpenBesideTheirWindowWholeOnScreen)
{
    const TRect work = Bounds(0, 0, 1366, 768);
    const struct {
        const char* Case;
        TRect Beside;
        TRect Expected;
    } cases[] = {
        {"to the right", Bounds(100, 100, 400, 300), Bounds(508, 100, 172, 202)},
        {"to the left at the right edge", Bounds(1000, 100, 366, 300), Bounds(820, 100, 172, 202)},
        {"level, pulled up from the bottom", Bounds(100, 700, 400, 68), Bounds(508, 566, 172, 202)},
        {"below a window as wide as the screen", Bounds(0, 0, 1366, 300), Bounds(0, 308, 172, 202)},
        {"above a wide window at the bottom", Bounds(0, 400, 1366, 368), Bounds(0, 190, 172, 202)},
        {"over a window that fills the screen", work, Bounds(1194, 566, 172, 202)},
    };
    for (const auto& c : cases) {
        const TRect placed = PlaceBeside(172, 202, c.Beside, work);
        EXPECT_EQ(placed, c.Expected) << c.Case;
        EXPECT_TRUE(work.Contains(placed)) << c.Case;
    }
}

} // namespace
