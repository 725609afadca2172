#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Small X11 helpers for the scripts that drive the program in an Xvfb server.

Uses only the standard library and libX11 through ctypes. Without a window manager there is no
frame and no one to turn a close request into WM_DELETE_WINDOW, so this sends that message itself
(the same message works under a window manager);
xdotool's windowclose destroys the window instead, which a program cannot survive cleanly.

As a command:
    x11.py wait-window TITLE SECONDS [EXCEPT-ID...]
                                       waits until a top-level window titled TITLE is mapped and
                                       painted; prints "ID X Y WIDTH HEIGHT" (screen coordinates);
                                       the windows EXCEPT-ID do not count
    x11.py wait-gone ID SECONDS        waits until window ID is no longer mapped
    x11.py watch-maps                  prints "SECONDS ID TITLE" for every top-level window the
                                       server maps, as it happens, until the server goes away;
                                       SECONDS on the monotonic clock
    x11.py pixel X Y                   prints the screen pixel at X, Y as "R G B"
    x11.py wait-colourful X Y WIDTH HEIGHT SECONDS
                                       waits until the screen area shows strong colours (a
                                       picture, not text on a grey ground); prints how many of
                                       the sampled pixels are colourful
    x11.py close ID                    asks window ID to close, as a window manager's close button does
    x11.py wait-icon ID SECONDS        waits until window ID carries an icon (_NET_WM_ICON) with
                                       visible pixels; prints its sizes as "WIDTHxHEIGHT..."
    x11.py measure-start TITLE SECONDS PROGRAM [ARG...]
                                       starts PROGRAM, waits until its window TITLE is mapped and
                                       painted, closes it; prints "SECONDS PEAK-KIB EXIT-CODE"
"""

import ctypes
import ctypes.util
import os
import subprocess
import sys
import time

_xlib = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")

Window = ctypes.c_ulong
Atom = ctypes.c_ulong

IS_VIEWABLE = 2
Z_PIXMAP = 2
ALL_PLANES = ctypes.c_ulong(0xFFFFFFFFFFFFFFFF)
CLIENT_MESSAGE = 33
MAP_NOTIFY = 19
NO_EVENT_MASK = 0
SUBSTRUCTURE_NOTIFY_MASK = 1 << 19

# How many levels of frame windows a window manager may put between the root and a program's
# window.
FRAME_DEPTH = 3

# The background Xvfb is started with (-br): a window that has not painted yet still shows it.
ROOT_BACKGROUND = (0, 0, 0)


class XWindowAttributes(ctypes.Structure):
    _fields_ = [
        ("x", ctypes.c_int), ("y", ctypes.c_int),
        ("width", ctypes.c_int), ("height", ctypes.c_int),
        ("border_width", ctypes.c_int), ("depth", ctypes.c_int),
        ("visual", ctypes.c_void_p), ("root", Window),
        ("c_class", ctypes.c_int), ("bit_gravity", ctypes.c_int),
        ("win_gravity", ctypes.c_int), ("backing_store", ctypes.c_int),
        ("backing_planes", ctypes.c_ulong), ("backing_pixel", ctypes.c_ulong),
        ("save_under", ctypes.c_int), ("colormap", ctypes.c_ulong),
        ("map_installed", ctypes.c_int), ("map_state", ctypes.c_int),
        ("all_event_masks", ctypes.c_long), ("your_event_mask", ctypes.c_long),
        ("do_not_propagate_mask", ctypes.c_long), ("override_redirect", ctypes.c_int),
        ("screen", ctypes.c_void_p),
    ]


class XImage(ctypes.Structure):
    """The leading fields of Xlib's XImage, up to the ones needed to read its pixels."""
    _fields_ = [
        ("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
        ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
        ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int),
        ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
        ("bits_per_pixel", ctypes.c_int),
    ]


