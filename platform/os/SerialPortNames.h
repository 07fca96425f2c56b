#pragma once
// Which device a "COMn" name opens, and the list of port names that lead to a device.
//
// A name resolves by the first of these that names it:
//  1. the environment variable XQM_COMn holding a device path (XQM_COM3=/dev/pts/4; tests and one-off runs);
//  2. a line "COMn=device" of the mapping file SerialPortMapFile() ("COM3=/dev/ttyUSB0"; names are matched
//     without regard to case, blank lines and lines starting with '#' are ignored);
//  3. automatic numbering of the serial devices that neither of the above names: a built-in port
//     /dev/ttySn with hardware behind it is COM(n+1), as on a PC; then the USB adapters, in the order of their
//     /dev/serial/by-id names (stable when re-plugged) followed by any /dev/ttyACM* and /dev/ttyUSB* not
//     reached from there, take the lowest numbers still free.
// A device named explicitly is never numbered a second time. An adapter with a /dev/serial/by-id name keeps
// the number it was first given: the scan adds its line to the mapping file (when the data root exists), so
// plugging in or removing another adapter never moves a saved "COMn" to a different device. The file is only
// ever replaced whole. A line whose device is missing and whose path is cut short (the start of an existing
// name, or ending in '/') is ignored, so a damaged line cannot shift the numbering.
#include <vector>

#include "platform/vcl/Types.h"

struct TSerialPortEntry {
    String Name;     // "COM3"
    String Device;   // "/dev/ttyUSB0"
    String Source;   // "environment", "mapping file" or "automatic"
};

// The mapping file: "serial-ports.txt" in the data root.
String SerialPortMapFile();

// The device of a port name ("COM3", "com3"); empty when the name is not a port name or leads nowhere.
// An explicitly mapped device is returned even when it does not exist, so that opening it fails.
String SerialPortDevice(const String& portName);

// Every port name whose device exists, ascending by number (COM2 before COM10).
std::vector<TSerialPortEntry> SerialPortMap();
std::vector<String> SerialPortNames();

// SerialPortMap with /dev and /sys looked up below systemRoot ("" is the running system).
std::vector<TSerialPortEntry> ScanSerialPorts(const String& systemRoot);
