// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/key_codes.h"

#include <QGuiApplication>
#include <QKeyEvent>

namespace {

bool IsDigitKey(int key)
{
    return key >= Qt::Key_0 && key <= Qt::Key_9;
}

// X11 and Wayland report the Linux input keycode plus 8, which names the physical key whatever
// the layout.
int FromLinuxScanCode(quint32 scanCode, const QKeyEvent& event)
{
    if (scanCode >= 10 && scanCode <= 18) // "1" to "9"
        return vk::Digit0 + static_cast<int>(scanCode) - 9;
    switch (scanCode) {
    case 19:
        return vk::Digit0;
    case 20:
        return vk::Minus;
    case 36: // Return
    case 104: // keypad Enter
        return vk::Enter;
    case 82:
        return vk::Subtract;
    case 79:
    case 80:
    case 81: // keypad 7 8 9
    case 83:
    case 84:
    case 85: // keypad 4 5 6
    case 87:
    case 88:
    case 89: // keypad 1 2 3
    case 90: // keypad 0
        // Without Num Lock these keys move the cursor and are no digits.
        if (IsDigitKey(event.key()))
            return vk::Numpad0 + (event.key() - Qt::Key_0);
        return 0;
    default:
        // Other keymaps place the keypad Enter elsewhere; Qt names it reliably.
        return event.key() == Qt::Key_Enter ? vk::Enter : 0;
    }
}

int FromQtKey(const QKeyEvent& event)
{
    const int key = event.key();
    const bool keypad = event.modifiers().testFlag(Qt::KeypadModifier);
    if (IsDigitKey(key))
        return (keypad ? vk::Numpad0 : vk::Digit0) + (key - Qt::Key_0);
    switch (key) {
    case Qt::Key_Minus:
        return keypad ? vk::Subtract : vk::Minus;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return vk::Enter;
    default:
        return 0;
    }
}

} // namespace

NativeKeyCodes PlatformKeyCodes()
{
#ifdef Q_OS_WIN
    return NativeKeyCodes::WindowsVirtualKey;
#else
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland")))
        return NativeKeyCodes::LinuxScanCode;
    return NativeKeyCodes::None;
#endif
}

int VirtualKeyCode(const QKeyEvent& event, NativeKeyCodes codes)
{
    // With Alt held (and no Ctrl, which together make AltGr) a key is a system key, meant for
    // menus and the window manager, and not one the game reads.
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    if (modifiers.testFlag(Qt::AltModifier) && !modifiers.testFlag(Qt::ControlModifier))
        return 0;
    if (codes == NativeKeyCodes::WindowsVirtualKey && event.nativeVirtualKey() != 0)
        return static_cast<int>(event.nativeVirtualKey());
    if (codes == NativeKeyCodes::LinuxScanCode && event.nativeScanCode() != 0)
        return FromLinuxScanCode(event.nativeScanCode(), event);
    return FromQtKey(event);
}

int VirtualKeyCode(const QKeyEvent& event)
{
    static const NativeKeyCodes codes = PlatformKeyCodes();
    return VirtualKeyCode(event, codes);
}