class XClientMessageEvent(ctypes.Structure):
    _fields_ = [
        ("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
        ("display", ctypes.c_void_p), ("window", Window), ("message_type", Atom),
        ("format", ctypes.c_int), ("data", ctypes.c_long * 5),
    ]


class XMapEvent(ctypes.Structure):
    _fields_ = [
        ("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
        ("display", ctypes.c_void_p), ("event", Window), ("window", Window),
        ("override_redirect", ctypes.c_int),
    ]


class XEvent(ctypes.Union):
    _fields_ = [("xclient", XClientMessageEvent), ("xmap", XMapEvent), ("pad", ctypes.c_long * 24)]


_xlib.XOpenDisplay.restype = ctypes.c_void_p
_xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
_xlib.XDefaultRootWindow.restype = Window
_xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
_xlib.XQueryTree.argtypes = [ctypes.c_void_p, Window, ctypes.POINTER(Window),
                             ctypes.POINTER(Window), ctypes.POINTER(ctypes.POINTER(Window)),
                             ctypes.POINTER(ctypes.c_uint)]
_xlib.XFetchName.argtypes = [ctypes.c_void_p, Window, ctypes.POINTER(ctypes.c_char_p)]
_xlib.XFree.argtypes = [ctypes.c_void_p]
_xlib.XGetWindowAttributes.argtypes = [ctypes.c_void_p, Window,
                                       ctypes.POINTER(XWindowAttributes)]
_xlib.XTranslateCoordinates.argtypes = [ctypes.c_void_p, Window, Window, ctypes.c_int,
                                        ctypes.c_int, ctypes.POINTER(ctypes.c_int),
                                        ctypes.POINTER(ctypes.c_int), ctypes.POINTER(Window)]
_xlib.XGetImage.restype = ctypes.c_void_p
_xlib.XGetImage.argtypes = [ctypes.c_void_p, Window, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                            ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
_xlib.XGetPixel.restype = ctypes.c_ulong
_xlib.XGetPixel.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
_xlib.XDestroyImage.argtypes = [ctypes.c_void_p]
_xlib.XInternAtom.restype = Atom
_xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
_xlib.XSendEvent.argtypes = [ctypes.c_void_p, Window, ctypes.c_int, ctypes.c_long,
                             ctypes.POINTER(XEvent)]
_xlib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
_xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
_xlib.XSelectInput.argtypes = [ctypes.c_void_p, Window, ctypes.c_long]
_xlib.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(XEvent)]
_xlib.XGetWindowProperty.argtypes = [ctypes.c_void_p, Window, Atom, ctypes.c_long, ctypes.c_long,
                                     ctypes.c_int, Atom, ctypes.POINTER(Atom),
                                     ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_ulong),
                                     ctypes.POINTER(ctypes.c_ulong),
                                     ctypes.POINTER(ctypes.c_void_p)]

# A window may vanish between listing and asking about it; Xlib's default handler would exit.
_ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)(
    lambda display, event: 0)
_xlib.XSetErrorHandler(_ERROR_HANDLER)


