#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 the hexagram authors
# SPDX-License-Identifier: MIT

"""Draws hexagram's application icon: the figure at depth 3, filled, as SVG.

The triangles come from the same construction the view draws: the upright
unit triangle, then per level the triangle turned by 60 degrees and six child
frames, each turned, moved to the centroid of a point and scaled by 1/3.

    scripts/make-icon.py data/org.hexagram.Hexagram.svg   write the icon
    scripts/make-icon.py -                                 write to stdout

Only the standard library; the output is committed, so building never needs
Python, and the lint step checks that the committed file is up to date.
"""

import math
import sys

DEPTH = 3
COLOR = "#1c71d8"  # a strong blue that holds on light and dark panels
SIZE = 128  # the SVG's canvas; it scales to any size
MARGIN = 2  # canvas units left free above the top tip and below the bottom one

TH = math.sqrt(3) / 2  # height of the unit triangle
CHILD_OFFSET = 4 * TH / 9  # centre of a hexagram to the centroid of a point
CHILD_SCALE = 1 / 3
# Clockwise from up, in the view's order; the order does not change a
# single-colour picture, but keeps the path in the view's drawing order.
CHILD_ANGLES = (0, 60, -60, 180, 120, -120)
UNIT_TRIANGLE = ((0.0, 1 / math.sqrt(3)), (-0.5, -1 / (2 * math.sqrt(3))), (0.5, -1 / (2 * math.sqrt(3))))
# Every point of the figure lies within this distance of the centre.
RADIUS = 1 / math.sqrt(3)

IDENTITY = (1.0, 0.0, 0.0, 1.0, 0.0, 0.0)  # a, b, c, d, e, f: x' = a x + c y + e

# The icon says its licence like every file of the project. The "SPDX-" prefix
# is added in svg(), so that licence tools do not take these for this script's.
LICENCE_TAGS = ("FileCopyrightText: 2026 the hexagram authors", "License-Identifier: MIT")


def multiply(m, n):
    """The affine map m after n, as glMultMatrix composes them."""
    a, b, c, d, e, f = m
    p, q, r, s, t, u = n
    return (a * p + c * q, b * p + d * q, a * r + c * s, b * r + d * s, a * t + c * u + e, b * t + d * u + f)


def clockwise(degrees):
    """A turn by this many degrees clockwise, like glRotated(degrees, 0, 0, -1)."""
    t = math.radians(degrees)
    return (math.cos(t), -math.sin(t), math.sin(t), math.cos(t), 0.0, 0.0)


def translate(x, y):
    return (1.0, 0.0, 0.0, 1.0, x, y)


def scale(k):
    return (k, 0.0, 0.0, k, 0.0, 0.0)


def apply(m, point):
    a, b, c, d, e, f = m
    x, y = point
    return (a * x + c * y + e, b * x + d * y + f)


def triangle(m):
    return [apply(m, p) for p in UNIT_TRIANGLE]


def star(m, level, depth, out):
    """Appends the triangles of the star at this level and below, in drawing order."""
    if level >= depth:
        return
    out.append(triangle(multiply(m, clockwise(60))))
    for angle in CHILD_ANGLES:
        child = multiply(m, clockwise(angle)) if angle else m
        child = multiply(multiply(child, translate(0, CHILD_OFFSET)), scale(CHILD_SCALE))
        star(child, level + 1, depth, out)


def figure(depth):
    triangles = [triangle(IDENTITY)]
    star(IDENTITY, 1, depth, triangles)
    return triangles


def svg(depth):
    # The figure's y axis points up, the SVG's down; centre it on the canvas.
    k = (SIZE / 2 - MARGIN) / RADIUS

    def coordinate(value):
        return f"{value:.2f}".rstrip("0").rstrip(".")

    def to_canvas(point):
        x, y = point
        return f"{coordinate(SIZE / 2 + k * x)},{coordinate(SIZE / 2 - k * y)}"

    # Rotation and scaling keep every triangle's winding, so the default
    # nonzero fill rule paints their union.
    path = " ".join("M" + " ".join(to_canvas(p) for p in t) + "Z" for t in figure(depth))
    licence = "".join(f"SPDX-{tag}\n" for tag in LICENCE_TAGS)
    return (
        '<?xml version="1.0" encoding="UTF-8"?>\n'
        f"<!--\n{licence}-->\n"
        f"<!-- hexagram's icon: the figure at depth {depth}, filled. Made by scripts/make-icon.py;"
        " edit the script, not this file. -->\n"
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{SIZE}" height="{SIZE}" viewBox="0 0 {SIZE} {SIZE}">\n'
        f'  <path fill="{COLOR}" d="{path}"/>\n'
        "</svg>\n"
    )


def main(argv):
    if len(argv) != 2:
        print("usage: make-icon.py OUTPUT.svg (or - for stdout)", file=sys.stderr)
        return 2
    text = svg(DEPTH)
    if argv[1] == "-":
        sys.stdout.write(text)
        return 0
    try:
        with open(argv[1], "w", encoding="utf-8", newline="\n") as out:
            out.write(text)
    except OSError as error:
        print(f"make-icon.py: cannot write {argv[1]}: {error.strerror}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
