#include "gnss/uNTRIPSettings.h"

#include <algorithm>
#include <cerrno>
#include <utility>

#include "gnss/NTRIPProfiles.h"
#include "gnss/RtcmReport.h"
#include "gnss/uRTCMParsing.h"
#include "platform/os/LineSettingsText.h"
#include "platform/os/PrivateFile.h"
#include "platform/os/SerialPort.h"
#include "platform/os/SerialPortNames.h"
#include "platform/vcl/ControlPlacement.h"
#include "platform/vcl/IniFiles.h"
#include "platform/vcl/IniPath.h"
#include "platform/vcl/SysUtils.h"

TfrmNTRIPSettings* frmNTRIPSettings = nullptr;

namespace {

const char* const Section = "NTRIP";
const char* const NewProfileItem = "<New Profile>";
const char* const GPSPortItem = "This port (GPS)";
const int BaudRates[] = {4800, 9600, 19200, 38400, 57600, 115200};
constexpr int DefaultBaudIndex = 5;
constexpr int DefaultPort = 2101;
constexpr double NoDataSeconds = 30;
constexpr double SecondsPerDay = 86400;

// The connect button's and the window's captions of each client status (nsDisconnected ... nsError).
struct TStatusCaptions {
    const char* Button;
    const char* Window;
};
const TStatusCaptions StatusCaptions[] = {{"Connect", "Quarex NTRIP Client - Disconnected"},
                                          {"Connecting...", "Quarex NTRIP Client - Connecting..."},
                                          {"Disconnect", "Quarex NTRIP Client - Connected"},
                                          {"Disconnect", "Quarex NTRIP Client - Receiving Data"},
                                          {"Connect", "Quarex NTRIP Client - Error"}};

TComboBox* PlaceList(TWinControl* parent, int left, int top, int width)
{
    auto* box = Place<TComboBox>(parent, left, top, width, 23);
    box->Style = csDropDownList;
    return box;
}

// The lines of a text file, or false when it cannot be read.
bool ReadLines(const String& path, TStringList& lines)
{
    try {
        lines.LoadFromFile(path);
        return true;
    } catch (const Exception&) {
        return false;
    }
}

} // namespace

TfrmNTRIPSettings::TfrmNTRIPSettings(TComponent* AOwner)
    : TForm(AOwner), IniPath(ProgramIniFileName(Application->ExeName)),
      ProfilesPath(ExtractFilePath(IniPath) + "profiles.txt"), LastDataTime(Now())
{
    CreateControls();
    OnCreate = [this](TObject* Sender) { FormCreate(Sender); };
    OnShow = [this](TObject* Sender) { FormShow(Sender); };
    OnDestroy = [this](TObject* Sender) { FormDestroy(Sender); };
}

