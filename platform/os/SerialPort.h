#pragma once
// Serial ports opened and closed by their "COMn" name, as the Windows API the programs were designed against
// does; the calls on an open port are those of its device (SerialDevice.h).
//
// A port is opened by its "COMn" name (SerialPortNames.h says how a name finds its device) and is then known
// by a handle, as on Windows. Handles are small numbers that are never reused in a run, so a handle kept after
// its port was closed (the NTRIP client keeps the last one it was given) reaches nothing instead of some
// other file. The port object behind a handle stays alive while any thread is still inside a call on it,
// so the main thread may close a port while a worker writes to it.
//
// Tests replace the device layer with SetSerialPortFactory.
#include <cstddef>
#include <functional>
#include <memory>

#include "platform/os/SerialDevice.h"
#include "platform/vcl/Types.h"

using THandle = int;
constexpr THandle INVALID_HANDLE_VALUE = -1;

// Opens the device of a "COMn" name for reading and writing, exclusively. nullptr when it cannot be opened.
using TSerialPortFactory = std::function<std::unique_ptr<ISerialPort>(const String& portName)>;

// Replaces the device layer (tests); an empty factory restores the real one.
void SetSerialPortFactory(TSerialPortFactory factory);

// Opens a port by its "COMn" name; INVALID_HANDLE_VALUE when it cannot be opened (missing, in use, refused).
THandle SerialOpen(const String& portName);
// Why the last SerialOpen of this thread failed, in words for the user: "no such device", "permission denied",
// "in use by another program", "not a serial port", "cannot be opened"; empty after one that succeeded.
String SerialOpenError();
// The port of an open handle; nullptr for a handle that is closed or was never open.
std::shared_ptr<ISerialPort> SerialPortOf(THandle handle);
// Closes the handle; false when it was not open. The device closes when the last call on it has returned.
bool SerialClose(THandle handle);
// One write of all bytes to the port of a handle (the NTRIP client's forwarding). False when the handle is
// not open or the write failed.
bool SerialWrite(THandle handle, const void* buffer, size_t count);
