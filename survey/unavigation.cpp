// Creation, show and close of Velmora's main window.
#include "survey/unavigation.h"

#include <chrono>
#include <thread>

#include "daylogs/DataPaths.h"
#include "daylogs/EventLog.h"
#include "platform/os/DataRoot.h"
#include "platform/vcl/IniFiles.h"
#include "platform/vcl/SysUtils.h"
#include "platform/vcl/Themes.h"
#include "survey/Bathymetry.h"
#include "survey/FormPlacement.h"
#include "survey/QuarexKeyboard.h"
#include "survey/RealtimeData.h"
#include "survey/UGPS.h"
#include "survey/URunlines.h"
#include "survey/USoundVelocity.h"
#include "survey/VelmoraIni.h"
#include "survey/uCanvas.h"
#include "survey/uJoystick.h"
#include "survey/unavset.h"

// This is the main window, shared with the other units.
TFNav* FNav = nullptr;

// The unit globals; ResetNavigationGlobals gives them their start values.
double VesselLatitude;
double VesselLongitude;
double VesselAltitude;
double GridEasting;
double GridNorthing;
double GyroHeading;
double SpeedKnots;
double GridConvergence;
double GridHeading;
bool FollowingVessel;
double RtkElevation;
double RtkTide;
bool RtkLevelsKnown;
double TransducerDraft;
double SoundVelocity;
double AntennaHeight;
double ManualTide;
double TrueDepthHigh;
double TrueDepthLow;
double DepthAlertLevel;
bool NewDepthForEchogram;
AnsiString CurrentFilePath;
int GridLayerId;
int TrackFixLayerId;
int TrackNoFixLayerId;
int TrackFloatLayerId;
int TempShapeLayerId;
int UserShapeLayerId;
int EventLayerId;
int VesselLayerId;
unsigned GnssStartTick;
unsigned SounderStartTick;
unsigned SounderLastLineTick;
bool SounderSilenceReported;
bool WaterfallShown;

// Example: high 8.5 and low 14.2 give 8.5; high 0 and low 14.2 give 14.2. A high depth that is 0
// or below always falls through to the low one.
double SoundedDepth()
{
    return TrueDepthHigh > 0 ? TrueDepthHigh : TrueDepthLow;
}

void ResetNavigationGlobals()
{
    VesselLatitude = 0;
    VesselLongitude = 0;
    VesselAltitude = 0;
    GridEasting = 0;
    GridNorthing = 0;
    GyroHeading = 1e-9;
    SpeedKnots = 0;
    GridConvergence = 1e-9;
    GridHeading = 1e-9;
    FollowingVessel = true;
    RtkElevation = 0;
    RtkTide = 0;
    RtkLevelsKnown = false;
    TransducerDraft = 0;
    SoundVelocity = 0;
    AntennaHeight = 0;
    ManualTide = 0;
    TrueDepthHigh = 0;
    TrueDepthLow = 0;
    DepthAlertLevel = 0;
    NewDepthForEchogram = false;
    CurrentFilePath.clear();
    GridLayerId = 0;
    TrackFixLayerId = 0;
    TrackNoFixLayerId = 0;
    TrackFloatLayerId = 0;
    TempShapeLayerId = 0;
    UserShapeLayerId = 0;
    EventLayerId = 0;
    VesselLayerId = 0;
    GnssStartTick = 0;
    SounderStartTick = 0;
    SounderLastLineTick = 0;
    SounderSilenceReported = false;
    WaterfallShown = false;
}

namespace {
// The initializer calls ResetNavigationGlobals during this unit's static initialization, so the
// globals hold their start values before any handler reads them. The bool itself is never read.
[[maybe_unused]] const bool NavigationGlobalsStarted = (ResetNavigationGlobals(), true);
}  // namespace

const char* const GridLayerName = "Quarex Grid";
const char* const VesselLayerName = "~~Quarex Vessel";

