#!/usr/bin/env python3
"""Draws the program icon "ICO_LOGO": a square ceiling diffuser seen from below (grey face with
its slot rings and centre plate) with blue arrows of supply air leaving it on all four sides, in
16, 32 and 48 pixels, and writes it as a Windows icon file (32-bit colour with an AND mask).

    tools/logo/logo.py <out.ico> [<preview.png>]

The preview shows the three sizes side by side, each also enlarged, for looking at the picture.
Only the standard library is used, so any machine can draw the icon again.
"""
import struct
import sys
import zlib

OUTLINE = (48, 48, 48)
FACE = (212, 208, 200)
LIGHT = (255, 255, 255)
SHADOW = (128, 128, 128)
SLOT = (72, 72, 72)
PLATE = (240, 240, 240)
AIR = (0, 84, 212)
AIR_DARK = (0, 40, 120)


def inside_polygon(x, y, points):
    """Even-odd test of the point (x, y) against the polygon."""
    hit = False
    n = len(points)
    for i in range(n):
        x1, y1 = points[i]
        x2, y2 = points[(i + 1) % n]
        if (y1 > y) != (y2 > y) and x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
            hit = not hit
    return hit


def draw(size):
    """The icon of size x size pixels as rows of (r, g, b, a)."""
    px = [[(0, 0, 0, 0)] * size for _ in range(size)]
    s = size / 16.0  # one pixel of the 16-pixel design

    def rect(x0, y0, x1, y1, colour):
        for y in range(max(0, y0), min(size, y1 + 1)):
            for x in range(max(0, x0), min(size, x1 + 1)):
                px[y][x] = colour + (255,)

    def frame(x0, y0, x1, y1, colour, width=1):
        for w in range(width):
            rect(x0 + w, y0 + w, x1 - w, y0 + w, colour)
            rect(x0 + w, y1 - w, x1 - w, y1 - w, colour)
            rect(x0 + w, y0 + w, x0 + w, y1 - w, colour)
            rect(x1 - w, y0 + w, x1 - w, y1 - w, colour)

    def polygon(points, colour, edge):
        # 4 x 4 samples a pixel; the edge colour where the polygon covers a pixel only in part.
        for y in range(size):
            for x in range(size):
                n = sum(inside_polygon(x + (i + 0.5) / 4, y + (j + 0.5) / 4, points)
                        for i in range(4) for j in range(4))
                if n >= 12:
                    px[y][x] = colour + (255,)
                elif n >= 5:
                    px[y][x] = edge + (255,)

    m = {16: 0, 32: 1, 48: 2}[size]
    lo, hi = m, size - 1 - m
    line = 1 if size < 48 else 2
    # The diffuser's face, raised: light upper-left edge, shadowed lower-right edge.
    rect(lo, lo, hi, hi, FACE)
    rect(lo + 1, lo + 1, hi - 1, lo + line, LIGHT)
    rect(lo + 1, lo + 1, lo + line, hi - 1, LIGHT)
    rect(lo + 1, hi - line, hi - 1, hi - 1, SHADOW)
    rect(hi - line, lo + 1, hi - 1, hi - 1, SHADOW)
    frame(lo, lo, hi, hi, OUTLINE)
    # Two slot rings and the centre plate.
    # At 16 pixels the rings move apart by a pixel and the plate keeps no edge, so that each
    # stays visible.
    rings = (3, 5) if size == 16 else (round(4 * s), round(6 * s))
    for inset in rings:
        frame(inset, inset, size - 1 - inset, size - 1 - inset, SLOT, line)
    c0, c1 = round(7 * s), size - 1 - round(7 * s)
    rect(c0, c0, c1, c1, PLATE)
    if size > 16:
        frame(c0, c0, c1, c1, SLOT)
    # Supply air leaving on each side: an arrow from the outer ring out over the face's edge.
    mid = size / 2.0
    tail, head = 3.6 * s, 0.2 * s
    half_shaft, half_head, head_len = 0.9 * s, 2.3 * s, 2.6 * s
    arrow = [(-half_shaft, tail), (-half_shaft, head + head_len), (-half_head, head + head_len),
             (0.0, head), (half_head, head + head_len), (half_shaft, head + head_len), (half_shaft, tail)]
    for dx, dy in ((0, -1), (0, 1), (-1, 0), (1, 0)):
        points = []
        for u, v in arrow:  # u across the arrow, v its distance from the icon's edge
            if dy:
                points.append((mid + u, v if dy < 0 else size - v))
            else:
                points.append((v if dx < 0 else size - v, mid + u))
        polygon(points, AIR, AIR_DARK if size < 32 else AIR)
    return px


def dib(px):
    """One icon image: BITMAPINFOHEADER (height doubled), bottom-up BGRA rows, then the AND mask."""
    size = len(px)
    colour = b"".join(bytes((b, g, r, a)) for row in reversed(px) for (r, g, b, a) in row)
    mask_row = (size + 31) // 32 * 4
    mask = b""
    for row in reversed(px):
        bits = bytearray(mask_row)
        for x, p in enumerate(row):
            if p[3] == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bytes(bits)
    header = struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, 32, 0, len(colour) + len(mask), 0, 0, 0, 0)
    return header + colour + mask


def ico(images):
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    data = b""
    for px in images:
        d = dib(px)
        size = len(px)
        out += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(d), offset + len(data))
        data += d
    return out + data


def png(rows):
    raw = b"".join(b"\0" + bytes(c for p in row for c in p[:3]) for row in rows)
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    head = struct.pack(">IIBBBBB", len(rows[0]), len(rows), 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", head) + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b"")


def preview(images, zoom=6):
    """The sizes at 1:1 on the classic dialog grey, then each enlarged."""
    bg = (212, 208, 200, 255)
    width = sum(len(p) for p in images) + 8 * (len(images) + 1)
    width = max(width, sum(len(p) * zoom + 8 for p in images) + 8)
    height = 8 + 48 + 8 + 48 * zoom + 8
    rows = [[bg] * width for _ in range(height)]
    def put(px, ox, oy, z):
        for y, row in enumerate(px):
            for x, p in enumerate(row):
                if p[3]:
                    for j in range(z):
                        for i in range(z):
                            rows[oy + y * z + j][ox + x * z + i] = p
    x = 8
    for px in images:
        put(px, x, 8, 1)
        x += len(px) + 8
    x = 8
    for px in images:
        put(px, x, 64, zoom)
        x += len(px) * zoom + 8
    return png(rows)


if __name__ == "__main__":
    images = [draw(n) for n in (16, 32, 48)]
    with open(sys.argv[1], "wb") as f:
        f.write(ico(images))
    if len(sys.argv) > 2:
        with open(sys.argv[2], "wb") as f:
            f.write(preview(images))
