// The main window's tools: shortcuts, tool modes and zooms, clear commands, polygon selection of tracks and
// shapes driven with the mouse, the route hand-over, the right-button measure, keys, the status bar's panels,
// a drawing during realtime, the NTRIP window, and restart, exit and remote support through a faked launcher.
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/os/Shell.h"
#include "platform/vcl/Keys.h"
#include "platform/vcl/UserInput.h"
#include "tests/gnss/ScriptedCaster.h"
#include "tests/support/PtyPair.h"
#include "tests/survey/VelmoraTesting.h"

namespace {

using survey_test::ReadBytes;
namespace fs = std::filesystem;

class NavigationTools : public survey_test::VelmoraTest {
protected:
    void SetUp() override
    {
        VelmoraTest::SetUp();
        Start();
        FNav->fcad->SetBounds(0, 0, 400, 400);
        FNav->fcad->WorldSet(0, 1000, 1000, 0);
    }
    void TearDown() override
    {
        SetShellLauncher({});
        VelmoraTest::TearDown();
    }

    TQuarexCanvas* Canvas() const { return FNav->fcad; }
    std::string EventsLog() const { return ReadBytes(std::string(DataPaths.LogFolder) + "2025-03-07 Events.log"); }
    String Panel(int index) const { return FNav->sStatusBar->Panels->Items[index]->Text; }

    // A left click at the world point, through the canvas's mouse handling.
    void Click(double x, double y, TMouseButton button = mbLeft)
    {
        int px = 0, py = 0;
        Canvas()->WorldToScreen(x, y, px, py);
        Canvas()->MouseDown(button, TShiftState(), px, py);
        Canvas()->MouseUp(button, TShiftState(), px, py);
    }
    // The vertices clicked one after another, then the right click that finishes the drawing. A gesture of
    // its own: the click the canvas swallows after an earlier drawing's right click has been made.
    void DrawWithMouse(const std::vector<std::pair<double, double>>& vertices)
    {
        Canvas()->IgnoreNextClick = false;
        for (const auto& [x, y] : vertices)
            Click(x, y);
        const auto& [x, y] = vertices.back();
        Click(x, y, mbRight);
    }
    int ShapesOn(const String& name) const
    {
        const int layer = Canvas()->LayerFindByName(name);
        int count = 0;
        for (const auto& shape : Canvas()->Shapes)
            count += layer >= 0 && shape->LayerId == layer;
        return count;
    }
};

// Shared keys go to the first item in menu order, under File.
TEST_F(NavigationTools, ShortcutsReachTheirCommands)
{
    struct Case {
        const char* key;
        std::function<bool()> happened;
    };
    const auto dialog = [](TDialogKind kind, const char* filterStart) {
        return [kind, filterStart] {
            const auto& requests = Answerer::Requests();
            return !requests.empty() && requests.back().Kind == kind &&
                   requests.back().Filter.rfind(filterStart, 0) == 0;
        };
    };
    const std::vector<Case> cases{
        {"Ctrl+O", dialog(TDialogKind::OpenFile, "Tarvanel")},
        {"Ctrl+I", dialog(TDialogKind::OpenFile, "KML/KMZ")},
        {"Ctrl+W", dialog(TDialogKind::SaveFile, "Tarvanel")},
        {"Ctrl+X", dialog(TDialogKind::SaveFile, "AutoCAD")},
        {"Ctrl+N", [] { return Answerer::Requests().back().Text == "Entire layout will be cleared! Continue?"; }},
        {"Ctrl+S", [] { return fs::exists(std::string(DataPaths.XqmFolder) + "2025-03-07 1423.xqm"); }},
        {"Ctrl+Alt+E", [this] { return Canvas()->WorldLeft != 0; }},
        {"Ctrl+Alt+D", [this] { return Canvas()->ToolMode == -4; }},
        {"F10", [] { return FGPS->Visible.Get(); }},
        {"F12", [this] { return Ini().ReadInteger("EVENTS", "Event Number", 0) == 1; }},
    };
    Canvas()->DrawLine(5000, 5000, 6000, 6000, UserShapeLayerId);
    // Pressed one after another as a user presses them, the dialogs they open answered in between.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        UserPresses(FNav, c.key);
        EXPECT_TRUE(c.happened());
    }
    EXPECT_EQ(FNav->MainMenu1->Items->FindShortCut(TextToShortCut("Ctrl+O")), FNav->Open1);