class Display:
    """A connection to the X server named by $DISPLAY."""

    def __init__(self):
        self._display = _xlib.XOpenDisplay(None)
        if not self._display:
            raise RuntimeError("cannot open the X display")
        self.root = _xlib.XDefaultRootWindow(self._display)

    def close(self):
        if self._display:
            _xlib.XCloseDisplay(self._display)
            self._display = None

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def _children(self, window):
        root, parent = Window(), Window()
        children = ctypes.POINTER(Window)()
        count = ctypes.c_uint()
        if not _xlib.XQueryTree(self._display, window, ctypes.byref(root), ctypes.byref(parent),
                                ctypes.byref(children), ctypes.byref(count)):
            return []
        result = [children[i] for i in range(count.value)]
        if children:
            _xlib.XFree(children)
        return result

    def _name(self, window):
        name = ctypes.c_char_p()
        if not _xlib.XFetchName(self._display, window, ctypes.byref(name)) or not name.value:
            return None
        text = name.value.decode("utf-8", "replace")
        _xlib.XFree(name)
        return text

    def geometry(self, window):
        """(x, y, width, height) of the window's inside, in screen coordinates; None if gone."""
        attributes = XWindowAttributes()
        if not _xlib.XGetWindowAttributes(self._display, window, ctypes.byref(attributes)):
            return None
        x, y, child = ctypes.c_int(), ctypes.c_int(), Window()
        _xlib.XTranslateCoordinates(self._display, window, self.root, 0, 0, ctypes.byref(x),
                                    ctypes.byref(y), ctypes.byref(child))
        return x.value, y.value, attributes.width, attributes.height

    def is_viewable(self, window):
        attributes = XWindowAttributes()
        return bool(_xlib.XGetWindowAttributes(self._display, window, ctypes.byref(attributes))
                    and attributes.map_state == IS_VIEWABLE)

    def find_viewable(self, title, exclude=()):
        """The first mapped top-level window titled exactly `title` and not in `exclude`, or None.
        Under a window manager the program's windows sit inside the manager's frames, a few
        levels below the root."""
        level = self._children(self.root)
        for _ in range(FRAME_DEPTH + 1):
            below = []
            for window in level:
                attributes = XWindowAttributes()
                if not _xlib.XGetWindowAttributes(self._display, window, ctypes.byref(attributes)):
                    continue
                if attributes.map_state != IS_VIEWABLE:
                    continue
                if window not in exclude and self._name(window) == title:
                    return window
                below += self._children(window)
            level = below
        return None

    def pixel(self, x, y):
        """The screen pixel at x, y as (r, g, b), for a 24-bit TrueColor screen."""
        image = _xlib.XGetImage(self._display, self.root, x, y, 1, 1, ALL_PLANES, Z_PIXMAP)
        if not image:
            raise RuntimeError(f"cannot read the pixel at {x},{y}")
        value = _xlib.XGetPixel(image, 0, 0)
        _xlib.XDestroyImage(image)
        return (value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF

    def colourful_pixels(self, x, y, width, height, step=3):
        """How many pixels of every `step`-th row and column of the area are strongly coloured
        (their largest and smallest channel far apart), on a 32-bit TrueColor screen."""
        pointer = _xlib.XGetImage(self._display, self.root, x, y, width, height, ALL_PLANES,
                                  Z_PIXMAP)
        if not pointer:
            raise RuntimeError(f"cannot read the area {width}x{height}+{x}+{y}")
        image = ctypes.cast(pointer, ctypes.POINTER(XImage)).contents
        data = ctypes.string_at(image.data, image.bytes_per_line * image.height)
        line = image.bytes_per_line
        _xlib.XDestroyImage(pointer)
        count = 0
        for row in range(0, height, step):
            pixels = data[row * line:row * line + 4 * width]
            stride = 4 * step
            for b, g, r in zip(pixels[0::stride], pixels[1::stride], pixels[2::stride]):
                if max(r, g, b) - min(r, g, b) > 96:
                    count += 1
        return count

    def wait_colourful(self, x, y, width, height, seconds, least=10):
        """Waits until the area shows at least `least` colourful sampled pixels; returns how
        many, or 0 when the time ran out."""
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            count = self.colourful_pixels(x, y, width, height)
            if count >= least:
                return count
            time.sleep(0.005)
        return 0

    def is_painted(self, window):
        """Whether the window has drawn over the root background: one flush fills the whole
        window, so its top-left pixel tells."""
        geometry = self.geometry(window)
        return geometry is not None and self.pixel(geometry[0] + 1, geometry[1] + 1) != ROOT_BACKGROUND

    def wait_painted(self, title, seconds, poll=0.002, exclude=()):
        """Waits until a window titled `title`, not in `exclude`, is mapped and painted; returns
        it, or None."""
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            window = self.find_viewable(title, exclude)
            if window is not None and self.is_painted(window):
                return window
            time.sleep(poll)
        return None

    def wait_gone(self, window, seconds, poll=0.01):
        """Waits until `window` is no longer mapped; returns whether it went."""
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            if not self.is_viewable(window):
                return True
            time.sleep(poll)
        return False

    def watch_maps(self, output):
        """Writes "SECONDS ID TITLE" to `output` for every top-level window mapped from now on.
        The time is taken when the server's notice arrives, on the monotonic clock, so two
        windows' times compare with each other without the cost of polling in between. Returns
        only when the connection breaks (Xlib then ends the process)."""
        _xlib.XSelectInput(self._display, self.root, SUBSTRUCTURE_NOTIFY_MASK)
        event = XEvent()
        while True:
            _xlib.XNextEvent(self._display, ctypes.byref(event))
            if event.xmap.type == MAP_NOTIFY and event.xmap.event == self.root:
                seen = time.monotonic()
                print(f"{seen:.6f} {event.xmap.window} {self._name(event.xmap.window) or ''}",
                      file=output, flush=True)

    def icon_sizes(self, window):
        """The sizes ("WIDTHxHEIGHT") of the icons in the window's _NET_WM_ICON that have at least
        one pixel that is not fully transparent; empty when it has none."""
        atom = _xlib.XInternAtom(self._display, b"_NET_WM_ICON", False)
        actual_type, actual_format = Atom(), ctypes.c_int()
        count, after = ctypes.c_ulong(), ctypes.c_ulong()
        data = ctypes.c_void_p()
        # Up to 4 M values: far more than any icon set; AnyPropertyType is 0.
        if _xlib.XGetWindowProperty(self._display, window, atom, 0, 1 << 22, False, 0,
                                    ctypes.byref(actual_type), ctypes.byref(actual_format),
                                    ctypes.byref(count), ctypes.byref(after),
                                    ctypes.byref(data)) != 0:
            return []
        if not data:
            return []
        # Format 32 comes as C longs: width, height, then width * height ARGB values, repeated.
        values = []
        if actual_format.value == 32:
            values = list(ctypes.cast(data, ctypes.POINTER(ctypes.c_ulong))[:count.value])
        _xlib.XFree(data)
        sizes = []
        i = 0
        while i + 2 <= len(values):
            width, height = values[i], values[i + 1]
            pixels = values[i + 2:i + 2 + width * height]
            if width == 0 or height == 0 or len(pixels) < width * height:
                break
            if any(pixel >> 24 & 0xFF for pixel in pixels):
                sizes.append(f"{width}x{height}")
            i += 2 + width * height
        return sizes

    def wait_icon(self, window, seconds, poll=0.01):
        """Waits until `window` carries an icon with visible pixels; returns its sizes, or an
        empty list when the time ran out."""
        deadline = time.monotonic() + seconds
        while True:
            sizes = self.icon_sizes(window)
            if sizes or time.monotonic() >= deadline:
                return sizes
            time.sleep(poll)

    def request_close(self, window):
        """Sends WM_DELETE_WINDOW, the message a window manager sends for the close button."""
        event = XEvent()
        event.xclient.type = CLIENT_MESSAGE
        event.xclient.window = window
        event.xclient.message_type = _xlib.XInternAtom(self._display, b"WM_PROTOCOLS", False)
        event.xclient.format = 32
        event.xclient.data[0] = _xlib.XInternAtom(self._display, b"WM_DELETE_WINDOW", False)
        event.xclient.data[1] = 0  # CurrentTime
        _xlib.XSendEvent(self._display, window, False, NO_EVENT_MASK, ctypes.byref(event))
        _xlib.XSync(self._display, False)


def peak_memory_kib(pid):
    """The process's peak resident set so far (VmHWM), in KiB."""
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    raise RuntimeError(f"no VmHWM for process {pid}")


# Time given to work that a program defers until after its first paint, before its peak memory is
# read; the same for every program measured.
SETTLE_SECONDS = 0.5


def measure_start(title, seconds, command):
    """Starts `command`, times it until its window `title` is mapped and painted, reads its peak
    memory, then closes the window. Returns (seconds, peak KiB, exit code)."""
    environment = dict(os.environ, QT_QPA_PLATFORM="xcb")
    with Display() as display:
        started = time.monotonic()
        process = subprocess.Popen(command, env=environment, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        try:
            window = display.wait_painted(title, seconds, poll=0.001)
            elapsed = time.monotonic() - started
            if window is None:
                raise RuntimeError(f"{command[0]}: no window {title!r} within {seconds} s")
            time.sleep(SETTLE_SECONDS)
            peak = peak_memory_kib(process.pid)
            display.request_close(window)
            code = process.wait(timeout=10)
        finally:
            if process.poll() is None:
                process.kill()
                process.wait()
    return elapsed, peak, code


def main(argv):
    if len(argv) >= 4 and argv[1] == "wait-window":
        with Display() as display:
            exclude = {int(window, 0) for window in argv[4:]}
            window = display.wait_painted(argv[2], float(argv[3]), exclude=exclude)
            if window is None:
                print(f"no window titled {argv[2]!r} was shown within {argv[3]} s", file=sys.stderr)
                return 1
            print(window, *display.geometry(window))
        return 0
    if len(argv) == 4 and argv[1] == "wait-gone":
        with Display() as display:
            if not display.wait_gone(int(argv[2], 0), float(argv[3])):
                print(f"window {argv[2]} was still shown after {argv[3]} s", file=sys.stderr)
                return 1
        return 0
    if len(argv) == 2 and argv[1] == "watch-maps":
        with Display() as display:
            display.watch_maps(sys.stdout)
        return 0
    if len(argv) == 4 and argv[1] == "pixel":
        with Display() as display:
            print(*display.pixel(int(argv[2]), int(argv[3])))
        return 0
    if len(argv) == 7 and argv[1] == "wait-colourful":
        with Display() as display:
            area = [int(value) for value in argv[2:6]]
            count = display.wait_colourful(*area, float(argv[6]))
            print(count)
            return 0 if count else 1
    if len(argv) == 3 and argv[1] == "close":
        with Display() as display:
            display.request_close(int(argv[2], 0))
        return 0
    if len(argv) == 4 and argv[1] == "wait-icon":
        with Display() as display:
            sizes = display.wait_icon(int(argv[2], 0), float(argv[3]))
            if not sizes:
                print(f"window {argv[2]} had no icon after {argv[3]} s", file=sys.stderr)
                return 1
            print(*sizes)
        return 0
    if len(argv) >= 5 and argv[1] == "measure-start":
        elapsed, peak, code = measure_start(argv[2], float(argv[3]), argv[4:])
        print(f"{elapsed:.4f} {peak} {code}")
        return 0
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
