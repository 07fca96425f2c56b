#pragma once
// Asking the desktop to open things and starting programs. Paths always travel as separate arguments, never
// through a shell command line, so blanks and quotes in a path are harmless.
//
// Tests replace the launcher with SetShellLauncher to see what would have been started.
#include <functional>
#include <vector>

#include "platform/vcl/Types.h"

// Starts argv[0] (looked up in PATH) with the arguments argv[1...] and does not wait for it. False when it
// could not be started.
using TShellLauncher = std::function<bool(const std::vector<String>& argv)>;

// Replaces the launcher (tests); an empty launcher restores the real one.
void SetShellLauncher(TShellLauncher launcher);

// Opens a file, a folder or a web address with the desktop's application for it ("open" of the Windows
// shell), through xdg-open. False when that could not be started.
bool ShellOpen(const String& target);

// Starts a program with its arguments and does not wait for it. False when it could not be started.
bool StartProgram(const String& program, const std::vector<String>& arguments = {});
