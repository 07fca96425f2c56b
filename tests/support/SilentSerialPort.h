#pragma once
// A serial device of no hardware for tests that replace the device layer: every setting is taken, nothing is
// ever read, and a write takes all its bytes. Tests override what they watch.
#include "platform/os/SerialPort.h"

class TSilentSerialPort : public ISerialPort {
public:
    bool GetCommState(TSerialState&) override { return true; }
    bool SetCommState(const TSerialState&) override { return true; }
    bool SetCommTimeouts(const TSerialTimeouts&) override { return true; }
    bool PurgeComm(bool, bool) override { return true; }
    bool ClearCommError(unsigned&, TSerialStatus&) override { return true; }
    bool ReadFile(void*, size_t, size_t& read) override
    {
        read = 0;
        return true;
    }
    bool WriteFile(const void*, size_t count, size_t& written) override
    {
        written = count;
        return true;
    }
};
