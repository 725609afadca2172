#!/usr/bin/env python3
"""Prints "<seconds since the epoch> <window id>" for every top-level window that the X server maps,
as it happens, so that a benchmark can time when a window of the program appeared."""
import ctypes
import sys
import time

x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
x11.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]


class MapEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("event", ctypes.c_ulong),
                ("window", ctypes.c_ulong)]


class Event(ctypes.Union):
    _fields_ = [("map", MapEvent), ("pad", ctypes.c_long * 24)]


display = x11.XOpenDisplay(None)
if not display:
    sys.exit("cannot open the display")
x11.XSelectInput(display, x11.XDefaultRootWindow(display), 1 << 19)  # SubstructureNotifyMask
event = Event()
while True:
    x11.XNextEvent(display, ctypes.byref(event))
    if event.map.type == 19:  # MapNotify
        print(f"{time.time():.6f} {event.map.window}", flush=True)
