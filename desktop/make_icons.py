#!/usr/bin/env python3
"""Draws ZEB's icon in the editor's own look: the scope (black, with its
dark grey grid and the green wave of a plucked string) over the blue menu
panel with its light grey border, in the 16-colour palette the editor
draws with. Writes the scalable SVG and PNGs at the hicolor sizes:

    make_icons.py OUTDIR   ->  OUTDIR/scalable/apps/zeb.svg,
                               OUTDIR/NxN/apps/zeb.png for each size
"""
import math
import os
import struct
import sys
import zlib

SIZES = (16, 22, 24, 32, 48, 64, 128, 256)

# The palette indices the editor's default colour set uses.
PALETTE = {
    0: (0x00, 0x00, 0x00),    # scope_background
    2: (0x00, 0xAA, 0x00),    # wave_color
    7: (0xAA, 0xAA, 0xAA),    # menu_border_color
    8: (0x55, 0x55, 0x55),    # scope_grid_color, main_background_color
    9: (0x55, 0x55, 0xFF),    # menu_background
    15: (0xFF, 0xFF, 0xFF),   # menu_text_color
}

UNIT = 256.0   # the drawing's own square


def shapes():
    """The picture as rectangles and one polyline, in UNIT coordinates."""
    rects = [
        (8, 8, 248, 248, 8),      # the screen's grey background
        (16, 16, 240, 160, 7),    # the scope's frame
        (20, 20, 236, 156, 0),    # the scope
        (16, 168, 240, 240, 7),   # the panel's border
        (20, 172, 236, 236, 9),   # the panel
    ]
    for x in (74, 128, 182):              # the scope's grid
        rects.append((x - 1.5, 20, x + 1.5, 156, 8))
    rects.append((20, 86.5, 236, 89.5, 8))
    for y in (186, 204, 222):             # menu text lines
        rects.append((34, y - 3.5, 34 + (150 if y != 204 else 110), y + 3.5, 15))
    # A plucked string: a decaying sine across the scope.
    wave = []
    for i in range(97):
        t = i / 96.0
        x = 24 + t * 208
        y = 88 - 58 * math.exp(-3.2 * t) * math.sin(t * 2 * math.pi * 5.5)
        wave.append((x, y))
    return rects, wave


WAVE_WIDTH = 7.0


def svg():
    rects, wave = shapes()
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           '<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">']
    for (x0, y0, x1, y1, c) in rects:
        out.append('  <rect x="%g" y="%g" width="%g" height="%g" fill="#%02x%02x%02x"/>'
                   % ((x0, y0, x1 - x0, y1 - y0) + PALETTE[c]))
    points = " ".join("%.2f,%.2f" % p for p in wave)
    out.append('  <polyline points="%s" fill="none" stroke="#%02x%02x%02x" stroke-width="%g" '
               'stroke-linejoin="round" stroke-linecap="round"/>' % ((points,) + PALETTE[2] + (WAVE_WIDTH,)))
    out.append('</svg>')
    return "\n".join(out) + "\n"


def raster(size, samples=4):
    """RGBA rows of the picture at `size` pixels, each pixel the mean of
    samples x samples points."""
    rects, wave = shapes()
    n = size * samples
    scale = UNIT / n
    # Colour index per sample point; -1 outside everything (transparent).
    grid = [[-1] * n for _ in range(n)]
    for (x0, y0, x1, y1, c) in rects:
        for j in range(max(0, int(y0 / scale)), min(n, int(math.ceil(y1 / scale)))):
            y = (j + 0.5) * scale
            if not (y0 <= y < y1):
                continue
            row = grid[j]
            for i in range(max(0, int(x0 / scale)), min(n, int(math.ceil(x1 / scale)))):
                if x0 <= (i + 0.5) * scale < x1:
                    row[i] = c
    r = WAVE_WIDTH / 2
    for (ax, ay), (bx, by) in zip(wave, wave[1:]):
        dx, dy = bx - ax, by - ay
        length2 = dx * dx + dy * dy
        for j in range(max(0, int((min(ay, by) - r) / scale)), min(n, int((max(ay, by) + r) / scale) + 1)):
            py = (j + 0.5) * scale
            for i in range(max(0, int((min(ax, bx) - r) / scale)), min(n, int((max(ax, bx) + r) / scale) + 1)):
                px = (i + 0.5) * scale
                t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / length2))
                ex, ey = px - (ax + t * dx), py - (ay + t * dy)
                if ex * ex + ey * ey <= r * r:
                    grid[j][i] = 2
    rows = []
    for y in range(size):
        row = bytearray()
        for x in range(size):
            acc = [0, 0, 0, 0]
            for j in range(y * samples, (y + 1) * samples):
                for i in range(x * samples, (x + 1) * samples):
                    c = grid[j][i]
                    if c >= 0:
                        red, green, blue = PALETTE[c]
                        acc[0] += red
                        acc[1] += green
                        acc[2] += blue
                        acc[3] += 1
            k = samples * samples
            if acc[3]:
                row += bytes((acc[0] // acc[3], acc[1] // acc[3], acc[2] // acc[3], 255 * acc[3] // k))
            else:
                row += bytes(4)
        rows.append(bytes(row))
    return rows


def png(size, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    raw = b"".join(b"\0" + r for r in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path + ".tmp", "wb") as f:
        f.write(data)
    os.replace(path + ".tmp", path)


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_icons.py OUTDIR")
    out = sys.argv[1]
    write(os.path.join(out, "scalable", "apps", "zeb.svg"), svg().encode())
    for size in SIZES:
        write(os.path.join(out, "%dx%d" % (size, size), "apps", "zeb.png"), png(size, raster(size)))


if __name__ == "__main__":
    main()
