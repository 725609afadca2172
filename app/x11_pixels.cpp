// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/x11_pixels.h"

#include <QByteArray>
#include <QtGlobal>

void SendPixelsOverXConnection()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    // Through shared memory, Qt waits for the X server before each paint that overlaps what it
    // sent since it last waited, so that the server never reads pixels while they are drawn: a
    // round trip that wakes the program twice. Each step of the falling problems, each picture
    // of the celebration and each typed digit paints over the last, and those waits were a third
    // of the game's wake-ups. Sent over the connection, a paint's pixels (at most a few hundred
    // kilobytes in the game) need no wait. Wayland and Windows do not read the variable.
    qputenv("QT_XCB_NO_MITSHM", QByteArrayLiteral("1"));
#endif
}
