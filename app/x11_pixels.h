// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

/// On X11, has Qt send the windows' pixels to the X server over the connection instead of
/// through shared memory. Called before the application is made; elsewhere it does nothing.
void SendPixelsOverXConnection();
