#pragma once
// TQuarexSerialGPS: owns one serial port on the main thread. It polls the port on a timer, cuts the bytes
// into lines, hands every line to the host, parses the NMEA sentences GGA, RMC and VTG into the current fix,
// watches for silence on the line, writes text to the port and can keep a raw log of every line, whose lines
// wait while the log cannot be written (the logs' gap rule).
//
// Two builds of the one component, chosen where it is constructed:
// - TSerialGPSBuild::Navigation (the survey program): a silence raises OnIdle once, between one and two
//   no-data periods (10 to 20 s) after the last byte; destruction raises no event; the log stamp is
//   "yyyy-mm-dd hh:nn:ss.zzz"; the fix is read through the getters.
// - TSerialGPSBuild::Monitor (the serial monitor): the no-data timer runs at 5000 ms and every read restarts
//   it, so OnIdle and then OnTimeout come 10 s after the last byte; the latch that lets them come once per
//   silence is one flag shared by all monitor-build instances; destroying an open component raises
//   OnDisconnect; the log stamp is "yyyy-mm-dd hhnnsszzz", the form the sounding merge reads.
//
// Lines: CR or LF ends a line (CR LF is one end); every received line, trimmed of bytes <= 32 at both ends,
// reaches OnNewCommand unless empty. A read
// is taken up to its first NUL byte (the rest of that read is dropped). A partial line that reaches 4097
// bytes is cut to its newest 2048. Each poll takes everything received (at most MaxBytesPerPoll), so a slow
// timer loses nothing at the offered rates.
//
// The port is read on a thread of its own (SerialReceiver.h): each line is stamped with the time its end was
// read, however late the main thread hands it on, and the handlers read that stamp through LineStamp. A fault
// while a line is handled goes to OnLineFault when it is set, and the next line is handled.
//
// NMEA: a sentence with a checksum that is wrong (or not two hexadecimal digits after the '*') changes no
// value; it still reaches OnNewCommand and the log. One without a checksum is read as it is. Any two-letter
// talker is accepted. A GGA is read once, by the one reader of GGA sentences (gnss/sentences/GgaSentence.h), and
// handed as read to OnGga after the current fix took it, so the host reads no GGA again. A GGA
// without a fix (quality 0, which carries the receiver's old position, a sentence cut before its quality, or a
// latitude or longitude that is missing or does not read, a lower-case hemisphere letter included) keeps the
// position and raises no position event, and the next fix raises one even at the same place; its fix quality
// and satellite count still count. Speeds are km/h (RMC knots x 1.852), angles degrees, south and west negative.
//
// Input and output failures are silent: a port that does not open leaves Active false and Handle -1.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "daylogs/WaitingEntries.h"
#include "gnss/sentences/GgaSentence.h"
#include "platform/os/SerialPort.h"
#include "platform/os/SerialReceiver.h"
#include "platform/vcl/AppendFile.h"
#include "platform/vcl/Classes.h"
#include "platform/vcl/SysUtils.h"
#include "platform/vcl/Timer.h"

using TSerialGPSPortEvent = std::function<void(TObject* Sender, int Port)>;
using TSerialGPSCommandEvent = std::function<void(TObject* Sender, const AnsiString& Line)>;
// Latitude and longitude in degrees (south and west negative), altitude in metres.
using TSerialGPSPosition3DEvent =
    std::function<void(TObject* Sender, long double Latitude, long double Longitude, long double Altitude)>;
// A GGA as the component read it; the getters already hold the fix it gave.
using TSerialGPSGgaEvent = std::function<void(TObject* Sender, const TGgaSentence& Gga)>;
// Speed over ground in km/h.
using TSerialGPSSpeedEvent = std::function<void(TObject* Sender, long double Speed)>;
// A line whose handling ended in an exception (also one a guard inside its handlers caught), with its message.
using TSerialGPSLineFaultEvent = std::function<void(TObject* Sender, const AnsiString& Line, const String& Message)>;

