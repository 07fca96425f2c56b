#pragma once
// Brisko's main window `fIOMonitor`: a terminal for one serial port. It shows every line the device sends
// (optionally after a date-time prefix), filters lines by a search text, picks a value out of them with a
// scan format, scales it by a x + b and averages it, sends text back, and keeps its settings in section
// "TERMINAL" of the INI file (read when shown, written when closed). The serial component `zSerial` writes
// the raw terminal log itself.
//
// Settings and start-up are in MonitorSettings.cpp, the connection and the line handling in
// MonitorConnection.cpp, the menu commands in MonitorCommands.cpp.
#include <array>

#include "gnss/QuarexSerialGPS.h"
#include "gnss/SerialPortRecovery.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/SysUtils.h"
#include "platform/vcl/Timer.h"

// While set, received lines are not added to the terminal (scanning, averaging and logging go on).
extern bool Paused;
// Terminal lines begin with the date and time.
extern bool GV_SHOW_DATE_TIME;
// The running average of the scaled values while the average window is visible.
extern int SampleCount;
extern double RunningAverage;

class TfIOMonitor : public TForm {
public:
    explicit TfIOMonitor(TComponent* AOwner);

    // The serial component of the window, owned by it.
    TQuarexSerialGPS* zSerial;

    TPanel* pSettings;
    // The port settings' own column beside pSettings, shown while the window is too low for one column.
    TPanel* pPortColumn;
    TSplitter* Splitter1;
    TPanel* Panel4;
    TMemo* mTerminal;

    TGroupBox* GroupBox1; // "Quick Value Search"
    TLabeledEdit* eSearcString;
    TLabeledEdit* eFormatIdentifier;
    TLabel* Label12;      // "ax"
    TEdit* eAX;
    TLabel* Label13;      // "+b"
    TEdit* eB;
    TEdit* eValue;

    TGroupBox* GroupBox2; // "COM Port Settings"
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
    TLabel* Label1;
    TLabel* Label2;
    TLabel* Label3;
    TLabel* Label4;
    TLabel* Label5;
    TLabel* Label6;
    TLabel* Label7;
    TLabel* Label8;
    TLabel* Label9;
    TLabel* Label10;
    TLabel* Label11;
    TButton* bConnect;
    TButton* bPause;

    TGroupBox* GroupBox3; // "Transmit"
    TLabeledEdit* eBroadcast;
    TButton* Button1;

    TMainMenu* MainMenu1;
    TMenuItem* File1;
    TMenuItem* New1;
    TMenuItem* Tools1;
    TMenuItem* ShowControls1;
    TMenuItem* Clear1;
    TMenuItem* DateTime1;
    TMenuItem* Font1;
    TMenuItem* BackColor1;
    TMenuItem* OpenLogFolder1;
    TMenuItem* Help1;
    TMenuItem* About2;
    TPopupMenu* PopupMenu1;
    TMenuItem* PopupMenu11;

    TFontDialog* FontDialog1;
    TColorDialog* ColorDialog1;
    TTimer* Timer1;
    // While the device is lost: tries to open the port again every 2 s.
    TSerialPortRecovery* Reconnect;

    // Start-up and settings.
    void FormShow(TObject* Sender);
    void FormCloseQuery(TObject* Sender, bool& CanClose);

    // Connection and lines.
    void bConnectClick(TObject* Sender);
    void zSerialNewCommand(TObject* Sender, const AnsiString& Line);
    void Button1Click(TObject* Sender);
    void Timer1Timer(TObject* Sender);
    // The device went away: said once, while the port is closed and tried again.
    void zSerialPortLost(TObject* Sender);
    // The device is back, its port open with the last connect's settings.
    void zSerialPortBack(TObject* Sender);

    // Commands.
    void bPauseClick(TObject* Sender);
    void mTerminalDblClick(TObject* Sender);
    void Clear1Click(TObject* Sender);
    void DateTime1Click(TObject* Sender);
    void Font1Click(TObject* Sender);
    void BackColor1Click(TObject* Sender);
    void ShowControls1Click(TObject* Sender);
    void OpenLogFolder1Click(TObject* Sender);
    void New1Click(TObject* Sender);
    void PopupMenu11Click(TObject* Sender);
    void About2Click(TObject* Sender);

    // The eleven port combos in the order of their settings keys.
    std::array<TComboBox*, 11> PortCombos() const;

private:
    // Writes section "TERMINAL"; EIniFileException when the file cannot be written.
    void WriteSettings();
    void CreateTerminal();
    void CreateValueSearch();
    void CreatePortSettings();
    void CreateTransmit();
    void CreateMenus();
    // The settings in one column while the panel is high enough for them, else the port settings in a column
    // of their own, so that no setting or button is out of reach (a low screen, a large scale).
    void ArrangeSettings();
    // Scans, scales and averages a line that passed the search (steps of zSerialNewCommand).
    void TakeValue(const AnsiString& Line);
    // Says once per connection, in the terminal, that the terminal log cannot be written.
    void ReportLogFailure();

    bool LogFailureReported = false;
    // The saved port that was not listed at start: kept in the settings until the user picks a port.
    String MissingPort;
    // The desktop's decimal separator, for the numbers the user types and reads (the scaling texts, the value
    // and the average); files, INI values and received lines keep the point.
    const TFormatSettings DesktopNumbers = DesktopFormatSettings();
};

extern TfIOMonitor* fIOMonitor;
