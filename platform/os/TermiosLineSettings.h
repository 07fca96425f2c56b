#pragma once
// The line settings of a serial port in a Linux termios2 record. Private to the serial port code and its
// tests: asm/termbits.h cannot be mixed with <termios.h>, so include this only where <termios.h> is not.
#include <asm/termbits.h>

#include "platform/os/SerialDevice.h"

// False for settings no line can take: byte size outside 5..8, unknown parity or stop-bit code, rate <= 0.
bool ValidLineSettings(const TSerialState& state);

// Writes rate, byte size, parity, stop bits and parity checking into t, keeping its other flags. The rate
// goes through BOTHER, so rates without a Bxxx constant (14400) work. One and a half stop bits become two.
// Parity checking drops the bytes that fail it instead of passing a NUL in their place.
void ApplyLineSettings(const TSerialState& state, termios2& t);

// Reads those settings back; a record with two stop bits reads as TWOSTOPBITS.
void ReadLineSettings(const termios2& t, TSerialState& state);