    // Again after typing into an edit of another window and closing it.
    UserTypes(FGPS->eSBESFormat, "SDDBT");
    FGPS->Close();
    const size_t asked = Answerer::Requests().size();
    UserPresses(FNav, "Ctrl+O");
    EXPECT_EQ(Answerer::Requests().size(), asked + 1);
    EXPECT_TRUE(cases[0].happened());
    UserPresses(FNav, "F10");
    EXPECT_TRUE(FGPS->Visible.Get());
}

TEST_F(NavigationTools, ButtonsSetToolModesAndZoom)
{
    const std::vector<std::pair<TToolButton*, int>> tools{
        {FNav->ToolButton7, 17}, {FNav->ToolButton12, 3},  {FNav->ToolButton21, 1},
        {FNav->ToolButton23, 5}, {FNav->ToolButton27, 4},  {FNav->ToolButton28, 6},
        {FNav->ToolButton29, 8}, {FNav->ToolButton30, 10}, {FNav->ToolButton31, 19},
        {FNav->Zoomwindow, -3},  {FNav->Zoomdynamic, -4},
    };
    for (const auto& [button, mode] : tools) {
        SCOPED_TRACE(button->Caption.Get());
        button->Click();
        EXPECT_EQ(Canvas()->ToolMode, mode);
    }

    // Zooms about the centre of the window: 80 % and back.
    FNav->Zoomin->Click();
    EXPECT_NEAR(Canvas()->GetWorldWidth(), 800, 1e-6);
    EXPECT_NEAR((Canvas()->WorldLeft + Canvas()->WorldRight) / 2, 500, 1e-6);
    FNav->Zoomout->Click();
    EXPECT_NEAR(Canvas()->GetWorldWidth(), 960, 1e-6);
    Canvas()->DrawLine(2000, 2000, 2100, 2100, UserShapeLayerId);
    FNav->Zoomextents->Click();
    EXPECT_GT(Canvas()->WorldLeft, 1000);
}

// Each clear names the layer it empties; No clears nothing, a missing layer is no clear and no log line.
TEST_F(NavigationTools, ClearCommands)
{
    struct Case {
        TToolButton* button;
        const char* question;
        const char* layer;
        const char* logLine;
    };
    const std::vector<Case> cases{
        {FNav->ToolButton11, "User added shapes to be deleted! Continue?", "quarex_usershape", nullptr},
        {FNav->tbFixed, "RTK fixed tracking points to be cleared. Continue?", "track_fix",
         "Cleared RTK fixed tracklines"},
        {FNav->tbFloat, "RTK float/DGPS tracking points to be cleared. Continue?", "track_float",
         "Cleared RTK float/DGPS tracklines"},
        {FNav->tbAuto, "Autonomous/NoFix tracking points to be cleared. Continue?", "track_nofix",
         "Cleared Autonomous/NoFix tracklines"},
    };
    for (const char* layer : {"quarex_usershape", "track_fix", "track_float", "track_nofix"})
        Canvas()->DrawPoint(10, 10, Canvas()->LayerFindByName(layer));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layer);
        Answerer::QueueAnswer(mrNo);
        c.button->Click();
        EXPECT_EQ(Answerer::Requests().back().Text, c.question);
        EXPECT_EQ(Answerer::Requests().back().Type, mtWarning);
        EXPECT_EQ(ShapesOn(c.layer), 1);
        Answerer::QueueAnswer(mrYes);
        c.button->Click();
        EXPECT_EQ(ShapesOn(c.layer), 0);
        if (c.logLine) {
            EXPECT_NE(EventsLog().find(c.logLine), std::string::npos);
        }
    }
    EXPECT_EQ(Canvas()->Shapes.size(), 0u);

    // The menu items of the Edit menu run the same commands.
    EXPECT_EQ(FNav->Cleartracksfixed1->OnClick != nullptr, true);
    Canvas()->FindLayer(Canvas()->LayerFindByName("track_fix"))->Name = "renamed";
    const size_t logSize = EventsLog().size();
    Answerer::QueueAnswer(mrYes);
    FNav->Cleartracksfixed1->Click();
    EXPECT_EQ(EventsLog().size(), logSize) << "no layer, nothing cleared, nothing logged";
}

