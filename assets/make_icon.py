#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Draws the program icon: a smiling cartoon globe ringed by a rainbow arrow.

Writes icon-16.png ... icon-256.png and numora.ico next to this script, and the sizes the
program sets on its windows (16 to 48) once more as raw pixels, icon-16.rgba ... icon-48.rgba:
8 bits each of red, green, blue and alpha (not premultiplied), row by row from the top.
Every size is drawn at a large scale and downsampled, so the edges are smooth.
The two smallest sizes use a simplified drawing (no continents, fewer rainbow
bands, heavier outlines) so that they stay legible.

Needs Python 3 with PIL (Debian: python3-pil). Run: python3 assets/make_icon.py
"""

import math
import os

from PIL import Image, ImageChops, ImageDraw, ImageFilter

HERE = os.path.dirname(os.path.abspath(__file__))
SIZES = (16, 24, 32, 48, 128, 256)
# The window icon's sizes: the program reads them as raw pixels, which needs no image decoder.
RAW_SIZES = (16, 24, 32, 48)
# The program icon holds six images: two of 256 (as PNG) and one each of 48, 32, 24 and 16.
ICO_SIZES = (256, 256, 48, 32, 24, 16)

OUTLINE = (38, 44, 92, 255)
OCEAN = (64, 156, 236, 255)
OCEAN_DARK = (36, 104, 200, 255)
OCEAN_LIGHT = (110, 190, 250, 255)  # small sizes: more contrast for the eyes
LAND = (104, 196, 82, 255)
LAND_DARK = (70, 156, 60, 255)
RAINBOW_FULL = [
    (232, 52, 52),  # red, outermost
    (250, 140, 30),  # orange
    (252, 214, 40),  # yellow
    (80, 190, 70),  # green
    (48, 132, 232),  # blue
    (140, 78, 200),  # violet, innermost
]
RAINBOW_SIMPLE = [(232, 52, 52), (252, 206, 36), (48, 132, 232)]


def dilate(mask, radius):
    """Grows a mask by about radius pixels (blur, then keep anything touched)."""
    if radius <= 0:
        return mask
    blurred = mask.filter(ImageFilter.GaussianBlur(radius / 2))
    return blurred.point(lambda v: 255 if v > 8 else 0)


def ellipse(draw, cx, cy, rx, ry, **kw):
    draw.ellipse((cx - rx, cy - ry, cx + rx, cy + ry), **kw)


def arrow_mask(size, cx, cy, r_in, r_out, start_deg, end_deg, head_len_deg, head_spread):
    """Mask of a curved arrow: a ring sector from start to end plus a triangular head.

    Angles are in degrees, clockwise from three o'clock (PIL's convention); the
    arrow points in the clockwise direction.
    """
    mask = Image.new("L", (size, size), 0)
    d = ImageDraw.Draw(mask)
    shaft_end = end_deg - head_len_deg
    d.arc((cx - r_out, cy - r_out, cx + r_out, cy + r_out), start_deg, shaft_end + 1,
          fill=255, width=int(r_out - r_in))
    # Round the tail so it does not end in a hard cut.
    a = math.radians(start_deg)
    rm = (r_in + r_out) / 2
    hw = (r_out - r_in) / 2
    ellipse(d, cx + rm * math.cos(a), cy + rm * math.sin(a), hw, hw, fill=255)
    # Head: base across the ring at shaft_end, widened, tip at end_deg on the middle radius.
    b = math.radians(shaft_end)
    t = math.radians(end_deg)
    spread = (r_out - r_in) * head_spread
    p_out = (cx + (r_out + spread) * math.cos(b), cy + (r_out + spread) * math.sin(b))
    p_in = (cx + (r_in - spread) * math.cos(b), cy + (r_in - spread) * math.sin(b))
    tip = (cx + rm * math.cos(t), cy + rm * math.sin(t))
    d.polygon([p_out, tip, p_in], fill=255)
    return mask


def rainbow_field(size, cx, cy, r_in, r_out, colours):
    """Concentric rings of colour: band i covers its share of r_in..r_out (outermost first).

    Radii outside the ring keep the nearest band's colour, so the widened arrow
    head is striped the same way as the shaft.
    """
    field = Image.new("RGBA", (size, size), colours[-1] + (255,))
    d = ImageDraw.Draw(field)
    n = len(colours)
    step = (r_out - r_in) / n
    big = size * 2
    ellipse(d, cx, cy, big, big, fill=colours[0] + (255,))
    for i, c in enumerate(colours[1:], start=1):
        r = r_out - i * step
        ellipse(d, cx, cy, r, r, fill=c + (255,))
    return field


def draw_icon(px, simple):
    """Draws the icon at px x px, RGBA. simple: the reduced drawing for tiny sizes."""
    S = px
    img = Image.new("RGBA", (S, S), (0, 0, 0, 0))
    u = S / 256.0  # one unit of the 256-pixel design

    if simple:
        gx, gy, gr = 128 * u, 140 * u, 78 * u
        line = 12 * u
        r_in, r_out = 84 * u, 114 * u
        colours = RAINBOW_SIMPLE
        head_deg, head_spread = 30, 0.45
    else:
        gx, gy, gr = 124 * u, 138 * u, 72 * u
        line = 7 * u
        r_in, r_out = 80 * u, 106 * u
        colours = RAINBOW_FULL
        head_deg, head_spread = 34, 0.7
    # The arrow circles the globe clockwise from the lower left, over the top,
    # and points down at the lower right.
    acx, acy = gx, gy
    start, end = 150, 392  # 392 = 32 degrees past three o'clock
    mask = arrow_mask(S, acx, acy, r_in, r_out, start, end, head_deg, head_spread)

    # Outline and soft shadow of the arrow.
    shadow = Image.new("RGBA", (S, S), (0, 0, 0, 0))
    shadow.putalpha(dilate(mask, line).filter(ImageFilter.GaussianBlur(4 * u)).point(
        lambda v: v * 60 // 255))
    img.alpha_composite(shadow, (int(3 * u), int(4 * u)))
    outline = Image.new("RGBA", (S, S), OUTLINE)
    outline.putalpha(dilate(mask, line))

    # Globe: shadow, outline, ocean, land, shading, highlight.
    globe = Image.new("RGBA", (S, S), (0, 0, 0, 0))
    g = ImageDraw.Draw(globe)
    ellipse(g, gx + 4 * u, gy + 6 * u, gr + line, gr + line, fill=(0, 0, 0, 60))
    globe = globe.filter(ImageFilter.GaussianBlur(4 * u))
    g = ImageDraw.Draw(globe)
    ellipse(g, gx, gy, gr + line, gr + line, fill=OUTLINE)

    q = gr / 88.0  # one unit of the globe drawing, whose radius is 88 units
    disc = Image.new("L", (S, S), 0)
    ellipse(ImageDraw.Draw(disc), gx, gy, gr, gr, fill=255)
    ocean, ocean_dark = (OCEAN_LIGHT, OCEAN) if simple else (OCEAN, OCEAN_DARK)
    body = Image.new("RGBA", (S, S), ocean)
    b = ImageDraw.Draw(body)
    # Darker ocean towards the lower right gives the ball its roundness.
    for i in range(24):
        f = i / 23
        rr = gr * (1.25 - 0.55 * f)
        col = tuple(int(ocean_dark[k] + (ocean[k] - ocean_dark[k]) * f) for k in range(3)) + (255,)
        ellipse(b, gx - 22 * q * f, gy - 26 * q * f, rr, rr, fill=col)
    if not simple:
        land = [
            # Continents in globe-relative units (centre 0,0, radius 88).
            [(-80, -30), (-62, -58), (-30, -72), (-8, -66), (-14, -48), (-40, -40), (-52, -18),
             (-70, -6)],
            [(22, -80), (52, -70), (76, -44), (60, -36), (40, -48), (24, -58)],
            [(-84, 26), (-66, 30), (-52, 52), (-58, 74), (-74, 58)],
            [(54, 40), (80, 30), (84, 50), (66, 72), (48, 62)],
        ]
        for poly in land:
            pts = [(gx + x * q, gy + y * q) for x, y in poly]
            b.polygon([(x + 3 * q, y + 3 * q) for x, y in pts], fill=LAND_DARK)
            b.polygon(pts, fill=LAND)
    else:
        b.polygon([(gx - 84 * q, gy - 20 * q), (gx - 60 * q, gy - 64 * q),
                   (gx - 20 * q, gy - 84 * q), (gx - 52 * q, gy - 30 * q)], fill=LAND)
    globe.paste(body, (0, 0), disc)

    # Highlight at the upper left.
    hl = Image.new("RGBA", (S, S), (0, 0, 0, 0))
    ellipse(ImageDraw.Draw(hl), gx - 40 * q, gy - 46 * q, 26 * q, 16 * q,
            fill=(255, 255, 255, 150 if not simple else 110))
    hl = hl.filter(ImageFilter.GaussianBlur(5 * q))
    hl.putalpha(ImageChops.multiply(hl.getchannel("A"), disc))
    globe.alpha_composite(hl)

    # Face.
    f = ImageDraw.Draw(globe)
    if simple:
        # Solid dark eyes and a thick smile: the only features that survive 16 pixels.
        for sx in (-1, 1):
            ellipse(f, gx + sx * 30 * q, gy - 14 * q, 15 * q, 20 * q, fill=OUTLINE)
        f.arc((gx - 48 * q, gy - 22 * q, gx + 48 * q, gy + 54 * q), 25, 155, fill=OUTLINE,
              width=int(15 * q))
    else:
        ex, ey = 30 * q, -12 * q
        for sx in (-1, 1):
            cx = gx + sx * ex
            ellipse(f, cx, gy + ey, 16 * q, 21 * q, fill=(255, 255, 255, 255), outline=OUTLINE,
                    width=int(4 * q))
            ellipse(f, cx + 4 * q, gy + ey + 4 * q, 9 * q, 12 * q, fill=(30, 30, 50, 255))
            ellipse(f, cx + 1 * q, gy + ey - 1 * q, 3.5 * q, 4.5 * q, fill=(255, 255, 255, 255))
            # Rosy cheeks.
            ellipse(f, gx + sx * 56 * q, gy + 24 * q, 13 * q, 8 * q, fill=(255, 120, 150, 170))
        # Open smile with a tongue.
        mouth = (gx - 34 * q, gy - 6 * q, gx + 34 * q, gy + 52 * q)
        f.chord(mouth, 20, 160, fill=(150, 30, 50, 255), outline=OUTLINE, width=int(5 * q))
        ellipse(f, gx, gy + 45 * q, 14 * q, 7 * q, fill=(240, 110, 120, 255))
        f.arc(mouth, 20, 160, fill=OUTLINE, width=int(5 * q))
        f.line((mouth[0] + 9 * q, mouth[1] + 38 * q, mouth[2] - 9 * q, mouth[1] + 38 * q),
               fill=OUTLINE, width=int(5 * q))

    # The arrow passes behind the globe's upper half only at its ends; draw it in
    # front so the ring reads clearly at every size.
    img.alpha_composite(globe)
    img.alpha_composite(outline)
    band = rainbow_field(S, acx, acy, r_in, r_out, colours)
    band.putalpha(mask)
    img.alpha_composite(band)
    # A thin light line along the outer edge of the shaft makes it look glossy.
    if not simple:
        gloss = Image.new("RGBA", (S, S), (0, 0, 0, 0))
        ImageDraw.Draw(gloss).arc((acx - r_out + 5 * u, acy - r_out + 5 * u, acx + r_out - 5 * u,
                                   acy + r_out - 5 * u), start + 8, end - 40,
                                  fill=(255, 255, 255, 90), width=int(3 * u))
        gloss.putalpha(ImageChops.multiply(gloss.getchannel("A"), mask))
        img.alpha_composite(gloss)
    return img


def render(size):
    simple = size <= 24
    scale = 32 if size <= 48 else 8
    big = draw_icon(size * scale, simple)
    return big.resize((size, size), Image.LANCZOS)


def main():
    images = {}
    for size in SIZES:
        im = render(size)
        im.save(os.path.join(HERE, f"icon-{size}.png"), optimize=True)
        if size in RAW_SIZES:
            with open(os.path.join(HERE, f"icon-{size}.rgba"), "wb") as raw:
                raw.write(im.tobytes())
        images[size] = im
    write_ico(os.path.join(HERE, "numora.ico"), [images[s] for s in ICO_SIZES])


def write_ico(path, images):
    """Writes an ICO whose 256 image is PNG-compressed and the others 32-bit BMP with alpha."""
    import io
    import struct

    blobs = []
    for im in images:
        w, h = im.size
        if w >= 256:
            buf = io.BytesIO()
            im.save(buf, "PNG", optimize=True)
            blobs.append(buf.getvalue())
            continue
        # BITMAPINFOHEADER with doubled height (XOR image plus AND mask), bottom-up BGRA rows.
        header = struct.pack("<IiiHHIIiiII", 40, w, h * 2, 1, 32, 0, 0, 0, 0, 0, 0)
        px = im.load()
        xor = bytearray()
        for y in range(h - 1, -1, -1):
            for x in range(w):
                r, g, b, a = px[x, y]
                xor += bytes((b, g, r, a))
        row_bytes = ((w + 31) // 32) * 4
        andmask = bytearray()
        for y in range(h - 1, -1, -1):
            row = bytearray(row_bytes)
            for x in range(w):
                if px[x, y][3] == 0:
                    row[x // 8] |= 0x80 >> (x % 8)
            andmask += row
        blobs.append(header + bytes(xor) + bytes(andmask))

    out = bytearray(struct.pack("<HHH", 0, 1, len(images)))
    offset = 6 + 16 * len(images)
    for im, blob in zip(images, blobs):
        w, h = im.size
        out += struct.pack("<BBBBHHII", w % 256, h % 256, 0, 0, 1, 32, len(blob), offset)
        offset += len(blob)
    for blob in blobs:
        out += blob
    with open(path, "wb") as f:
        f.write(out)


if __name__ == "__main__":
    main()
