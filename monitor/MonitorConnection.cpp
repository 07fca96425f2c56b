// The working half of Brisko's main window: the port settings become a connection of zSerial, every received
// line is filtered, scanned, scaled, averaged and shown, and text goes back to the device.
#include "monitor/LogPaths.h"
#include "gnss/PortSettings.h"
#include "monitor/ValueScan.h"
#include "monitor/uAverage.h"
#include "monitor/uiomonitor.h"
#include "platform/vcl/SysUtils.h"

namespace {

// The item index + 1 of a combo whose items count from code 1; fallback when nothing is selected.
int ItemCode(const TComboBox* combo, int fallback)
{
    return combo->ItemIndex >= 0 ? combo->ItemIndex + 1 : fallback;
}

} // namespace

void TfIOMonitor::bConnectClick(TObject*)
{
    Paused = false;
    if (Port->ItemIndex < 0 || Port->Text.empty())
        return;
    // The user's choice ends waiting for a lost or missing device.
    Reconnect->Stop();
    MissingPort.clear();
    try {
        if (zSerial->Active)
            zSerial->Close();
        LogFailureReported = false;
        const bool logging = NMEALog->Text == "True";
        if (logging)
            zSerial->LogFileName = TerminalLogPath;
        zSerial->Port = ListedPortNumber(Port->Text);
        zSerial->BaudRate = TQuarexSerialGPS::ValidBaudRate(StrToIntDef(BaudRate->Text, 9600));
        zSerial->DataWidth = ItemCode(DataWidth, 4);
        zSerial->StopBits = ItemCode(StopBits, 1);
        zSerial->Parity = ParityCode(Parity->Text);
        zSerial->Priority = static_cast<std::uint8_t>(ItemCode(Priority, 3));
        zSerial->Delay = StrToIntDef(Delay->Text, 5);
        zSerial->NMEALog = logging;
        zSerial->LogTime = LogTime->Text == "True";
        zSerial->EnableDTR = EnableDTR->ItemIndex == 0;
        zSerial->EnableRTS = EnableRTS->ItemIndex == 0;
        zSerial->Open();
        // A port that does not open says why; a log that cannot be written is said, here or when a line fails
        // to reach it.
        if (!zSerial->Active)
            mTerminal->Lines->Add("Error: Cannot open " + Port->Text + ": " + zSerial->OpenError);
        if (zSerial->Active && logging && !zSerial->LogFileOpen())
            ReportLogFailure();
    } catch (...) {
        // A failed connect leaves the component closed; the terminal simply stays quiet.
    }
}

void TfIOMonitor::zSerialNewCommand(TObject*, const AnsiString& Line)
{
    if (Line.empty())
        return;
    try {
        // The component wrote the line to its log just before handing it on.
        if (zSerial->LogWriteFailed())
            ReportLogFailure();
        const String search = eSearcString->Text;
        const bool passes = search.empty() || Line.find(search) != AnsiString::npos;
        if (!search.empty() && passes)
            TakeValue(Line);
        if (!Paused && passes)
            mTerminal->Lines->Add(GV_SHOW_DATE_TIME ? FormatDateTime("yyyy-mm-dd hh:nn:ss.zzz", Now()) + " " + Line
                                                    : Line);
    } catch (...) {
        // A line that cannot be handled is skipped; the next one is handled afresh.
    }
}

void TfIOMonitor::ReportLogFailure()
{
    if (LogFailureReported)
        return;
    LogFailureReported = true;
    mTerminal->Lines->Add("Error: Cannot write log file " + zSerial->LogFileName);
}

void TfIOMonitor::TakeValue(const AnsiString& Line)
{
    double v = 0;
    ScanValue(Line, eFormatIdentifier->Text, v);
    const long double x = ScaleValue(v, eAX->Text, eB->Text, DesktopNumbers);
    eValue->Text = FloatToStr(x, DesktopNumbers);
    if (fAverage && fAverage->Visible) {
        ++SampleCount;
        RunningAverage = ((SampleCount - 1) * RunningAverage + static_cast<double>(x)) / SampleCount;
        fAverage->eAvrage->Text = FloatToStr(RunningAverage, DesktopNumbers);
        fAverage->eSample->Text = IntToStr(SampleCount);
    } else {
        SampleCount = 0;
        RunningAverage = 0;
    }
}

void TfIOMonitor::Button1Click(TObject*)
{
    const String text = eBroadcast->Text;
    if (!zSerial->Active)
        mTerminal->Lines->Add("Error: Not connected to COM port");
    else if (zSerial->WriteString(text + "\r"))
        mTerminal->Lines->Add("TX: " + text);
    else
        mTerminal->Lines->Add("Error: Not sent to COM port: " + text);
}

void TfIOMonitor::zSerialPortLost(TObject*)
{
    mTerminal->Lines->Add("Error: " + TQuarexSerialGPS::PortNumberToName(zSerial->Port) + " lost");
}

void TfIOMonitor::zSerialPortBack(TObject*)
{
    // The log is appended to again.
    LogFailureReported = false;
    mTerminal->Lines->Add(TQuarexSerialGPS::PortNumberToName(zSerial->Port) + " connected again");
}

void TfIOMonitor::Timer1Timer(TObject*)
{
    // Keeps the terminal from growing without end; checked once a minute.
    if (mTerminal->Lines->Count() > 1000)
        mTerminal->Clear();
}
