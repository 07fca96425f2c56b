#pragma once
// Where a program keeps its settings file.
#include "platform/vcl/Types.h"

// The INI file of the program at executablePath: that path with its extension replaced (or added) by ".INI",
// "/opt/xqm/Velmora" -> "/opt/xqm/Velmora.INI". The environment variable XQM_INI_DIR, when set and not
// empty, moves the file into that folder (tests, users with several set-ups). Otherwise, when the
// executable's folder is not writable, the file lives in $XDG_CONFIG_HOME/xqm/ (or ~/.config/xqm/). The
// chosen folder is created when missing, so that the first write succeeds.
String ProgramIniFileName(const String& executablePath);