TEST_F(NavigationTools, PolygonSelections)
{
    const std::vector<std::pair<double, double>> square{{100, 100}, {500, 100}, {500, 500}, {100, 500}};
    struct Case {
        const char* name;
        TToolButton* button;
        std::function<void()> prepare;
        std::vector<std::pair<double, double>> polygon;
        int selected;
        String status;
    };
    const auto trackPoints = [this] {
        for (const char* layer : {"track_fix", "track_nofix", "track_float"}) {
            Canvas()->DrawPoint(300, 300, Canvas()->LayerFindByName(layer));
            Canvas()->DrawPoint(900, 900, Canvas()->LayerFindByName(layer));
        }
        Canvas()->DrawPoint(300, 310, UserShapeLayerId);
    };
    const std::vector<Case> cases{
        {"tracks over all three layers", FNav->bSelectTracks, trackPoints, square, 3,
         "3 track(s) selected. Press Delete to remove."},
        {"two points", FNav->bSelectTracks, trackPoints, {{100, 100}, {500, 500}}, 0,
         "Draw polygon to select tracks (right-click to finish)"},
        {"no track layer", FNav->bSelectTracks,
         [this] {
             for (const char* layer : {"track_fix", "track_nofix", "track_float"})
                 Canvas()->FindLayer(Canvas()->LayerFindByName(layer))->Name = String("old ") + layer;
             Canvas()->DrawPoint(300, 300, Canvas()->LayerFindByName("old track_fix"));
         },
         square, 0, "Draw polygon to select tracks (right-click to finish)"},
        {"shapes of every layer", FNav->bMouseSelect, trackPoints, square, 4,
         "4 shape(s) selected. Press Delete to remove."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas()->CadClearShapes(-1);
        FNav->EnsureNavigationLayers(Canvas());
        c.prepare();
        c.button->Click();
        EXPECT_EQ(Canvas()->ToolMode, 6);
        DrawWithMouse(c.polygon);
        EXPECT_EQ(Canvas()->SelectedShapeCount(), c.selected);
        EXPECT_EQ(Panel(0), c.status);
        EXPECT_EQ(ShapesOn("Quarex_SelectPoly"), 0) << "the drawn polygon goes";
        EXPECT_FALSE(FNav->TrackSelectMode || FNav->ShapeSelectMode);
        EXPECT_EQ(Canvas()->ToolMode, 0);
    }

    // Delete removes the selection, and the key goes no further.
    const size_t before = Canvas()->Shapes.size();
    WORD key = VK_DELETE;
    FNav->FormKeyDown(FNav, key, TShiftState());
    EXPECT_EQ(Canvas()->Shapes.size(), before - 4);
    EXPECT_EQ(key, 0);

    // After Select Track the menu item shows Delete and, taking the key first, deletes just the same.
    Canvas()->DrawPoint(300, 300, Canvas()->LayerFindByName("track_fix"));
    FNav->bSelectTracks->Click();
    DrawWithMouse(square);
    ASSERT_EQ(Canvas()->SelectedShapeCount(), 1);
    const int fixed = ShapesOn("track_fix");
    EXPECT_EQ(ShortCutToText(FNav->Deletetracksselected1->ShortCut), "Del");
    EXPECT_TRUE(FNav->MainMenu1->IsShortCut(TextToShortCut("Del")));
    EXPECT_EQ(ShapesOn("track_fix"), fixed - 1);
}

TEST_F(NavigationTools, DrawnRouteIsHandedToTheRunlineWindow)
{
    fRunline1->Show();
    fRunline1->bDrawRoute->Click();
    DrawWithMouse({{100, 100}});
    EXPECT_TRUE(fRunline1->Route.empty()) << "one point is no route";

    fRunline1->bDrawRoute->Click();
    const TPointPairVector route{{100, 100}, {400, 100}, {400, 600}};
    DrawWithMouse(route);
    ASSERT_EQ(fRunline1->Route.size(), route.size());
    // Within a pixel of the clicked points; the main window's layout decides the canvas's size, so a pixel
    // need not be as high as it is wide.
    const double pixelWidth = Canvas()->GetWorldWidth() / Canvas()->ClientWidth;
    const double pixelHeight = Canvas()->GetWorldHeight() / Canvas()->ClientHeight;
    for (size_t i = 0; i < route.size(); ++i) {
        EXPECT_NEAR(fRunline1->Route[i].first, route[i].first, pixelWidth);
        EXPECT_NEAR(fRunline1->Route[i].second, route[i].second, pixelHeight);
    }
}

TEST_F(NavigationTools, GenerateRunlineSavesTheProjectFirst)
{
    FNav->Generate1->Click();
    EXPECT_TRUE(fs::exists(std::string(DataPaths.XqmFolder) + "2025-03-07 1423.xqm"));
    EXPECT_TRUE(fRunline1->Visible);
}

TEST_F(NavigationTools, RightClicksMeasureFromTheirOrigin)
{
    struct Case {
        double x, y, bearing;
    };
    FNav->fcadWorldMouseDown(Canvas(), 2, 0, 0, 100, 100);
    EXPECT_TRUE(Canvas()->Measuring);
    for (const Case& c : {Case{100, 200, 0}, Case{200, 100, 90}, Case{100, 0, 180}, Case{0, 100, 270},
                          Case{200, 200, 45}}) {
        FNav->fcadWorldMouseMove(Canvas(), 0, c.x, c.y, 0, 0);
        EXPECT_NEAR(Canvas()->MeasureBearing, c.bearing, 1e-9) << c.x << " " << c.y;
        EXPECT_NEAR(Canvas()->MeasureDistance, std::hypot(c.x - 100, c.y - 100), 1e-9);
    }
    FNav->fcadWorldMouseDown(Canvas(), 2, 0, 0, 300, 300);
    EXPECT_FALSE(FNav->MeasureActive);
    EXPECT_FALSE(Canvas()->Measuring);
    EXPECT_EQ(FNav->MeasureOriginX, 0);

    // An origin on x = 0 never updates.
    FNav->fcadWorldMouseDown(Canvas(), 2, 0, 0, 0, 500);
    FNav->fcadWorldMouseMove(Canvas(), 0, 50, 600, 0, 0);
    EXPECT_EQ(Canvas()->MeasureEndX, 0);
    EXPECT_EQ(Canvas()->MeasureEndY, 500);

    // Any other button shows the clicked position.
    FNav->fcadWorldMouseDown(Canvas(), 1, 0, 0, 512.5, 734.254);
    EXPECT_EQ(Panel(2), "Clicked: E512.50, N734.25");
}

TEST_F(NavigationTools, KeysAndStatusBarPanels)
{
    FNav->bSelectTracks->Click();
    FNav->bMouseSelect->Click();
    FNav->bSelectTracks->Click();
    EXPECT_TRUE(FNav->TrackSelectMode && FNav->ShapeSelectMode);
    UserPresses(FNav, "Esc");
    EXPECT_FALSE(FNav->TrackSelectMode || FNav->ShapeSelectMode);
    EXPECT_EQ(Panel(0), "");

    // In the map-only view Escape leaves it through the realtime window's button.
    int left = 0;
    fRealtime->btHide->OnClick = [&](TObject*) { ++left; };
    fRealtime->btHide->ImageIndex = 1;
    UserPresses(FNav, "Esc");
    EXPECT_EQ(left, 1);
    fRealtime->btHide->ImageIndex = 0;
    UserPresses(FNav, "Esc");
    EXPECT_EQ(left, 1);

    for (const auto& [keys, mode] : {std::pair{"F2", &TQuarexCanvas::DepthSpeedDisplayMode},
                                     std::pair{"F3", &TQuarexCanvas::GGAOverlayPosition}}) {
        const int before = Canvas()->*mode;
        UserPresses(FNav, keys);
        EXPECT_EQ(Canvas()->*mode, (before + 1) % 4);
    }

    // A double click on the language panel toggles it; on the folder panel it opens the folder.
    std::vector<std::vector<String>> launched;
    SetShellLauncher([&](const std::vector<String>& argv) {
        launched.push_back(argv);
        return true;
    });
    FNav->SetCurrentFileStatus("/data/2025-03-07/XQM/plan.xqm");
    TStatusBar* bar = FNav->sStatusBar;
    const auto doubleClickAt = [bar](int x) {
        Mouse->CursorPos = bar->ClientToScreen(TPoint(x, 5));
        FNav->sStatusBarDblClick(bar);
    };
    const int languageLeft = bar->PanelRect(4).Left;
    ASSERT_EQ(bar->ScreenToClient(Mouse->CursorPos = bar->ClientToScreen(TPoint(languageLeft, 5))).X, languageLeft)
        << "the pointer can be placed";
    EXPECT_EQ(Panel(4), "EN");
    doubleClickAt(languageLeft + 1);
    EXPECT_EQ(Panel(4), "TR");
    doubleClickAt(languageLeft);
    EXPECT_EQ(Panel(4), "EN");
    EXPECT_TRUE(launched.empty());
    doubleClickAt(languageLeft - 5);
    EXPECT_EQ(launched, (std::vector<std::vector<String>>{{"xdg-open", "/data/2025-03-07/"}}));
}

// "Hide" takes away the menu, the border and the bars; Escape, pressed on the map, brings them back, and the
// menu's keys work again.
TEST_F(NavigationTools, EscapeLeavesTheMapOnlyView)
{
    const std::initializer_list<TControl*> bars{FNav->tRealtime, FNav->tDraw, FNav->tShape, FNav->pRealtime};
    fRealtime->Show();
    fRealtime->btHide->Click();
    ASSERT_EQ(fRealtime->btHide->ImageIndex, 1);
    ASSERT_EQ(FNav->Menu, nullptr);
    // Before any fix a mark has no place on the map: the counter says whether the key reached "Add Event".
    UserPresses(FNav, "F12");
    EXPECT_EQ(Ini().ReadInteger("EVENTS", "Event Number", 0), 0) << "no menu, no menu keys";
    UserPresses(FNav, "Esc");
    EXPECT_EQ(fRealtime->btHide->ImageIndex, 0);
    EXPECT_EQ(FNav->Menu, FNav->MainMenu1);
    EXPECT_EQ(FNav->BorderStyle, bsSizeable);
    for (TControl* bar : bars)
        EXPECT_TRUE(bar->Visible);
    // The tool bars in their order: "Start" and the realtime bar first, the drawing bar below it.
    EXPECT_LT(FNav->tRealtime->Top, FNav->tDraw->Top);
    EXPECT_EQ(FNav->tDraw->Top, FNav->tRealtime->Top + FNav->tRealtime->Height);
    UserPresses(FNav, "Esc");
    EXPECT_EQ(fRealtime->btHide->ImageIndex, 0) << "Escape in the normal view keeps it";
    UserPresses(FNav, "F12");
    EXPECT_EQ(Ini().ReadInteger("EVENTS", "Event Number", 0), 1);
}

// A double click on the GNSS status box enters the map-only view through the realtime window's button, and
// leaves it by bringing back the bars, the menu and the border; elsewhere it does nothing.
TEST_F(NavigationTools, DoubleClickOnTheStatusBoxTogglesTheMapOnlyView)
{
    GGAStatusText = "RTK Fix | Spd: 0.0 kn | SV: 12 | Ant: 1.00 m | Tide: 0.00 m";
    TPoint inBox(-1, -1);
    for (int y = 0; y < Canvas()->Height && inBox.X < 0; y += 2)
        for (int x = 0; x < Canvas()->Width && inBox.X < 0; x += 2)
            if (Canvas()->IsPointInGGAOverlay(x, y))
                inBox = TPoint(x, y);
    ASSERT_GE(inBox.X, 0) << "the status box is drawn";
    int entered = 0;
    fRealtime->btHide->OnClick = [&](TObject*) { ++entered; };
    const auto doubleClickAt = [this](TPoint at) {
        Mouse->CursorPos = Canvas()->ClientToScreen(at);
        FNav->fcadDblClick(Canvas());
    };

    doubleClickAt(TPoint(Canvas()->Width / 2, Canvas()->Height / 2));
    EXPECT_EQ(entered, 0);
    doubleClickAt(inBox);
    EXPECT_EQ(entered, 1);

    // The map-only view as the button leaves it.
    fRealtime->btHide->ImageIndex = 1;
    for (TControl* bar : std::initializer_list<TControl*>{FNav->tRealtime, FNav->tDraw, FNav->tShape, FNav->pRealtime})
        bar->Visible = false;
    FNav->Menu = nullptr;
    FNav->BorderStyle = bsNone;
    doubleClickAt(inBox);
    EXPECT_EQ(entered, 1);
    for (TControl* bar : std::initializer_list<TControl*>{FNav->tRealtime, FNav->tDraw, FNav->tShape, FNav->pRealtime})
        EXPECT_TRUE(bar->Visible);
    EXPECT_EQ(FNav->Menu, FNav->MainMenu1);
    EXPECT_EQ(FNav->BorderStyle, bsSizeable);
    EXPECT_EQ(fRealtime->btHide->ImageIndex, 0);
    EXPECT_TRUE(Navset->Visible);
}

// The realtime window's button and the main window's Escape and status-box double click, all real, drive one
// and the same view: every way in is left by every way out, and a left view can be entered again.
TEST_F(NavigationTools, MapOnlyViewRoundTripsThroughBothWindows)
{
    GGAStatusText = "RTK Fix | Spd: 0.0 kn | SV: 12 | Ant: 1.00 m | Tide: 0.00 m";
    TPoint inBox(-1, -1);
    for (int y = 0; y < Canvas()->Height && inBox.X < 0; y += 2)
        for (int x = 0; x < Canvas()->Width && inBox.X < 0; x += 2)
            if (Canvas()->IsPointInGGAOverlay(x, y))
                inBox = TPoint(x, y);
    ASSERT_GE(inBox.X, 0) << "the status box is drawn";
    const std::vector<TControl*> bars{FNav->tRealtime, FNav->tDraw, FNav->tShape, FNav->pRealtime};
    const auto mapOnly = [&] {
        bool hidden = FNav->Menu == nullptr && FNav->BorderStyle == bsNone && !Navset->Visible;
        for (TControl* bar : bars)
            hidden = hidden && !bar->Visible;
        return hidden && fRealtime->btHide->ImageIndex == 1;
    };
    const auto normal = [&] {
        bool shown = FNav->Menu == FNav->MainMenu1 && FNav->BorderStyle == bsSizeable && Navset->Visible;
        for (TControl* bar : bars)
            shown = shown && bar->Visible;
        return shown && fRealtime->btHide->ImageIndex == 0;
    };
    const std::function<void()> button = [] { fRealtime->btHide->Click(); };
    const std::function<void()> escape = [] {
        WORD key = VK_ESCAPE;
        FNav->FormKeyDown(FNav, key, TShiftState());
    };
    const std::function<void()> doubleClick = [this, inBox] {
        Mouse->CursorPos = Canvas()->ClientToScreen(inBox);
        FNav->fcadDblClick(Canvas());
    };
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"button", button}, {"escape", escape}, {"double click", doubleClick}};

    fRealtime->Show();
    Navset->Show();
    for (const auto& [inName, enter] : ways) {
        if (std::string(inName) == "escape")
            continue; // Escape only leaves
        for (const auto& [outName, leave] : ways) {
            SCOPED_TRACE(std::string(inName) + " then " + outName);
            enter();
            EXPECT_TRUE(mapOnly());
            leave();
            EXPECT_TRUE(normal());
        }
    }
    escape();
    EXPECT_TRUE(normal()) << "Escape in the normal view keeps it";
}

