// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <Qt>

class QWidget;

/// The flags of a window that another window of the program owns, as the game window is owned by
/// the main window: it stays in front of its owner and has no task-bar button of its own, yet has
/// the resizable frame, system menu and close, minimise and maximise buttons of a main window.
/// The owner is the window's parent widget.
Qt::WindowFlags OwnedWindowFlags();

/// Call right before an owned window is shown. On X11 it asks the window manager to leave the
/// window out of the task bar; window managers forget that state whenever the window is hidden,
/// so it is asked anew at every show. Elsewhere the ownership alone does it.
void KeepOffTaskBar(QWidget* window);
