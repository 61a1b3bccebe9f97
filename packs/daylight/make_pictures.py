#!/usr/bin/env python3
"""Makes the Daylight pack's pictures: grade.png, a warm 16-cube colour table
(16 blue slices of 16 x 16 side by side, 256 x 16), and thumbnail.png, a
small afternoon sky over a field for the Mods menu. Standard library only,
so that any build machine (cross builds too) can run it.

Usage: make_pictures.py <output folder>"""

import math
import os
import struct
import sys
import zlib


def write_png(path, width, height, rows):
    """rows: a list of bytes objects, RGB, top row first."""
    raw = b"".join(b"\x00" + row for row in rows)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    temporary = path + ".tmp"
    with open(temporary, "wb") as out:
        out.write(data)
    os.replace(temporary, path)


def clamp(value):
    return max(0, min(255, int(round(value))))


def warm(r, g, b):
    """The grade: reds and yellows lifted, blues held back, a soft S-curve."""
    def curve(x):
        return x + 0.08 * math.sin(2.0 * math.pi * x) * (0.5 - abs(x - 0.5))

    r2 = curve(min(1.0, r * 1.06 + 0.025))
    g2 = curve(min(1.0, g * 1.01 + 0.01))
    b2 = curve(b * 0.86)
    return r2, g2, b2


def grade_rows(n=16):
    rows = []
    for g in range(n):
        row = bytearray()
        for b in range(n):
            for r in range(n):
                rr, gg, bb = warm(r / (n - 1), g / (n - 1), b / (n - 1))
                row += bytes((clamp(rr * 255), clamp(gg * 255), clamp(bb * 255)))
        rows.append(bytes(row))
    return n * n, n, rows


def thumbnail_rows(width=176, height=99):
    rows = []
    horizon = int(height * 0.62)
    sun_x, sun_y = width * 0.72, height * 0.3
    for y in range(height):
        row = bytearray()
        for x in range(width):
            if y < horizon:
                t = y / horizon
                colour = [90 + 130 * t, 140 + 90 * t, 210 + 20 * t]
                glow = math.exp(-((x - sun_x) ** 2 + (y - sun_y) ** 2) / 180.0)
                colour = [c + (255 - c) * glow for c in colour]
            else:
                t = (y - horizon) / (height - horizon)
                stripe = 12 * math.sin(x * 0.25 + y * 0.9)
                colour = [150 - 40 * t + stripe, 150 - 30 * t + stripe, 60 - 20 * t]
            row += bytes(clamp(c) for c in colour)
        rows.append(bytes(row))
    return width, height, rows


def main():
    if len(sys.argv) != 2:
        sys.stderr.write(__doc__)
        return 2
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    write_png(os.path.join(folder, "grade.png"), *grade_rows())
    write_png(os.path.join(folder, "thumbnail.png"), *thumbnail_rows())
    return 0


if __name__ == "__main__":
    sys.exit(main())
