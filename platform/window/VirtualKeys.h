// Virtual-key codes of key messages and GetKeyState. Letters are their upper-case ASCII codes
// ('A'..'Z'), digits theirs ('0'..'9').
#pragma once

namespace plat {

constexpr int VK_LBUTTON = 0x01;  // the pen (left button)
constexpr int VK_RBUTTON = 0x02;  // the right button
constexpr int VK_BACK = 0x08;     // Backspace
constexpr int VK_TAB = 0x09;      // Tab
constexpr int VK_RETURN = 0x0D;   // Return
constexpr int VK_SHIFT = 0x10;    // either Shift
constexpr int VK_CONTROL = 0x11;  // either Ctrl
constexpr int VK_MENU = 0x12;     // either Alt
constexpr int VK_ESCAPE = 0x1B;   // Escape
constexpr int VK_SPACE = 0x20;    // the space bar
constexpr int VK_LEFT = 0x25;     // arrow left
constexpr int VK_UP = 0x26;       // arrow up
constexpr int VK_RIGHT = 0x27;    // arrow right
constexpr int VK_DOWN = 0x28;     // arrow down
constexpr int VK_F1 = 0x70;       // F1; F2..F12 follow
constexpr int VK_F11 = 0x7A;      // F11

}  // namespace plat
