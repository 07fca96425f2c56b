#pragma once
// Velmora's start-up: its style and its auto-created windows.
#include "platform/vcl/Types.h"

// The style name stored as "ThemeStyle" of section "APPLICATION" ("Light" when missing).
String StoredThemeStyle();
// Applies the stored style, with the style manager's message for a name it does not know; the name
// "Velmora - Default" applies none.
void ApplyVelmoraTheme();
// Creates the seventeen auto-created windows in their order, the main window first; each global points at
// its window before the window's OnCreate runs. The navigation settings window is created visible.
void CreateVelmoraForms();
