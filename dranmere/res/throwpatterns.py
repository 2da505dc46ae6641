#!/usr/bin/env python3
"""Draws the throw pattern icons of the automatic device selection as 32 x 32 icon files beside
this script (tp_*.ico): a device seen from above, grey, with an arrow for each air jet; round
devices are drawn as circles, a vertical throw as rings around the device, an unknown pattern
as short rays all round. The background is transparent.
Run it again after a change: python3 dranmere/res/throwpatterns.py"""
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pictures import Picture  # noqa: E402  (drawing primitives shared with the other pictures)

CLEAR = (255, 0, 255)  # marks transparent pixels
BODY = (96, 96, 96)
RIM = (40, 40, 40)
JET = (30, 80, 190)


def canvas():
    p = Picture(32, 32)
    p.fill(0, 0, 31, 31, CLEAR)
    return p


def square(p):
    p.fill(11, 11, 20, 20, BODY)
    p.line(11, 11, 20, 11, RIM)
    p.line(11, 20, 20, 20, RIM)
    p.line(11, 11, 11, 20, RIM)
    p.line(20, 11, 20, 20, RIM)


def disc(p, radius, colour, ring=False):
    for y in range(32):
        for x in range(32):
            d = ((x - 15.5) ** 2 + (y - 15.5) ** 2) ** 0.5
            if (abs(d - radius) < 0.7) if ring else d <= radius:
                p.dot(x, y, colour)


# Arrows from the centre outwards, as (dx, dy) unit directions.
RIGHT, LEFT, DOWN, UP = (1, 0), (-1, 0), (0, 1), (0, -1)


def jets(p, directions, start=7, end=14):
    for dx, dy in directions:
        n = (dx * dx + dy * dy) ** 0.5
        ux, uy = dx / n, dy / n
        a = (round(15.5 + ux * start), round(15.5 + uy * start))
        b = (round(15.5 + ux * end), round(15.5 + uy * end))
        p.arrow([a, b], JET)


def save_icon(p, name):
    """A one-image icon file: 32-bit colour with alpha and the AND mask."""
    xor, mask = bytearray(), bytearray()
    for y in range(p.h - 1, -1, -1):
        bits = 0
        row = bytearray()
        for x in range(p.w):
            r, g, b = p.px[y][x]
            clear = (r, g, b) == CLEAR
            xor += bytes((0, 0, 0, 0)) if clear else bytes((b, g, r, 255))
            bits = (bits << 1) | (1 if clear else 0)
            if x % 8 == 7:
                row.append(bits)
                bits = 0
        mask += row + bytes((4 - len(row) % 4) % 4)
    info = struct.pack("<IiiHHIIiiII", 40, p.w, p.h * 2, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
    image = info + xor + mask
    header = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", p.w, p.h, 0, 0, 1, 32, len(image), 6 + 16)
    with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), name), "wb") as f:
        f.write(header + entry + image)


def square_device(directions):
    p = canvas()
    square(p)
    jets(p, directions)
    return p


def round_device(directions, radius=5):
    p = canvas()
    disc(p, radius, BODY)
    disc(p, radius, RIM, ring=True)
    jets(p, directions, start=radius + 2)
    return p


def vertical():
    p = canvas()
    for radius in (9, 12):
        disc(p, radius, JET, ring=True)
    disc(p, 5, BODY)
    disc(p, 5, RIM, ring=True)
    p.fill(15, 15, 16, 16, JET)
    return p


def other():
    p = canvas()
    square(p)
    for dx, dy in [(1, 0), (1, 1), (0, 1), (-1, 1), (-1, 0), (-1, -1), (0, -1), (1, -1)]:
        n = (dx * dx + dy * dy) ** 0.5
        p.line(round(15.5 + dx / n * 9), round(15.5 + dy / n * 9), round(15.5 + dx / n * 13),
               round(15.5 + dy / n * 13), JET, 2)
    return p


DIAGONALS = [(1, 1), (-1, 1), (-1, -1), (1, -1)]
save_icon(square_device([RIGHT]), "tp_1way.ico")
save_icon(square_device([RIGHT, DOWN]), "tp_2wayc.ico")
save_icon(square_device([LEFT, RIGHT]), "tp_2way.ico")
save_icon(square_device([LEFT, RIGHT, DOWN]), "tp_3way.ico")
save_icon(square_device([LEFT, RIGHT, UP, DOWN]), "tp_4way.ico")
save_icon(round_device([LEFT, RIGHT, UP, DOWN]), "tp_4wayr.ico")
save_icon(vertical(), "tp_vert.ico")
save_icon(round_device(DIAGONALS + [LEFT, RIGHT, UP, DOWN], radius=4), "tp_4wayrm.ico")
save_icon(other(), "tp_other.ico")
