#!/usr/bin/env python3
"""Draws the five view icons of the printout dialog and the isovel page beside this script:
the room in plan (grey floor, dark walls) with a blue mark of where the viewer stands: a ring with
a dot in the middle for the plan from above (view_top.ico), an arrow pointing in from the rear,
right, front or left wall for the four side views (view_rear.ico, view_right.ico,
view_front.ico, view_left.ico). 16 and 32 pixels, drawn with the program icon's writer.
Run it again after a change: python3 dranmere/res/views.py"""
import importlib.util
import os

HERE = os.path.dirname(os.path.abspath(__file__))
spec = importlib.util.spec_from_file_location("logo", os.path.join(HERE, "..", "..", "tools", "logo", "logo.py"))
logo = importlib.util.module_from_spec(spec)
spec.loader.exec_module(logo)

CLEAR = (0, 0, 0, 0)
WALL = (64, 64, 64, 255)
FLOOR = (228, 224, 216, 255)
MARK = (30, 80, 200, 255)


def draw(size, view):
    s = size / 32.0
    px = [[CLEAR] * size for _ in range(size)]

    def put(x, y, c):
        if 0 <= x < size and 0 <= y < size:
            px[y][x] = c

    # the room: walls around a floor, leaving room for the arrow on every side
    lo, hi = int(7 * s), size - 1 - int(7 * s)
    for y in range(lo, hi + 1):
        for x in range(lo, hi + 1):
            edge = x in (lo, hi) or y in (lo, hi) or (size >= 32 and (x in (lo + 1, hi - 1) or y in (lo + 1, hi - 1)))
            put(x, y, WALL if edge else FLOOR)
    c = (size - 1) / 2.0
    if view == "top":
        r_out, r_in = 6 * s, 4 * s
        for y in range(size):
            for x in range(size):
                d = ((x - c) ** 2 + (y - c) ** 2) ** 0.5
                if r_in <= d <= r_out or d <= 1.6 * s:
                    put(x, y, MARK)
        return px
    # an arrow from outside the wall towards the middle: shaft and head, drawn pointing down
    # (from the rear wall) and turned for the other walls
    points = []
    half_shaft = max(1, int(1.5 * s))
    m = size // 2
    for y in range(0, int(10 * s)):
        for dx in range(-half_shaft, half_shaft):
            points.append((m + dx, y))
    for k in range(int(6 * s)):
        y = int(10 * s) + k
        w = int(6 * s) - k
        for dx in range(-w, w):
            points.append((m + dx, y))
    turn = {"rear": lambda x, y: (x, y), "front": lambda x, y: (x, size - 1 - y),
            "left": lambda x, y: (y, x), "right": lambda x, y: (size - 1 - y, x)}[view]
    for x, y in points:
        tx, ty = turn(x, y)
        put(tx, ty, MARK)
    return px


for view in ("top", "rear", "right", "front", "left"):
    images = [draw(n, view) for n in (16, 32)]
    with open(os.path.join(HERE, "view_%s.ico" % view), "wb") as f:
        f.write(logo.ico(images))
    if os.environ.get("VIEWS_PREVIEW"):
        with open(os.path.join(os.environ["VIEWS_PREVIEW"], "view_%s.png" % view), "wb") as f:
            f.write(logo.preview(images))