void TfrmNTRIPSettings::CreateControls()
{
    Caption = "Quarex NTRIP Client";
    BorderStyle = bsSingle;
    BorderIcons = TBorderIcons() << biSystemMenu;
    Position = poMainFormCenter;
    Font->Name = "Segoe UI";
    Font->SetHeight(-11);
    ClientWidth = 320;
    ClientHeight = 498;
    // Wide enough for the title of every status: one cut to "Quarex NTRIP C...Error" hides the status.
    for (const TStatusCaptions& captions : StatusCaptions) {
        Caption = captions.Window;
        ClientWidth = std::max<int>(ClientWidth, TitleBarWidth(*this));
    }
    Caption = "Quarex NTRIP Client";

    lblProfile = PlaceLabel(this, "Profile", 8, 8);
    boxProfile = PlaceList(this, 8, 24, 272);
    boxProfile->OnChange = [this](TObject* Sender) { boxProfileChange(Sender); };
    btnSaveProfile = PlaceButton(this, "+", 286, 23, 26);
    btnSaveProfile->OnClick = [this](TObject* Sender) { btnSaveProfileClick(Sender); };

    lblServer = PlaceLabel(this, "Server Address", 8, 52);
    edtServer = Place<TEdit>(this, 8, 68, 220, 23);
    edtServer->Text = DefaultServer;
    lblPort = PlaceLabel(this, "Port", 236, 52);
    edtPort = Place<TEdit>(this, 236, 68, 76, 23);
    edtPort->Text = IntToStr(DefaultPort);
    lblUsername = PlaceLabel(this, "Username", 8, 96);
    edtUsername = Place<TEdit>(this, 8, 112, 148, 23);
    lblPassword = PlaceLabel(this, "Password", 164, 96);
    edtPassword = Place<TEdit>(this, 164, 112, 148, 23);
    edtPassword->PasswordChar = '*';

    lblOutputPosition = PlaceLabel(this, "Output Position", 8, 142);
    rbFromGPS = Place<TRadioButton>(this, 110, 140, 90, 19);
    rbFromGPS->Caption = "From GPS";
    rbFromGPS->Checked = true;
    rbFromGPS->OnClick = [this](TObject* Sender) { rbFromGPSClick(Sender); };
    rbManual = Place<TRadioButton>(this, 210, 140, 90, 19);
    rbManual->Caption = "Manual";
    rbManual->OnClick = [this](TObject* Sender) { rbManualClick(Sender); };
    lblLatitude = PlaceLabel(this, "Latitude (deg)", 8, 164);
    edtLatitude = Place<TEdit>(this, 8, 180, 148, 23);
    edtLatitude->Text = "0.0";
    edtLatitude->Enabled = false;
    lblLongitude = PlaceLabel(this, "Longitude (deg)", 164, 164);
    edtLongitude = Place<TEdit>(this, 164, 180, 148, 23);
    edtLongitude->Text = "0.0";
    edtLongitude->Enabled = false;

    lblMountpoint = PlaceLabel(this, "Mountpoint", 8, 210);
    boxMountpoint = PlaceList(this, 8, 226, 200);
    btnFetchSources = PlaceButton(this, "Fetch Sources", 214, 225, 98);
    btnFetchSources->OnClick = [this](TObject* Sender) { btnFetchSourcesClick(Sender); };

    chkShowLog = Place<TCheckBox>(this, 8, 256, 90, 19);
    chkShowLog->Caption = "Show Log";
    chkShowLog->Checked = true;
    chkShowLog->OnClick = [this](TObject* Sender) { chkShowLogClick(Sender); };
    pbProgress = Place<TProgressBar>(this, 104, 258, 208, 15);
    memoLog = Place<TMemo>(this, 8, 280, 304, 100);
    memoLog->ReadOnly = true;
    memoLog->ScrollBars = ssVertical;
    memoLog->Font->Name = "Consolas";
    memoLog->Font->Size = 8;

    lblOutputPort = PlaceLabel(this, "Output Port", 8, 386);
    chkOutputPort = Place<TCheckBox>(this, 80, 385, 60, 19);
    chkOutputPort->Caption = "Enable";
    chkOutputPort->OnClick = [this](TObject* Sender) { chkOutputPortClick(Sender); };
    boxOutputPort = PlaceList(this, 8, 404, 180);
    lblBaud = PlaceLabel(this, "Baud", 196, 386);
    boxOutputBaud = PlaceList(this, 196, 404, 116);
    for (const int rate : BaudRates)
        boxOutputBaud->Items->Add(IntToStr(rate));
    boxOutputBaud->ItemIndex = DefaultBaudIndex;

    lblBytesReceived = PlaceLabel(this, "Bytes Received", 8, 434);
    // Room for a counter of a long connection ("999,999,999,999").
    lblBytesReceivedValue = PlaceLabel(this, "0", RightOfLabels({lblBytesReceived}, 94), 434);
    lblBytesReceivedValue->Font->Color = clGreen;
    lblBytesSent = PlaceLabel(this, "Bytes Sent", 192, 434);
    lblBytesSentValue = PlaceLabel(this, "0", RightOfLabels({lblBytesSent}, 260), 434);
    lblBytesSentValue->Font->Color = clGreen;

    btnConnect = PlaceButton(this, "Connect", 8, 462, 68);
    btnConnect->OnClick = [this](TObject* Sender) { btnConnectClick(Sender); };
    btnFetch = PlaceButton(this, "Fetch Sources", 80, 462, 86);
    btnFetch->OnClick = [this](TObject* Sender) { btnFetchSourcesClick(Sender); };
    Button1 = PlaceButton(this, "RTCM Parsing", 170, 462, 84);
    Button1->OnClick = [this](TObject* Sender) { Button1Click(Sender); };
    btnClose = PlaceButton(this, "Close", 258, 462, 54);
    btnClose->OnClick = [this](TObject* Sender) { btnCloseClick(Sender); };

    tmrUpdate = new TTimer(this);
    tmrUpdate->Interval = 500;
    tmrUpdate->OnTimer = [this](TObject* Sender) { tmrUpdateTimer(Sender); };
}

