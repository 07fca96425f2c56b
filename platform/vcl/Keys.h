#pragma once
// Windows virtual-key codes, as key events carry them: letters and digits are their upper-case ASCII codes.
#include <cstdint>

using WORD = uint16_t;

constexpr WORD VK_BACK = 8;
constexpr WORD VK_TAB = 9;
constexpr WORD VK_CLEAR = 12;
constexpr WORD VK_RETURN = 13;
constexpr WORD VK_SHIFT = 16;
constexpr WORD VK_CONTROL = 17;
constexpr WORD VK_MENU = 18; // Alt
constexpr WORD VK_PAUSE = 19;
constexpr WORD VK_CAPITAL = 20;
constexpr WORD VK_ESCAPE = 27;
constexpr WORD VK_SPACE = 32;
constexpr WORD VK_PRIOR = 33; // Page Up
constexpr WORD VK_NEXT = 34;  // Page Down
constexpr WORD VK_END = 35;
constexpr WORD VK_HOME = 36;
constexpr WORD VK_LEFT = 37;
constexpr WORD VK_UP = 38;
constexpr WORD VK_RIGHT = 39;
constexpr WORD VK_DOWN = 40;
constexpr WORD VK_SNAPSHOT = 44;
constexpr WORD VK_INSERT = 45;
constexpr WORD VK_DELETE = 46;
constexpr WORD VK_HELP = 47;
constexpr WORD VK_LWIN = 91;
constexpr WORD VK_RWIN = 92;
constexpr WORD VK_APPS = 93;
constexpr WORD VK_NUMPAD0 = 96; // to VK_NUMPAD9 = 105
constexpr WORD VK_MULTIPLY = 106;
constexpr WORD VK_ADD = 107;
constexpr WORD VK_SEPARATOR = 108;
constexpr WORD VK_SUBTRACT = 109;
constexpr WORD VK_DECIMAL = 110;
constexpr WORD VK_DIVIDE = 111;
constexpr WORD VK_F1 = 112; // to VK_F24 = 135
constexpr WORD VK_F2 = 113;
constexpr WORD VK_F3 = 114;
constexpr WORD VK_F4 = 115;
constexpr WORD VK_F5 = 116;
constexpr WORD VK_F6 = 117;
constexpr WORD VK_F7 = 118;
constexpr WORD VK_F8 = 119;
constexpr WORD VK_F9 = 120;
constexpr WORD VK_F10 = 121;
constexpr WORD VK_F11 = 122;
constexpr WORD VK_F12 = 123;
constexpr WORD VK_NUMLOCK = 144;
constexpr WORD VK_SCROLL = 145;
constexpr WORD VK_OEM_1 = 186;      // ;:
constexpr WORD VK_OEM_PLUS = 187;   // =+
constexpr WORD VK_OEM_COMMA = 188;  // ,<
constexpr WORD VK_OEM_MINUS = 189;  // -_
constexpr WORD VK_OEM_PERIOD = 190; // .>
constexpr WORD VK_OEM_2 = 191;      // /?
constexpr WORD VK_OEM_3 = 192;      // `~
constexpr WORD VK_OEM_4 = 219;      // [{
constexpr WORD VK_OEM_5 = 220;      // \|
constexpr WORD VK_OEM_6 = 221;      // ]}
constexpr WORD VK_OEM_7 = 222;      // '"
