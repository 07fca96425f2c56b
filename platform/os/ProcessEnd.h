#pragma once
// Ending the process at once, without the program's close handling (no destructors, no exit handlers).
//
// Tests replace the ender with SetProcessEnder to see the exit code instead of ending.
#include <functional>

void SetProcessEnder(std::function<void(int code)> ender);

// Ends the process with `code` (the replacement, when one is set, is called instead and this returns).
void EndProcess(int code);