// ---- Life cycle -----------------------------------------------------------------------------------------------

void TfrmNTRIPSettings::FormCreate(TObject*)
{
    EnumerateSerialPorts();
    Client = new TQuarexNTRIPClient(this);
    Client->OnStatus = [this](TObject* Sender, int status, const AnsiString& text) {
        ClientStatusChanged(Sender, status, text);
    };
    Client->OnData = [this](TObject* Sender, const char* data, int length) { ClientDataReceived(Sender, data, length); };
    Client->OnSourceTable = [this](TObject* Sender, TStringList* list) { SourceTableReceived(Sender, list); };
    Client->OnLog = [this](TObject* Sender, const AnsiString& text) { ClientLog(Sender, text); };
    LoadProfiles();
    LoadSettings();
    AddLog("Quarex NTRIP Client initialized");
}

void TfrmNTRIPSettings::FormShow(TObject*)
{
    UpdatePositionControls();
}

void TfrmNTRIPSettings::FormDestroy(TObject*)
{
    if (!Client)
        return;
    SaveSettings();
    CloseOutputPort();
    Client->Disconnect();
    delete Client;
    Client = nullptr;
}

void TfrmNTRIPSettings::rbFromGPSClick(TObject*)
{
    UpdatePositionControls();
}

void TfrmNTRIPSettings::rbManualClick(TObject*)
{
    UpdatePositionControls();
}

void TfrmNTRIPSettings::UpdatePositionControls()
{
    const bool manual = rbManual->Checked;
    for (TEdit* edit : {edtLatitude, edtLongitude}) {
        edit->Enabled = manual;
        edit->ReadOnly = !manual;
        edit->Color = manual ? clWindow : clBtnFace;
    }
    if (Client)
        Client->UseManualPosition = manual;
}

// ---- Calls of the main window ---------------------------------------------------------------------------------

void TfrmNTRIPSettings::SetGPSPort(THandle handle, const String& portName)
{
    if (Client)
        Client->SetSerialPortHandle(handle);
    AddLog(handle == INVALID_HANDLE_VALUE ? "Serial port handle released" : "Serial port handle connected");
    if (portName.empty())
        return;
    GPSPortName = portName;
    if (boxOutputPort->Items->Count() > 0) {
        const String caption = GPSPortName + " This Port (GPS)";
        boxOutputPort->Items->Put(0, caption);
        if (boxOutputPort->ItemIndex == 0)
            boxOutputPort->Text = caption;
    }
}

void TfrmNTRIPSettings::UpdateVesselPosition(double latitude, double longitude, double altitude)
{
    if (rbManual->Checked)
        return;
    edtLatitude->Text = FormatFloat("0.00000000", latitude);
    edtLongitude->Text = FormatFloat("0.00000000", longitude);
    if (Client)
        Client->SetPosition(latitude, longitude, altitude);
}

void TfrmNTRIPSettings::AddLog(const String& text)
{
    memoLog->Lines->Add(FormatDateTime("hh:nn:ss", Now()) + " " + text);
    while (memoLog->Lines->Count() > MaxLogLines)
        memoLog->Lines->Delete(0);
    // The newest line in view, whatever the user scrolled to or the trimming did.
    memoLog->ScrollToEnd();
}

// ---- Connection -----------------------------------------------------------------------------------------------

bool TfrmNTRIPSettings::ManualCoordinate(const String& name, const String& text, double limit, double& value)
{
    if (TryStrToFloat(text, value) && value >= -limit && value <= limit)
        return true;
    AddLog("Not connected: the manual " + LowerCase(name) + " \"" + text + "\" is no number from " +
           IntToStr(static_cast<int>(-limit)) + " to " + IntToStr(static_cast<int>(limit)));
    return false;
}

