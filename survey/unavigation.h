#pragma once
// Velmora's main window `FNav`: the map canvas `fcad` between the tool bars and the status panel, the two
// serial components (GNSS receiver `ZGPS1`, echo sounder `ZSENSOR`) and the unit globals through which the
// realtime loop passes position, heading, depth and status between its handlers and to the canvas.
//
// Creation, show and close are in unavigation.cpp, the controls and the menu in NavigationControls.cpp,
// the project Save in NavigationDocuments.cpp, the window commands and keyboards in NavigationCommands.cpp.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "canvas/CanvasGlobals.h"
#include "canvas/QuarexCanvas.h"
#include "gnss/QuarexSerialGPS.h"
#include "gnss/SerialPortRecovery.h"
#include "platform/os/RecordingLock.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/Timer.h"
#include "survey/NavigationHost.h"
#include "surveycore/FixHistory.h"
#include "surveycore/GridProjection.h"
#include "surveycore/LiveValues.h"
#include "surveycore/MapTickCache.h"
#include "surveycore/RecordingSpell.h"
#include "surveycore/SurveyRecorder.h"

class TQuarexNumericKeypad;
class TQuarexSimpleKeyboard;
struct TGridConversion;
struct TRowPosition;
struct TSounderDepths;

// ---- Unit globals (angles in decimal degrees, lengths in metres) ------------------------------------
extern double VesselLatitude;   // WGS-84, north positive
extern double VesselLongitude;  // WGS-84, east positive
extern double VesselAltitude;   // above the geoid, as the receiver sends it
extern double GridEasting;
extern double GridNorthing;
extern double GyroHeading;      // from the last HDT sentence; 1e-9 at start
extern double SpeedKnots;
extern double GridConvergence;  // 1e-9 at start
extern double GridHeading;      // heading plus convergence; 1e-9 at start
extern bool FollowingVessel;    // true at start
extern double RtkElevation;
extern double RtkTide;
extern bool RtkLevelsKnown;     // false from a GGA without altitude until the next RTK fix with one
extern double TransducerDraft;
extern double SoundVelocity;    // m/s
extern double AntennaHeight;
extern double ManualTide;
// The corrected depths of the last accepted line; 0 for a frequency that measured nothing (not the draft).
extern double TrueDepthHigh;
extern double TrueDepthLow;
extern double DepthAlertLevel;
extern bool NewDepthForEchogram;
extern AnsiString CurrentFilePath;
// Ids of the standard canvas layers, set by TFNav::EnsureNavigationLayers.
extern int GridLayerId;
extern int TrackFixLayerId;
extern int TrackNoFixLayerId;
extern int TrackFloatLayerId;
extern int TempShapeLayerId;
extern int UserShapeLayerId;
extern int EventLayerId;
extern int VesselLayerId;
extern unsigned GnssStartTick;
extern unsigned SounderStartTick;
extern unsigned SounderLastLineTick;
extern bool SounderSilenceReported;
extern bool WaterfallShown;
// Set by each GNSS position, cleared by a GNSS silence: while false the map tick neither converts nor draws.
extern bool VesselPositionValid;

// The depth the last line measured, as the waterfall, the status and the depth labels show it: the
// high-frequency one, else the low; 0 when neither measured.
double SoundedDepth();

// Puts every unit global above back to its start value, as a new run of the program finds them.
void ResetNavigationGlobals();

// The names of the standard layers, in the order EnsureNavigationLayers makes sure of them.
extern const char* const GridLayerName;    // "Quarex Grid"
extern const char* const VesselLayerName;  // "~~Quarex Vessel"

class TFNav : public TForm, public TNavigationHost {
public:
    explicit TFNav(TComponent* AOwner);
    ~TFNav() override;

    // ---- Controls ------------------------------------------------------------------------------------
    TToolBar* tRealtime;        // top: the Realtime button and the hidden language label
    TSpeedButton* Realtime;     // toggles down and up (group 1, all-up allowed)
    TLabel* lLanguage;          // hidden; enabled selects the Turkish texts of the offsets and SVP windows
    TToolButton* ConnectIcon;   // "Settings"
    TToolButton* tbRunline;     // "Runline"
    TToolButton* tbFixed;       // "Fixed"
    TToolButton* tbFloat;       // "Float"
    TToolButton* tbAuto;        // "Auto"
    TToolButton* bSelectTracks; // "Select Track"
    TToolButton* bDelSelected;  // "Delete Slected"
    TToolButton* ToolButton5;   // "Follow"
    TToolButton* ToolButton13;  // "No follow"

