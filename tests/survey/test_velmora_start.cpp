// Velmora's start and close: the windows in their order, the style, the first-start defaults of the main
// window, the view and placements written at close and restored at the next start, the saved project
// restored without vessel and grid, the standard layers, and a close while both ports are open.
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "daylogs/EventLog.h"
#include "survey/UMsg.h"
#include "tests/support/PtyPair.h"
#include "tests/survey/VelmoraTesting.h"

namespace {

using survey_test::ReadBytes;

class VelmoraStart : public survey_test::VelmoraTest {
protected:
    // The number of shapes on the layer `name` of the main window's canvas; -1 when there is no such layer.
    int ShapesOn(const char* name) const
    {
        const int layer = FNav->fcad->LayerFindByName(name);
        if (layer < 0)
            return -1;
        int count = 0;
        for (const auto& shape : FNav->fcad->Shapes)
            count += shape->LayerId == layer;
        return count;
    }
};

TEST_F(VelmoraStart, WindowsAreCreatedInOrderWithTheMainWindowFirst)
{
    CreateVelmoraForms();
    const std::vector<TCustomForm*> expected{FNav,      Navset,  FShape,    FGPS,    fRealtime,        FMsg,
                                             Offsets,   formAbout, fSVP,    fRunline1,        fLatency,
                                             fCanvas,   fTheme,  fJoystick, fSVPGraph,        frmNTRIPSettings,
                                             fRTCMParsing};
    ASSERT_EQ(Application->ComponentCount(), static_cast<int>(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) {
        ASSERT_NE(expected[i], nullptr) << i;
        EXPECT_EQ(Application->Components(static_cast<int>(i)), expected[i]) << i;
    }
    EXPECT_EQ(Application->MainForm, FNav);
    // The main window's creation built its parts; the navigation settings are read while it is shown.
    EXPECT_NE(FNav->fcad, nullptr);
    EXPECT_NE(FNav->ZGPS1, nullptr);
    EXPECT_NE(FNav->ZSENSOR, nullptr);
    EXPECT_EQ(FNav->MemoEchoEnabled, 1);
    EXPECT_EQ(FGPSLinks.ZGPS1, FNav->ZGPS1);
    EXPECT_EQ(FGPSLinks.Realtime, fRealtime);
    EXPECT_TRUE(Navset->Visible);
    EXPECT_EQ(FormatSettings.DecimalSeparator, '.');
    EXPECT_EQ(DateTimeToStr(Now()), "2025-03-07 142305123");
}

TEST_F(VelmoraStart, StoredStyleIsAppliedUnlessItIsTheProgramsOwnLook)
{
    const struct {
        const char* Stored; // nullptr: no key
        const char* Active;
    } cases[] = {{nullptr, "Light"}, {"Velmora - Default", "Windows"}, {"Light", "Light"}};
    for (const auto& c : cases) {
        TStyleManager::TrySetStyle("Windows");
        auto ini = Ini();
        if (c.Stored)
            ini.WriteString("APPLICATION", "ThemeStyle", c.Stored);
        else
            ini.EraseSection("APPLICATION");
        ApplyVelmoraTheme();
        EXPECT_EQ(String(TStyleManager::ActiveStyle->Name), c.Active) << (c.Stored ? c.Stored : "no key");
    }
    EXPECT_TRUE(Answerer::Requests().empty());
}

TEST_F(VelmoraStart, UnknownStoredStyleFallsBackToTheSystemStyleSaidOnce)
{
    Ini().WriteString("APPLICATION", "ThemeStyle", "Retired Style");
    for (int start = 0; start < 3; ++start) {
        TStyleManager::TrySetStyle("Light");
        ApplyVelmoraTheme();
        EXPECT_EQ(String(TStyleManager::ActiveStyle->Name), "Windows") << start;
    }
    ASSERT_EQ(Answerer::Requests().size(), 1u);
    EXPECT_EQ(Answerer::Requests()[0].Type, mtInformation);
    EXPECT_NE(Answerer::Requests()[0].Text.find("'Retired Style'"), String::npos);
    EXPECT_EQ(Ini().ReadString("APPLICATION", "ThemeStyle", ""), "Windows");
}

TEST_F(VelmoraStart, FirstStartShowsTheDefaults)
{
    Start();
    EXPECT_EQ(String(FNav->Caption), "Velmora - ");
    const TQuarexCanvas& canvas = *FNav->fcad;
    EXPECT_EQ(canvas.WorldLeft, 0);
    EXPECT_EQ(canvas.WorldRight, 1000);
    EXPECT_EQ(canvas.WorldTop, 1000);
    EXPECT_EQ(canvas.WorldBottom, 0);
    EXPECT_TRUE(canvas.GridAutoScale);
    EXPECT_EQ(canvas.DepthSpeedDisplayMode, 0);
    EXPECT_EQ(canvas.GGAOverlayPosition, 0);
    EXPECT_EQ(FNav->tScreenshot->Interval, 60000);
    EXPECT_TRUE(FNav->tScreenshot->Enabled);
    EXPECT_EQ(String(FGPS->eScreenshotInterval->Text), "60");
    EXPECT_FALSE(FNav->tMap->Enabled);
    EXPECT_TRUE(FNav->tEchogram->Enabled);
    EXPECT_EQ(FNav->tEchogram->Interval, 200);
    EXPECT_EQ(String(FNav->sStatusBar->Panels->Items[4]->Text), "EN");
    EXPECT_EQ(String(FNav->Realtime->Caption), "Start");
    EXPECT_TRUE(FNav->lLanguage->Enabled);
    EXPECT_FALSE(FNav->lLanguage->Visible);
    // The eight standard layers, each id the layer of its name.
    const std::pair<const char*, int> layers[] = {
        {"Quarex Grid", GridLayerId},           {"track_fix", TrackFixLayerId},
        {"track_nofix", TrackNoFixLayerId},     {"track_float", TrackFloatLayerId},
        {"quarex_tempshape", TempShapeLayerId}, {"quarex_usershape", UserShapeLayerId},
        {"event_number", EventLayerId},         {"~~Quarex Vessel", VesselLayerId}};
    for (const auto& [name, id] : layers) {
        EXPECT_GE(id, 0) << name;
        EXPECT_EQ(canvas.LayerFindByName(name), id) << name;
    }
    // The offsets and joystick windows come up with the main window; the start-up day's folders exist.
    EXPECT_TRUE(Offsets->Visible);
    EXPECT_TRUE(fJoystick->Visible);
    for (const String& folder : {DataPaths.XqmFolder, DataPaths.LogFolder, DataPaths.XyzFolder,
                                 DataPaths.SvpFolder, DataPaths.DayFolder + "JPG", DataPaths.DayFolder + "MP4"})
        EXPECT_TRUE(DirectoryExists(folder)) << folder;
    EXPECT_TRUE(Answerer::Requests().empty());
}

TEST_F(VelmoraStart, ScreenshotIntervalOfZeroOrLessSwitchesScreenshotsOff)
{
    for (const int interval : {0, -5, 15}) {
        Ini().WriteInteger("SCREENSHOT", "Interval", interval);
        Start();
        EXPECT_EQ(FNav->tScreenshot->Enabled, interval > 0) << interval;
        EXPECT_EQ(FNav->tScreenshot->Interval, 1000 * interval) << interval;
        EXPECT_EQ(String(FGPS->eScreenshotInterval->Text), IntToStr(interval)) << interval;
        FreeForms();
    }
}

TEST_F(VelmoraStart, CloseWritesTheViewAndPlacementsAndTheNextStartRestoresThem)
{
    Start();
    FNav->SetBounds(40, 30, 700, 500);
    TQuarexCanvas& canvas = *FNav->fcad;
    // A window of the canvas's aspect, which the size of the next start keeps.
    const double aspect = static_cast<double>(canvas.Width) / canvas.Height;
    canvas.WorldLeft = 512000.5;
    canvas.WorldRight = 513000.25;
    canvas.WorldTop = 4410000.75;
    const double bottom = 4410000.75 - 999.75 / aspect;
    canvas.WorldBottom = bottom;
    canvas.GridAutoScale = false;
    canvas.DepthSpeedDisplayMode = 2;
    canvas.GGAOverlayPosition = 3;
    Navset->Left = 120;
    CloseMainWindow();

    auto ini = Ini();
    EXPECT_EQ(ini.ReadString("CANVAS", "PlanWorldLeft", ""), "512000.5");
    EXPECT_EQ(ini.ReadString("CANVAS", "PlanWorldTop", ""), "4410000.75");
    EXPECT_EQ(ini.ReadString("CANVAS", "GridAutoScale", ""), "0");
    EXPECT_EQ(ini.ReadString("CANVAS", "GGAOverlayPosition", ""), "3");
    // The windows shown in the run write their places; those never shown write none.
    for (const char* section : {"Offsets", "Navset", "FNav", "fJoystick"})
        EXPECT_TRUE(ini.SectionExists(section)) << section;
    for (const char* section : {"fRealtime", "fSVP", "fRunline1", "fCanvas"})
        EXPECT_FALSE(ini.SectionExists(section)) << section;
    EXPECT_EQ(ini.ReadInteger("FNav", "Width", 0), 700);
    FreeForms();

    Start();
    const TQuarexCanvas& again = *FNav->fcad;
    EXPECT_NEAR(again.WorldLeft, 512000.5, 1e-6);
    EXPECT_NEAR(again.WorldRight, 513000.25, 1e-6);
    EXPECT_NEAR(again.WorldTop, 4410000.75, 1e-6);
    EXPECT_NEAR(again.WorldBottom, bottom, 1e-6);
    EXPECT_FALSE(again.GridAutoScale);
    EXPECT_EQ(again.DepthSpeedDisplayMode, 2);
    EXPECT_EQ(again.GGAOverlayPosition, 3);
    EXPECT_EQ(FNav->Width, 700);
    EXPECT_EQ(FNav->Height, 500);
    EXPECT_EQ(Navset->Left, 120);
}

TEST_F(VelmoraStart, SavedProjectIsRestoredWithoutVesselAndGrid)
{
    // A project that holds shapes on the vessel and grid layers, as one saved by another program might.
    const String project = DataPaths.XqmFolder + "survey.xqm";
    ForceDirectories(DataPaths.XqmFolder);
    {
        auto canvas = std::make_unique<TQuarexCanvas>(nullptr);
        for (const char* name : {"~~Quarex Vessel", "Quarex Grid", "quarex_usershape"}) {
            const int layer = canvas->LayerOpen(name);
            canvas->DrawPoint(10, 20, layer);
            canvas->DrawPoint(30, 40, layer);
        }
        ASSERT_TRUE(canvas->CadSave(project, -1));
    }
    // Written padded, as Save writes it; read under the bare name.
    Ini().WriteString("FILE", "Last File Saved       ", project);

    Start();
    EXPECT_EQ(String(FNav->Caption), "Velmora - " + project);
    EXPECT_EQ(String(CurrentFilePath), String(project));
    EXPECT_EQ(ShapesOn("~~Quarex Vessel"), 0);
    EXPECT_EQ(ShapesOn("Quarex Grid"), 0);
    EXPECT_EQ(ShapesOn("quarex_usershape"), 2);
    // The status bar names the folder above the file's folder: the day folder.
    EXPECT_EQ(String(FNav->sStatusBar->Panels->Items[3]->Text), String(DataPaths.DayFolder));
}

TEST_F(VelmoraStart, LayersMissingFromTheProjectAreAddedAndIdsFollowTheLoadedOnes)
{
    const String project = DataPaths.XqmFolder + "partial.xqm";
    ForceDirectories(DataPaths.XqmFolder);
    {
        auto canvas = std::make_unique<TQuarexCanvas>(nullptr);
        canvas->LayerOpen("survey lines");
        canvas->DrawPoint(1, 2, canvas->LayerOpen("track_fix"));
        canvas->LayerOpen("event_number");
        ASSERT_TRUE(canvas->CadSave(project, -1));
    }
    Ini().WriteString("FILE", "Last File Saved", project);

    Start();
    const TQuarexCanvas& canvas = *FNav->fcad;
    EXPECT_GE(canvas.LayerFindByName("survey lines"), 0);
    EXPECT_EQ(ShapesOn("track_fix"), 1);
    const std::pair<const char*, int> layers[] = {
        {"Quarex Grid", GridLayerId},           {"track_fix", TrackFixLayerId},
        {"track_nofix", TrackNoFixLayerId},     {"track_float", TrackFloatLayerId},
        {"quarex_tempshape", TempShapeLayerId}, {"quarex_usershape", UserShapeLayerId},
        {"event_number", EventLayerId},         {"~~Quarex Vessel", VesselLayerId}};
    for (const auto& [name, id] : layers)
        EXPECT_EQ(canvas.LayerFindByName(name), id) << name;
}

// A last project that does not open is said with its file and reason in the message window and the events
// log; the map starts empty and the title names no file.
TEST_F(VelmoraStart, LastProjectThatDoesNotOpenIsSaidAndNotNamedInTheTitle)
{
    ForceDirectories(DataPaths.XqmFolder);
    const String damaged = DataPaths.XqmFolder + "damaged.xqm";
    ASSERT_TRUE(WriteFileAtomically(damaged, String("LAYER Default\nPOINT 1 2 0 0 1 0\nPOINT 1e999 2 0 0 1 0\n")));
    const struct {
        String Path;
        const char* Reason;
    } cases[] = {
        {DataPaths.XqmFolder + "deleted.xqm", "No such file or directory"},
        {damaged, "Line 3: the POINT record holds \"1e999\", which is no number the drawing can hold."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Path);
        if (&c != &cases[0])
            FreeForms();
        Ini().WriteString("FILE", "Last File Saved", c.Path);
        Start();
        const String said = "Failed to open the last project " + c.Path + ": " + c.Reason;
        EXPECT_NE(String(FMsg->Msg->Text).find(said), String::npos) << String(FMsg->Msg->Text);
        EXPECT_NE(ReadBytes(std::string(EventsLogFileName())).find(said), String::npos);
        EXPECT_EQ(String(FNav->Caption), "Velmora");
        EXPECT_EQ(FNav->fcad->Shapes.size(), 0u);
        EXPECT_EQ(String(CurrentFilePath), "");
    }
}

TEST_F(VelmoraStart, CloseWhileRealtimeRunsClosesBothPortsSavesTheProjectAndWritesTheView)
{
    TPtyPair gnss;
    TPtyPair sounder;
    gnss.MapPort(3);
    sounder.MapPort(4);
    Start();
    // Realtime running: both ports open and the button down.
    FNav->ZGPS1->Port = 3;
    FNav->ZGPS1->Open();
    FNav->ZSENSOR->Port = 4;
    FNav->ZSENSOR->Open();
    ASSERT_TRUE(FNav->ZGPS1->Active);
    ASSERT_TRUE(FNav->ZSENSOR->Active);
    FNav->Realtime->Down = true;
    FNav->fcad->DrawPoint(5, 6, UserShapeLayerId);
    FNav->fcad->DrawPoint(5, 6, VesselLayerId);
    FNav->fcad->WorldLeft = -250;

    CloseMainWindow();
    EXPECT_FALSE(FNav->ZGPS1->Active);
    EXPECT_FALSE(FNav->ZSENSOR->Active);
    EXPECT_FALSE(FNav->Realtime->Enabled);

    // The project auto-save of this minute, remembered for the next start, without the vessel.
    const String saved = DataPaths.XqmFolder + "2025-03-07 1423.xqm";
    ASSERT_TRUE(FileExists(saved));
    auto ini = Ini();
    EXPECT_EQ(ini.ReadString("FILE", "Last File Saved", ""), saved);
    EXPECT_NE(ReadBytes(std::string(VelmoraIniFileName())).find("Last File Saved       ="), std::string::npos);
    EXPECT_EQ(ini.ReadFloat("CANVAS", "PlanWorldLeft", 0), -250);
    const String events = ReadBytes(std::string(DataPaths.LogFolder + "2025-03-07 Events.log"));
    EXPECT_NE(events.find("Auto-saved: " + saved), String::npos);

    FreeForms();
    Start();
    EXPECT_EQ(ShapesOn("quarex_usershape"), 1);
    EXPECT_EQ(ShapesOn("~~Quarex Vessel"), 0);
}

// A settings file that cannot be written stops nothing: Offsets' "Realtime" starts the run, every window
// closes (the settings windows and the main window, without a box), and the failure is said once in the
// run, naming the file and the reason, in the message window and the events log. A read-only file is left
// as it was, also by the NTRIP window.
TEST_F(VelmoraStart, UnwritableSettingsStopNothingAndAreSaidOnce)
{
    const std::string iniFolder = std::getenv("XQM_INI_DIR");
    const std::string notAFolder = iniFolder + "-file";
    const struct {
        const char* Name;
        std::function<void()> Break;
        const char* Reason;
    } cases[] = {
        {"a read-only settings file",
         [] {
             survey_test::WriteBytes(std::string(VelmoraIniFileName()), "[APPLICATION]\r\n");
             ASSERT_EQ(::chmod(VelmoraIniFileName().c_str(), 0444), 0);
         },
         "the file is read-only"},
        {"a folder in the file's place", [] { ForceDirectories(VelmoraIniFileName()); }, "Is a directory"},
        {"a settings folder that cannot be made",
         [&] {
             survey_test::WriteBytes(notAFolder, "x");
             ::setenv("XQM_INI_DIR", (notAFolder + "/ini").c_str(), 1);
         },
         "Not a directory"},
    };
    TPtyPair gnss;
    gnss.MapPort(9);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        c.Break();
        const std::string ini = VelmoraIniFileName();
        const std::string before = std::filesystem::is_regular_file(ini) ? ReadBytes(ini) : std::string();
        Answerer::UseScript();
        Start();
        FGPS->Port->Text = "COM9";
        FGPS->SensorEnabled->Checked = false;
        survey_test::UseWgs84Utm("27");
        Offsets->Show();
        survey_test::UseOffsets("1500");
        Offsets->OffsetB->Text = "2.5";
        Offsets->Location->Text = "L";
        Offsets->SurveyBoat->Text = "V";
        Offsets->Surveyor->Text = "S";
        Offsets->BitBtn1Click(Offsets->BitBtn1);
        EXPECT_EQ(FNav->RealtimeRunning, 1);
        EXPECT_FALSE(Offsets->Visible);
        frmNTRIPSettings->chkOutputPort->Checked = true;  // saves the NTRIP settings
        // Runlines generated store their spacing: kept for the run, and the lines drawn all the same.
        fRunline1->SetRoute({{0, 0}, {100, 0}});
        fRunline1->eSpacing->Text = "25";
        fRunline1->bGenerate->Click();
        EXPECT_GT(FNav->fcad->LayerFindByName("Quarex_Runlines"), -1);
        EXPECT_EQ(TIniFile(VelmoraIniFileName()).ReadString("RUNLINE", "Spacing", ""), "25");
        for (TCustomForm* window : std::vector<TCustomForm*>{Navset, FGPS, frmNTRIPSettings}) {
            window->Show();
            window->Close();
            EXPECT_FALSE(window->Visible) << std::string(window->Caption);
        }
        FNav->Realtime->Click();
        CloseMainWindow();
        for (const TDialogRequest& request : Answerer::Requests())
            ADD_FAILURE() << "a box: " << request.Text;
        const std::string said = "The settings file " + ini + " cannot be written: " + c.Reason +
                                 ". The settings are used for this run; they are not saved.";
        const std::string messages = FMsg->Msg->Text;
        EXPECT_EQ(survey_test::Split(messages, said).size(), 2u) << messages;
        const std::string events = ReadBytes(std::string(DataPaths.LogFolder) + "2025-03-07 Events.log");
        EXPECT_EQ(survey_test::Split(events, said).size(), 2u) << events;
        if (std::filesystem::is_regular_file(ini)) {
            EXPECT_EQ(ReadBytes(ini), before);
            struct stat info {};
            ASSERT_EQ(::stat(ini.c_str(), &info), 0);
            EXPECT_EQ(info.st_mode & 0777, 0444u);
        }
        FreeForms();
        ResetNavigationGlobals();
        ::chmod(ini.c_str(), 0644);
        std::error_code ignored;  // no file where a file cannot be
        std::filesystem::remove_all(ini, ignored);
        ::setenv("XQM_INI_DIR", iniFolder.c_str(), 1);
    }
}

// A stored grid or label spacing that is no number is said once, with its caption, the text and the file, in
// the message window and the events log; the spacing before it serves the map.
TEST_F(VelmoraStart, StoredSpacingThatIsNoNumberIsSaidWithTheValueInUse)
{
    {
        TIniFile ini = Ini();
        ini.WriteString("GRID_SETTINGS", "AutoGrid", "0");
        ini.WriteString("GRID_SETTINGS", "GridSpacingX", "wide");
        ini.WriteString("GRID_SETTINGS", "GridSpacingY", "40");
        ini.WriteString("DEPTH_LABEL_SETTINGS", "LabelSpacing", "1e999");
    }
    Start();
    EXPECT_EQ(String(FGPS->edGridSpacingX->Text), "100");
    EXPECT_EQ(String(FGPS->edDepthLabelSpacing->Text), "10");
    EXPECT_EQ(FNav->fcad->GridSpacingX, 100);
    EXPECT_EQ(FNav->fcad->GridSpacingY, 40);
    EXPECT_EQ(DepthLabelSettings.Spacing, 10);
    const std::string ini = VelmoraIniFileName();
    const std::string messages = FMsg->Msg->Text;
    const std::string events = ReadBytes(std::string(DataPaths.LogFolder) + "2025-03-07 Events.log");
    for (const std::string& said :
         {"Grid Spacing X 'wide' in the settings file " + ini + " is not a number; 100 is used.",
          "Label Spacing (m) '1e999' in the settings file " + ini + " is not a number; 10 is used."}) {
        EXPECT_EQ(survey_test::Split(messages, said).size(), 2u) << messages;
        EXPECT_EQ(survey_test::Split(events, said).size(), 2u) << events;
    }
    EXPECT_EQ(messages.find("Grid Spacing Y"), std::string::npos) << messages;
    EXPECT_TRUE(Answerer::Requests().empty());
}

TEST_F(VelmoraStart, ExitSavesThenClosesTheMainWindow)
{
    Start();
    // The menu's Exit saves first, then closes (the close saves once more within the same minute).
    FNav->Exit1->Click();
    EXPECT_TRUE(FileExists(DataPaths.XqmFolder + "2025-03-07 1423.xqm"));
    EXPECT_TRUE(Application->Terminated);
}

} // namespace
