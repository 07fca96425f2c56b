#pragma once
// The NTRIP settings window of the survey program: it owns the one NTRIP client, keeps caster profiles in
// "profiles.txt", keeps its settings in section "NTRIP" of the program's INI file, copies the corrections
// to an optional RTCM output port, shows a time-stamped log, watches the feed (showing itself again when
// data stops) and hosts the live base-station decoder and the RTCM parsing report.
//
// The window lives for the whole run; closing it only hides it, so the client, the timer and an automatic
// connection keep working while it is hidden. The main window hands it the GNSS port (SetGPSPort) and the
// vessel position (UpdateVesselPosition).
//
// The caster password is shown masked, never logged, and kept (as the file formats have it, in plain text)
// in the INI and profile files, which are made readable by their owner only before it is written.
#include "gnss/QuarexNTRIPClient.h"
#include "gnss/RtcmLiveDecoder.h"
#include "gnss/RtcmStation.h"
#include "platform/os/SerialPort.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

class TfrmNTRIPSettings : public TForm {
public:
    explicit TfrmNTRIPSettings(TComponent* AOwner);

    TLabel* lblProfile;
    TComboBox* boxProfile;
    TButton* btnSaveProfile;
    TLabel* lblServer;
    TEdit* edtServer;
    TLabel* lblPort;
    TEdit* edtPort;
    TLabel* lblUsername;
    TEdit* edtUsername;
    TLabel* lblPassword;
    TEdit* edtPassword;
    TLabel* lblOutputPosition;
    TRadioButton* rbFromGPS;
    TRadioButton* rbManual;
    TLabel* lblLatitude;
    TEdit* edtLatitude;
    TLabel* lblLongitude;
    TEdit* edtLongitude;
    TLabel* lblMountpoint;
    TComboBox* boxMountpoint;
    TButton* btnFetchSources;
    TCheckBox* chkShowLog;
    TProgressBar* pbProgress;
    TMemo* memoLog;
    TLabel* lblOutputPort;
    TCheckBox* chkOutputPort;
    TComboBox* boxOutputPort;
    TLabel* lblBaud;
    TComboBox* boxOutputBaud;
    TLabel* lblBytesReceived;
    TLabel* lblBytesReceivedValue;
    TLabel* lblBytesSent;
    TLabel* lblBytesSentValue;
    TButton* btnConnect;
    TButton* btnFetch;
    TButton* Button1;
    TButton* btnClose;
    TTimer* tmrUpdate;

    TQuarexNTRIPClient* Client = nullptr;
    String IniPath;
    String ProfilesPath;
    THandle OutputHandle = INVALID_HANDLE_VALUE;
    bool OutputOpen = false;
    String GPSPortName;
    bool PendingAutoConnect = false;
    bool DataFlowed = false;
    bool AutoConnect = false;
    TDateTime LastDataTime;
    // The remembered reference station, shared by the live decoder and the RTCM parsing report.
    TRtcmBaseStation BaseStation;

    // Called by the main window with each GNSS port it opens, and with INVALID_HANDLE_VALUE (and no name)
    // before it closes it: corrections never go to a closed port's handle.
    void SetGPSPort(THandle handle, const String& portName);
    // Latitude and longitude in degrees (south and west negative), altitude in metres.
    void UpdateVesselPosition(double latitude, double longitude, double altitude);
    // Appends "hh:nn:ss text" to the log, which keeps its newest MaxLogLines lines.
    void AddLog(const String& text);
    void WriteOutputPort(const char* data, int length);

    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void FormDestroy(TObject* Sender);
    void boxProfileChange(TObject* Sender);
    void btnSaveProfileClick(TObject* Sender);
    void rbFromGPSClick(TObject* Sender);
    void rbManualClick(TObject* Sender);
    void btnFetchSourcesClick(TObject* Sender);
    void chkShowLogClick(TObject* Sender);
    void chkOutputPortClick(TObject* Sender);
    void btnConnectClick(TObject* Sender);
    void Button1Click(TObject* Sender);
    void btnCloseClick(TObject* Sender);
    void tmrUpdateTimer(TObject* Sender);

    void ClientStatusChanged(TObject* Sender, int Status, const AnsiString& Text);
    void ClientDataReceived(TObject* Sender, const char* Data, int Length);
    void SourceTableReceived(TObject* Sender, TStringList* MountPoints);
    void ClientLog(TObject* Sender, const AnsiString& Text);

    void LoadSettings();
    void SaveSettings();
    void LoadProfiles();
    void SaveProfile();
    void EnumerateSerialPorts();
    void OpenOutputPort();
    void CloseOutputPort();
    void UpdatePositionControls();
    // An output port that cannot be used: logged, the corrections stay on the GNSS port, the box unticked.
    void OutputPortFailed(const String& text);

    static constexpr int MaxLogLines = 100;
    // Design-time text of edtServer and the INI default of "Server".
    static constexpr const char* DefaultServer = "rtk2go.com";

private:
    void CreateControls();
    // A manual coordinate as a number within +-limit, or false with the reason logged.
    bool ManualCoordinate(const String& name, const String& text, double limit, double& value);
    TRtcmLiveDecoder Decoder;
};

extern TfrmNTRIPSettings* frmNTRIPSettings;
