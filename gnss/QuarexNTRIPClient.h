#pragma once
// TQuarexNTRIPClient: fetches RTK corrections from an NTRIP caster over TCP, writes every received chunk
// into the GNSS receiver's serial port and hands it to the host; asks casters for their source table,
// uploads the vessel position as a GGA sentence and reconnects after a dropped stream.
//
// One TNTRIPWorkerThread per connection does the socket work. Every event (status, data, source table, log)
// is raised on the main thread through the worker's blocking Synchronize, so the bytes given to OnData are
// valid only during the handler. The worker gets copies of the connection fields at Connect, so the host
// may change them while a connection runs.
//
// A connection that fails while reconnecting counts as an attempt and the next follows after the same wait, up to
// MaxReconnectAttempts; the end of the chain is reported as status 4. No GGA is uploaded before a position is
// known (PositionKnown), since a caster would build corrections for 0 N 0 E. Disconnect, Connect and the
// destructor never wait on the network: stopping a worker abandons its name resolution, connect or receive at
// once, and a stopped worker raises nothing more.
//
// Safety: the password goes into the Authorization header sent to the configured caster and nowhere else;
// no status or log text carries it. Everything read from the network is bounded: the response header
// (MaxHeaderLength), the source table (MaxSourceTableLength), the logged response line and ReceiveBuffer.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/os/SerialPort.h"
#include "platform/os/TcpSocket.h"
#include "platform/vcl/Classes.h"
#include "platform/vcl/Thread.h"
#include "platform/vcl/Timer.h"

// The client's status codes, in Status and OnStatus.
enum TNTRIPStatus { nsDisconnected = 0, nsConnecting = 1, nsConnected = 2, nsReceiving = 3, nsError = 4 };

using TNTRIPStatusEvent = std::function<void(TObject* Sender, int Status, const AnsiString& Text)>;
// Data points to Length received bytes, valid only while the handler runs.
using TNTRIPDataEvent = std::function<void(TObject* Sender, const char* Data, int Length)>;
using TNTRIPSourceTableEvent = std::function<void(TObject* Sender, TStringList* MountPoints)>;
using TNTRIPLogEvent = std::function<void(TObject* Sender, const AnsiString& Text)>;

// Standard Base64 (RFC 4648, '+' and '/', '=' padding).
AnsiString Base64Encode(const AnsiString& text);
// Exclusive-or of all bytes of text as two upper-case hexadecimal digits.
AnsiString NMEAChecksum(const AnsiString& text);

class TNTRIPWorkerThread;

class TQuarexNTRIPClient : public TComponent {
public:
    explicit TQuarexNTRIPClient(TComponent* AOwner);
    ~TQuarexNTRIPClient() override;

    // Starts a connection with the current fields, ending a previous one first.
    void Connect();
    // User stop: no reconnect, waits for the worker (serving its hand-offs), status 0 without OnStatus.
    void Disconnect();
    // Connects with an empty mount point, which asks the caster for its source table.
    void RequestSourceTable();
    // The port the corrections are written to (INVALID_HANDLE_VALUE: none). Returns once no write to the
    // previous port is under way, so that the caller may close that port and open it again at once: a write
    // still holding it would keep the device locked.
    void SetSerialPortHandle(THandle handle);
    // Latitude and longitude in degrees (south and west negative), altitude in metres; ignored while
    // UseManualPosition is set. Marks the position as known.
    void SetPosition(double latitude, double longitude, double altitude);
    // A copy of the newest received correction bytes (at most ReceiveBufferSize).
    AnsiString ReceiveBuffer() const;

    static constexpr size_t ReceiveBufferSize = 8192;
    // A response header that does not end within this many bytes is refused.
    static constexpr size_t MaxHeaderLength = 16384;
    // A source table that does not end within this many bytes is refused.
    static constexpr size_t MaxSourceTableLength = 4 * 1024 * 1024;

    AnsiString Server;
    int Port = 2101;
    AnsiString Username;
    AnsiString Password;
    AnsiString MountPoint;
    // 0 NTRIP 1 request, 1 NTRIP 2 request, 2 or more a raw stream without request.
    int ProtocolVersion = 0;
    // Degrees and metres put into the uploaded GGA; written by the main thread, read by the worker.
    std::atomic<double> Latitude{0};
    std::atomic<double> Longitude{0};
    std::atomic<double> Altitude{0};
    // Set by SetPosition, or by the host when it sets a manual position; until then no GGA is uploaded.
    std::atomic<bool> PositionKnown{false};
    bool UseManualPosition = false;
    std::atomic<THandle> SerialHandle{INVALID_HANDLE_VALUE};
    std::atomic<bool> ForwardToSerial{true};
    // Written by the worker, read by the host.
    std::atomic<int> Status{nsDisconnected};
    std::atomic<bool> Connected{false};
    // 64 bits: a connection kept for a week passes 2 GiB.
    std::atomic<int64_t> BytesReceived{0};
    std::atomic<int64_t> BytesSent{0};
    std::atomic<int> ReconnectAttempts{0};
    int MaxReconnectAttempts = 10;
    bool AutoReconnect = true;
    // The caster's whole response header must arrive within this time after the connect (settable for tests).
    int HeaderTimeoutMs = 30000;
    // The current or last connection's thread; freed by the next Connect, Disconnect or the destructor.
    TNTRIPWorkerThread* Worker = nullptr;
    TTimer* ReconnectTimer;
    // Seconds between periodic GGA uploads; below 1 only the upload after the header.
    std::atomic<int> GGAInterval{10};
    TStringList* MountPoints;
    // "1" or "0" for each mount point: the caster wants a GGA upload.
    TStringList* MountPointNeedsGGA;

