#pragma once
// The line settings of a serial port in the user's words, for a port that does not take them.
#include "platform/os/SerialDevice.h"
#include "platform/vcl/Types.h"

// "9600 baud, 8 data bits, no parity, 1 stop bit".
String LineSettingsText(const TSerialState& state);

// Each setting no line can take, with its value and what a line takes ("4 data bits (a line has 5 to 8)"),
// joined by "; "; "" when a line can take them all.
String LineSettingsFault(const TSerialState& state);

// Why a port did not take `state`: "line settings refused: " and what LineSettingsFault names, else all of the
// settings with the system's words for `error` (the errno the device left; 0 for none).
String LineSettingsRefusal(const TSerialState& state, int error);

// Why the line settings of a port could not be read, with the system's words for `error` (0 for none).
String LineSettingsUnread(int error);
