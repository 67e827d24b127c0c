#!/usr/bin/env python3
"""Draws the Quarnel icon and writes quarnel.ico and the quarnel-N.png files.

The design is the one in quarnel.svg: a blue rounded square holding a white
"{ }" drawn as two stroked curly braces, laid out on a 256 x 256 grid. Shapes
are rasterised here from their distance fields so the script needs nothing
beyond the standard library; at 16 and 32 pixels the strokes are snapped to
whole pixels so the braces stay crisp.

Run from anywhere:  python3 resources/icons/make-icons.py
"""

import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))

GRID = 256.0
BACKGROUND = (0x25, 0x63, 0xEB)  # keep in step with quarnel.svg
GLYPH = (0xFF, 0xFF, 0xFF)
SQUARE_MARGIN = 8.0
SQUARE_RADIUS = 48.0
STROKE = 20.0

# Centre line of the left brace on the grid: segments of cubic Beziers, each
# (start, control 1, control 2, end). Straight runs are cubics with controls on
# the line. The right brace is its mirror image.
LEFT_BRACE = [
    ((100, 62), (82, 62), (72, 68), (72, 84)),
    ((72, 84), (72, 96), (72, 104), (72, 110)),
    ((72, 110), (72, 121), (64, 128), (50, 128)),
    ((50, 128), (64, 128), (72, 135), (72, 146)),
    ((72, 146), (72, 152), (72, 160), (72, 172)),
    ((72, 172), (72, 188), (82, 194), (100, 194)),
]
STEM_X = 72.0


def mirrored(curves):
    return [tuple((GRID - x, y) for x, y in c) for c in curves]


def flatten(curves, steps):
    pts = []
    for p0, p1, p2, p3 in curves:
        start = 0 if not pts else 1
        for i in range(start, steps + 1):
            t = i / steps
            u = 1 - t
            a, b, c, d = u * u * u, 3 * u * u * t, 3 * u * t * t, t * t * t
            pts.append((a * p0[0] + b * p1[0] + c * p2[0] + d * p3[0],
                        a * p0[1] + b * p1[1] + c * p2[1] + d * p3[1]))
    return pts


def layout(size):
    """The design at one pixel size: square box, corner radius, stroke width, brace polylines."""
    s = size / GRID
    margin = round(SQUARE_MARGIN * s)
    box = (margin, margin, size - margin, size - margin)
    radius = SQUARE_RADIUS * s
    width = STROKE * s
    dx = dy = 0.0
    if size <= 32:
        # Whole-pixel stroke with the stems and the points on pixel edges, or the small
        # sizes blur.
        width = max(1.0, round(width))
        odd = int(width) % 2

        def snap(v):
            return (math.floor(v) + 0.5) if odd else round(v)

        dx = snap(STEM_X * s) - STEM_X * s
        dy = snap(GRID / 2 * s) - GRID / 2 * s
    steps = max(8, size // 8)
    braces = []
    for curves, sign in ((LEFT_BRACE, 1), (mirrored(LEFT_BRACE), -1)):
        pts = flatten(curves, steps)
        braces.append([(x * s + sign * dx, y * s + dy) for x, y in pts])
    return box, radius, width, braces


def rounded_box_distance(px, py, box, r):
    x0, y0, x1, y1 = box
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    hx, hy = (x1 - x0) / 2 - r, (y1 - y0) / 2 - r
    qx, qy = abs(px - cx) - hx, abs(py - cy) - hy
    outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
    return outside + min(max(qx, qy), 0.0) - r


def segment_distance(px, py, ax, ay, bx, by):
    vx, vy = bx - ax, by - ay
    wx, wy = px - ax, py - ay
    length2 = vx * vx + vy * vy
    t = 0.0 if length2 == 0 else max(0.0, min(1.0, (wx * vx + wy * vy) / length2))
    return math.hypot(wx - t * vx, wy - t * vy)


def coverage(distance):
    """Area of a pixel inside a shape edge that is `distance` pixels from its centre."""
    return max(0.0, min(1.0, 0.5 - distance))


def render(size):
    """Rows of (alpha, glyph) per pixel, both 0..1: alpha of the square, share of white on it."""
    box, radius, width, braces = layout(size)
    half = width / 2
    # Distance to the nearest brace centre line, filled segment by segment near each one.
    near = [[math.inf] * size for _ in range(size)]
    for pts in braces:
        for (ax, ay), (bx, by) in zip(pts, pts[1:]):
            x0 = max(0, int(min(ax, bx) - half - 2))
            x1 = min(size, int(max(ax, bx) + half + 2))
            y0 = max(0, int(min(ay, by) - half - 2))
            y1 = min(size, int(max(ay, by) + half + 2))
            for y in range(y0, y1):
                row = near[y]
                for x in range(x0, x1):
                    d = segment_distance(x + 0.5, y + 0.5, ax, ay, bx, by)
                    if d < row[x]:
                        row[x] = d
    pixels = []
    for y in range(size):
        row = []
        for x in range(size):
            alpha = coverage(rounded_box_distance(x + 0.5, y + 0.5, box, radius))
            glyph = coverage(near[y][x] - half)
            row.append((alpha, glyph))
        pixels.append(row)
    return pixels


def mix(glyph):
    return tuple(round(b + (g - b) * glyph) for b, g in zip(BACKGROUND, GLYPH))


def rgba_rows(pixels):
    return [[mix(g) + (round(a * 255),) for a, g in row] for row in pixels]


# --- PNG ---------------------------------------------------------------------

def png_chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def png_bytes(rows):
    height, width = len(rows), len(rows[0])
    raw = bytearray()
    for row in rows:
        raw.append(0)  # no filter
        for px in row:
            raw.extend(px)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", header)
            + png_chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + png_chunk(b"IEND", b""))


