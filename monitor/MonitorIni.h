#pragma once
// Brisko's settings file and the start-up setting of its section "APPLICATION".
#include "platform/vcl/Types.h"

// The executable's path with its extension replaced by ".INI" (see ProgramIniFileName for where it may move).
String MonitorIniFileName();

// Applies the style named by "ThemeStyle" of section "APPLICATION" (default "Windows"); a name that is not
// installed is reported by the style manager and the current style stays.
void ApplyThemeStyle();
