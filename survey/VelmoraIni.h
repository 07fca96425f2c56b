#pragma once
// Velmora's settings file.
#include "platform/vcl/Types.h"

// The executable's path with its extension replaced by ".INI" (see ProgramIniFileName for where it may move).
// Every reader and writer opens it for each use and frees it at once.
String VelmoraIniFileName();

// A settings file that cannot be written never stops an action: from this call on its settings stay in use
// for the run and the failure is said once, naming the file and the system's reason, in the message window
// and the events log (when the main window is not there yet, as soon as it shows).
void KeepVelmoraSettingsForRun();
// A failure of the settings file said as KeepVelmoraSettingsForRun says its own: once in the run, in the
// message window and the events log, as soon as the main window shows.
void SaySettingsFailure(const String& text);
// Says what failed before the main window showed.
void SaySettingsFailuresWaiting();
// The run is over (the main window goes): writes raise again, and what was kept for the run is dropped.
void EndVelmoraSettingsRun();
