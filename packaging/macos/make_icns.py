#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Packs the program icon's PNGs into numora.icns for the macOS application bundle.

An .icns file is a list of (type, length, PNG data) entries; every entry here is one of the
committed PNGs in assets/, so nothing is redrawn or upscaled. Standard library only.
Run from the repository root: python3 packaging/macos/make_icns.py
"""

import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.join(HERE, "..", "..", "assets")

# Entry type and the pixel size it holds ("@2x" types are the Retina versions of half the size).
ENTRIES = (
    (b"icp4", 16),
    (b"icp5", 32),
    (b"ic11", 32),  # 16 @2x
    (b"ic07", 128),
    (b"ic08", 256),
    (b"ic13", 256),  # 128 @2x
)


def main():
    body = b""
    for kind, size in ENTRIES:
        with open(os.path.join(ASSETS, f"icon-{size}.png"), "rb") as png:
            data = png.read()
        body += kind + struct.pack(">I", 8 + len(data)) + data
    with open(os.path.join(HERE, "numora.icns"), "wb") as out:
        out.write(b"icns" + struct.pack(">I", 8 + len(body)) + body)


if __name__ == "__main__":
    main()
