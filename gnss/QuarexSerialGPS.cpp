#include "gnss/QuarexSerialGPS.h"

#include <algorithm>
#include <cerrno>

#include "gnss/sentences/NmeaChecksum.h"
#include "gnss/sentences/NmeaFields.h"
#include "gnss/sentences/GgaSentence.h"
#include "platform/os/LineSettingsText.h"
#include "platform/vcl/ExceptionRoute.h"
#include "platform/vcl/HandlerGuard.h"
#include "platform/vcl/SysUtils.h"

namespace {

constexpr int DefaultDelay = 50;
constexpr int MonitorNoDataPeriod = 5000;
constexpr int DefaultNoDataPeriod = 10000;
constexpr size_t PartialLineLimit = 4097;
constexpr size_t PartialLineKept = 2048;
constexpr double KilometresPerNauticalMile = 1.852;

// A decimal field with the process-wide number format; 0 when it is not a number.
double NumberField(const AnsiString& field)
{
    return static_cast<double>(StrToFloatDef(field, 0));
}

}  // namespace

TQuarexSerialGPS::TQuarexSerialGPS(TComponent* AOwner, TSerialGPSBuild Build) : TComponent(AOwner), FBuild(Build)
{
    PollTimer = new TTimer(this);
    PollTimer->Enabled = false;
    PollTimer->Interval = DefaultDelay;
    PollTimer->OnTimer = [this](TObject* Sender) { PollTimerTick(Sender); };
    NoDataTimer = new TTimer(this);
    NoDataTimer->Enabled = false;
    NoDataTimer->Interval = FBuild == TSerialGPSBuild::Monitor ? MonitorNoDataPeriod : DefaultNoDataPeriod;
    NoDataTimer->OnTimer = [this](TObject* Sender) { NoDataTimerTick(Sender); };
}

TQuarexSerialGPS::~TQuarexSerialGPS()
{
    if (FBuild == TSerialGPSBuild::Navigation) {
        // The host may be half destroyed already: nothing reaches it from here on.
        PollTimer->Enabled = false;
        NoDataTimer->Enabled = false;
        PollTimer->OnTimer = nullptr;
        NoDataTimer->OnTimer = nullptr;
        OnConnect = nullptr;
        OnDisconnect = nullptr;
        OnIdle = nullptr;
        OnTimeout = nullptr;
        OnNewCommand = nullptr;
        OnSend = nullptr;
        OnPosition3DChange = nullptr;
        OnGga = nullptr;
        OnSpeedChange = nullptr;
    }
    Close();
    // The timers are owned and freed by TComponent.
}

void TQuarexSerialGPS::Open()
{
    if (Active)
        return;
    Handle = SerialOpen(PortNumberToName(Port));
    OpenError = SerialOpenError();
    if (Handle == INVALID_HANDLE_VALUE)
        return;
    FPort = SerialPortOf(Handle);
    TSerialState state;
    errno = 0;
    if (!FPort || !FPort->GetCommState(state))
        return AbandonOpen(LineSettingsUnread(errno));
    state.BaudRate = BaudRate;
    state.ByteSize = DataWidth + 4;
    if (Parity >= NOPARITY && Parity <= SPACEPARITY)
        state.Parity = Parity;
    state.StopBits = StopBits == 2 ? ONE5STOPBITS : (StopBits == 3 ? TWOSTOPBITS : ONESTOPBIT);
    state.Binary = true;
    state.ParityCheck = Parity != 0;
    state.DtrEnabled = EnableDTR;
    state.RtsEnabled = EnableRTS;
    errno = 0;
    if (!FPort->SetCommState(state))
        return AbandonOpen(LineSettingsRefusal(state, errno));

    // Reads return at once with what is queued; a write may take a second.
    TSerialTimeouts timeouts;
    timeouts.ReadIntervalTimeout = MAXDWORD;
    timeouts.WriteTotalTimeoutConstant = 1000;
    FPort->SetCommTimeouts(timeouts);
    FPort->PurgeComm(true, true);
    FReceiver = std::make_unique<TSerialReceiver>(FPort);
    ++FOpenings;

    Active = true;
    LineBuffer.clear();
    DataSeen = false;
    FLogWriteFailed = false;
    if (NMEALog && !LogFileName.empty())
        if (auto file = std::make_unique<TAppendFile>(LogFileName); file->IsOpen())
            LogFile = std::move(file);
    PollTimer->Interval = Delay < 1 ? DefaultDelay : Delay;
    PollTimer->Enabled = true;
    if (FBuild == TSerialGPSBuild::Monitor) {
        NoDataTimer->Interval = MonitorNoDataPeriod;
    } else {
        NoDataTimer->Interval = NoDataPeriod < 1 ? DefaultNoDataPeriod : NoDataPeriod;
        IdleLatch = false;
    }
    NoDataTimer->Enabled = true;
    if (OnConnect)
        OnConnect(this, Port);
}

void TQuarexSerialGPS::AbandonOpen(const String& reason)
{
    OpenError = reason;
    FPort.reset();
    SerialClose(Handle);
    Handle = INVALID_HANDLE_VALUE;
}