    TToolBar* tDraw;            // file, zoom, selection, event and exit buttons
    TToolButton* ToolButton156; // "Open"
    TToolButton* ToolButton158; // "Save"
    TToolButton* Zoomin;
    TToolButton* Zoomout;
    TToolButton* Zoomextents;
    TToolButton* Zoomwindow;
    TToolButton* Zoomdynamic;
    TToolButton* Zoompan;
    TToolButton* bMouseSelect;
    TToolButton* ToolButton11;  // "Clear User Shapes"
    TToolButton* btEventAdd;
    TToolButton* btEventReset;
    TToolButton* bRestart;
    TToolButton* bExit;

    TToolBar* tShape;           // left: the drawing tools
    TToolButton* ToolButton7;   // point
    TToolButton* ToolButton12;  // line
    TToolButton* ToolButton21;  // rectangle
    TToolButton* ToolButton23;  // polyline
    TToolButton* ToolButton27;  // ellipse
    TToolButton* ToolButton28;  // polygon
    TToolButton* ToolButton29;  // smooth curve
    TToolButton* ToolButton30;  // three-point arc
    TToolButton* ToolButton31;  // circle

    TPanel* Panel4;             // client area; holds the canvas
    TPanel* pRealtime;          // bottom; holds the status bar
    TStatusBar* sStatusBar;     // seven panels, 100 pixels each
    TPanel* pNotRecording;      // red "NOT RECORDING" at the bar's left, shown while the survey logs have a gap

    TTimer* tMap;               // 500 ms, off until the first GNSS line
    TTimer* tEchogram;          // 200 ms, on from creation
    TTimer* tScreenshot;        // interval set by FormShow

    TMainMenu* MainMenu1;
    TMenuItem* File1;
    TMenuItem* New1;
    TMenuItem* Open1;
    TMenuItem* Save1;
    TMenuItem* SaveAs1;
    TMenuItem* Import1;
    TMenuItem* Export1;
    TMenuItem* Exit1;
    TMenuItem* Zoom1;
    TMenuItem* In1;
    TMenuItem* Out1;
    TMenuItem* Extents1;
    TMenuItem* Window2;
    TMenuItem* Dynamic1;
    TMenuItem* Settings1;       // "Tools"
    TMenuItem* VesselShape1;
    TMenuItem* OpenLogFolder1;
    TMenuItem* LatencyWatchSet1;
    TMenuItem* ools1;           // "Edit"
    TMenuItem* Cleartracksunfixed1;
    TMenuItem* Cleartracksfixed1;
    TMenuItem* Clearshapesuseradded1;
    TMenuItem* Deletetracksselected1;
    TMenuItem* Followvessel1;
    TMenuItem* Donotfollowvessel1;
    TMenuItem* MarkEvent1;
    TMenuItem* Window1;
    TMenuItem* NavigationSettings1;
    TMenuItem* mRealtimeWindow1;
    TMenuItem* Echogram1;
    TMenuItem* OffsetsandValues1;
    TMenuItem* themeSelection1;
    TMenuItem* SoundVelocityProfile1;
    TMenuItem* QuarexNTRIPClient1;
    TMenuItem* Generate1;
    TMenuItem* Parameters1;
    TMenuItem* Help1;
    TMenuItem* RemoteSupport1;
    TMenuItem* About1;

    TOpenDialog* OpenDialog1;   // "Dialog Open"
    TSaveDialog* SaveDialog1;   // "Dialog Save"

    // ---- Members -------------------------------------------------------------------------------------
    TQuarexNumericKeypad* NumericKeypad = nullptr;   // created at the first request, in its own window
    TQuarexSimpleKeyboard* SimpleKeyboard = nullptr; // created at the first request, in its own window
    TQuarexSerialGPS* ZGPS1 = nullptr;               // GNSS receiver, owned
    TQuarexSerialGPS* ZSENSOR = nullptr;             // echo sounder, owned
    TQuarexCanvas* fcad = nullptr;                   // the map canvas, owned
    // While an import or a project read or write runs (TCanvasJob): the map timer leaves the drawing alone.
    bool CanvasJobRunning = false;
    AnsiString CachedDatumPair;                      // built by the first map tick
    std::uint8_t MemoEchoEnabled = 0;                // not 0: received lines are echoed into the settings memos