// The map tick goes on converting while the user draws: a drawing in realtime never freezes the position
// the sounder rows are written with. The view holds still until the drawing ends, also by Escape.
TEST_F(NavigationTools, DrawingInRealtimeKeepsTheGridPositionMoving)
{
    survey_test::UseWgs84Utm("27");
    VesselLatitude = 41.0;
    VesselLongitude = 29.0;
    VesselPositionValid = true;
    FNav->tMap->Enabled = true; // as the first GNSS line of a realtime run leaves it
    const auto tick = [] { FNav->tMap->OnTimer(FNav->tMap); };
    tick();
    const double east = GridEasting;

    FNav->ToolButton23->Click(); // polyline
    Click(100, 100);
    Click(200, 100);
    EXPECT_TRUE(FNav->tMap->Enabled);
    const double left = Canvas()->WorldLeft;
    VesselLongitude = 29.001;
    tick();
    EXPECT_GT(GridEasting, east + 50) << "converted while drawing";
    EXPECT_EQ(Canvas()->WorldLeft, left) << "the view holds still under the mouse";

    WORD key = VK_ESCAPE;
    FNav->FormKeyDown(FNav, key, TShiftState());
    Canvas()->KeyDown(key, TShiftState());
    EXPECT_FALSE(FNav->UserDrawing);
    EXPECT_TRUE(FNav->tMap->Enabled);
    VesselLongitude = 29.002;
    tick();
    EXPECT_GT(GridEasting, east + 100);
    EXPECT_NE(Canvas()->WorldLeft, left) << "following again";

    // With realtime stopped a drawing's end starts no timer.
    FNav->tMap->Enabled = false;
    DrawWithMouse({{100, 100}, {200, 200}});
    EXPECT_FALSE(FNav->tMap->Enabled);
}