void TfrmNTRIPSettings::btnConnectClick(TObject*)
{
    if (!Client)
        return;
    if (Client->Connected) {
        AddLog("Disconnecting (manual)...");
        AutoConnect = false;
        SaveSettings();
        Client->AutoReconnect = false;
        Client->Disconnect();
        btnConnect->Caption = "Connect";
        return;
    }
    if (boxMountpoint->Text.empty()) {
        AddLog("Please select a mountpoint first");
        return;
    }
    // A manual position that is no position would send the caster a fix at 0, 0 and take its corrections.
    double manualLatitude = 0, manualLongitude = 0;
    if (rbManual->Checked &&
        !(ManualCoordinate("Latitude", edtLatitude->Text, 90, manualLatitude) &&
          ManualCoordinate("Longitude", edtLongitude->Text, 180, manualLongitude)))
        return;
    SaveSettings();
    Client->Server = edtServer->Text;
    Client->Port = StrToIntDef(edtPort->Text, DefaultPort);
    Client->Username = edtUsername->Text;
    Client->Password = edtPassword->Text;
    Client->MountPoint = boxMountpoint->Text;
    Client->UseManualPosition = rbManual->Checked;
    // The manual position is one the user gave; from the GNSS only a received position counts.
    if (rbManual->Checked) {
        Client->Latitude = manualLatitude;
        Client->Longitude = manualLongitude;
        Client->PositionKnown = true;
    } else {
        Client->Latitude = static_cast<double>(StrToFloatDef(edtLatitude->Text, 0));
        Client->Longitude = static_cast<double>(StrToFloatDef(edtLongitude->Text, 0));
    }
    AddLog("Position: " + edtLatitude->Text + ", " + edtLongitude->Text);
    AddLog("Connecting to " + edtServer->Text + ":" + edtPort->Text + "/" + boxMountpoint->Text);
    Client->AutoReconnect = true;
    Client->Connect();
    btnConnect->Caption = "Disconnect";
}

void TfrmNTRIPSettings::btnFetchSourcesClick(TObject*)
{
    if (!Client)
        return;
    Client->Server = edtServer->Text;
    Client->Port = StrToIntDef(edtPort->Text, DefaultPort);
    Client->Username = edtUsername->Text;
    Client->Password = edtPassword->Text;
    AddLog("Fetching source table...");
    btnFetchSources->Enabled = false;
    btnFetch->Enabled = false;
    Client->RequestSourceTable();
}

void TfrmNTRIPSettings::SourceTableReceived(TObject*, TStringList* MountPoints)
{
    btnFetchSources->Enabled = true;
    btnFetch->Enabled = true;
    boxMountpoint->Items->Assign(*MountPoints);
    boxMountpoint->ItemIndex = MountPoints->Count() > 0 ? 0 : -1;
    AddLog("Found " + IntToStr(MountPoints->Count()) + " mount points");
}

void TfrmNTRIPSettings::ClientStatusChanged(TObject*, int Status, const AnsiString&)
{
    if (Status == nsDisconnected || Status == nsError) {
        btnFetchSources->Enabled = true;
        btnFetch->Enabled = true;
        if (DataFlowed) {
            DataFlowed = false;
            if (!Visible) {
                Show();
                AddLog("Connection lost - showing NTRIP settings");
            }
        }
    }
    if (Status == nsConnecting)
        Decoder.Reset();
    if (Status == nsReceiving) {
        DataFlowed = true;
        if (!AutoConnect) {
            AutoConnect = true;
            SaveSettings();
            AddLog("Auto-connect enabled for next startup");
        }
    }
    if (Status >= nsDisconnected && Status <= nsError) {
        btnConnect->Caption = StatusCaptions[Status].Button;
        Caption = StatusCaptions[Status].Window;
    }
}

void TfrmNTRIPSettings::ClientDataReceived(TObject*, const char* Data, int Length)
{
    LastDataTime = Now();
    if (OutputOpen && OutputHandle != INVALID_HANDLE_VALUE)
        WriteOutputPort(Data, Length);
    Decoder.DecodeChunk(Data, Length, BaseStation, [this](const String& text) { AddLog(text); });
}

