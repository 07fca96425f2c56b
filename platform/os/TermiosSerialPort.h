#pragma once
// The real serial device behind ISerialPort: a Linux terminal device driven through termios.
#include <memory>

#include "platform/os/SerialDevice.h"
#include "platform/vcl/Types.h"

// Opens a terminal device (/dev/ttyUSB0, /dev/pts/3) as a serial port: read and write, no controlling
// terminal, exclusive (TIOCEXCL against other programs, an advisory lock against other processes and against
// a second open in this one), raw (bytes pass unchanged: no echo, no line editing, no CR/LF translation, no
// XON/XOFF), reads that never block. The other line settings stay as the device has them until
// SetCommState. nullptr when the device is missing, not a terminal or already open.
std::unique_ptr<ISerialPort> OpenTermiosSerialPort(const String& devicePath);