void TQuarexSerialGPS::Close()
{
    PollTimer->Enabled = false;
    NoDataTimer->Enabled = false;
    if (!Active)
        return;
    if (Handle != INVALID_HANDLE_VALUE) {
        FReceiver.reset();
        FTaken.clear();
        FPort.reset();
        SerialClose(Handle);
        Handle = INVALID_HANDLE_VALUE;
    }
    // Lines still waiting get one more try before the log closes.
    if (LogFile && !FLogWaiting.Empty())
        WriteWaitingLogLines();
    LogFile.reset();
    Active = false;
    FLatitude = FLongitude = FAltitude = FSpeed = FCourse = 0;
    FFixQuality = FSatellites = 0;
    FPositionReported = false;
    if (OnDisconnect)
        OnDisconnect(this, Port);
}

bool TQuarexSerialGPS::WriteString(const AnsiString& Text)
{
    if (!Active || Handle == INVALID_HANDLE_VALUE)
        return false;
    size_t written = 0;
    const bool sent = FPort->WriteFile(Text.data(), Text.size(), written) && written == Text.size();
    if (OnSend)
        OnSend(this, Text);
    return sent;
}

int TQuarexSerialGPS::PortNameToNumber(const AnsiString& Name)
{
    AnsiString text = AnsiUpperCase(Name);
    if (text.compare(0, 3, "COM") == 0)
        text.erase(0, 3);
    return std::clamp(StrToIntDef(text, 1), 1, 20);
}

AnsiString TQuarexSerialGPS::PortNumberToName(int Number)
{
    return "COM" + IntToStr(Number);
}

int TQuarexSerialGPS::ValidBaudRate(int Rate)
{
    static const int offered[] = {110, 300, 600, 1200, 2400, 4800, 14400, 19200, 38400, 57600, 115200, 230400};
    return std::find(std::begin(offered), std::end(offered), Rate) != std::end(offered) ? Rate : 9600;
}

void TQuarexSerialGPS::PollTimerTick(TObject*)
{
    Poll();
}

void TQuarexSerialGPS::Poll()
{
    if (FHandingOn || !Active || !FReceiver)
        return;
    FHandingOn = true;
    struct TDone {
        bool& Flag;
        ~TDone() { Flag = false; }
    } done{FHandingOn};
    const unsigned opening = FOpenings;
    const bool answering = FReceiver->Take(MaxBytesPerPoll, FTaken);
    while (!FTaken.empty()) {
        // A handler of the previous lines may have closed the port (and opened it again).
        if (!Active || FOpenings != opening)
            return;
        // Taken off before its lines are handled: a handler's exception leaves the later reads for the next poll.
        const TReceivedBytes read = std::move(FTaken.front());
        FTaken.pop_front();
        LineBuffer += read.Bytes.c_str();  // up to the first NUL of the read
        DataSeen = true;
        if (FBuild == TSerialGPSBuild::Monitor) {
            NoDataTimer->Enabled = false;
            NoDataTimer->Enabled = true;
        } else {
            IdleLatch = false;
        }
        ProcessBuffer(read.Time);
    }
    if (!answering && Active && FOpenings == opening) {
        // The device is gone: polling its handle again would only fail again.
        PollTimer->Enabled = false;
        NoDataTimer->Enabled = false;
        if (OnPortLost)
            OnPortLost(this);
    }
}

void TQuarexSerialGPS::ProcessBuffer(TDateTime stamp)
{
    // CR or LF ends a line: devices that end lines with CR alone get one line each; the LF of a CR LF then
    // ends an empty line, which is dropped.
    for (size_t end; (end = LineBuffer.find_first_of("\r\n")) != AnsiString::npos;) {
        const AnsiString line = Trim(LineBuffer.substr(0, end + 1));
        LineBuffer.erase(0, end + 1);
        if (line.empty())
            continue;
        FLineStamp = stamp;
        WriteLogLine(line);
        if (!OnLineFault) {
            HandleLine(line);
            continue;
        }
        // A fault of one line, also one that a guard inside its handlers caught, goes to the host and the next
        // line is handled: a message box here would hold the port.
        const TExceptionRoute route([this, &line](const Exception& e) { OnLineFault(this, line, e.Message); });
        try {
            HandleLine(line);
        } catch (...) {
            HandleCurrentException(this);
        }
    }
    if (LineBuffer.size() >= PartialLineLimit)
        LineBuffer.erase(0, LineBuffer.size() - PartialLineKept);
}

void TQuarexSerialGPS::HandleLine(const AnsiString& Line)
{
    if (OnNewCommand)
        OnNewCommand(this, Line);
    if (Line[0] == '$' && !NmeaChecksumWrong(Line))
        ParseNMEA(NmeaFields(Line));
}

void TQuarexSerialGPS::NoDataTimerTick(TObject*)
{
    if (!Active)
        return;
    if (FBuild == TSerialGPSBuild::Monitor) {
        if (DataSeen) {
            SharedIdleLatch = false;
        } else if (!SharedIdleLatch) {
            SharedIdleLatch = true;
            if (OnIdle)
                OnIdle(this);
            if (OnTimeout)
                OnTimeout(this);
        }
        DataSeen = false;
        return;
    }
    if (DataSeen) {
        DataSeen = false;
        IdleLatch = false;
    } else if (!IdleLatch) {
        IdleLatch = true;
        // The host drops its position on a silence; the first position after it must reach it again.
        FPositionReported = false;
        if (OnIdle)
            OnIdle(this);
    }
}