void TfrmNTRIPSettings::ClientLog(TObject*, const AnsiString& Text)
{
    AddLog(Text);
}

void TfrmNTRIPSettings::tmrUpdateTimer(TObject*)
{
    if (!Client)
        return;
    if (PendingAutoConnect) {
        PendingAutoConnect = false;
        if (!Client->Connected) {
            AddLog("Auto-reconnecting...");
            btnConnectClick(this);
        }
    }
    if (DataFlowed && Client->Connected && (Now() - LastDataTime) * SecondsPerDay > NoDataSeconds && !Visible) {
        Show();
        AddLog("No data received for 30 seconds - showing NTRIP settings");
    }
    const int64_t received = Client->BytesReceived;
    lblBytesReceivedValue->Caption = FormatFloat("###,###,###,##0", received);
    lblBytesSentValue->Caption = FormatFloat("###,###,###,##0", Client->BytesSent.load());
    pbProgress->Position = static_cast<int>(received % 5000 / 50);
}

void TfrmNTRIPSettings::Button1Click(TObject*)
{
    TRtcmVesselPosition vessel;
    String buffer;
    if (Client) {
        buffer = Client->ReceiveBuffer();
        vessel.Latitude = Client->Latitude;
        vessel.Longitude = Client->Longitude;
        vessel.Altitude = Client->Altitude;
        vessel.UseManualPosition = Client->UseManualPosition;
    }
    ShowRTCMParsingReport(buffer, vessel, BaseStation, [this](const String& text) { AddLog(text); });
}

void TfrmNTRIPSettings::chkShowLogClick(TObject*)
{
    memoLog->Visible = chkShowLog->Checked;
}

void TfrmNTRIPSettings::btnCloseClick(TObject*)
{
    Close();
}

// ---- Settings and profiles ----------------------------------------------------------------------------------

void TfrmNTRIPSettings::LoadSettings()
{
    TIniFile ini(IniPath);
    edtServer->Text = ini.ReadString(Section, "Server", DefaultServer);
    edtPort->Text = ini.ReadString(Section, "Port", IntToStr(DefaultPort));
    edtUsername->Text = ini.ReadString(Section, "Username", "");
    edtPassword->Text = ini.ReadString(Section, "Password", "");
    const String mountPoint = ini.ReadString(Section, "MountPoint", "");
    if (!mountPoint.empty()) {
        boxMountpoint->Items->Clear();
        boxMountpoint->Items->Add(mountPoint);
        boxMountpoint->ItemIndex = 0;
    }
    if (ini.ReadBool(Section, "UseManualPosition", false))
        rbManual->Checked = true;
    else
        rbFromGPS->Checked = true;
    edtLatitude->Text = ini.ReadString(Section, "Latitude", "0.0");
    edtLongitude->Text = ini.ReadString(Section, "Longitude", "0.0");
    const String outputPort = ini.ReadString(Section, "OutputPort", "");
    if (!outputPort.empty()) {
        if (const int index = boxOutputPort->Items->IndexOf(outputPort); index >= 0)
            boxOutputPort->ItemIndex = index;
    }
    boxOutputBaud->ItemIndex = ini.ReadInteger(Section, "OutputBaud", DefaultBaudIndex);
    AutoConnect = ini.ReadBool(Section, "AutoConnect", false);
    if (ini.ReadBool(Section, "OutputEnabled", false))
        chkOutputPort->Checked = true;
    UpdatePositionControls();
    if (AutoConnect && !boxMountpoint->Text.empty()) {
        PendingAutoConnect = true;
        AddLog("Auto-connect enabled - will connect on startup");
    }
}

