#pragma once
// Velmora's settings file.
#include "platform/vcl/Types.h"

// The executable's path with its extension replaced by ".INI" (see ProgramIniFileName for where it may move).
// Every reader and writer opens it for each use and frees it at once.
String VelmoraIniFileName();