void TQuarexSerialGPS::WriteLogLine(const AnsiString& Line)
{
    if (!NMEALog || !LogFile)
        return;
    AnsiString text = Line;
    if (LogTime) {
        const char* stamp =
            FBuild == TSerialGPSBuild::Monitor ? "yyyy-mm-dd hhnnsszzz" : "yyyy-mm-dd hh:nn:ss.zzz";
        text = FormatDateTime(stamp, FLineStamp) + " " + Line;
    }
    // Text files of the suite end their lines with CR LF. A line that cannot be written leaves no part of it
    // and waits, with the lines after it, until the log can be written.
    FLogWaiting.Push(text + "\r\n");
    WriteWaitingLogLines();
}

void TQuarexSerialGPS::WriteWaitingLogLines()
{
    TWaitingEntries<AnsiString>::TChange change;
    const auto write = [this](const AnsiString& entry, String& failure) {
        errno = 0;
        if (LogFile->Append(entry))
            return true;
        failure = AppendFailureReason(errno, LogFileName, "the write was cut short");
        return false;
    };
    if (!FLogWaiting.WriteOldestFirst(Now(), write, change))
        FLogWriteFailed = true;
}

bool TQuarexSerialGPS::ChecksumWrong(const AnsiString& Sentence)
{
    return NmeaChecksumWrong(Sentence);
}

void TQuarexSerialGPS::ParseNMEA(const std::vector<std::string_view>& Views)
{
    const std::vector<AnsiString> Fields(Views.begin(), Views.end());
    if (Fields[0].size() < 6)
        return;
    // Characters 4 to 6 whatever the talker: $GPGGA, $GNGGA and $INGGA are all GGA. ZDA and GSA are known
    // and not used.
    const AnsiString type = Fields[0].substr(3, 3);
    if (type == "GGA")
        ParseGGA(Views);
    else if (type == "RMC")
        ParseRMC(Fields);
    else if (type == "VTG")
        ParseVTG(Fields);
}

void TQuarexSerialGPS::ParseGGA(const std::vector<std::string_view>& Fields)
{
    const TGgaSentence gga = ReadGgaFields(Fields);
    TakeGgaFix(gga);
    if (OnGga)
        OnGga(this, gga);
}

void TQuarexSerialGPS::TakeGgaFix(const TGgaSentence& gga)
{
    // An empty or missing quality or satellite count keeps the last one; one that does not read is 0.
    if (gga.Quality.Given)
        FFixQuality = gga.Quality.Value.value_or(0);
    if (gga.Satellites.Given)
        FSatellites = gga.Satellites.Value.value_or(0);
    if (GgaWithoutFix(gga)) {
        // The host loses its fix on it, also on one cut before its quality: the first fix after it is reported
        // even where the last one was.
        FPositionReported = false;
        return;
    }
    const double latitude = static_cast<double>(*gga.Latitude);
    const double longitude = static_cast<double>(*gga.Longitude);
    // A GGA without altitude is still a fix, and an altitude that does not read is no height: the altitude stays.
    const double altitude = gga.Altitude.Value ? static_cast<double>(*gga.Altitude.Value) : FAltitude;
    if (FPositionReported && latitude == FLatitude && longitude == FLongitude && altitude == FAltitude)
        return;
    FPositionReported = true;
    FLatitude = latitude;
    FLongitude = longitude;
    FAltitude = altitude;
    if (OnPosition3DChange)
        OnPosition3DChange(this, latitude, longitude, altitude);
}

void TQuarexSerialGPS::ParseRMC(const std::vector<AnsiString>& Fields)
{
    if (Fields.size() < 8)
        return;
    if (!Fields[7].empty())
        ChangeSpeed(NumberField(Fields[7]) * KilometresPerNauticalMile);
    if (Fields.size() >= 9 && !Fields[8].empty())
        FCourse = NumberField(Fields[8]);
}

void TQuarexSerialGPS::ParseVTG(const std::vector<AnsiString>& Fields)
{
    if (Fields.size() < 8)
        return;
    if (!Fields[1].empty())
        FCourse = NumberField(Fields[1]);
    if (!Fields[7].empty())
        ChangeSpeed(NumberField(Fields[7]));
}

// Speed in km/h; OnSpeedChange only when it differs from the last one.
void TQuarexSerialGPS::ChangeSpeed(double Speed)
{
    if (Speed == FSpeed)
        return;
    FSpeed = Speed;
    if (OnSpeedChange)
        OnSpeedChange(this, Speed);
}

size_t TQuarexSerialGPS::Waiting() const
{
    size_t waiting = FReceiver ? FReceiver->Waiting() : 0;
    for (const TReceivedBytes& read : FTaken)
        waiting += read.Bytes.size();
    return waiting;
}
