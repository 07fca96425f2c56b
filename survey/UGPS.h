#pragma once
// The window "Settings" of the survey program: the serial ports of the GNSS receiver and the echo sounder, the
// sounder's message type and scan format, the datum and projection, the canvas grid, the depth and event
// labels and the screenshot interval, with a monitor of the lines both ports receive. The main window reads
// these controls at the moment of use, so a change acts at once; the settings file is written only by
// "SAVE && LOCK SETTINGS", which also locks the four settings tabs.
#include <cstdint>
#include <map>

#include "canvas/CanvasGlobals.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/Timer.h"

class TQuarexSerialGPS;
class TQuarexCanvas;
class TfRealtime;
class TIniFile;
struct TSounderMessageType;

// The parts of other windows that this window works on. The main window sets its four when it creates them,
// the realtime window its frame; a part still null is skipped by the steps that need it.
struct TFGPSLinks {
    TQuarexSerialGPS* ZGPS1 = nullptr;     // GNSS receiver: GPSSetClick writes its port fields
    TQuarexSerialGPS* ZSENSOR = nullptr;   // echo sounder: SensorSetClick writes its port fields
    TQuarexCanvas* fcad = nullptr;         // the map: grid fields, repaints for label changes
    TTimer* tScreenshot = nullptr;         // interval and switch from eScreenshotInterval
    std::uint8_t* MemoEchoEnabled = nullptr; // cleared while a mouse button is held in a monitor memo
    TfRealtime* Realtime = nullptr;        // the realtime window: shows or hides its low-frequency depth
    TNotifyEvent OnEllipsoidExit;          // the main window: an ellipsoid edit left, to check during a run
};
extern TFGPSLinks FGPSLinks;

// How the depth labels of the map look; the map timer hands them to the canvas before each label.
struct TDepthLabelSettings {
    bool Show = true;
    double Spacing = 10.0;   // metres between labels
    String FontName;         // "Arial" once the window is created
    int FontSize = 12;
    TColor TextColor = clBlack;
};
extern TDepthLabelSettings DepthLabelSettings;

// The canvas grid as last saved or changed here; the window puts it on the canvas whenever it is shown.
struct TGridSettings {
    bool Visible = true;
    bool AutoScale = false;  // the canvas chooses its own step (both spacings 0 on the canvas)
    double SpacingX = 100.0; // world units
    double SpacingY = 100.0;
    TColor Color = clSilver;
};
extern TGridSettings GridSettings;

// EventLabelFontSize and EventLabelColor (canvas/CanvasGlobals.h) belong to this window as well: it sets them
// at creation, at save and from its event-label controls.

class TFGPS : public TForm {
public:
    explicit TFGPS(TComponent* Owner);

    TPageControl* SettingTabs;
    TTabSheet* GPSTabSheet;
    TTabSheet* SensorTabSheet;
    TTabSheet* ParametersTabSheet;
    TTabSheet* tGlobalSetting;
    TTabSheet* TabSheet1;
    TCheckBox* LockStateCheck1;
    TBitBtn* BitBtn2;

    // "GPS Settings"
    TGroupBox* gGPSPortSettings;
    TGroupBox* gGPSOptionalSettings;
    TComboBox* Port;
    TComboBox* BaudRate;
    TComboBox* DataWidth;
    TComboBox* StopBits;
    TComboBox* Parity;
    TComboBox* Priority;
    TComboBox* Delay;
    TComboBox* NMEALog;
    TComboBox* LogTime;
    TComboBox* EnableDTR;
    TComboBox* EnableRTS;
    TCheckBox* GyroEnabled;
    TButton* GPSSet;

    // "Sensor (SBES) Settings"
    TGroupBox* gSensorPortSettings;
    TGroupBox* gSensorOptionalSettings;
    TComboBox* SPort;
    TComboBox* SBaudRate;
    TComboBox* SDataWidth;
    TComboBox* SStopBits;
    TComboBox* SParity;
    TComboBox* SPriority;
    TComboBox* SDelay;
    TComboBox* SNMEALog;
    TComboBox* SLogTime;
    TComboBox* SEnableDTR;
    TComboBox* SEnableRTS;
    TCheckBox* SensorEnabled;
    TButton* SensorSet;
    TGroupBox* gSBESMessage;
    TComboBox* cSBESMessage;
    TEdit* eSBESFormat;

    // "Godetic Parameters"
    TGroupBox* gDatum;
    TGroupBox* gEllipsoid;
    TLabeledEdit* edSMA;
    TLabeledEdit* edIF;
    TLabeledEdit* edNameOfDatum;
    TGroupBox* gTransformation;
    TLabeledEdit* edRX;
    TLabeledEdit* edRY;
    TLabeledEdit* edRZ;
    TLabeledEdit* edPPM;
    TLabeledEdit* edSX;
    TLabeledEdit* edSY;
    TLabeledEdit* edSZ;
    TCheckBox* cbUseDTP;
    TGroupBox* gTMParameters;
    TLabeledEdit* edCM;
    TLabeledEdit* edRL;
    TLabeledEdit* edSF;
    TLabeledEdit* edFE;
    TLabeledEdit* edFN;
    TCheckBox* cbUseTMProjection;
    TGroupBox* gLCCParameters;
    TLabeledEdit* eLCCSP1;
    TLabeledEdit* eLCCSP2;
    TLabeledEdit* eLCCCP;
    TLabeledEdit* eLCCM;
    TLabeledEdit* eLCCSF;
    TLabeledEdit* eLCCFE;
    TLabeledEdit* eLCCFN;
    TCheckBox* cbUseLCCProjection;
    TCheckBox* cLambert1;

