#!/usr/bin/env python3
"""Draws Kelpa's icons and writes them as PNG and ICO files, with the standard library only.

The design: a rounded square in kelp green with a white leaf on a short stem. Shapes are signed
distance functions, so every size is drawn anti-aliased from the same description.

Writes, next to this script: 32x32.png, 128x128.png, 128x128@2x.png (256 px) and icon.ico
(16, 24, 32, 48, 64 and 256 px); and web/public/favicon.ico (16 and 32 px). Output is the same
bytes on every run. Run: python3 icons/generate.py
"""

import math
import os
import struct
import sys
import tempfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(HERE)

TOP_COLOUR = (0x2B, 0xA8, 0x84)  # light kelp green
BOTTOM_COLOUR = (0x12, 0x6E, 0x5A)  # deep teal
LEAF_COLOUR = (0xFF, 0xFF, 0xFF)


def rounded_square_distance(x, y):
    """Distance to a square of side 0.88 with corner radius 0.2, centred at (0.5, 0.5)."""
    half, radius = 0.44, 0.2
    qx = abs(x - 0.5) - (half - radius)
    qy = abs(y - 0.5) - (half - radius)
    outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
    return outside + min(max(qx, qy), 0.0) - radius


def segment_distance(x, y, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)
    t = min(max(t, 0.0), 1.0)
    return math.hypot(x - (ax + t * dx), y - (ay + t * dy))


# The leaf runs from its base B to its tip T; it is the overlap of two discs whose centres lie
# on either side of that axis.
BASE = (0.33, 0.70)
TIP = (0.73, 0.27)


def _leaf_discs():
    mx, my = (BASE[0] + TIP[0]) / 2, (BASE[1] + TIP[1]) / 2
    ax, ay = TIP[0] - BASE[0], TIP[1] - BASE[1]
    half = math.hypot(ax, ay) / 2
    nx, ny = -ay / (2 * half), ax / (2 * half)
    offset = 0.13  # how far each disc centre sits off the axis: larger is a slimmer leaf
    radius = math.hypot(half, offset)
    return (mx + nx * offset, my + ny * offset, radius), (mx - nx * offset, my - ny * offset, radius)


DISCS = _leaf_discs()


def leaf_distance(x, y, with_vein):
    d = max(math.hypot(x - cx, y - cy) - r for cx, cy, r in DISCS)
    stem = segment_distance(x, y, BASE[0] + 0.04, BASE[1] - 0.045, 0.24, 0.80) - 0.028
    d = min(d, stem)
    if with_vein:
        vx = BASE[0] + (TIP[0] - BASE[0]) * 0.18
        vy = BASE[1] + (TIP[1] - BASE[1]) * 0.18
        wx = BASE[0] + (TIP[0] - BASE[0]) * 0.80
        wy = BASE[1] + (TIP[1] - BASE[1]) * 0.80
        vein = segment_distance(x, y, vx, vy, wx, wy) - 0.014
        d = max(d, -vein)
    return d


def coverage(distance, pixel):
    """Share of a pixel covered by the inside (negative distance) of a shape."""
    return min(max(0.5 - distance / pixel, 0.0), 1.0)


def render(size):
    """Answers size*size straight-alpha RGBA pixels, row by row from the top."""
    pixel = 1.0 / size
    with_vein = size >= 32
    out = bytearray()
    for row in range(size):
        y = (row + 0.5) * pixel
        t = min(max((y - 0.06) / 0.88, 0.0), 1.0)
        bg = [TOP_COLOUR[i] + (BOTTOM_COLOUR[i] - TOP_COLOUR[i]) * t for i in range(3)]
        for col in range(size):
            x = (col + 0.5) * pixel
            alpha = coverage(rounded_square_distance(x, y), pixel)
            if alpha == 0.0:
                out += b"\0\0\0\0"
                continue
            leaf = coverage(leaf_distance(x, y, with_vein), pixel)
            rgb = [bg[i] + (LEAF_COLOUR[i] - bg[i]) * leaf for i in range(3)]
            out += bytes(int(round(c)) for c in rgb) + bytes([int(round(alpha * 255))])
    return bytes(out)


def png(size, rgba):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    stride = size * 4
    raw = b"".join(b"\0" + rgba[r * stride:(r + 1) * stride] for r in range(size))
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def ico_bitmap(size, rgba):
    """An ICO image in the classic form: 32-bit BGRA rows bottom-up, then the 1-bit AND mask."""
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    stride = size * 4
    pixels = bytearray()
    for r in reversed(range(size)):
        line = rgba[r * stride:(r + 1) * stride]
        for c in range(0, stride, 4):
            pixels += bytes((line[c + 2], line[c + 1], line[c], line[c + 3]))
    mask_stride = ((size + 31) // 32) * 4
    mask = bytearray()
    for r in reversed(range(size)):
        bits = bytearray(mask_stride)
        for c in range(size):
            if rgba[(r * size + c) * 4 + 3] == 0:
                bits[c // 8] |= 0x80 >> (c % 8)
        mask += bits
    return header + bytes(pixels) + bytes(mask)


def ico(images):
    """images: (size, encoded image) pairs; sizes up to 256."""
    directory = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    entries, blobs = b"", b""
    for size, blob in images:
        dim = 0 if size >= 256 else size
        entries += struct.pack("<BBBBHHII", dim, dim, 0, 0, 1, 32, len(blob), offset)
        offset += len(blob)
        blobs += blob
    return directory + entries + blobs


def write_file(path, data):
    """Replaces path with data through a flushed temporary file in the same folder."""
    folder = os.path.dirname(path)
    os.makedirs(folder, exist_ok=True)
    fd, tmp = tempfile.mkstemp(dir=folder, prefix=".tmp-", suffix="-" + os.path.basename(path))
    try:
        with os.fdopen(fd, "wb") as f:
            f.write(data)
            f.flush()
            os.fsync(f.fileno())
        os.chmod(tmp, 0o644)
        os.replace(tmp, path)
    except BaseException:
        if os.path.exists(tmp):
            os.unlink(tmp)
        raise
    print(f"wrote {os.path.relpath(path, REPO)} ({len(data)} bytes)")


def main():
    pixels = {size: render(size) for size in (16, 24, 32, 48, 64, 128, 256)}

    write_file(os.path.join(HERE, "32x32.png"), png(32, pixels[32]))
    write_file(os.path.join(HERE, "128x128.png"), png(128, pixels[128]))
    write_file(os.path.join(HERE, "128x128@2x.png"), png(256, pixels[256]))
    # Small sizes as bitmaps (read by everything), the large one as PNG (as is usual for 256 px).
    write_file(os.path.join(HERE, "icon.ico"), ico(
        [(s, ico_bitmap(s, pixels[s])) for s in (16, 24, 32, 48, 64)] + [(256, png(256, pixels[256]))]))
    write_file(os.path.join(REPO, "web", "public", "favicon.ico"),
               ico([(s, ico_bitmap(s, pixels[s])) for s in (16, 32)]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
