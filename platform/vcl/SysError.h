#pragma once

#include "platform/vcl/Types.h"

// The error of a path that names something other than a regular file or a folder (a FIFO, a device, a socket):
// reading one can wait for ever for a writer or never end. Beyond the system's error numbers; SysErrorMessage
// says it.
inline constexpr int NotRegularFileError = 0x10000;
// The error of a write whose path passes a symbolic link below the data root (see LinkFreeRoot.h).
inline constexpr int LinkInPathError = 0x10001;

// The system's reason for an error number ("No space left on device"), in English whatever the desktop's
// language, as every other text of the programs is.
String SysErrorMessage(int errorCode);