# --- ICO ---------------------------------------------------------------------

def padded(row_bytes):
    return row_bytes + b"\0" * (-len(row_bytes) % 4)


def and_mask(pixels):
    """1 bit per pixel, set where the screen shows through; rows bottom-up, 32-bit aligned."""
    out = bytearray()
    for row in reversed(pixels):
        bits = bytearray((len(row) + 7) // 8)
        for x, (alpha, _) in enumerate(row):
            if alpha < 0.5:
                bits[x // 8] |= 0x80 >> (x % 8)
        out += padded(bytes(bits))
    return bytes(out)


def palette_dib(pixels, bpp):
    """A palette image: index 0 is black for the transparent pixels (so AND/XOR leaves the
    screen as it was), the rest a ramp from the background colour to the glyph colour."""
    colours = 1 << bpp
    steps = colours - 1
    palette = [(0, 0, 0)] + [mix(i / (steps - 1)) for i in range(steps)]
    xor = bytearray()
    for row in reversed(pixels):
        indices = [0 if a < 0.5 else 1 + round(g * (steps - 1)) for a, g in row]
        if bpp == 4:
            indices += [0] * (len(indices) % 2)
            line = bytes((indices[i] << 4) | indices[i + 1] for i in range(0, len(indices), 2))
        else:
            line = bytes(indices)
        xor += padded(line)
    table = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in palette)
    return table, bytes(xor)


def bgra_dib(pixels):
    xor = bytearray()
    for row in reversed(pixels):
        for alpha, glyph in row:
            r, g, b = mix(glyph)
            xor += bytes((b, g, r, round(alpha * 255)))
    return b"", bytes(xor)


def ico_bytes(images):
    """images: list of (size, bpp, pixels)."""
    entries, blobs = [], []
    offset = 6 + 16 * len(images)
    for size, bpp, pixels in images:
        table, xor = bgra_dib(pixels) if bpp == 32 else palette_dib(pixels, bpp)
        mask = and_mask(pixels)
        # The DIB height counts the XOR image and the AND mask together.
        header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, bpp, 0,
                             len(xor) + len(mask), 0, 0, 0, 0)
        blob = header + table + xor + mask
        colour_count = 16 if bpp == 4 else 0  # 0 stands for 256 or more
        entries.append(struct.pack("<BBBBHHII", size % 256, size % 256, colour_count, 0,
                                   1, bpp, len(blob), offset))
        blobs.append(blob)
        offset += len(blob)
    return struct.pack("<HHH", 0, 1, len(images)) + b"".join(entries) + b"".join(blobs)


def write(name, data):
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)


def main():
    rendered = {size: render(size) for size in (16, 32, 48, 128, 256)}
    for size, pixels in rendered.items():
        write(f"quarnel-{size}.png", png_bytes(rgba_rows(pixels)))
    # Icon 128: 16 and 32 pixels, each in 16 colours, 256 colours and 32-bit colour.
    images = [(size, bpp, rendered[size]) for size in (32, 16) for bpp in (32, 8, 4)]
    write("quarnel.ico", ico_bytes(images))


if __name__ == "__main__":
    main()