void TfrmNTRIPSettings::SaveSettings()
{
    try {
        // The password is stored in this file: no other user may read it.
        RestrictToOwner(IniPath);
        TMemIniFile ini(IniPath);
        ini.WriteString(Section, "Server", edtServer->Text);
        ini.WriteString(Section, "Port", edtPort->Text);
        ini.WriteString(Section, "Username", edtUsername->Text);
        ini.WriteString(Section, "Password", edtPassword->Text);
        ini.WriteString(Section, "MountPoint", boxMountpoint->Text);
        ini.WriteBool(Section, "UseManualPosition", rbManual->Checked);
        ini.WriteString(Section, "Latitude", edtLatitude->Text);
        ini.WriteString(Section, "Longitude", edtLongitude->Text);
        ini.WriteString(Section, "OutputPort", boxOutputPort->Text);
        ini.WriteInteger(Section, "OutputBaud", boxOutputBaud->ItemIndex);
        ini.WriteBool(Section, "OutputEnabled", chkOutputPort->Checked);
        ini.WriteBool(Section, "AutoConnect", AutoConnect);
        ini.UpdateFile();
    } catch (const Exception& e) {
        AddLog("Error saving settings: " + e.Message);
    }
}

void TfrmNTRIPSettings::LoadProfiles()
{
    boxProfile->Items->Clear();
    boxProfile->Items->Add(NewProfileItem);
    TStringList lines;
    if (FileExists(ProfilesPath) && ReadLines(ProfilesPath, lines)) {
        for (const String& name : ProfileNames(lines))
            boxProfile->Items->Add(name);
    }
    boxProfile->ItemIndex = boxProfile->Items->Count() > 1 ? 1 : 0;
}

void TfrmNTRIPSettings::boxProfileChange(TObject*)
{
    const int index = boxProfile->ItemIndex;
    TStringList lines;
    if (index <= 0 || !FileExists(ProfilesPath) || !ReadLines(ProfilesPath, lines))
        return;
    // The profile is found by its name, not by its position: comment and blank lines are not listed.
    const String name = boxProfile->Items->Strings(index);
    int occurrence = 0;
    for (int i = 1; i < index; ++i)
        occurrence += boxProfile->Items->Strings(i) == name;
    std::vector<String> fields;
    if (!FindProfile(lines, name, occurrence, fields))
        return;
    if (fields.size() > 4) {
        edtServer->Text = fields[1];
        edtPort->Text = fields[2];
        edtUsername->Text = fields[3];
        edtPassword->Text = fields[4];
    }
    if (fields.size() > 6) {
        edtLatitude->Text = fields[5];
        edtLongitude->Text = fields[6];
    }
}

void TfrmNTRIPSettings::btnSaveProfileClick(TObject*)
{
    SaveProfile();
}

void TfrmNTRIPSettings::SaveProfile()
{
    const String name = (edtUsername->Text.empty() ? String() : edtUsername->Text + "@") + edtServer->Text + ":" +
                        edtPort->Text;
    const String line = name + "\t" + edtServer->Text + "\t" + edtPort->Text + "\t" + edtUsername->Text + "\t" +
                        edtPassword->Text + "\t" + edtLatitude->Text + "\t" + edtLongitude->Text;
    try {
        const std::pair<const char*, TEdit*> fields[] = {
            {"Server Address", edtServer}, {"Port", edtPort},           {"Username", edtUsername},
            {"Password", edtPassword},     {"Latitude (deg)", edtLatitude}, {"Longitude (deg)", edtLongitude}};
        for (const auto& [label, edit] : fields)
            if (!FitsProfileField(edit->Text))
                throw Exception(String(label) + " holds a TAB or a line break, which " + ProfilesPath +
                                " cannot keep");
        TStringList lines;
        if (FileExists(ProfilesPath))
            lines.LoadFromFile(ProfilesPath);
        int found = -1;
        for (int i = 0; i < lines.Count() && found < 0; ++i)
            if (lines[i].compare(0, name.size() + 1, name + "\t") == 0)
                found = i;
        if (found >= 0)
            lines.Put(found, line);
        else
            lines.Add(line);
        // The password is stored in this file: no other user may read it.
        if (!RestrictToOwner(ProfilesPath))
            throw Exception(FileFailureText("Cannot make private file", ProfilesPath));
        lines.SaveToFile(ProfilesPath);
        AddLog("Profile saved: " + name);
    } catch (const Exception& error) {
        AddLog("Error saving profile: " + error.Message);
    }
    LoadProfiles();
    boxProfile->ItemIndex = boxProfile->Items->IndexOf(name);
}

// ---- RTCM output port ----------------------------------------------------------------------------------------

