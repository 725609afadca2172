#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Draws the celebration picture, an animated GIF shown after a good game.

A bright, sparkling puff of white and blue light on the window's light grey ground
swells, splits into two clouds that drift apart, and fades to a few wisps.

The GIF has 354 x 230 pixels and 32 frames of 0.27 s each, which show seven
pictures: frames 1-4, 5-8, 9-12, 13-20, 21-24, 25-28 and 29-32 each repeat one
picture. It loops without end, every frame covers the whole picture, there is
no transparency, and all frames share one 256-colour table.

The GIF stream is written here rather than by PIL's GIF writer, because that
writer folds identical consecutive frames into one longer frame, and the
repeated frames must stay separate.

Needs Python 3 with PIL (Debian: python3-pil). Run: python3 assets/make_celebration.py
The random seed is fixed, so every run gives the same file.
"""

import math
import os
import random
import struct

from PIL import Image, ImageChops, ImageDraw, ImageFilter

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "celebration.gif")

W, H = 354, 230
# The face colour the game window paints (Qt's Fusion palette, the program's look on Linux), so
# that only the light stands out from the window and not the picture's rectangle.
BACKGROUND = (239, 239, 239)
DELAY = 27  # hundredths of a second
# How many frames each picture is shown for; 32 frames in all.
REPEATS = (4, 4, 4, 8, 4, 4, 4)
SEED = 20240611

# Colour of the light by density: ground, pale blue haze, deep blue body,
# bright rim, white-hot core.
RAMP = [
    (0.00, BACKGROUND),
    (0.10, (214, 228, 250)),
    (0.35, (120, 168, 250)),
    (0.55, (76, 134, 246)),
    (0.75, (170, 206, 255)),
    (0.90, (236, 244, 255)),
    (1.00, (255, 255, 255)),
]

# The seven pictures. Each cloud: centre x, centre y, radius, strength (0..1),
# sparkle count. Coordinates are relative to the picture's centre.
STAGES = [
    [(0, 0, 40, 1.00, 10)],
    [(0, 0, 58, 1.00, 16)],
    [(0, 0, 82, 1.00, 24)],
    [(-34, -2, 64, 0.95, 12), (36, 4, 62, 0.95, 12)],
    [(-70, -6, 56, 0.80, 9), (74, 8, 54, 0.80, 9)],
    [(-104, -12, 48, 0.55, 5), (108, 12, 46, 0.55, 5)],
    [(-130, -18, 44, 0.20, 2), (134, 16, 42, 0.20, 1)],
]


def lerp(a, b, t):
    return a + (b - a) * t


def ramp_tables():
    """Three 256-entry lookup tables mapping density to red, green and blue."""
    tables = ([], [], [])
    for v in range(256):
        d = v / 255
        for (d0, c0), (d1, c1) in zip(RAMP, RAMP[1:]):
            if d <= d1:
                t = (d - d0) / (d1 - d0)
                for k in range(3):
                    tables[k].append(round(lerp(c0[k], c1[k], t)))
                break
    return tables


def smooth_noise(rng, cells_x, cells_y):
    """Low-frequency noise in 0..255 over the whole picture (random grid, upscaled smoothly)."""
    grid = Image.new("L", (cells_x, cells_y))
    grid.putdata([rng.randrange(256) for _ in range(cells_x * cells_y)])
    return grid.resize((W, H), Image.BICUBIC).filter(ImageFilter.GaussianBlur(W / cells_x / 3))


def cloud_density(rng, cx, cy, radius, strength):
    """One puff: many soft blobs scattered about a centre, heaviest in the middle."""
    layer = Image.new("L", (W, H), 0)
    blobs = int(40 + radius * 1.4)
    for _ in range(blobs):
        # Gaussian scatter keeps the core dense and the rim ragged.
        dx = rng.gauss(0, radius * 0.45)
        dy = rng.gauss(0, radius * 0.36)
        dist = math.hypot(dx / radius, dy / radius)
        r = radius * rng.uniform(0.12, 0.34) * max(0.35, 1 - dist * 0.5)
        value = int(255 * strength * rng.uniform(0.14, 0.26) * max(0.2, 1 - dist * 0.6))
        blob = Image.new("L", (W, H), 0)
        x, y = W / 2 + cx + dx, H / 2 + cy + dy
        ImageDraw.Draw(blob).ellipse((x - r, y - r * 0.85, x + r, y + r * 0.85), fill=value)
        layer = ImageChops.add(layer, blob)
    # A white-hot heart while the burst is young and strong.
    heart = Image.new("L", (W, H), 0)
    hr = radius * 0.38
    ImageDraw.Draw(heart).ellipse((W / 2 + cx - hr, H / 2 + cy - hr * 0.8, W / 2 + cx + hr,
                                   H / 2 + cy + hr * 0.8), fill=int(255 * strength ** 2 * 0.55))
    layer = ImageChops.add(layer, heart)
    return layer.filter(ImageFilter.GaussianBlur(max(3, radius * 0.1)))


def wisps(rng, cx, cy, radius, strength, count):
    """Curling streaks of smoke trailing outwards from a cloud."""
    layer = Image.new("L", (W, H), 0)
    d = ImageDraw.Draw(layer)
    for _ in range(count):
        # Start inside the cloud's rim and wander outwards, mostly sideways.
        angle = rng.uniform(0, 2 * math.pi)
        x = W / 2 + cx + math.cos(angle) * radius * 0.6
        y = H / 2 + cy + math.sin(angle) * radius * 0.45
        heading = angle + rng.uniform(-0.6, 0.6)
        length = rng.randint(14, 26)
        curl = rng.uniform(-0.12, 0.12)
        value = 255 * min(1.0, 0.3 + strength) * 0.4
        for step in range(length):
            fade = 1 - step / length
            r = 1.5 + 3.5 * fade
            d.ellipse((x - r, y - r, x + r, y + r), fill=int(value * (0.35 + 0.65 * fade)))
            heading += curl + rng.uniform(-0.08, 0.08)
            x += math.cos(heading) * 2.6
            y += math.sin(heading) * 2.0
    return layer.filter(ImageFilter.GaussianBlur(2.4))


def rays(rng, cx, cy, radius, strength, count):
    """Streaks of light shooting out of a fresh burst."""
    layer = Image.new("L", (W, H), 0)
    d = ImageDraw.Draw(layer)
    x0, y0 = W / 2 + cx, H / 2 + cy
    for i in range(count):
        a = 2 * math.pi * (i + rng.uniform(-0.3, 0.3)) / count
        length = radius * rng.uniform(1.15, 1.6)
        d.line((x0, y0, x0 + math.cos(a) * length, y0 + math.sin(a) * length * 0.8),
               fill=int(200 * strength), width=rng.choice((2, 3)))
    return layer.filter(ImageFilter.GaussianBlur(2))


def sparkle(img, glow, x, y, size, rng):
    """A four-pointed star: a blue glow underneath, a crisp white cross on top."""
    g = ImageDraw.Draw(glow)
    g.ellipse((x - size * 0.9, y - size * 0.9, x + size * 0.9, y + size * 0.9), fill=255)
    d = ImageDraw.Draw(img)
    long_arm = size * rng.uniform(1.6, 2.4)
    short_arm = long_arm * 0.55
    for ax, ay, arm in ((1, 0, long_arm), (0, 1, long_arm), (0.7, 0.7, short_arm),
                        (0.7, -0.7, short_arm)):
        # Taper each arm: a thin bright line over a slightly wider one.
        d.line((x - ax * arm, y - ay * arm, x + ax * arm, y + ay * arm), fill=(225, 238, 255),
               width=max(1, int(size * 0.45)))
        d.line((x - ax * arm * 0.7, y - ay * arm * 0.7, x + ax * arm * 0.7, y + ay * arm * 0.7),
               fill=(255, 255, 255), width=max(1, int(size * 0.25)))
    d.ellipse((x - size * 0.4, y - size * 0.4, x + size * 0.4, y + size * 0.4),
              fill=(255, 255, 255))


def draw_stage(index, clouds, noise, tables):
    """Draws picture number index (0-based)."""
    rng = random.Random(SEED * 31 + index)
    density = Image.new("L", (W, H), 0)
    for cx, cy, radius, strength, _ in clouds:
        density = ImageChops.lighter(density, cloud_density(rng, cx, cy, radius, strength))
        if index < 3:
            density = ImageChops.lighter(density, rays(rng, cx, cy, radius,
                                                       strength * (1 - 0.3 * index), 14))
        if index >= 3:
            density = ImageChops.lighter(density, wisps(rng, cx, cy, radius, strength,
                                                        2 + (index - 3)))
    # Smoke texture: the noise thins the density unevenly.
    density = ImageChops.multiply(density, noise.point(lambda v: 90 + v * 165 // 255))
    img = Image.merge("RGB", [density.point(t) for t in tables])

    # Blue glow around the sparkles, then the sparkles themselves.
    glow = Image.new("L", (W, H), 0)
    stars = []
    for cx, cy, radius, strength, count in clouds:
        for _ in range(count):
            a = rng.uniform(0, 2 * math.pi)
            r = radius * math.sqrt(rng.uniform(0, 1)) * 1.05
            x = W / 2 + cx + r * math.cos(a)
            y = H / 2 + cy + r * math.sin(a) * 0.8
            stars.append((x, y, rng.uniform(2.0, 4.2) * (0.6 + 0.4 * strength)))
    for x, y, s in stars:
        sparkle(img, glow, x, y, s, rng)
    glow = glow.filter(ImageFilter.GaussianBlur(4)).point(lambda v: v * 3 // 4)
    tint = Image.new("RGB", (W, H), (110, 160, 255))
    base = Image.merge("RGB", [density.point(t) for t in tables])
    base = Image.composite(tint, base, glow)
    # Redraw the crisp stars over the glowing ground.
    mask = ImageChops.difference(img, Image.merge("RGB", [density.point(t) for t in tables]))
    mask = mask.convert("L").point(lambda v: 255 if v else 0)
    return Image.composite(img, base, mask)


def build_palette(pictures):
    """One 256-colour table for all pictures, the ground colour first (background index 0)."""
    sheet = Image.new("RGB", (W, H * len(pictures)))
    for i, p in enumerate(pictures):
        sheet.paste(p, (0, i * H))
    reduced = sheet.quantize(colors=255, method=Image.Quantize.MEDIANCUT)
    colours = reduced.getpalette()[: 255 * 3]
    palette = list(BACKGROUND) + colours
    palette += [0] * (768 - len(palette))
    pal_img = Image.new("P", (1, 1))
    pal_img.putpalette(palette)
    return palette, pal_img


def lzw_encode(indices, min_code_size=8):
    """GIF's variable-width LZW over a sequence of colour indices; returns the packed bytes."""
    clear = 1 << min_code_size
    end = clear + 1
    out = bytearray()
    acc = 0
    nbits = 0

    def emit(code, width):
        nonlocal acc, nbits
        acc |= code << nbits
        nbits += width
        while nbits >= 8:
            out.append(acc & 0xFF)
            acc >>= 8
            nbits -= 8

    def reset():
        return {(-1, i): i for i in range(clear)}, min_code_size + 1, end + 1

    table, width, next_code = reset()
    emit(clear, width)
    prefix = -1
    for k in indices:
        key = (prefix, k)
        if key in table:
            prefix = table[key]
            continue
        emit(prefix, width)
        # The decoder widens its codes one step after it has stored the entry that
        # fills the current width, so widen here after the code that precedes it.
        if next_code == (1 << width) and width < 12:
            width += 1
        if next_code < 4096:
            table[key] = next_code
            next_code += 1
        else:
            emit(clear, width)
            table, width, next_code = reset()
        prefix = k
    emit(prefix, width)
    if next_code == (1 << width) and width < 12:
        width += 1
    emit(end, width)
    if nbits:
        out.append(acc & 0xFF)
    return bytes(out)