TEST_F(NavigationTools, NtripWindowGetsThePortOnlyWhileItIsOpen)
{
    FNav->QuarexNTRIPClient1->Click();
    EXPECT_TRUE(frmNTRIPSettings->Visible);
    EXPECT_EQ(frmNTRIPSettings->GPSPortName, "");

    TPtyPair gnss;
    gnss.MapPort(9);
    FNav->ZGPS1->Port = 9;
    FNav->ZGPS1->Open();
    ASSERT_TRUE(FNav->ZGPS1->Active);
    FNav->QuarexNTRIPClient1->Click();
    EXPECT_EQ(frmNTRIPSettings->GPSPortName, "COM9");

    // The corrections of a connection made in the window opened by the menu reach the receiver's port.
    const std::string corrections = std::string("\xD3\x00\x13", 3) + "correction bytes";
    TScriptedCaster caster({{TCasterStep::ExpectRequest(), TCasterStep::SendBytes("ICY 200 OK\r\n" + corrections),
                             TCasterStep::HoldOpen()}});
    frmNTRIPSettings->edtServer->Text = "127.0.0.1";
    frmNTRIPSettings->edtPort->Text = std::to_string(caster.Port());
    frmNTRIPSettings->boxMountpoint->Items->Add("MP1");
    frmNTRIPSettings->boxMountpoint->ItemIndex = 0;
    frmNTRIPSettings->btnConnect->Click();
    std::string relayed;
    PumpUntil([&] {
        relayed += gnss.Receive(corrections.size() - relayed.size(), 2);
        return relayed.size() >= corrections.size();
    });
    EXPECT_EQ(relayed, corrections);
    frmNTRIPSettings->btnConnect->Click(); // disconnect
    FNav->ZGPS1->Close();
}