enum class TSerialGPSBuild { Navigation, Monitor };

class TQuarexSerialGPS : public TComponent {
public:
    explicit TQuarexSerialGPS(TComponent* AOwner, TSerialGPSBuild Build = TSerialGPSBuild::Navigation);
    ~TQuarexSerialGPS() override;

    // Opens "COM<Port>" with the configuration below; does nothing when already open.
    void Open();
    // Stops the timers, closes the port and the log (after one more try of the waiting lines), clears the fix;
    // OnDisconnect when it was open.
    void Close();
    // Writes the bytes unchanged (no terminator added), then OnSend; nothing when closed. True when every
    // byte was written; false when closed or the write failed (OnSend comes all the same).
    bool WriteString(const AnsiString& Text);
    // True while the raw log file is open (NMEALog was set and LogFileName could be opened at Open).
    bool LogFileOpen() const { return LogFile != nullptr; }
    // True when a line could not be written to the open log since Open (disk full, medium removed); such a
    // line leaves nothing of it in the file.
    bool LogWriteFailed() const { return FLogWriteFailed; }
    // The log's lines that could not be written: they wait, in order, and are written before the next line,
    // as soon as the log can be written again (across a Close and Open too). Failure() is the system's reason.
    const TWaitingEntries<AnsiString>& WaitingLogLines() const { return FLogWaiting; }

    // "COM5", "com5" and "5" give 5; anything not a number gives 1; the result is kept within 1..20.
    static int PortNameToNumber(const AnsiString& Name);
    // "COM" and the number in decimal.
    static AnsiString PortNumberToName(int Number);
    // True when the sentence carries a checksum after '*' that is not the one of its characters: a line
    // corrupted on the wire, which must move nothing.
    static bool ChecksumWrong(const AnsiString& Sentence);
    // The rate when it is one of the offered rates (110 ... 230400, 14400 included), else 9600.
    static int ValidBaudRate(int Rate);

    // Hands on the lines received so far, as a tick of PollTimer does; nothing while this component is handing
    // on a line already (its lines keep their order). A host pairing another port's line with this port's data
    // calls it first, so that everything read before that line has been handled.
    void Poll();
    // When (Now) the line being handed on was read from the port: its end's arrival, for OnNewCommand and the
    // events its sentence raises. Now while no line is being handed on (a handler called directly).
    TDateTime LineStamp() const { return FHandingOn ? FLineStamp : Now(); }
    // Bytes received and not yet handed on (0 when closed).
    size_t Waiting() const;

    // The current fix (navigation build); cleared by Close.
    int FixQuality() const { return FFixQuality; }
    int Satellites() const { return FSatellites; }
    long double Course() const { return FCourse; }        // degrees
    long double Latitude() const { return FLatitude; }    // degrees, south negative
    long double Longitude() const { return FLongitude; }  // degrees, west negative
    long double Altitude() const { return FAltitude; }    // metres

    // Read by the host (the NTRIP client writes corrections through Handle); set by Open and Close only.
    THandle Handle = INVALID_HANDLE_VALUE;
    bool Active = false;
    // Why the last Open left the port closed, in words for the user ("in use by another program", "line settings
    // refused: 4 data bits (a line has 5 to 8)", with the system's reason where the device gave one); empty
    // after one that opened it.
    String OpenError;

    // Configuration, set by the host before Open; read at the next Open.
    int Port = 1;
    int BaudRate = 9600;
    int DataWidth = 4;     // byte size - 4: 1 = 5 bits ... 4 = 8 bits
    int StopBits = 1;      // 1 one, 2 one and a half, 3 two, other values one
    int Parity = 0;        // 0 none, 1 odd, 2 even, 3 mark, 4 space; other values keep the device's
    std::uint8_t Priority = 3;  // kept for the hosts; not used
    int Delay = 50;        // poll interval in ms; below 1 means 50
    bool NMEALog = false;
    bool LogTime = false;
    bool EnableDTR = false;
    bool EnableRTS = false;
    AnsiString LogFileName;
    AnsiString TimeFormat = "hhnnsszzz";   // kept for the hosts; not used
    AnsiString DateFormat = "YYYY-MM-DD";  // kept for the hosts; not used