    // "Global Setting"
    TGroupBox* gGridSettings;
    TCheckBox* cbGridVisible;
    TCheckBox* cbAutoGrid;
    TLabeledEdit* edGridSpacingX;
    TLabeledEdit* edGridSpacingY;
    TColorBox* cbGridColor;
    TGroupBox* gDepthLabels;
    TCheckBox* cbShowDepthLabels;
    TLabeledEdit* edDepthLabelSpacing;
    TLabeledEdit* edDepthLabelFontName;
    TLabeledEdit* edDepthLabelFontSize;
    TColorBox* cbTextColor;
    TGroupBox* gEventLabels;
    TLabeledEdit* edEventLabelFontSize;
    TColorBox* cbEventLabelColor;
    TGroupBox* gScreenshot;
    TLabeledEdit* eScreenshotInterval;

    // "I/O Port Monitor"
    TMemo* MemoGPS;
    TMemo* MemoSensor;

    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void FormCloseQuery(TObject* Sender, bool& CanClose);
    void BitBtn2Click(TObject* Sender);
    void LockStateCheck1Click(TObject* Sender);

    void GPSSetClick(TObject* Sender);
    void SensorSetClick(TObject* Sender);
    void MemoGPSChange(TObject* Sender);
    void MemoSensorChange(TObject* Sender);
    // Both monitor memos scrolled to their newest line, as their tab opens.
    void ShowNewestMonitorLines();
    void MemoGPSMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void MemoGPSMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);

    void cSBESMessageChange(TObject* Sender);
    // The change action as the program runs it once after start-up: the low-frequency frame as the type
    // wants it, and the type's default format only when the stored one cannot read the type's values, so a
    // format the operator wrote (for "OTHER" above all) survives a restart.
    void ApplyStoredMessageType();
    // The realtime window's low-frequency frame as the type in the box wants it (a text that names no type
    // changes nothing): the window is laid out so before it first shows, and opens at the size it keeps.
    void ShowTypeFrame();
    // Leaving the format box: a typed format that cannot read the message type's values is refused.
    void eSBESFormatExit(TObject* Sender);

    void cLambert1Click(TObject* Sender);
    void cbUseLCCProjectionClick(TObject* Sender);
    void cbUseTMProjectionClick(TObject* Sender);
    void cbGridVisibleClick(TObject* Sender);
    void cbAutoGridClick(TObject* Sender);
    void cbShowDepthLabelsClick(TObject* Sender);
    void cbGridColorChange(TObject* Sender);
    void cbEventLabelColorChange(TObject* Sender);
    void edEventLabelFontSizeChange(TObject* Sender);

private:
    // The eleven selectors of one device in the order of its port tab (Port ... EnableRTS).
    static constexpr int PortSelectorCount = 11;
    using TPortSelectors = TComboBox* [PortSelectorCount];
    TPortSelectors& Selectors(bool sounder) { return sounder ? FSensorSelectors : FGPSSelectors; }
    void ApplyPortSettings(bool sounder, TQuarexSerialGPS* gps);
    void BuildPortTab(TTabSheet* tab, bool sounder);
    void BuildParametersTab();
    void BuildGlobalTab();
    void BuildMonitorTab();

    void ReadPortSection(const TIniFile& ini, bool sounder);
    void WritePortSection(TIniFile& ini, bool sounder);
    void ReadGeodeticSection(const TIniFile& ini);
    void WriteGeodeticSection(TIniFile& ini);
    void ReadDisplaySections(const TIniFile& ini);
    void WriteDisplaySections(TIniFile& ini);
    void NoteSettingsSaved();
    void DeriveGlobals();
    void SetSettingsTabsEnabled(bool enabled);
    // The grid as GridSettings holds it onto the canvas (no repaint).
    void ApplyGridSettings();
    // A spacing edit (grid X, grid Y, depth labels) that holds no number is refused when it is left or saved:
    // said with its caption, and the number it held before comes back. False when it was refused.
    bool AcceptSpacing(TLabeledEdit* edit);
    // The spacing edit's number; while a text that is no number waits to be refused, the number it held before.
    double SpacingOf(const TLabeledEdit* edit) const;

    TPortSelectors FGPSSelectors{};
    TPortSelectors FSensorSelectors{};
    // Shows or hides the realtime window's low-frequency depth frame as the type wants it.
    void ShowLowFrequencyFrame(const TSounderMessageType& type);
    // The format last accepted in eSBESFormat: set by code, or typed and found fit for the message type.
    String FAcceptedFormat;
    // The number each spacing edit last held, as its text.
    std::map<const TCustomEdit*, String> FAcceptedSpacings;
    // While the lock box is set from the settings file at creation, its click stores nothing.
    bool FRestoringLock = false;
};

extern TFGPS* FGPS;
