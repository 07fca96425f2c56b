#pragma once
// Private to the platform layer: Qt's keys, modifiers and mouse buttons in the class library's terms.
#include <QKeyEvent>

#include "platform/vcl/Keys.h"
#include "platform/vcl/ShortCuts.h"
#include "platform/vcl/UITypes.h"

// The Windows virtual-key code of a key event; 0 for keys that have none. Shifted digits and symbols give
// the code of their key on a US keyboard (Shift+1 is '1').
WORD VirtualKeyOf(const QKeyEvent& event);
// The Qt key of a Windows virtual-key code (the first of several that give it); Qt::Key_unknown for none.
int QtKeyOf(WORD vk);
// The character a key press types, as the class library's KeyPress gets it (Enter 13, Escape 27,
// Backspace 8, Tab 9); false when it types none or more than one UTF-16 unit.
bool KeyCharOf(const QKeyEvent& event, wchar_t& ch);
TShiftState ShiftStateOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons);
bool MouseButtonOf(Qt::MouseButton qtButton, TMouseButton& button);
// The menu shortcut of a key with its modifiers; 0 for modifier keys alone.
TShortCut ShortCutOf(WORD key, TShiftState shift);
