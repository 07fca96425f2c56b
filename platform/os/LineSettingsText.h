#pragma once
// The line settings of a serial port in the user's words, for a port that does not take them.
#include "platform/os/SerialDevice.h"
#include "platform/vcl/Types.h"

// "9600 baud, 8 data bits, no parity, 1 stop bit".
String LineSettingsText(const TSerialState& state);

// Each setting no line can take, with its value and what a line takes ("4 data bits (a line has 5 to 8)"),
// joined by "; "; "" when a line can take them all.
String LineSettingsFault(const TSerialState& state);