void TfrmNTRIPSettings::EnumerateSerialPorts()
{
    boxOutputPort->Items->Clear();
    boxOutputPort->Items->Add(GPSPortItem);
    for (const String& name : SerialPortNames())
        boxOutputPort->Items->Add(name);
    boxOutputPort->ItemIndex = 0;
}

void TfrmNTRIPSettings::chkOutputPortClick(TObject*)
{
    if (chkOutputPort->Checked)
        OpenOutputPort();
    else
        CloseOutputPort();
    SaveSettings();
}

void TfrmNTRIPSettings::OpenOutputPort()
{
    if (OutputOpen)
        CloseOutputPort();
    const int index = boxOutputPort->ItemIndex;
    if (index < 0) {
        AddLog("No output port selected");
        return;
    }
    if (index == 0) {
        OutputHandle = INVALID_HANDLE_VALUE;
        OutputOpen = true;
        if (Client)
            Client->ForwardToSerial = true;
        AddLog("Output enabled: Using GPS input port");
        return;
    }
    const String portName = boxOutputPort->Items->Strings(index);
    OutputHandle = SerialOpen(portName);
    if (OutputHandle == INVALID_HANDLE_VALUE) {
        OutputPortFailed("Failed to open output port: " + portName + ": " + SerialOpenError());
        return;
    }
    const int baudIndex = boxOutputBaud->ItemIndex;
    const int baud = baudIndex >= 0 && baudIndex <= 5 ? BaudRates[baudIndex] : 115200;
    const std::shared_ptr<ISerialPort> port = SerialPortOf(OutputHandle);
    // A port that cannot take the line settings is let go, with why (the reason read before the close).
    const auto unconfigured = [&](const String& reason) {
        SerialClose(OutputHandle);
        OutputHandle = INVALID_HANDLE_VALUE;
        OutputPortFailed("Failed to configure output port " + portName + ": " + reason);
    };
    TSerialState state;
    errno = 0;
    if (!port || !port->GetCommState(state))
        return unconfigured(LineSettingsUnread(errno));
    state.BaudRate = baud;
    state.ByteSize = 8;
    state.Parity = NOPARITY;
    state.StopBits = ONESTOPBIT;
    state.Binary = true;
    state.ParityCheck = false;
    state.DtrEnabled = true;
    state.RtsEnabled = true;
    errno = 0;
    if (!port->SetCommState(state))
        return unconfigured(LineSettingsRefusal(state, errno));
    TSerialTimeouts timeouts;
    timeouts.ReadIntervalTimeout = 50;
    timeouts.ReadTotalTimeoutMultiplier = 10;
    timeouts.ReadTotalTimeoutConstant = 50;
    timeouts.WriteTotalTimeoutMultiplier = 10;
    timeouts.WriteTotalTimeoutConstant = 50;
    port->SetCommTimeouts(timeouts);
    // Only now do the corrections leave the GNSS port for this one.
    if (Client)
        Client->ForwardToSerial = false;
    OutputOpen = true;
    AddLog("Output port opened: " + portName + " @ " + IntToStr(baud));
}

void TfrmNTRIPSettings::OutputPortFailed(const String& text)
{
    AddLog(text);
    AddLog("Corrections go to the GPS port");
    if (Client)
        Client->ForwardToSerial = true;
    // The box shows that no output port is open; unticking it here opens and saves nothing.
    const TNotifyEvent onClick = chkOutputPort->OnClick;
    chkOutputPort->OnClick = nullptr;
    chkOutputPort->Checked = false;
    chkOutputPort->OnClick = onClick;
}

void TfrmNTRIPSettings::CloseOutputPort()
{
    if (OutputHandle != INVALID_HANDLE_VALUE) {
        SerialClose(OutputHandle);
        OutputHandle = INVALID_HANDLE_VALUE;
        AddLog("Output port closed");
    }
    OutputOpen = false;
    if (Client)
        Client->ForwardToSerial = true;
}

void TfrmNTRIPSettings::WriteOutputPort(const char* data, int length)
{
    if (OutputOpen && boxOutputPort->ItemIndex != 0 && OutputHandle != INVALID_HANDLE_VALUE && length > 0)
        SerialWrite(OutputHandle, data, static_cast<size_t>(length));
}