// The tool bar's Exit ends the program as the menu's does: the project saved, the ports closed and the run's
// end in the events log, never a process ended with its soundings unwritten.
TEST_F(NavigationTools, ExitSavesAndClosesAsTheMenusExit)
{
    TPtyPair gnss;
    gnss.MapPort(9);
    FGPS->Port->Text = "COM9";
    FGPS->SensorEnabled->Checked = false;
    survey_test::UseOffsets("1500");
    survey_test::UseWgs84Utm("27");
    FNav->Realtime->Click();
    ASSERT_TRUE(FNav->ZGPS1->Active);

    FNav->bExit->Click();
    EXPECT_TRUE(Application->Terminated);
    EXPECT_FALSE(FNav->ZGPS1->Active);
    EXPECT_TRUE(fs::exists(std::string(DataPaths.XqmFolder) + "2025-03-07 1423.xqm"));
    EXPECT_NE(Ini().ReadString("FILE", "Last File Saved", ""), "");
    EXPECT_NE(EventsLog().find("Disconnected from GPS on COM9"), std::string::npos) << EventsLog();
}

TEST_F(NavigationTools, RestartAndRemoteSupport)
{
    std::vector<std::vector<String>> launched;
    bool savedFirst = false;
    SetShellLauncher([&](const std::vector<String>& argv) {
        launched.push_back(argv);
        savedFirst = !Ini().ReadString("FILE", "Last File Saved", "").empty();
        return true;
    });

    FNav->RemoteSupport1->Click();
    const String folder = ExtractFilePath(Application->ExeName);
    ASSERT_EQ(launched.size(), 1u);
    EXPECT_EQ(launched[0], std::vector<String>{folder + "Pellarin"});

    FNav->bRestart->Click();
    ASSERT_EQ(launched.size(), 2u);
    EXPECT_EQ(launched[1], std::vector<String>{Application->ExeName});
    EXPECT_TRUE(savedFirst) << "the new copy starts after the project is saved";
}

}  // namespace