    // ---- Creation, show and close (unavigation.cpp) --------------------------------------------------
    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void FormCloseQuery(TObject* Sender, bool& CanClose);
    // Makes sure the eight standard layers exist and stores their ids; nothing for a null canvas.
    void EnsureNavigationLayers(TQuarexCanvas* canvas);

    // ---- Documents (NavigationDocuments.cpp) ---------------------------------------------------------
    // Saves the drawing into the day's XQM folder as "<date> <HHMM>.xqm" without the grid and vessel
    // layers' shapes, logs it, remembers it in section "FILE" and names it in the caption; while the sound
    // velocity profile is in use also writes the four memo files into the SVP day folder. A save that fails
    // is said and logged as failed; the previous file, the INI entry and the caption stay.
    void Save1Click(TObject* Sender);
    std::set<String> AutoSavedPaths; // the files Save1Click wrote in this run, which a later one may replace
    // Writes the drawing (without the grid and vessel layers' shapes) as a project file while the window keeps
    // painting. 0 when it was written, else the system's error number.
    int SaveDrawing(const AnsiString& path);
    // The current file: CurrentFilePath, and its folder in status panel 3.
    void SetCurrentFileStatus(const AnsiString& path);

    // ---- Window commands and keyboards (NavigationCommands.cpp) --------------------------------------
    void Exit1Click(TObject* Sender);
    void About1Click(TObject* Sender);
    void ConnectIconClick(TObject* Sender);
    void Parameters1Click(TObject* Sender);
    void tbRunlineClick(TObject* Sender);
    void VesselShape1Click(TObject* Sender);
    void LatencyWatchSet1Click(TObject* Sender);
    void NavigationSettings1Click(TObject* Sender);
    void mRealtimeWindow1Click(TObject* Sender);
    void OffsetsandValues1Click(TObject* Sender);
    void themeSelection1Click(TObject* Sender);
    void SoundVelocityProfile1Click(TObject* Sender);
    void ToolButton5Click(TObject* Sender);
    void ToolButton13Click(TObject* Sender);
    // The keypad, and the keyboard, each in a window of its own above the others, beside the window of
    // `target` and whole on the screen, typing into `target`.
    void ShowNumericKeypad(TWinControl* target) override;
    void ShowSimpleKeyboard(TWinControl* target) override;
    // Hides both keyboards: they close with the window they type into.
    void HideKeyboards() override;
    void FreeNumericKeypad();
    void FreeSimpleKeyboard();

    // ---- What the tool windows ask (NavigationToolWindows.cpp) ---------------------------------------
    bool TurkishTexts() const override;
    void SaveProject() override;
    void StartRealtime() override;
    void ShowMapOnly() override;
    void ShowMapWithBars() override;
    bool EchogramRunning() const override;
    void SetEchogramInterval(int milliseconds) override;
    void ZoomIn() override;
    void ZoomOut() override;
    String GnssLogFileName() const override;
    void SendToGnss(const AnsiString& text) override;
    TQuarexCanvas* MapCanvas() const override;
    bool CanReport() const override;

    // ---- Sounder lines, waterfall and event marks (NavigationSounder.cpp, NavigationEchogram.cpp,
    //      NavigationEvents.cpp) -------------------------------------------------------------------------
    void ZSENSORNewCommand(TObject* Sender, const AnsiString& Line);
    // The line's depths on the displays and in the survey logs.
    void HandleSounderLine(const AnsiString& Line);
    void tEchogramTimer(TObject* Sender);
    // Appends NewDepth to the waterfall's history of N samples and redraws the waterfall window.
    void DrawEchogram(double NewDepth, double DefaultTop, double DefaultBottom, int N);
    void Echogram1Click(TObject* Sender);
    void btEventAddClick(TObject* Sender);
    void btEventResetClick(TObject* Sender);
    void BindSounderEvents();
    void BindEchogramEvents();
    // The two survey logs of the program's run (NavigationSounder.cpp).
    TSurveyRecorder SurveyRecorder;
    // Writes the sounding's rows, dated with the time its line was read and placed at the fix current then;
    // says a switch of file and hands a gap's start and end to the recording spell.
    void RecordSounding(TDateTime lineStamp, const TSounderDepths& depths, const AnsiString& typeText);
    // The gaps of all the run's logs said as one spell (one start, one end), after each port's line; `due`
    // at the Stop, which says a spell not yet said.
    TRecordingSpell RecordingSpell;
    void SayRecordingSpell(bool due = false);
    // The events log entries of the survey logs' gaps, written in order once the events log can be written.
    std::vector<AnsiString> WaitingEventEntries;
    void SayRecording(const AnsiString& message);
    void WriteWaitingEventEntries();
    // A raw port log's gap handed to the recording spell like the survey logs': its start with the file and
    // the system's reason, and its end; `inGap` is what was handed last.
    void WatchRawLog(const TQuarexSerialGPS* serial, bool& inGap);
    bool GnssRawLogGap = false;
    bool SounderRawLogGap = false;
    // The "NOT RECORDING" panel shown while any log's lines wait, its hint naming each such file with the
    // system's reason.
    void ShowRecordingState();
    // At the end of the run, after the ports' Close: what each raw log loses, the lines still waiting since when,
    // the file and the system's reason; nothing for a raw log with no line waiting.
    std::vector<String> RawLogsLost() const;
    void BindEventMarkEvents();

