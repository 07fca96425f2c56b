#pragma once
// Keyboard shortcuts and access keys of menu items as the class library codes them: the Windows virtual key in the low byte,
// scShift, scCtrl and scAlt above it. 0 is no shortcut.
#include <cstdint>

#include "platform/vcl/Types.h"

using TShortCut = std::uint16_t;

constexpr TShortCut scShift = 0x2000;
constexpr TShortCut scCtrl = 0x4000;
constexpr TShortCut scAlt = 0x8000;
constexpr TShortCut scNone = 0;

// The shortcut of a text such as "Ctrl+S", "Shift+Ctrl+F2", "Alt+Enter", "Del" or "F5". Modifiers come in any
// order and case; key names are the class library's ("BkSp", "Tab", "Enter", "Esc", "Space", "PgUp", "PgDn",
// "End", "Home", "Left", "Up", "Right", "Down", "Ins", "Del", "F1".."F12", letters and digits). An unknown
// text gives 0.
TShortCut TextToShortCut(const String& text);
// The text of a shortcut in the same form, modifiers in the order Shift+Ctrl+Alt; "" for 0 or an unnamed key.
String ShortCutToText(TShortCut shortCut);

// A copy of a caption without its access-key marks: "&File" -> "File", "&&" -> "&".
String StripHotkey(const String& caption);
