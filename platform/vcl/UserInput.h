#pragma once
// What a user does with the mouse and the keys, sent to a control's widget as the desktop sends it: for tests
// of the programs' windows, which see the controls but never Qt. Each call returns when the control has
// handled the events.
#include "platform/vcl/Controls.h"

// The mouse moved onto the centre of the control.
void UserPoints(TControl* control);
// A left press and release at the centre of the control.
void UserClicks(TControl* control);
// The control's text selected whole and `text` typed over it, one key at a time.
void UserTypes(TWinControl* control, const String& text);
// A key pressed and released with its modifiers held, named as a menu shortcut ("Ctrl+N", "Esc", "F10"), sent
// where the desktop sends it: to the control holding the focus inside `control` (a form's focused edit), else
// to `control` itself.
void UserPresses(TWinControl* control, const String& keys);
