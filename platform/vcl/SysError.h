#pragma once

#include "platform/vcl/Types.h"

// The system's reason for an error number ("No space left on device"), in English whatever the desktop's
// language, as every other text of the programs is.
String SysErrorMessage(int errorCode);
