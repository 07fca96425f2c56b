#pragma once
// One serial device as the programs drive it, with the communication calls of the Windows API they were
// designed against: the line settings, time-outs, purge, error and queue status, read and write. SerialPort.h
// opens such a device by its "COMn" name; TermiosSerialPort.h is the real one.
#include <cstddef>

// Parity codes of the line settings.
constexpr int NOPARITY = 0;
constexpr int ODDPARITY = 1;
constexpr int EVENPARITY = 2;
constexpr int MARKPARITY = 3;
constexpr int SPACEPARITY = 4;

// Stop-bit codes of the line settings. Termios knows one and two stop bits only: one and a half is sent as
// two (a UART with 5-bit bytes and two stop bits sends one and a half, so the hardware agrees there).
constexpr int ONESTOPBIT = 0;
constexpr int ONE5STOPBITS = 1;
constexpr int TWOSTOPBITS = 2;

// The line settings a program reads, changes and writes back (the DCB of the design). Settings not listed
// here (flow control, XON/XOFF characters) stay as the device has them.
struct TSerialState {
    int BaudRate = 9600;          // bits per second; any positive rate, 14400 included
    int ByteSize = 8;             // data bits, 5..8
    int Parity = NOPARITY;        // NOPARITY .. SPACEPARITY
    int StopBits = ONESTOPBIT;    // ONESTOPBIT, ONE5STOPBITS, TWOSTOPBITS
    bool Binary = true;           // bytes pass unchanged; a termios port is always raw
    bool ParityCheck = false;     // incoming parity errors are checked (INPCK)
    bool DtrEnabled = false;      // DTR raised while open
    bool RtsEnabled = false;      // RTS raised while open
};

constexpr unsigned MAXDWORD = 0xFFFFFFFFu;

// Time-outs in milliseconds, as the Windows COMMTIMEOUTS. A read never waits longer than
// ReadTotalTimeoutMultiplier * count + ReadTotalTimeoutConstant; when both are 0 it returns at once with what
// is queued (the main thread polls and must never block). A write waits for all its bytes at most
// WriteTotalTimeoutMultiplier * count + WriteTotalTimeoutConstant; when both are 0 it waits until all are written.
struct TSerialTimeouts {
    unsigned ReadIntervalTimeout = 0;
    unsigned ReadTotalTimeoutMultiplier = 0;
    unsigned ReadTotalTimeoutConstant = 0;
    unsigned WriteTotalTimeoutMultiplier = 0;
    unsigned WriteTotalTimeoutConstant = 0;
};

// Queue status of ClearCommError.
struct TSerialStatus {
    int InQueue = 0;    // received bytes waiting to be read
    int OutQueue = 0;   // bytes not yet sent
};

// One open serial device. Every call may come from any thread; Read and Write may run at the same time on
// two threads, and two writes never interleave their bytes.
class ISerialPort {
public:
    virtual ~ISerialPort() = default;
    virtual bool GetCommState(TSerialState& state) = 0;
    virtual bool SetCommState(const TSerialState& state) = 0;
    virtual bool SetCommTimeouts(const TSerialTimeouts& timeouts) = 0;
    // Discards the bytes waiting to be sent and/or read.
    virtual bool PurgeComm(bool transmit, bool receive) = 0;
    // Line errors since the last call (cleared by the call) and the queue sizes.
    virtual bool ClearCommError(unsigned& errors, TSerialStatus& status) = 0;
    // Reads at most count bytes; read is the number that arrived (0 when none are queued).
    virtual bool ReadFile(void* buffer, size_t count, size_t& read) = 0;
    virtual bool WriteFile(const void* buffer, size_t count, size_t& written) = 0;
    // A descriptor that polls readable when bytes arrive or the device hangs up, for a reader that waits on
    // the port (SerialReceiver.h); -1 when there is none, and the port is read only when asked.
    virtual int WaitDescriptor() const { return -1; }
};
