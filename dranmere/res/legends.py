#!/usr/bin/env python3
"""Draws the legend samples of the product diagram as 24-bit BMP files beside this script:
line160.bmp (the red line: the device) and line162.bmp (the blue line: all devices), each a
line of three pixels across a white field of 24 x 9.
Run it again after a change: python3 dranmere/res/legends.py"""
import os
import struct

W, H = 24, 9


def save(name, colour):
    row = (W * 3 + 3) & ~3
    data = bytearray()
    for y in range(H - 1, -1, -1):
        line = bytearray()
        for _ in range(W):
            r, g, b = colour if 3 <= y <= 5 else (255, 255, 255)
            line += bytes((b, g, r))
        data += line + bytes(row - len(line))
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, W, H, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), name), "wb") as f:
        f.write(header + info + data)


save("line160.bmp", (220, 0, 0))
save("line162.bmp", (0, 0, 220))
