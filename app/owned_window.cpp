// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/owned_window.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QWidget>

#if QT_CONFIG(xcb)
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#endif

Qt::WindowFlags OwnedWindowFlags()
{
#ifdef Q_OS_WIN
    // Windows makes a top-level window with a parent an owned window.
    return Qt::Window;
#else
    // X11 and Wayland tie a window to its parent (WM_TRANSIENT_FOR, the xdg parent) only for the
    // dialog type; the hints give it a main window's frame and buttons.
    return Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
        | Qt::WindowCloseButtonHint;
#endif
}

#if QT_CONFIG(xcb)
namespace {

xcb_atom_t InternAtom(xcb_connection_t* connection, const char* name)
{
    const xcb_intern_atom_cookie_t cookie
        = xcb_intern_atom(connection, false, static_cast<std::uint16_t>(std::strlen(name)), name);
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t { XCB_ATOM_NONE };
}

} // namespace
#endif

void KeepOffTaskBar(QWidget* window)
{
#if QT_CONFIG(xcb)
    if (window->isVisible() || QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
    if (connection == nullptr)
        return;
    const xcb_atom_t state = InternAtom(connection, "_NET_WM_STATE");
    const xcb_atom_t skipTaskBar = InternAtom(connection, "_NET_WM_STATE_SKIP_TASKBAR");
    if (state == XCB_ATOM_NONE || skipTaskBar == XCB_ATOM_NONE)
        return;
    // A window that is not mapped sets its state itself (EWMH); Qt adds its own states to this
    // one when it maps the window. Asking for the X window marks the widget native, and Qt would
    // then make every widget beside it native as well: all the controls of the owner, each an X
    // window of its own from then on.
    QCoreApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
    const auto id = static_cast<xcb_window_t>(window->winId());
    xcb_change_property(
        connection, XCB_PROP_MODE_REPLACE, id, state, XCB_ATOM_ATOM, 32, 1, &skipTaskBar);
    xcb_flush(connection);
#else
    Q_UNUSED(window);
#endif
}