namespace {

// RestoreProjectAndView and WriteView both use this one section name, so the keys read at start
// are the keys written at close.
const char* const CanvasSection = "CANVAS";

// The pause blocks the calling thread, here the window's own thread.
void Pause(int milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

} // namespace

TFNav::TFNav(TComponent* AOwner) : TForm(AOwner)
{
    Name = "FNav";
    Caption = "Velmora";
    Font->Name = "Segoe UI";
    SetBounds(0, 0, 790, 560);
    KeyPreview = true;
    // FormCreate uses sStatusBar, Panel4, Realtime and tScreenshot, so these calls must make them
    // before OnCreate is bound.
    CreateToolBars();
    CreateStatusPanel();
    CreateTimers();
    CreateMenu();
    OnCreate = [this](TObject* Sender) { FormCreate(Sender); };
    OnShow = [this](TObject* Sender) { FormShow(Sender); };
    OnCloseQuery = [this](TObject* Sender, bool& CanClose) { FormCloseQuery(Sender, CanClose); };
    KeepClear = [this] { return VesselArea(); };
    StoredFrameOf = [](const TCustomForm& form) { return StoredFrame(form); };
}

TFNav::~TFNav()
{
    // The handler is cleared so the settings window no longer calls into this window once it is
    // destroyed.
    EndVelmoraSettingsRun();
    FGPSLinks.OnEllipsoidExit = nullptr;
    FreeNumericKeypad();
    FreeSimpleKeyboard();
}

void TFNav::FormCreate(TObject*)
{
    // The start-up day's folders; whatever cannot be made shows up when a log is written.
    for (const String& folder : {DataPaths.DayFolder, DataPaths.XqmFolder, DataPaths.LogFolder,
                                 DataPaths.XyzFolder, DataPaths.SvpFolder, DataPaths.DayFolder + "JPG",
                                 DataPaths.DayFolder + "MP4"})
        ForceDirectories(folder);

    // The language text goes only to a fifth panel that exists. Its width is the text width plus
    // 16 pixels.
    if (sStatusBar->Panels->Count() > 4) {
        sStatusBar->Panels->Items[4]->Text = "EN";
        sStatusBar->Panels->Items[4]->Width = sStatusBar->Canvas->TextWidth("EN") + 16;
    }

    // Both components are owned by this window and are created before the links and event bindings
    // that use them.
    ZGPS1 = new TQuarexSerialGPS(this);
    ZSENSOR = new TQuarexSerialGPS(this);

    fcad = new TQuarexCanvas(this);
    fcad->Parent = Panel4;
    fcad->Align = alClient;
    fcad->SetBackColor(TStyleManager::ActiveStyle->GetSystemColor(clBtnFace));

    for (TQuarexSerialGPS* component : {ZGPS1, ZSENSOR}) {
        component->TimeFormat = "hhnnsszzz";
        component->DateFormat = "YYYY-MM-DD";
    }

    // These settings are process-wide, so every later number conversion uses '.' for decimals and
    // ',' as the list separator.
    FormatSettings.ListSeparator = ',';
    FormatSettings.DecimalSeparator = '.';
    FormatSettings.ThousandSeparator = ',';
    FormatSettings.DateSeparator = ':';
    FormatSettings.ShortDateFormat = "YYYY-MM-DD";
    FormatSettings.LongTimeFormat = "hhnnsszzz";

    // The links below hand the settings window a pointer to this flag, so it can switch the echo
    // off.
    MemoEchoEnabled = 1;
    // The bindings run only here, after the serial components and the canvas exist.
    BindRealtimeEvents();
    BindSounderEvents();
    BindEchogramEvents();
    BindEventMarkEvents();
    BindToolsAndDocuments();

    // The parts of this window that the settings window works on.
    FGPSLinks.ZGPS1 = ZGPS1;
    FGPSLinks.ZSENSOR = ZSENSOR;
    FGPSLinks.fcad = fcad;
    FGPSLinks.tScreenshot = tScreenshot;
    FGPSLinks.MemoEchoEnabled = &MemoEchoEnabled;
    FGPSLinks.OnEllipsoidExit = [this](TObject*) { SayEllipsoidRefusedDuringRun(); };

    Realtime->Width = 70;
    Realtime->Height = 28;
    Realtime->Font->Name = "Segoe UI";
    Realtime->Font->Size = 10;
    Realtime->Font->Style = TFontStyles() << fsBold;
    Realtime->Flat = false;
    // The button starts in its stopped look.
    ShowRealtimeButton(false);
}

void TFNav::FormShow(TObject*)
{
    // ReportFailureOnce shows a given text only once, so the data-root notice is not repeated.
    if (const String notice = DataRootNotice(); !notice.empty())
        ReportFailureOnce(notice);
    SaySettingsFailuresWaiting();
    // The ids are made before the restore, so they are valid even when no project opens.
    EnsureNavigationLayers(fcad);
    RestoreProjectAndView();
    // A loaded project may lack some of the standard layers.
    EnsureNavigationLayers(fcad);
    LoadFormPlacement(this, true);

    // The windows that take their language and the main window's Save from here.
    if (fSVP) {
        fSVP->Turkish = lLanguage->Enabled;
        // Saving from the SVP window runs the main window's own save.
        fSVP->OnSaveProject = [this](TObject* Sender) { Save1Click(Sender); };
        fSVP->OnProfileSwitched = [](bool singleSVEnabled, const String& caption) {
            if (Offsets) {
                Offsets->SV->Enabled = singleSVEnabled;
                Offsets->bSVP->Caption = caption;
            }
        };
        // The profile switched on at start-up did so before anyone listened.
        if (fSVP->cUseSVP->Checked)
            fSVP->cUseSVPClick(fSVP);
    }
    // WatchCorrections runs after the SVP wiring and before the tool windows are shown.
    WatchCorrections();
    if (Offsets)
        Offsets->Show();
    if (fJoystick)
        fJoystick->Show();
}

void TFNav::RestoreProjectAndView()
{
    try {
        const TIniFile ini(VelmoraIniFileName());
        const String lastFile = ini.ReadString("FILE", "Last File Saved", "");
        bool opened = false;
        if (!lastFile.empty()) {
            // A failure is posted with the canvas's reason and shows the message window; the
            // caption then drops the file name.
            opened = fcad->CadLoad(lastFile, -1, -1, 0);
            if (opened)
                SetCurrentFileStatus(lastFile);
            else
                PostPortMessage("Failed to open the last project " + lastFile + ": " + fcad->LoadFailure, true);
        }
        // A project saved with a vessel or grid shows none of them stale.
        for (const char* name : {VesselLayerName, GridLayerName}) {
            // A layer that is missing gives -1 and is skipped.
            const int layer = fcad->LayerFindByName(name);
            if (layer >= 0)
                fcad->CadClearShapes(layer);
        }
        // The title names only a file that is open; a first start keeps the bare "Velmora - ".
        Caption = opened || lastFile.empty() ? "Velmora - " + lastFile : String("Velmora");

        // Without stored entries the world window is 0 to 1000 on both axes.
        fcad->WorldLeft = ini.ReadFloat(CanvasSection, "PlanWorldLeft", 0);
        fcad->WorldRight = ini.ReadFloat(CanvasSection, "PlanWorldRight", 1000);
        fcad->WorldTop = ini.ReadFloat(CanvasSection, "PlanWorldTop", 1000);
        fcad->WorldBottom = ini.ReadFloat(CanvasSection, "PlanWorldBottom", 0);
        fcad->GridAutoScale = ini.ReadBool(CanvasSection, "GridAutoScale", true);
        fcad->DepthSpeedDisplayMode = ini.ReadInteger(CanvasSection, "DepthSpeedDisplayMode", 0);
        fcad->GGAOverlayPosition = ini.ReadInteger(CanvasSection, "GGAOverlayPosition", 0);
        fcad->Dirty = true;
        fcad->Invalidate();

        // The interval is in seconds: 60 gives a 60000 ms timer, and 0 turns the timer off.
        const int interval = ini.ReadInteger("SCREENSHOT", "Interval", 60);
        if (FGPS)
            FGPS->eScreenshotInterval->Text = IntToStr(interval);
        tScreenshot->Interval = 1000 * interval;
        tScreenshot->Enabled = interval > 0;
    } catch (const Exception&) {
        // The rest of the settings keep their defaults.
    }
}

void TFNav::EnsureNavigationLayers(TQuarexCanvas* canvas)
{
    if (!canvas)
        return;
    // Each layer name is paired with the global that receives its id.
    const struct {
        const char* Name;
        int* Id;
    } layers[] = {{GridLayerName, &GridLayerId},           {"track_fix", &TrackFixLayerId},
                  {"track_nofix", &TrackNoFixLayerId},     {"track_float", &TrackFloatLayerId},
                  {"quarex_tempshape", &TempShapeLayerId}, {"quarex_usershape", &UserShapeLayerId},
                  {"event_number", &EventLayerId},         {VesselLayerName, &VesselLayerId}};
    for (const auto& layer : layers) {
        // An existing layer keeps its id; otherwise the layer is opened by name and the returned
        // value is stored.
        const int id = canvas->LayerFindByName(layer.Name);
        *layer.Id = id >= 0 ? id : canvas->LayerOpen(layer.Name);
    }
}

void TFNav::FormCloseQuery(TObject*, bool& CanClose)
{
    // Closing is never refused; each later failure is only shown.
    CanClose = true;
    // Disabling Realtime stops a new start while the ports are shut down.
    Realtime->Enabled = false;
    // Pending messages are handled first. The port recoveries are then stopped before the ports
    // close, so neither can reopen a port that is being closed.
    Application->ProcessMessages();
    Pause(50);
    for (TSerialPortRecovery* recovery : {GnssRecovery, SounderRecovery})
        recovery->Stop();
    for (TQuarexSerialGPS* component : {ZGPS1, ZSENSOR}) {
        try {
            component->Close();
        } catch (const Exception&) {
            // The close goes on whatever the port says.
        }
    }
    Pause(50);

    // A drawing or a setting that cannot be written is said, and the window still closes: a program
    // that cannot be ended would be worse.
    const auto step = [](const auto& work) {
        try {
            work();
        } catch (const Exception& e) {
            Application->ShowException(&e);
        }
    };
    // Soundings and raw log lines still waiting in a gap of their logs get one more try (the raw logs' in the
    // ports' Close); what stays unwritten is said.
    step([this] {
        std::vector<String> lost = RawLogsLost();
        // The recorder's message comes first, followed by the raw logs' losses; empty texts are
        // skipped.
        lost.insert(lost.begin(), SurveyRecorder.Finish());
        for (const String& said : lost) {
            if (said.empty())
                continue;
            AppendEventLog(said, EventsLogFileName());
            ShowMessage(said);
        }
    });
    step([this] { Save1Click(this); });
    step([this] {
        // Placements are stored while the windows are still open, before the closing loop below.
        for (TCustomForm* form : std::initializer_list<TCustomForm*>{Offsets, Navset, this, fRealtime, fSVP,
                                                                     fRunline1, fCanvas, fJoystick})
            if (form)
                SaveFormPlacement(form);
    });
    // Each window closes in its own step, so one failure does not leave the rest open.
    for (TCustomForm* form : std::initializer_list<TCustomForm*>{Navset, Offsets, FGPS, fRealtime, fRunline1, fCanvas})
        if (form)
            step([form] { form->Close(); });
    step([this] { WriteView(); });
}

void TFNav::WriteView()
{
    // The writes collect in memory; only UpdateFile puts them on disk, so without it nothing is
    // stored.
    TMemIniFile ini(VelmoraIniFileName());
    ini.WriteFloat(CanvasSection, "PlanWorldLeft", fcad->WorldLeft);
    ini.WriteFloat(CanvasSection, "PlanWorldRight", fcad->WorldRight);
    ini.WriteFloat(CanvasSection, "PlanWorldTop", fcad->WorldTop);
    ini.WriteFloat(CanvasSection, "PlanWorldBottom", fcad->WorldBottom);
    ini.WriteBool(CanvasSection, "GridAutoScale", fcad->GridAutoScale);
    ini.WriteInteger(CanvasSection, "DepthSpeedDisplayMode", fcad->DepthSpeedDisplayMode);
    ini.WriteInteger(CanvasSection, "GGAOverlayPosition", fcad->GGAOverlayPosition);
    ini.UpdateFile();
}