    // ---- Project documents, import and export (NavigationDocuments.cpp, NavigationImport.cpp) -------
    void New1Click(TObject* Sender);
    void Open1Click(TObject* Sender);
    void SaveAs1Click(TObject* Sender);
    void Export1Click(TObject* Sender);
    // KML/KMZ placemarks, XYZ/TXT/CSV point lists or a DXF drawing into a layer named after the file.
    void Import1Click(TObject* Sender);
    // The loader's conversion: WGS-84 latitude and longitude (degrees) to the grid of the GNSS settings
    // window, prepared from its texts when the import began (LocalGridConversionNow); x and y stay as they were
    // when the conversion fails. Reads no window: it runs on the import's thread.
    static void KmlToGrid(const std::optional<TGridConversion>* Grid, double* x, double* y, double Lat, double Lon);
    // The two kinds of import that fill the prepared layer. The placemarks' import is false when no datum
    // is set, which ends the import at once.
    bool ImportPlacemarks(const AnsiString& path, const AnsiString& layerName, int layer);
    void ImportPointList(const AnsiString& path, const AnsiString& layerName, int layer, TDateTime fileTime);
    // A DXF drawing onto its own layer, the window painting meanwhile; true when shapes were added.
    bool ImportDrawing(const AnsiString& path);
    // Full path of each imported point list (as the dialog gave it) -> its last-write time at that import.
    std::map<AnsiString, TDateTime> XyzImportTimes;

    // ---- Tools and canvas interaction (NavigationTools.cpp) ------------------------------------------
    bool TrackSelectMode = false;    // the next finished polygon selects track points
    bool ShapeSelectMode = false;    // the next finished polygon selects shapes of every layer
    bool MeasureActive = false;      // a right click started a distance measurement
    double MeasureOriginX = 0;
    double MeasureOriginY = 0;
    // Set from a drawing's begin to its end (or the Escape that ends it). The map timer keeps converting
    // meanwhile, so the logs never freeze on a drawing; it only holds the view still.
    bool UserDrawing = false;
    void ZoominClick(TObject* Sender);
    void ZoomoutClick(TObject* Sender);
    void ZoomextentsClick(TObject* Sender);
    void ZoomwindowClick(TObject* Sender);
    void ZoomdynamicClick(TObject* Sender);
    void ToolButton10Click(TObject* Sender); // point
    void ToolButton9Click(TObject* Sender);  // line
    void ToolButton16Click(TObject* Sender); // rectangle
    void ToolButton14Click(TObject* Sender); // polyline
    void ToolButton19Click(TObject* Sender); // two-point ellipse
    void ToolButton15Click(TObject* Sender); // polygon
    void ToolButton17Click(TObject* Sender); // smooth curve
    void ToolButton20Click(TObject* Sender); // three-point arc
    void ToolButton18Click(TObject* Sender); // circle
    void ToolButton11Click(TObject* Sender);
    void tbFixedClick(TObject* Sender);
    void tbFloatClick(TObject* Sender);
    void tbAutoClick(TObject* Sender);
    void bSelectTracksClick(TObject* Sender);
    void bMouseSelectClick(TObject* Sender);
    void bDelSelectedClick(TObject* Sender);
    void bExitClick(TObject* Sender);
    void bRestartClick(TObject* Sender);
    void RemoteSupport1Click(TObject* Sender);
    void OpenLogFolder1Click(TObject* Sender);
    void Generate1Click(TObject* Sender);
    void QuarexNTRIPClient1Click(TObject* Sender);
    void fcadShapeNumberSelected(TObject* Sender, short ShapeType, long ShapeNumber);
    void fcadWorldMouseMove(TObject* Sender, short Shift, double X, double Y, double Magnitude, double Angle);
    void fcadWorldMouseDown(TObject* Sender, short Button, short Shift, short Action, double X, double Y);
    void fcadDrawBegin(TObject* Sender, short ShapeType, double X, double Y);
    void fcadDrawEnd(TObject* Sender, short ShapeType, double X, double Y);
    void fcadDblClick(TObject* Sender);
    // Shows the tool bars and the realtime panel again after the map-only view, the bars in their order: two
    // bars hidden at one height would otherwise come back in the order they were shown.
    void ShowRealtimeBars();
    void FormKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
    void sStatusBarDblClick(TObject* Sender);
    // Direction from (x1, y1) to (x2, y2) in radians, in [0, 2 pi).
    static double PointBearing(double x1, double y1, double x2, double y2);
    // Binds the menu, the tool buttons, the canvas's events, the keys and the status bar (after the canvas
    // exists).
    void BindToolsAndDocuments();

