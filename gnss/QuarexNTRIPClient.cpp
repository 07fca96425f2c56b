#include "gnss/QuarexNTRIPClient.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <utility>

#include "gnss/sentences/NmeaChecksum.h"
#include "platform/vcl/SysUtils.h"

namespace {

constexpr int ConnectTimeoutMs = 15000;
constexpr int SocketTimeoutMs = 30000;
constexpr int ReceiveChunk = 4095;
// While a GGA is owed for want of a position, the receive wakes this often to look for one.
constexpr int PositionPollMs = 200;
// The response line quoted in the log is cut to this length.
constexpr size_t MaxLoggedLine = 200;
const char* const UserAgent = "User-Agent: NTRIP QuarexNTRIPClient/1.0\r\n";
const char* const IcyOk = "ICY 200 OK";
const char* const IcyOkLine = "ICY 200 OK\r\n";
const char* const EndOfTable = "ENDSOURCETABLE";

bool Contains(const AnsiString& text, const char* part)
{
    return text.find(part) != AnsiString::npos;
}

// One number of the GGA sentence with '.' as decimal point, whatever the C library's locale says.
AnsiString FormatNumber(const char* pattern, double value)
{
    return FormatFloat(pattern, value, TFormatSettings());
}

// A coordinate of the GGA sentence: whole degrees and decimal minutes of |degrees|, the degrees with the
// given width ("00" latitude, "000" longitude). The minutes are not carried into the degrees, so a value just
// below a whole degree can show 60.0000 minutes, as receivers accept.
AnsiString GGACoordinate(double degrees, const char* degreePattern)
{
    const double value = std::fabs(degrees);
    const double whole = std::floor(value);
    return FormatNumber(degreePattern, whole) + FormatNumber("00.0000", (value - whole) * 60.0);
}

int MillisecondsSince(std::chrono::steady_clock::time_point start)
{
    const auto elapsed = std::chrono::steady_clock::now() - start;
    return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

// The first line of a response, cut and with control characters replaced, for the log.
AnsiString FirstLineForLog(const AnsiString& text)
{
    AnsiString line = text.substr(0, std::min(text.find("\r\n"), MaxLoggedLine));
    for (char& c : line)
        if (static_cast<unsigned char>(c) < 32)
            c = ' ';
    return line;
}

} // namespace

AnsiString Base64Encode(const AnsiString& text)
{
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    AnsiString out;
    out.reserve((text.size() + 2) / 3 * 4);
    for (size_t i = 0; i < text.size(); i += 3) {
        const size_t n = std::min<size_t>(3, text.size() - i);
        unsigned group = 0;
        for (size_t k = 0; k < 3; ++k)
            group = group << 8 | (k < n ? static_cast<unsigned char>(text[i + k]) : 0u);
        for (size_t k = 0; k < 4; ++k)
            out += k <= n ? alphabet[(group >> (18 - 6 * k)) & 63] : '=';
    }
    return out;
}

AnsiString NMEAChecksum(const AnsiString& text)
{
    return NmeaChecksumText(text);
}

// ---- Client (main thread) -----------------------------------------------------------------------------------

TQuarexNTRIPClient::TQuarexNTRIPClient(TComponent* AOwner)
    : TComponent(AOwner), ReconnectTimer(new TTimer(nullptr)), MountPoints(new TStringList),
      MountPointNeedsGGA(new TStringList)
{
    ReconnectTimer->Enabled = false;
    ReconnectTimer->Interval = 5000;
    ReconnectTimer->OnTimer = [this](TObject* Sender) { ReconnectTimerTick(Sender); };
}

TQuarexNTRIPClient::~TQuarexNTRIPClient()
{
    // The owner may be half destroyed by now: its handlers must not run during the last stop.
    OnStatus = nullptr;
    OnData = nullptr;
    OnSourceTable = nullptr;
    OnLog = nullptr;
    Disconnect();
    FreeRetiredWorkers();
    delete ReconnectTimer;
    delete MountPoints;
    delete MountPointNeedsGGA;
}

void TQuarexNTRIPClient::Log(const AnsiString& text)
{
    if (OnLog)
        OnLog(this, text);
}

void TQuarexNTRIPClient::HandOff(const std::function<void()>& method)
{
    struct TDepth {
        int& Depth;
        explicit TDepth(int& depth) : Depth(depth) { ++Depth; }
        ~TDepth() { --Depth; }
    } depth(FHandOffDepth);
    method();
}

void TQuarexNTRIPClient::FreeRetiredWorkers()
{
    for (TNTRIPWorkerThread* worker : std::exchange(FRetired, {})) {
        worker->WaitFor();
        delete worker;
    }
}

void TQuarexNTRIPClient::StopWorker()
{
    ReconnectTimer->Enabled = false;
    // Taken out first, so that a handler run while waiting cannot free the worker a second time.
    if (TNTRIPWorkerThread* worker = std::exchange(Worker, nullptr)) {
        worker->Stop();
        // A handler of a hand-off stopping the connection: its worker waits for this very handler.
        FRetired.push_back(worker);
    }
    if (FHandOffDepth == 0)
        FreeRetiredWorkers();
    Connected = false;
    Status = nsDisconnected;
    Log("Disconnected");
}

void TQuarexNTRIPClient::Connect()
{
    if (Connected || Worker)
        StopWorker();
    if (Server.empty()) {
        Log("Error: Caster address is empty");
        return;
    }
    BytesReceived = 0;
    BytesSent = 0;
    ReconnectTimer->Enabled = false;
    // A connect the user asks for says its error again.
    if (!FReconnecting) {
        FRepeatedError.clear();
        FRepeatedErrorCount = 0;
    }
    Log("Connecting to " + Server + ":" + IntToStr(Port));
    Worker = new TNTRIPWorkerThread(this, ProtocolVersion);
    Worker->Start();
}

void TQuarexNTRIPClient::Disconnect()
{
    AutoReconnect = false;
    StopWorker();
}

void TQuarexNTRIPClient::RequestSourceTable()
{
    MountPoint.clear();
    AutoReconnect = false;
    Connect();
}

void TQuarexNTRIPClient::SetSerialPortHandle(THandle handle)
{
    {
        std::lock_guard lock(FSerialLock);
        SerialHandle = handle;
    }
    Log("Serial port handle set");
}

void TQuarexNTRIPClient::WriteToSerialPort(const char* data, size_t length)
{
    std::lock_guard lock(FSerialLock);
    if (ForwardToSerial && SerialHandle != INVALID_HANDLE_VALUE && length >= 1)
        SerialWrite(SerialHandle, data, length);
}

void TQuarexNTRIPClient::SetPosition(double latitude, double longitude, double altitude)
{
    if (UseManualPosition)
        return;
    Latitude = latitude;
    Longitude = longitude;
    Altitude = altitude;
    PositionKnown = true;
}

AnsiString TQuarexNTRIPClient::ReceiveBuffer() const
{
    std::lock_guard lock(FReceiveLock);
    return FReceiveBuffer;
}

void TQuarexNTRIPClient::AppendReceived(const char* data, int length)
{
    std::lock_guard lock(FReceiveLock);
    FReceiveBuffer.append(data, static_cast<size_t>(length));
    if (FReceiveBuffer.size() > ReceiveBufferSize)
        FReceiveBuffer.erase(0, FReceiveBuffer.size() - ReceiveBufferSize);
}

void TQuarexNTRIPClient::DoStatus(int status, const AnsiString& text, bool ended)
{
    if (OnStatus)
        OnStatus(this, status, text);
    if (SayError(status, text))
        Log(text);
    if (status == nsConnected && FRepeatedErrorCount > 1) {
        Log(RepeatCount());
        FRepeatedError.clear();
        FRepeatedErrorCount = 0;
    }
    // A failed connect ends a first connection for good, but a reconnect only costs its attempt.
    const bool failedReconnect = status == nsError && ended && ReconnectAttempts > 0;
    if (!AutoReconnect || (status != nsDisconnected && !failedReconnect))
        return;
    if (ReconnectAttempts < MaxReconnectAttempts) {
        if (!ReconnectTimer->Enabled)
            ReconnectTimer->Enabled = true;
    } else if (ended) {
        const AnsiString stopped = "Reconnect stopped after " + IntToStr(ReconnectAttempts) + " attempts";
        if (FRepeatedErrorCount > 1)
            Log(RepeatCount());
        Status = nsError;
        if (OnStatus)
            OnStatus(this, nsError, stopped);
        Log(stopped);
        if (OnReconnectStopped)
            OnReconnectStopped(this);
    }
}

bool TQuarexNTRIPClient::SayError(int status, const AnsiString& text)
{
    if (status != nsError)
        return true;
    if (ReconnectAttempts > 0 && text == FRepeatedError) {
        ++FRepeatedErrorCount;
        return false;
    }
    FRepeatedError = text;
    FRepeatedErrorCount = 1;
    return true;
}

AnsiString TQuarexNTRIPClient::RepeatCount() const
{
    return "\"" + FRepeatedError + "\" " + IntToStr(FRepeatedErrorCount) + " times";
}

void TQuarexNTRIPClient::ReconnectTimerTick(TObject*)
{
    ReconnectTimer->Enabled = false;
    if (!AutoReconnect || ReconnectAttempts >= MaxReconnectAttempts)
        return;
    ++ReconnectAttempts;
    Log("Reconnect attempt " + IntToStr(ReconnectAttempts) + "/" + IntToStr(MaxReconnectAttempts));
    FReconnecting = true;
    Connect();
    FReconnecting = false;
}

void TQuarexNTRIPClient::ParseSourceTable(const AnsiString& table)
{
    MountPoints->Clear();
    MountPointNeedsGGA->Clear();
    TStringList lines;
    lines.SetText(table);
    for (int i = 0; i < lines.Count(); ++i) {
        const AnsiString line = lines[i];
        if (line.compare(0, 4, "STR;") != 0)
            continue;
        const size_t nameEnd = line.find(';', 4);
        if (nameEnd == AnsiString::npos)
            continue;
        MountPoints->Add(line.substr(4, nameEnd - 4));
        // Field 11 of an STR record is its NMEA flag ("STR" is field 0); every ';' separates.
        int field = 0;
        size_t start = 0;
        AnsiString nmea;
        for (size_t end = line.find(';'); ; end = line.find(';', start)) {
            if (field == 11)
                nmea = line.substr(start, end == AnsiString::npos ? AnsiString::npos : end - start);
            ++field;
            if (end == AnsiString::npos)
                break;
            start = end + 1;
        }
        MountPointNeedsGGA->Add(field >= 12 && nmea == "1" ? "1" : "0");
    }
    Log("Source table parsed: " + IntToStr(MountPoints->Count()) + " mount points");
    if (OnSourceTable)
        OnSourceTable(this, MountPoints);
}

// ---- Worker ------------------------------------------------------------------------------------------------

TNTRIPWorkerThread::TNTRIPWorkerThread(TQuarexNTRIPClient* AClient, int AProtocolVersion)
    : TThread(true), Client(AClient), ProtocolVersion(AProtocolVersion), Server(AClient->Server),
      Port(AClient->Port), Username(AClient->Username), Password(AClient->Password),
      MountPoint(AClient->MountPoint), HeaderTimeoutMs(AClient->HeaderTimeoutMs)
{
}

void TNTRIPWorkerThread::Stop()
{
    StopRequested = true;
    FResolver.Abort();
    std::lock_guard lock(FSocketLock);
    if (Socket)
        Socket->Abort();
}

void TNTRIPWorkerThread::Close()
{
    std::lock_guard lock(FSocketLock);
    Socket.reset();
}

AnsiString TNTRIPWorkerThread::BuildRequest() const
{
    const AnsiString authorization =
        Username.empty() ? AnsiString() : "Authorization: Basic " + Base64Encode(Username + ":" + Password) + "\r\n";
    if (ProtocolVersion == 0)
        return "GET /" + MountPoint + " HTTP/1.0\r\n" + UserAgent + authorization + "\r\n";
    if (ProtocolVersion == 1)
        return "GET /" + MountPoint + " HTTP/1.1\r\nHost: " + Server + "\r\nNtrip-Version: Ntrip/2.0\r\n" +
               UserAgent + authorization + "\r\n";
    return AnsiString();
}

AnsiString TNTRIPWorkerThread::BuildGGA() const
{
    const double latitude = Client->Latitude;
    const double longitude = Client->Longitude;
    const AnsiString body = "GPGGA," + FormatDateTime("hhnnss", LocalTimeToUTC(Now())) + "," +
                            GGACoordinate(latitude, "00") + (latitude >= 0 ? ",N," : ",S,") +
                            GGACoordinate(longitude, "000") + (longitude >= 0 ? ",E," : ",W,") +
                            "1,10,1.0," + FormatNumber("0.0", Client->Altitude) + ",M,0.0,M,,";
    return "$" + body + "*" + NMEAChecksum(body);
}

// A stopped worker hands nothing more to the main thread: the host has moved on. A hand-off already waiting
// when Stop came (Stop's own wait serves it) is dropped there.
void TNTRIPWorkerThread::HandOff(const std::function<void()>& method)
{
    if (StopRequested)
        return;
    Synchronize([this, &method] {
        if (!StopRequested)
            Client->HandOff(method);
    });
}

void TNTRIPWorkerThread::SetStatus(int status, const AnsiString& text, bool ended)
{
    if (StopRequested)
        return;
    Client->Status = status;
    PendingStatus = status;
    PendingText = text;
    PendingEnded = ended;
    HandOff([this] { Client->DoStatus(PendingStatus, PendingText, PendingEnded); });
}

void TNTRIPWorkerThread::Log(const AnsiString& text)
{
    HandOff([this, &text] { Client->Log(text); });
}

void TNTRIPWorkerThread::HandleData(const char* data, int length)
{
    if (StopRequested)
        return;
    Client->BytesReceived += length;
    Client->AppendReceived(data, length);
    Client->WriteToSerialPort(data, static_cast<size_t>(length));
    PendingData = data;
    PendingLength = length;
    HandOff([this] {
        if (Client->OnData)
            Client->OnData(Client, PendingData, PendingLength);
    });
    PendingData = nullptr;
}

void TNTRIPWorkerThread::SendGGA()
{
    if (!Socket || StopRequested)
        return;
    FLastGGA = std::chrono::steady_clock::now();
    if (!Client->PositionKnown) {
        FGGAOwed = true;
        return;
    }
    FGGAOwed = false;
    const AnsiString sentence = BuildGGA() + "\r\n";
    const int n = Socket->Send(sentence.data(), sentence.size());
    if (n > 0)
        Client->BytesSent += n;
}

void TNTRIPWorkerThread::SendPendingGGA()
{
    if (FGGAOwed && Client->PositionKnown)
        SendGGA();
}

bool TNTRIPWorkerThread::Open()
{
    const auto fail = [this](const AnsiString& text) {
        SetStatus(nsError, text, true);
        return false;
    };
    TTcpAddress address;
    if (!FResolver.Resolve(Server, Port, address))
        return fail("Failed to resolve host: " + Server);
    std::unique_ptr<TTcpSocket> socket = TTcpSocket::Create();
    if (!socket)
        return fail("Failed to create socket");
    TTcpSocket* connecting = socket.get();
    {
        std::lock_guard lock(FSocketLock);
        if (StopRequested)
            return false;
        Socket = std::move(socket);
    }
    if (!connecting->Connect(address, ConnectTimeoutMs, SocketTimeoutMs)) {
        Close();
        return fail("Failed to connect to " + Server);
    }
    return true;
}

bool TNTRIPWorkerThread::Refused(const AnsiString& header)
{
    // Casters answer a stream request for a mount point they do not have with their source table.
    if (!MountPoint.empty() && Contains(header, "SOURCETABLE")) {
        SetStatus(nsError, "404 - Mount point not found: " + MountPoint);
        return true;
    }
    if (Contains(header, "200 OK") || Contains(header, IcyOk) || Contains(header, "SOURCETABLE"))
        return false;
    if (Contains(header, "401"))
        SetStatus(nsError, "401 - Invalid username or password");
    else if (Contains(header, "404"))
        SetStatus(nsError, "404 - Mount point not found: " + MountPoint);
    else if (Contains(header, "403"))
        SetStatus(nsError, "403 - Access forbidden");
    else {
        Log("Server response: " + FirstLineForLog(header));
        SetStatus(nsError, "Unknown server response");
    }
    return true;
}

TNTRIPWorkerThread::THeaderResult TNTRIPWorkerThread::ReadHeader(AnsiString& header, AnsiString& table)
{
    size_t end = header.find("\r\n\r\n");
    const bool icy = Contains(header, IcyOk);
    const size_t icyLine = header.find(IcyOkLine);
    // Where the body begins: after the empty line, or after the "ICY 200 OK" line that ends a header alone.
    size_t body = end + 4;
    if (icy && end == AnsiString::npos && icyLine != AnsiString::npos) {
        end = icyLine + 10;
        body = icyLine + 12;
    }
    if (end == AnsiString::npos) {
        if (header.size() <= TQuarexNTRIPClient::MaxHeaderLength)
            return THeaderResult::More;
        // A caster that never ends its header must not grow memory without limit.
        SetStatus(nsError, "Server response too long");
        return THeaderResult::End;
    }
    if (Refused(header))
        return THeaderResult::End;
    // Every offset is bounded by the header: an "ICY 200 OK" line can end the header at its very last byte.
    const auto after = [&header](size_t position) { return std::min(position, header.size()); };
    if (Contains(header, "SOURCETABLE")) {
        table = header.substr(after(body));
        return THeaderResult::Table;
    }
    SetStatus(nsConnected, "Connected to " + MountPoint);
    if (StopRequested)
        return THeaderResult::End;
    Client->Connected = true;
    Client->ReconnectAttempts = 0;
    SendGGA();
    const size_t start = after(icy && icyLine != AnsiString::npos ? icyLine + 12 : end + 4);
    if (start < header.size()) {
        HandleData(header.data() + start, static_cast<int>(header.size() - start));
        SetStatus(nsReceiving, "Receiving correction data");
    }
    return THeaderResult::Stream;
}

bool TNTRIPWorkerThread::TableEnded(const AnsiString& table, size_t from)
{
    if (StopRequested)
        return true;
    if (table.find(EndOfTable, from) != AnsiString::npos) {
        SourceTableText = table;
        HandOff([this] { Client->ParseSourceTable(SourceTableText); });
        return true;
    }
    if (table.size() > TQuarexNTRIPClient::MaxSourceTableLength) {
        SetStatus(nsError, "Source table too long");
        return true;
    }
    return false;
}

void TNTRIPWorkerThread::Execute()
{
    try {
        SetStatus(nsConnecting, "Connecting to " + Server + ":" + IntToStr(Port));
        if (!Open())
            return;
        Run();
    } catch (const std::exception& e) {
        // Nothing a caster sends may end the worker quietly: the connection ends as after any error, so that
        // the reconnection runs.
        SetStatus(nsError, AnsiString("Connection error: ") + e.what());
    }
    Close();
    // A stopped worker may already have a successor, whose state is not this one's to change.
    if (StopRequested)
        return;
    Client->Connected = false;
    SetStatus(nsDisconnected, "Disconnected", true);
}

void TNTRIPWorkerThread::Run()
{
    if (const AnsiString request = BuildRequest(); !request.empty())
        Socket->Send(request.data(), request.size());

    enum class TPhase { Header, Table, Stream } phase = ProtocolVersion < 2 ? TPhase::Header : TPhase::Stream;
    AnsiString header;
    AnsiString table;
    const auto connected = std::chrono::steady_clock::now();
    auto lastBytes = connected;
    FLastGGA = connected;
    char buffer[ReceiveChunk];
    while (!StopRequested && !Terminated) {
        int wait = SocketTimeoutMs - MillisecondsSince(lastBytes);
        if (phase == TPhase::Header)
            wait = std::min(wait, HeaderTimeoutMs - MillisecondsSince(connected));
        if (FGGAOwed)
            wait = std::min(wait, PositionPollMs);
        int n = Socket->Receive(buffer, sizeof buffer, std::max(wait, 0));
        if (n == TTcpSocket::TimedOut) {
            // A caster that trickles its header must not hold the client at "Connecting" for ever.
            if (phase == TPhase::Header && MillisecondsSince(connected) >= HeaderTimeoutMs) {
                SetStatus(nsError, "Server response timeout");
                return;
            }
            if (MillisecondsSince(lastBytes) < SocketTimeoutMs) {
                SendPendingGGA();
                continue;
            }
            n = -1;
        }
        if (n <= 0) {
            // Some casters send only a status line before closing on a refusal; it is reported as such.
            if (!(n == 0 && phase == TPhase::Header && Contains(header, "\r\n") && Refused(header)))
                SetStatus(nsDisconnected, "Connection closed");
            return;
        }
        lastBytes = std::chrono::steady_clock::now();
        if (phase == TPhase::Header) {
            header.append(buffer, static_cast<size_t>(n));
            const THeaderResult result = ReadHeader(header, table);
            if (result == THeaderResult::End)
                return;
            if (result == THeaderResult::Stream) {
                phase = TPhase::Stream;
            } else if (result == THeaderResult::Table) {
                phase = TPhase::Table;
                if (TableEnded(table, 0))
                    return;
            }
            continue;
        }
        if (phase == TPhase::Table) {
            // Only the new bytes and the few before them can complete the end marker.
            const size_t from = table.size() > 13 ? table.size() - 13 : 0;
            table.append(buffer, static_cast<size_t>(n));
            if (TableEnded(table, from))
                return;
            continue;
        }
        HandleData(buffer, n);
        if (Client->Status != nsReceiving)
            SetStatus(nsReceiving, "Receiving correction data");
        const int interval = Client->GGAInterval;
        if (FGGAOwed)
            SendPendingGGA();
        else if (interval >= 1 && std::chrono::steady_clock::now() - FLastGGA >= std::chrono::seconds(interval))
            SendGGA();
    }
}
