#include "platform/os/TermiosLineSettings.h"

#include "platform/os/LineSettingsText.h"

bool ValidLineSettings(const TSerialState& state)
{
    return LineSettingsFault(state).empty();
}

void ApplyLineSettings(const TSerialState& state, termios2& t)
{
    t.c_cflag &= ~(CBAUD | CSIZE | PARENB | PARODD | CMSPAR | CSTOPB);
    t.c_cflag |= BOTHER;
    t.c_ispeed = t.c_ospeed = static_cast<speed_t>(state.BaudRate);
    static const tcflag_t sizes[] = {CS5, CS6, CS7, CS8};
    t.c_cflag |= sizes[state.ByteSize - 5];
    switch (state.Parity) {
    case ODDPARITY: t.c_cflag |= PARENB | PARODD; break;
    case EVENPARITY: t.c_cflag |= PARENB; break;
    case MARKPARITY: t.c_cflag |= PARENB | CMSPAR | PARODD; break;
    case SPACEPARITY: t.c_cflag |= PARENB | CMSPAR; break;
    default: break;
    }
    if (state.StopBits != ONESTOPBIT)
        t.c_cflag |= CSTOPB;
    // A checked byte that arrives with a parity or framing error is dropped (IGNPAR): without it the terminal
    // layer would hand on a NUL in its place, and a NUL ends what a program takes of a read.
    t.c_iflag &= ~(INPCK | IGNPAR | PARMRK);
    if (state.ParityCheck)
        t.c_iflag |= INPCK | IGNPAR;
}

void ReadLineSettings(const termios2& t, TSerialState& state)
{
    state.BaudRate = static_cast<int>(t.c_ospeed);
    switch (t.c_cflag & CSIZE) {
    case CS5: state.ByteSize = 5; break;
    case CS6: state.ByteSize = 6; break;
    case CS7: state.ByteSize = 7; break;
    default: state.ByteSize = 8; break;
    }
    if (!(t.c_cflag & PARENB))
        state.Parity = NOPARITY;
    else if (t.c_cflag & CMSPAR)
        state.Parity = (t.c_cflag & PARODD) ? MARKPARITY : SPACEPARITY;
    else
        state.Parity = (t.c_cflag & PARODD) ? ODDPARITY : EVENPARITY;
    state.StopBits = (t.c_cflag & CSTOPB) ? TWOSTOPBITS : ONESTOPBIT;
    state.ParityCheck = (t.c_iflag & INPCK) != 0;
}