    // ---- Screenshots (NavigationScreenshots.cpp) -----------------------------------------------------
    // One PNG of every monitor into the day's PNG folder; a failure is said once and the timer goes on.
    void tScreenshotTimer(TObject* Sender);
    AnsiString ReportedScreenshotFailure; // the last failure said, so a lasting one is said once

    // ---- Realtime: start and stop, GNSS and sounder lines, map tick (NavigationRealtime.cpp,
    //      NavigationSounder.cpp, NavigationMapTimer.cpp) ------------------------------------------------
    int RealtimeRunning = 0;                         // 1 between a realtime start and its stop
    void RealtimeClick(TObject* Sender);
    // This program's claim to record under the data root, held from a realtime start to its stop.
    TRecordingLock RecordingLock;
    // Claims the data root for a run; false, said, when another program records there.
    bool ClaimDataRoot();
    // "Start" in navy on a light face, or "Stop" in white on green with the bar green.
    void ShowRealtimeButton(bool running);
    void ZGPS1Connect(TObject* Sender, int Port);
    void ZGPS1Disconnect(TObject* Sender, int Port);
    void ZGPS1Idle(TObject* Sender);
    void ZGPS1Timeout(TObject* Sender);
    void ZGPS1Send(TObject* Sender, const AnsiString& Text);
    // The vessel's position, when a fix moved it.
    void ZGPS1Position3DChange(TObject* Sender, long double Latitude, long double Longitude, long double Altitude);
    void ZGPS1SpeedChange(TObject* Sender, long double Speed);
    void ZGPS1NewCommand(TObject* Sender, const AnsiString& Line);
    // Each GGA as the component read it, after its fix took it: the one place that feeds the run's fix, the RTK
    // levels and the fix quality's colour.
    void ZGPS1Gga(TObject* Sender, const TGgaSentence& Gga);
    void ZSENSORTimeout(TObject* Sender);
    void ZSENSORConnect(TObject* Sender, int Port);
    void ZSENSORDisconnect(TObject* Sender, int Port);
    void ZSENSORIdle(TObject* Sender);
    // Shows a failure in the message window and the events log, once per distinct text until the next
    // realtime start.
    void ReportFailureOnce(const AnsiString& message) override;

    // ---- Lost ports, old displays, corrections (NavigationPortLoss.cpp) ------------------------------
    TSerialPortRecovery* GnssRecovery = nullptr;     // reopens ZGPS1 when its device is back
    TSerialPortRecovery* SounderRecovery = nullptr;  // reopens ZSENSOR likewise
    // The GNSS status box of the map and the realtime window's GNSS group grey, the status bar's position
    // marked: what they show is old.
    void ShowGnssStale();
    // Their live colours again, by the fix quality, at the next fix.
    void ShowGnssLive();
    // The realtime window's depth frames grey; the next sounder line colours them again.
    void ShowDepthStale();
    // When the fix, the depth and the speed shown were taken; each display follows LiveAt with them.
    TLiveSources LiveSources;
    // Every display as old or live as its source is now, by the rule the rows follow: the GNSS box and the
    // realtime window's GNSS group by the fix, the depth frames, the map's depth and the status line's depth by
    // the sounder, the map's speed by the receiver.
    void ShowSourceAges();
    // The NTRIP window writes its corrections to the GNSS port open now, or to none before the port closes.
    void SetNtripGnssPort(bool portOpen);
    // Binds the NTRIP client's end of reconnecting to a message of this window (the NTRIP window exists).
    void WatchCorrections();

