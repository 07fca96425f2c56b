#pragma once
// Zentova's settings file.
#include "platform/vcl/Types.h"

// The executable's path with its extension replaced by ".INI" (see ProgramIniFileName for where it may move).
String ZentovaIniFileName();