def sub_blocks(data):
    out = bytearray()
    for i in range(0, len(data), 255):
        chunk = data[i:i + 255]
        out.append(len(chunk))
        out += chunk
    out.append(0)
    return bytes(out)


def write_gif(path, frames, palette):
    """frames: list of (index bytes, repeat count). Writes every repeat as a frame of its own."""
    gif = bytearray(b"GIF89a")
    # Global colour table of 256 entries, 8 bits of colour resolution, background index 0.
    gif += struct.pack("<HHBBB", W, H, 0xF7, 0, 0)
    gif += bytes(palette)
    # Loop without end.
    gif += b"\x21\xff\x0bNETSCAPE2.0\x03\x01" + struct.pack("<H", 0) + b"\x00"
    for data, repeat in frames:
        image = b"\x08" + sub_blocks(lzw_encode(data))
        for _ in range(repeat):
            # Graphic control: no disposal given, no user input, no transparency.
            gif += b"\x21\xf9\x04\x00" + struct.pack("<H", DELAY) + b"\x00\x00"
            gif += b"\x2c" + struct.pack("<HHHHB", 0, 0, W, H, 0)
            gif += image
    gif += b"\x3b"
    with open(path, "wb") as f:
        f.write(gif)


def exact_ground(picture):
    """A mask that is 255 where the picture has exactly the ground colour."""
    difference = ImageChops.difference(picture, Image.new("RGB", picture.size, BACKGROUND))
    red, green, blue = difference.split()
    largest = ImageChops.lighter(ImageChops.lighter(red, green), blue)
    return largest.point(lambda v: 255 if v == 0 else 0)


def main():
    tables = ramp_tables()
    rng = random.Random(SEED)
    # Coarse and fine smoke texture, one shared by all pictures so the puff keeps its look.
    noise = ImageChops.multiply(smooth_noise(rng, 16, 11).point(lambda v: 80 + v * 175 // 255),
                                smooth_noise(rng, 44, 29).point(lambda v: 120 + v * 135 // 255))
    noise = ImageChops.add(noise, noise)
    pictures = [draw_stage(i, clouds, noise, tables) for i, clouds in enumerate(STAGES)]
    palette, pal_img = build_palette(pictures)
    frames = []
    for picture, repeat in zip(pictures, REPEATS):
        indexed = picture.quantize(palette=pal_img, dither=Image.Dither.FLOYDSTEINBERG)
        # The palette look-up works on cells of nearby colours and can give the ground a near
        # neighbour; the ground must stay exact, or the picture's rectangle would show.
        indexed.paste(0, mask=exact_ground(picture))
        frames.append((indexed.tobytes(), repeat))
    write_gif(OUT, frames, palette)


if __name__ == "__main__":
    main()
