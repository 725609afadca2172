# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the Windows tests: runs Windows programs under Wine in the prefix the caller gives
# (WINEPREFIX, else the build's own), quietly, without offering to install .NET or a browser
# engine.
export WINEPREFIX="${WINEPREFIX:-${NUMORA_DEFAULT_WINEPREFIX:?set WINEPREFIX to a Wine prefix}}"
export WINEDEBUG=-all
# Window titles such as 练习卷 and file names such as 练习.pdf pass through the locale's character
# set (Wine, xdotool): a bare machine or container sets no locale, and its ASCII one holds neither.
export LC_ALL=C.UTF-8
export WINEDLLOVERRIDES="mscoree,mshtml="
# Starting Wine and a Qt program in it takes longer than a native start.
export XVFB_WINDOW_TIMEOUT="${XVFB_WINDOW_TIMEOUT:-60}"

# The Unix path of a Windows path in the prefix, such as "C:\Program Files".
unix_path() {
    local path="${1//\\//}"
    echo "$WINEPREFIX/drive_c/${path#[Cc]:/}"
}

# Ends every Wine process of the prefix, so that the next test starts a session of its own (with
# the X display it sets up).
wine_end_session() {
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
}
