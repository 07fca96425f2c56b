#pragma once
// A serial device that opens but refuses its line settings with EINVAL; reading them fails with `GetError`
// when that is set. For the messages that name the refused settings and the system's reason.
#include <cerrno>

#include "tests/support/SilentSerialPort.h"

struct TRefusingPort : TSilentSerialPort {
    int GetError = 0; // errno of reading the line settings; 0: they are read
    bool GetCommState(TSerialState&) override
    {
        errno = GetError;
        return GetError == 0;
    }
    bool SetCommState(const TSerialState&) override
    {
        errno = EINVAL;
        return false;
    }
};
