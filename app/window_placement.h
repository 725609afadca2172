// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

/// Top-left corner that centres a window of outer size `outer` on a screen of size `screen`:
/// each halving is truncated toward zero, so a window larger than the screen gets a negative
/// position and is not clamped.
QPoint CentredTopLeft(const QSize& screen, const QSize& outer);

/// Moves `window` so that its outer frame is centred on the whole primary screen (task bar
/// included).
void CentreOnPrimaryScreen(QWidget* window);

/// Some window systems tell a window's frame only after it is first mapped. Call right after the
/// first show: when the frame becomes known within a moment, `window` is centred again by its
/// real outer size. Later moves are the user's and are left alone.
void RecentreWhenFrameKnown(QWidget* window);

/// Top-left corner of a window of outer size `outer` beside another window whose outer frame is
/// `other`, within the screen's free area `free`: to its right, else to its left, where the
/// window fits whole; otherwise against the edge of `free` on the side with more room, covering
/// as little of `other` as it can. Top edges aligned where the height allows.
QPoint TopLeftBeside(const QRect& free, const QRect& other, const QSize& outer);