    // The run's GNSS fixes with the times their sentences were read: none until the first position after the
    // realtime start, nor from a sentence that says the receiver has no fix until the next fix. A row whose fix
    // is no longer live (LiveAt) at its line's time keeps its position with GPS quality 0.
    TFixHistory RunFixes;
    // The position of a row whose line was read at `lineStamp`: the fix current then, its grid position
    // projected from its own latitude and longitude.
    TRowPosition RowPosition(TDateTime lineStamp);
    // Says a fault while a port's line was handled, once per text, and lets the next line go on.
    void ReportLineFault(const AnsiString& device, const String& message);
    // An ellipsoid typed during a run that the next Start would refuse, said now with Start's reason.
    void SayEllipsoidRefusedDuringRun();

    // ---- Map tick (NavigationMapTimer.cpp) -----------------------------------------------------------
    // One tick of tMap: grid position, heading, vessel, track, depth labels and boxes, status texts, latency.
    void tMapTimer(TObject* Sender);
    // Reads the datum, projection and vessel shape into MapCache (and CachedDatumPair); done at each realtime
    // start and by a tick that finds the cache empty. False, reported once, when an edit is no number.
    bool RebuildMapCache();
    TMapTickCache MapCache;
    struct TMapTickState {
        bool TrackStarted = false;      // the first converted tick only records the track's start
        double LastTrackEasting = 0;
        double LastTrackNorthing = 0;
        long LatencyCount = 0;          // ticks measured while the latency window was visible
        double LatencyMean = 0;         // ms
        // The last valid numbers of the navigation settings read at each tick.
        double VesselWidth = 2;
        double TrackDistance = 1;
        double TrackWidth = 1;
    } MapTick;
    // The projection the settings window's choice boxes name now.
    TGridProjection ChosenProjection() const;
    // Projects a position with the run's cache and the chosen projection; a projection that cannot be used, or
    // a position beyond the Transverse Mercator series' width, is said once per run.
    bool ProjectPosition(double latitude, double longitude, double altitude, TGridPosition& grid);
    // Steps of the tick.
    bool ConvertVesselPosition();
    void DrawVesselSymbol();
    // Where the vessel is on the desktop, with some water around it: a window opening over the map keeps
    // clear of it. None while no position is drawn.
    std::vector<TRect> VesselArea() const;
    void ShowPositionInStatusBar();
    // The position texts the status bar shows of the last fix, so that they can be marked when it grows old.
    String StatusPositionTexts[2];
    void ExtendTrack();
    // The number in a settings edit, else `lastValid` (reported once); `lastValid` keeps each good number.
    double MapSettingNumber(const TCustomEdit* edit, const char* name, double& lastValid);

private:
    // Binds the serial components' events and the Realtime button.
    void BindRealtimeEvents();
    // Makes the two port recoveries and binds their events.
    void BindPortRecovery();
    void GnssPortLost();
    void GnssPortBack();
    void SounderPortLost();
    void SounderPortBack();
    // Reads draft, sound velocity, antenna height and tide from the offsets window into the globals; a text
    // that is no number keeps the last value and is reported once. False when any was unreadable.
    bool ReadOffsetValues();
    // The message memo line and the events log entry of a port event; `show` shows the message window.
    void PostPortMessage(const AnsiString& message, bool show);
    int LastShownFixQuality = 0;
    std::vector<AnsiString> ReportedFailures;

    void CreateToolBars();
    void CreateStatusPanel();
    void CreateMenu();
    void CreateTimers();
    // Reads "Last File Saved", the view and the screenshot interval. A last project that does not open is said
    // in the message window and the events log with its reason, and the title names no file; any other
    // failure ends it silently.
    void RestoreProjectAndView();
    // Writes the world window and the overlay settings to section "CANVAS".
    void WriteView();
};

extern TFNav* FNav;

// Appends a session block with the geodetic parameters stored in section "GEODETIC_PARAMETERS" to the
// day's "<date> Geodesy.txt" in the LOG folder, after the file's three title lines when it is new.
// False when the block could not be written.
bool WriteGeodesySessionLog();
