#!/usr/bin/env python3
"""Draws the room page's pictures as 24-bit BMP files beside this script:
room131.bmp (the room box with its length, width and height), mixing133.bmp (mixing
ventilation: air blown in at the ceiling mixes with the whole room) and displacement137.bmp
(displacement ventilation: cool air spreads over the floor and rises where it is warmed), and
the tree grid's cell pictures checkon.bmp, checkoff.bmp (a sunken check box, ticked or empty)
and combo.bmp (the drop-down button of a choice cell).
Run it again after a change: python3 dranmere/res/pictures.py"""
import os
import struct

FACE = (212, 208, 200)
WALL = (120, 120, 120)
FLOOR = (186, 180, 168)
COOL = (40, 90, 200)
WARM = (200, 60, 40)
DEVICE = (70, 70, 70)
DIM = (0, 0, 0)

# 5 x 7 letters for the dimension names.
LETTERS = {
    "L": ["1....", "1....", "1....", "1....", "1....", "1....", "11111"],
    "W": ["1...1", "1...1", "1...1", "1.1.1", "1.1.1", "11.11", "1...1"],
    "H": ["1...1", "1...1", "1...1", "11111", "1...1", "1...1", "1...1"],
}


class Picture:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [[FACE for _ in range(w)] for _ in range(h)]

    def dot(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c

    def line(self, x0, y0, x1, y1, c, width=1):
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
        err = dx + dy
        while True:
            for ox in range(width):
                for oy in range(width):
                    self.dot(x0 + ox - width // 2, y0 + oy - width // 2, c)
            if x0 == x1 and y0 == y1:
                break
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def fill(self, x0, y0, x1, y1, c):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.dot(x, y, c)

    def polygon(self, points, c):
        """Fills a convex polygon."""
        ys = [p[1] for p in points]
        for y in range(min(ys), max(ys) + 1):
            xs = []
            n = len(points)
            for i in range(n):
                (xa, ya), (xb, yb) = points[i], points[(i + 1) % n]
                if ya == yb:
                    continue
                if min(ya, yb) <= y < max(ya, yb) or (y == max(ys) and y == max(ya, yb)):
                    xs.append(xa + (y - ya) * (xb - xa) / (yb - ya))
            if len(xs) >= 2:
                for x in range(int(round(min(xs))), int(round(max(xs))) + 1):
                    self.dot(x, y, c)

    def arrow(self, points, c, width=2):
        for (xa, ya), (xb, yb) in zip(points, points[1:]):
            self.line(xa, ya, xb, yb, c, width)
        (xa, ya), (xb, yb) = points[-2], points[-1]
        vx, vy = xb - xa, yb - ya
        length = max(1.0, (vx * vx + vy * vy) ** 0.5)
        ux, uy = vx / length, vy / length
        size = 5
        left = (round(xb - size * ux + size * 0.6 * uy), round(yb - size * uy - size * 0.6 * ux))
        right = (round(xb - size * ux - size * 0.6 * uy), round(yb - size * uy + size * 0.6 * ux))
        self.polygon([(xb, yb), left, right], c)

    def letter(self, ch, x, y, c):
        for row, bits in enumerate(LETTERS[ch]):
            for col, bit in enumerate(bits):
                if bit == "1":
                    self.dot(x + col, y + row, c)

    def save(self, name):
        row = (self.w * 3 + 3) & ~3
        data = bytearray()
        for y in range(self.h - 1, -1, -1):
            line = bytearray()
            for r, g, b in self.px[y]:
                line += bytes((b, g, r))
            data += line + bytes(row - len(line))
        header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
        info = struct.pack("<IiiHHIIiiII", 40, self.w, self.h, 1, 24, 0, len(data), 2835, 2835, 0, 0)
        with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), name), "wb") as f:
            f.write(header + info + data)