    TNTRIPStatusEvent OnStatus;
    TNTRIPDataEvent OnData;
    TNTRIPSourceTableEvent OnSourceTable;
    TNTRIPLogEvent OnLog;
    // The reconnect attempts are used up (after their status 4): no more corrections come until a Connect.
    TNotifyEvent OnReconnectStopped;

private:
    friend class TNTRIPWorkerThread;
    void StopWorker();
    // Runs a worker's hand-off on the main thread, noting that a worker now waits for it.
    void HandOff(const std::function<void()>& method);
    // Waits for and frees the workers stopped from inside a hand-off.
    void FreeRetiredWorkers();
    void Log(const AnsiString& text);
    void ReconnectTimerTick(TObject* Sender);
    // Main thread: raises OnStatus and OnLog, arms the reconnect timer on status 0 and on a failed reconnect,
    // and reports the end of the reconnect chain. ended: the connection is over with this status.
    void DoStatus(int status, const AnsiString& text, bool ended);
    // Main thread: fills MountPoints and MountPointNeedsGGA from the table's STR records.
    void ParseSourceTable(const AnsiString& table);
    void AppendReceived(const char* data, int length);
    // Worker: writes the bytes to the serial port when one is set and forwarding is on.
    void WriteToSerialPort(const char* data, size_t length);

    // True when the error is to be said: an error the caster repeats at each reconnect attempt (a 401 for a
    // wrong password) is said once and counted, and the count is said when the chain ends.
    bool SayError(int status, const AnsiString& text);
    // The repeated error's count, when it came more than once.
    AnsiString RepeatCount() const;
    AnsiString FRepeatedError;
    int FRepeatedErrorCount = 0;
    bool FReconnecting = false;

    // A worker stopped from inside its own hand-off cannot be waited for there; it is freed later.
    std::vector<TNTRIPWorkerThread*> FRetired;
    int FHandOffDepth = 0;
    mutable std::mutex FReceiveLock;
    AnsiString FReceiveBuffer;
    // Held across each write to the serial port and while the port changes.
    std::mutex FSerialLock;
};

// One connection to the caster. Created suspended by Connect, freed by the client.
class TNTRIPWorkerThread : public TThread {
public:
    TNTRIPWorkerThread(TQuarexNTRIPClient* AClient, int AProtocolVersion);

    // Main thread: ends the connection; a waiting resolution, connect or receive returns at once, and no event
    // is raised from then on.
    void Stop();
    // The request sent to the caster (empty for a raw stream).
    AnsiString BuildRequest() const;
    // The GGA sentence of the client's position at the current UTC time, without line end.
    AnsiString BuildGGA() const;

    TQuarexNTRIPClient* const Client;
    const int ProtocolVersion;
    // Connection fields copied at creation.
    const AnsiString Server;
    const int Port;
    const AnsiString Username;
    const AnsiString Password;
    const AnsiString MountPoint;
    const int HeaderTimeoutMs;
    std::atomic<bool> StopRequested{false};
    int PendingStatus = 0;
    AnsiString PendingText;
    bool PendingEnded = false;
    const char* PendingData = nullptr;
    int PendingLength = 0;
    AnsiString SourceTableText;

protected:
    void Execute() override;

private:
    // Opens the socket; false (with the status reported) when the connection could not be made.
    bool Open();
    void Close();
    // The connection itself: the request and the receive loop, until the caster, an error or Stop ends it.
    void Run();
    // ended: this status ends the connection (a failed connect, or the final "Disconnected").
    void SetStatus(int status, const AnsiString& text, bool ended = false);
    // Hands method to the main thread and waits for it; nothing runs once the worker is stopped.
    void HandOff(const std::function<void()>& method);
    void HandleData(const char* data, int length);
    void SendGGA();
    // Sends the GGA owed since the stream was accepted without a known position, once one is known.
    void SendPendingGGA();
    void Log(const AnsiString& text);
    // The header phase over everything received so far: wait for more, go on with the stream or the source
    // table (whose first bytes go to table), or end the connection.
    enum class THeaderResult { More, Stream, Table, End };
    // A complete answer that refuses the request: reports the reason (status 4) and returns true.
    bool Refused(const AnsiString& header);
    THeaderResult ReadHeader(AnsiString& header, AnsiString& table);
    // True when the table is complete (and handed to the main thread) or too long; the end marker is looked
    // for from position from on.
    bool TableEnded(const AnsiString& table, size_t from);

    std::mutex FSocketLock;
    std::unique_ptr<TTcpSocket> Socket;
    TTcpResolver FResolver;
    // The stream was accepted before a position was known: its first GGA is still owed.
    bool FGGAOwed = false;
    std::chrono::steady_clock::time_point FLastGGA;
};
