#!/usr/bin/env python3
"""Draws the warning sign of the isovel page beside this script (exclamation.ico): a yellow
triangle with a dark rim and a dark exclamation mark. 16 and 32 pixels, drawn with the program
icon's writer. Run it again after a change: python3 dranmere/res/exclamation.py"""
import importlib.util
import os

HERE = os.path.dirname(os.path.abspath(__file__))
spec = importlib.util.spec_from_file_location("logo", os.path.join(HERE, "..", "..", "tools", "logo", "logo.py"))
logo = importlib.util.module_from_spec(spec)
spec.loader.exec_module(logo)

CLEAR = (0, 0, 0, 0)
RIM = (40, 40, 40, 255)
FILL = (250, 204, 40, 255)


def draw(size):
    s = size / 32.0
    px = [[CLEAR] * size for _ in range(size)]
    top, bottom = 2 * s, size - 2 * s
    c = (size - 1) / 2.0
    rim = max(1.0, 1.6 * s)
    for y in range(size):
        for x in range(size):
            if not top <= y + 0.5 <= bottom:
                continue
            half = (y + 0.5 - top) / (bottom - top) * (size / 2.0 - 1 * s)
            d = abs(x - c)
            if d > half:
                continue
            edge = half - d < rim or bottom - (y + 0.5) < rim
            px[y][x] = RIM if edge else FILL
    # the mark: a bar and a dot in the middle
    w = max(1, int(round(1.5 * s)))
    for y in range(int(11 * s), int(22 * s)):
        for x in range(int(c) - w + 1, int(c) + w + 1):
            px[y][x] = RIM
    for y in range(int(24 * s), int(27 * s)):
        for x in range(int(c) - w + 1, int(c) + w + 1):
            px[y][x] = RIM
    return px


images = [draw(n) for n in (16, 32)]
with open(os.path.join(HERE, "exclamation.ico"), "wb") as f:
    f.write(logo.ico(images))
if os.environ.get("VIEWS_PREVIEW"):
    with open(os.path.join(os.environ["VIEWS_PREVIEW"], "exclamation.png"), "wb") as f:
        f.write(logo.preview(images))