    // Owned by the component; tests raise their ticks directly.
    TTimer* PollTimer = nullptr;
    TTimer* NoDataTimer = nullptr;

    TSerialGPSPortEvent OnConnect;
    TSerialGPSPortEvent OnDisconnect;
    TNotifyEvent OnIdle;
    TNotifyEvent OnTimeout;   // raised by the monitor build only, right after OnIdle
    TSerialGPSCommandEvent OnNewCommand;
    TSerialGPSCommandEvent OnSend;
    // The open port stopped answering (device unplugged or gone): polling stops until the next Open; the host
    // closes the component and may open it again.
    TNotifyEvent OnPortLost;
    TSerialGPSPosition3DEvent OnPosition3DChange;
    // Every GGA with a right or missing checksum, with or without a fix, after OnPosition3DChange.
    TSerialGPSGgaEvent OnGga;
    TSerialGPSSpeedEvent OnSpeedChange;
    // Set by a host that reports a line's fault itself: the fault then never holds the port with a message box.
    TSerialGPSLineFaultEvent OnLineFault;

    // Bytes one poll takes at most: 64 KiB is almost 3 s of a 230400 baud line, so a main thread that
    // stalls that long still loses nothing, and a flooding device cannot hold the main thread.
    static constexpr size_t MaxBytesPerPoll = 65536;

private:
    void PollTimerTick(TObject* Sender);
    void NoDataTimerTick(TObject* Sender);
    // Hands on the complete lines of LineBuffer, read at `stamp`.
    void ProcessBuffer(TDateTime stamp);
    void HandleLine(const AnsiString& Line);
    void WriteLogLine(const AnsiString& Line);
    // Writes the waiting log lines oldest first, as far as the open log takes them.
    void WriteWaitingLogLines();
    // The fields of a sentence whose checksum is right or missing (NmeaFields).
    void ParseNMEA(const std::vector<std::string_view>& Views);
    void ParseGGA(const std::vector<std::string_view>& Fields);
    // The current fix from a GGA, and OnPosition3DChange when it moved.
    void TakeGgaFix(const TGgaSentence& gga);
    void ParseRMC(const std::vector<AnsiString>& Fields);
    void ParseVTG(const std::vector<AnsiString>& Fields);
    void ChangeSpeed(double Speed);
    // Closes the port the line settings could not be put on, with why for OpenError.
    void AbandonOpen(const String& reason);

    const TSerialGPSBuild FBuild;
    std::shared_ptr<ISerialPort> FPort;
    std::unique_ptr<TSerialReceiver> FReceiver;
    std::deque<TReceivedBytes> FTaken;  // reads taken from the receiver, not yet handed on
    TDateTime FLineStamp = 0;
    bool FHandingOn = false;
    unsigned FOpenings = 0;  // counts the opens, so that a poll knows its port was closed under it

    double FLatitude = 0;
    double FLongitude = 0;
    double FAltitude = 0;
    double FSpeed = 0;      // km/h
    double FCourse = 0;     // degrees
    int FFixQuality = 0;
    int FSatellites = 0;
    bool FPositionReported = false;  // cleared by Close and by a silence

    AnsiString LineBuffer;
    int NoDataPeriod = 10000;   // navigation build; no host changes it
    bool DataSeen = false;
    bool IdleLatch = false;     // navigation build: OnIdle already raised for this silence
    std::unique_ptr<TAppendFile> LogFile;
    bool FLogWriteFailed = false;
    TWaitingEntries<AnsiString> FLogWaiting;

    // Monitor build: the OnIdle latch of every instance in the process.
    static inline bool SharedIdleLatch = false;
};
