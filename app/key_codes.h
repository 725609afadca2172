// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QKeyEvent;

// Windows-style virtual-key codes of the keys the game reads.
namespace vk {
inline constexpr int Enter = 13;
inline constexpr int Digit0 = 48; // "0" to "9" of the main keyboard: 48 to 57
inline constexpr int Numpad0 = 96; // "0" to "9" of the numeric keypad: 96 to 105
inline constexpr int Subtract = 109; // minus of the numeric keypad
inline constexpr int Minus = 189; // minus of the main keyboard
} // namespace vk

// What a key event's native code means on the platform the program runs on.
enum class NativeKeyCodes {
    None, // no native code: the Qt key decides
    LinuxScanCode, // X11 and Wayland: the Linux input keycode plus 8
    WindowsVirtualKey, // Windows: the virtual-key code itself
};
NativeKeyCodes PlatformKeyCodes();

// The virtual-key code of the physical key that `event` reports, or 0 for a key outside the table
// above. Only the key decides, never the character that Shift or the keyboard layout puts on it:
// Shift+1 gives the code of "1". Where the event carries no native code (synthetic events), the
// Qt key stands in for it.
int VirtualKeyCode(const QKeyEvent& event, NativeKeyCodes codes);
int VirtualKeyCode(const QKeyEvent& event);