def room():
    p = Picture(108, 90)
    # The room as a box: floor in front, back wall edges, and the dimension lines.
    front = [(14, 70), (70, 70), (70, 28), (14, 28)]
    back = [(x + 24, y - 14) for x, y in front]
    p.polygon([front[0], front[1], back[1], back[0]], FLOOR)
    for a, b in zip(front, front[1:] + front[:1]):
        p.line(*a, *b, WALL, 2)
    for a, b in zip(back, back[1:] + back[:1]):
        p.line(*a, *b, WALL, 1)
    for a, b in zip(front, back):
        p.line(*a, *b, WALL, 1)
    # Length along the front, width along the side, height on the right.
    p.arrow([(40, 78), (16, 78)], DIM, 1)
    p.arrow([(44, 78), (68, 78)], DIM, 1)
    p.letter("L", 40, 80, DIM)
    p.arrow([(82, 66), (74, 72)], DIM, 1)
    p.arrow([(82, 66), (92, 58)], DIM, 1)
    p.letter("W", 86, 66, DIM)
    p.arrow([(100, 40), (100, 16)], DIM, 1)
    p.arrow([(100, 44), (100, 56)], DIM, 1)
    p.letter("H", 90, 36, DIM)
    p.save("room131.bmp")


def section(p):
    """The room in section: ceiling, floor and the two walls."""
    p.fill(4, 4, 103, 5, WALL)
    p.fill(4, 50, 103, 51, WALL)
    p.fill(4, 4, 5, 51, WALL)
    p.fill(102, 4, 103, 51, WALL)


def mixing():
    p = Picture(108, 56)
    section(p)
    # A ceiling device blows along the ceiling; the air turns down the walls and mixes.
    p.fill(46, 6, 61, 8, DEVICE)
    p.arrow([(44, 11), (16, 11), (12, 22), (14, 36), (24, 42), (36, 36)], COOL)
    p.arrow([(63, 11), (91, 11), (95, 22), (93, 36), (83, 42), (71, 36)], COOL)
    p.arrow([(40, 30), (46, 22), (54, 18)], WARM)
    p.arrow([(67, 30), (61, 22), (55, 18)], WARM)
    p.save("mixing133.bmp")


def displacement():
    p = Picture(108, 56)
    section(p)
    # A low device at the left wall: cool air spreads over the floor, warm air rises to the ceiling.
    p.fill(6, 30, 11, 49, DEVICE)
    p.fill(12, 44, 101, 49, (170, 190, 230))
    p.arrow([(14, 42), (60, 42), (96, 42)], COOL)
    p.arrow([(40, 38), (40, 12)], WARM)
    p.arrow([(66, 38), (66, 12)], WARM)
    p.arrow([(90, 38), (90, 12)], WARM)
    p.save("displacement137.bmp")


room()
mixing()
displacement()


def edge(p, above, below):
    """A two-pixel 3D edge round a 13 x 13 picture: (outer, inner) colours above and left, then
    below and right."""
    for i, c in enumerate(above):
        p.line(i, i, 12 - i, i, c)
        p.line(i, i, i, 12 - i, c)
    for i, c in enumerate(below):
        p.line(i, 12 - i, 12 - i, 12 - i, c)
        p.line(12 - i, i, 12 - i, 12 - i, c)


def check_box(ticked):
    p = Picture(13, 13)
    p.fill(0, 0, 12, 12, (255, 255, 255))
    # Sunken edge: dark above and left, light below and right.
    edge(p, ((128, 128, 128), (64, 64, 64)), ((255, 255, 255), FACE))
    if ticked:
        for dy in range(3):
            p.line(3, 5 + dy, 5, 7 + dy, DIM)
            p.line(5, 7 + dy, 9, 3 + dy, DIM)
    p.save("checkon.bmp" if ticked else "checkoff.bmp")


def combo_button():
    p = Picture(13, 13)
    # A raised button face with a black arrow pointing down.
    edge(p, (FACE, (255, 255, 255)), ((64, 64, 64), (128, 128, 128)))
    for i in range(4):
        p.line(3 + i, 5 + i, 9 - i, 5 + i, DIM)
    p.save("combo.bmp")


check_box(True)
check_box(False)
combo_button()
